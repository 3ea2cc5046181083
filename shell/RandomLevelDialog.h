// The Random level dialog: a size, a difficulty and a seed, then the level made in the background.
#pragma once

#include <QDialog>
#include <QTimer>

#include "play/RandomLevelTask.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Make starts the generator on a thread of its own and the dialog keeps answering while it runs; Esc or
// Cancel stops it at once (the thread is let go, never waited for). The dialog is accepted with the level.
class RandomLevelDialog : public QDialog {
public:
    explicit RandomLevelDialog(QWidget* parent, std::uint32_t seed);

    const RandomRequest& Request() const { return request; }
    const HardLevel& Level() const { return level; }
    // Starts making the level of the choices shown, as the Make button does.
    void Make();
    bool Making() const { return task.Running(); }
    // Stopped generations whose threads have not yet ended.
    int WindingDown() { return task.WindingDown(); }

    QComboBox* sizeBox = nullptr;
    QComboBox* difficultyBox = nullptr;
    QLineEdit* seedEdit = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* status = nullptr;
    QPushButton* makeButton = nullptr;

    void reject() override;

private:
    void Poll();
    void SetMaking(bool making);

    RandomLevelTask task;
    QTimer poll;
    RandomRequest request;
    HardLevel level;
};
