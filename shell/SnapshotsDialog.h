// The snapshots of the level in play: restore one, rename it or delete it.
#pragma once

#include <QDialog>
#include <QString>

#include <optional>

#include "records/MovesBook.h"

class PlayController;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class SnapshotsDialog : public QDialog {
public:
    SnapshotsDialog(PlayController& controller, QWidget* parent = nullptr);

    QListWidget* List() const { return list; }
    QPushButton* RestoreButton() const { return restore; }
    QPushButton* RenameButton() const { return rename; }
    QPushButton* DeleteButton() const { return remove; }
    QPushButton* UndoButton() const { return undo; }
    // What the last refused command said, for the player and the tests.
    QString NoteText() const;

    // The commands of the buttons, on the chosen snapshot. Restore closes the dialog with Accepted.
    void RestoreChosen();
    void DeleteChosen();
    // Gives back the snapshot deleted last while the dialog is open.
    void UndoDelete();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PlayController& controller;
    QListWidget* list = nullptr;
    QPushButton* restore = nullptr;
    QPushButton* rename = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* undo = nullptr;
    std::optional<KeptMoves> deleted;
    QLabel* note = nullptr;
    bool filling = false;

    void Fill(int row);
    void UpdateButtons();
    // An item edited in place: the snapshot is renamed, or the old name comes back with the reason.
    void OnEdited(QListWidgetItem* item);
};
