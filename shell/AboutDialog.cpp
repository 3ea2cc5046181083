// The About box, laid out in dialog units like the rest of the window's dialogs.
#include "shell/AboutDialog.h"

#include <QLabel>
#include <QPushButton>

#include "ZelvorinVersion.h"
#include "shell/DialogUnits.h"

namespace {

constexpr int VersionLineId = 1007;

struct Line {
    int id;  // -1: a text nobody addresses
    const char* text;
    int y, height;
};

// Every text is centred across the box; the version line is filled in at construction.
constexpr Line Lines[] = {
    {-1, "Favagon", 12, 10},
    {-1, "Hexagonal box-pushing puzzle", 26, 10},
    {VersionLineId, "", 42, 10},
    {-1, "Zelvorin team", 66, 10},
    {-1, "Push the boxes onto the targets,\none at a time, never pulling.", 82, 22},
    {-1, "Free software under the GNU GPL,\nversion 3 or later. No warranty.", 108, 22},
};

}  // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent), versionLine(QString::asprintf("Version %s (build %d)", ZelvorinVersion, ZelvorinBuild)) {
    const DialogUnits units(*this);
    setWindowTitle(QStringLiteral("About favagon"));
    setFixedSize(units.Size(144, 159));

    for (const Line& line : Lines) {
        auto* label = new QLabel(QString::fromLatin1(line.text), this);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(units.Rect(4, line.y, 136, line.height));
        if (line.id != -1) controls[line.id] = label;
    }
    static_cast<QLabel*>(controls.at(VersionLineId))->setText(versionLine);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok->setGeometry(units.Rect(47, 136, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    controls[1] = ok;
}

QWidget* AboutDialog::Control(int id) const {
    auto it = controls.find(id);
    return it == controls.end() ? nullptr : it->second;
}
