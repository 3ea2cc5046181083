// The dialog polls its task ten times a second; nothing here waits for the generating thread.
#include "shell/RandomLevelDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

RandomLevelDialog::RandomLevelDialog(QWidget* parent, std::uint32_t seed) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Random level"));
    auto* form = new QFormLayout;
    sizeBox = new QComboBox(this);
    sizeBox->addItems({QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")});
    sizeBox->setCurrentIndex(static_cast<int>(RandomSize::Medium));
    form->addRow(QStringLiteral("&Size:"), sizeBox);
    difficultyBox = new QComboBox(this);
    difficultyBox->addItems(
        {QStringLiteral("Gentle"), QStringLiteral("Fair"), QStringLiteral("Hard"), QStringLiteral("Fierce")});
    difficultyBox->setCurrentIndex(static_cast<int>(RandomDifficulty::Fair));
    form->addRow(QStringLiteral("&Difficulty:"), difficultyBox);
    // The same seed, size and difficulty make the same level again; the title of a random level names all three.
    seedEdit = new QLineEdit(QString::number(seed), this);
    seedEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,9}")), seedEdit));
    seedEdit->setToolTip(QStringLiteral("The same seed, size and difficulty make the same level again"));
    form->addRow(QStringLiteral("S&eed:"), seedEdit);

    progress = new QProgressBar(this);
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setTextVisible(false);
    // An empty bar looks like a box to type in: it shows only while a level is being made, and keeps its
    // room meanwhile so the dialog does not jump.
    QSizePolicy keepRoom = progress->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    progress->setSizePolicy(keepRoom);
    progress->hide();
    status = new QLabel(this);
    auto* buttons = new QDialogButtonBox(this);
    makeButton = buttons->addButton(QStringLiteral("&Make"), QDialogButtonBox::AcceptRole);
    makeButton->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Make(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &RandomLevelDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(progress);
    layout->addWidget(status);
    layout->addWidget(buttons);

    poll.setInterval(100);
    connect(&poll, &QTimer::timeout, this, [this] { Poll(); });
}

void RandomLevelDialog::Make() {
    if (task.Running()) return;
    bool number = false;
    const unsigned long seed = seedEdit->text().toULong(&number);
    if (!number) {
        status->setText(QStringLiteral("The seed is a whole number."));
        return;
    }
    request.seed = static_cast<std::uint32_t>(seed);
    request.size = static_cast<RandomSize>(sizeBox->currentIndex());
    request.difficulty = static_cast<RandomDifficulty>(difficultyBox->currentIndex());
    task.Start(request);
    progress->setValue(0);
    status->setText(QStringLiteral("Making the level... (Esc stops)"));
    SetMaking(true);
    poll.start();
}

void RandomLevelDialog::SetMaking(bool making) {
    progress->setVisible(making);
    sizeBox->setEnabled(!making);
    difficultyBox->setEnabled(!making);
    seedEdit->setEnabled(!making);
    makeButton->setEnabled(!making);
}

void RandomLevelDialog::Poll() {
    RandomOutcome outcome = RandomOutcome::Failed;
    if (!task.TakeResult(outcome, level)) {
        progress->setValue(static_cast<int>(task.Share() * 100));
        return;
    }
    poll.stop();
    SetMaking(false);
    if (outcome == RandomOutcome::Made) {
        progress->setValue(100);
        accept();
        return;
    }
    progress->setValue(0);
    status->setText(QStringLiteral("No level came of this seed; try another."));
}

void RandomLevelDialog::reject() {
    // Esc while making stops the generator and keeps the dialog; a second Esc closes it.
    if (task.Running()) {
        task.Cancel();
        poll.stop();
        progress->setValue(0);
        status->setText(QStringLiteral("Stopped."));
        SetMaking(false);
        return;
    }
    task.Cancel();
    QDialog::reject();
}
