// The Uninstall confirmation box.
#include "shell/UninstallDialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include "shell/DialogUnits.h"

UninstallDialog::UninstallDialog(QWidget* parent) : QDialog(parent) {
    const DialogUnits units(*this);
    setWindowTitle(QStringLiteral("Uninstall"));
    setMinimumSize(units.Size(186, 66));

    // A layout rather than fixed places: the lines are long, and a wide font must not cut them off.
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    auto* text = new QLabel(Text(), this);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(text);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setMinimumSize(units.Size(50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ok);
    controls[1] = ok;
    // Removing the settings cannot be undone, so a stray Enter keeps them.
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setDefault(true);
    cancel->setMinimumSize(units.Size(50, 14));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    controls[2] = cancel;
    buttons->addStretch();
    column->addLayout(buttons);
    cancel->setFocus();
}

QString UninstallDialog::Text() {
#if defined(Q_OS_WIN)
    return QStringLiteral("If you press OK program will clear registry settings.\n"
                          "(HKEY_CURRENT_USER\\Software\\Qor\\Zelvorin)\n"
                          "\n"
                          "To completely uninstall it - just remove executable. ");
#else
    // Here the settings are a file, and the program came in a package.
    const QString file = QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Qor"),
                                   QStringLiteral("Zelvorin"))
                             .fileName();
    return QStringLiteral("If you press OK the program will remove its settings file:\n"
                          "%1\n"
                          "\n"
                          "Your record files (.fvpr) are kept. To remove the program itself,\n"
                          "uninstall its package, for example: sudo apt remove zelvorin")
        .arg(file);
#endif
}

QWidget* UninstallDialog::Control(int id) const {
    auto it = controls.find(id);
    return it == controls.end() ? nullptr : it->second;
}
