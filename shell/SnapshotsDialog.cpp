// The list of a level's snapshots. Names are edited in place; the controller keeps the books.
#include "shell/SnapshotsDialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "play/PlayController.h"

namespace {
// The snapshot's own name, kept apart from the item's text, which the player edits.
constexpr int NameRole = Qt::UserRole + 1;

// Redo moves are counted as characters that are not spaces or tabs, so a redo of "lr d" counts 3.
// A zero count leaves the redo part out of the tip.
QString MovesTip(const KeptMoves& snapshot) {
    std::size_t redo = 0;
    for (const char c : snapshot.redo) redo += c != ' ' && c != '\t';
    QString tip = QStringLiteral("%1 moves played").arg(snapshot.history.size());
    if (redo > 0) tip += QStringLiteral(", %1 to redo").arg(redo);
    return tip;
}
}  // namespace

SnapshotsDialog::SnapshotsDialog(PlayController& controller, QWidget* parent) : QDialog(parent), controller(controller) {
    const PlayView view = controller.View();
    setWindowTitle(QStringLiteral("Snapshots of level %1").arg(view.levelNo));
    auto* layout = new QVBoxLayout(this);
    list = new QListWidget(this);
    // Editing starts from the edit key or a click on the row that is already selected, not from a
    // double click, which restores.
    list->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    list->setAccessibleName(QStringLiteral("Snapshots"));
    layout->addWidget(list);
    note = new QLabel(this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* buttons = new QDialogButtonBox(this);
    restore = buttons->addButton(QStringLiteral("&Restore"), QDialogButtonBox::AcceptRole);
    rename = buttons->addButton(QStringLiteral("Re&name"), QDialogButtonBox::ActionRole);
    remove = buttons->addButton(QStringLiteral("&Delete"), QDialogButtonBox::ActionRole);
    undo = buttons->addButton(QStringLiteral("&Undo delete"), QDialogButtonBox::ActionRole);
    undo->hide();
    buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    restore->setDefault(true);
    QObject::connect(restore, &QPushButton::clicked, this, [this] { RestoreChosen(); });
    QObject::connect(rename, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem* item = list->currentItem()) list->editItem(item);
    });
    QObject::connect(remove, &QPushButton::clicked, this, [this] { DeleteChosen(); });
    QObject::connect(undo, &QPushButton::clicked, this, [this] { UndoDelete(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemActivated, this, [this] { RestoreChosen(); });
    QObject::connect(list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { OnEdited(item); });
    QObject::connect(list, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    list->installEventFilter(this);
    // The last snapshot in the controller's order is chosen first. With none, Fill chooses no row
    // and the note explains why.
    Fill(static_cast<int>(controller.Snapshots().size()) - 1);
    if (list->count() == 0) {
        note->setText(view.board ? QStringLiteral("This level has no snapshots yet: F12 saves the position in play.")
                                 : QStringLiteral("No level is open."));
    }
    // The dialog is at least 360 by 260, larger if its contents ask for more.
    resize(sizeHint().expandedTo(QSize(360, 260)));
}

QString SnapshotsDialog::NoteText() const { return note->text(); }

bool SnapshotsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Delete on the list deletes; while a name is edited the key goes to the editor, not here.
    if (watched == list && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteChosen();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// While filling is set, OnEdited ignores the itemChanged signals that adding, naming and flagging
// items sends.
void SnapshotsDialog::Fill(int row) {
    filling = true;
    list->clear();
    for (const KeptMoves& snapshot : controller.Snapshots()) {
        const QString name = QString::fromStdString(snapshot.name);
        auto* item = new QListWidgetItem(name, list);
        item->setData(NameRole, name);
        item->setToolTip(MovesTip(snapshot));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    filling = false;
    // The row is clamped: after deleting the last of three rows, row 2 becomes row 1, and a row of
    // -1 becomes 0.
    if (list->count() > 0) list->setCurrentRow(std::clamp(row, 0, list->count() - 1));
    UpdateButtons();
}

void SnapshotsDialog::UpdateButtons() {
    const bool chosen = list->currentItem() != nullptr;
    restore->setEnabled(chosen);
    rename->setEnabled(chosen);
    remove->setEnabled(chosen);
}

// The controller is asked by the stored name in NameRole, not by the item's text, which the player
// may have changed.
void SnapshotsDialog::RestoreChosen() {
    QListWidgetItem* item = list->currentItem();
    if (!item) return;
    if (!controller.RestoreSnapshot(item->data(NameRole).toString().toStdString())) {
        note->setText(QStringLiteral("That snapshot is gone."));
        // The list is rebuilt from the controller, so the missing snapshot drops out.
        Fill(list->currentRow());
        return;
    }
    accept();
}

void SnapshotsDialog::DeleteChosen() {
    QListWidgetItem* item = list->currentItem();
    if (!item) return;
    const int row = list->currentRow();
    const std::string name = item->data(NameRole).toString().toStdString();
    // The snapshot is kept here until the dialog closes, so the delete can be taken back.
    deleted.reset();
    for (const KeptMoves& snapshot : controller.Snapshots())
        if (snapshot.name == name) deleted = snapshot;
    if (!controller.DeleteSnapshot(name)) deleted.reset();
    note->setText(QStringLiteral("Deleted \"%1\".").arg(item->data(NameRole).toString()));
    // Undo appears only while a copy is held.
    undo->setVisible(deleted.has_value());
    // The same row is chosen again, so the snapshot after the deleted one takes its place.
    Fill(row);
}

void SnapshotsDialog::UndoDelete() {
    if (!deleted) return;
    const QString name = QString::fromStdString(deleted->name);
    // Whether the snapshot comes back or not, the copy is dropped and Undo is hidden, so a delete
    // can be taken back once at most.
    if (controller.PutBackSnapshot(*deleted)) {
        note->setText(QStringLiteral("\"%1\" is back.").arg(name));
    } else {
        note->setText(QStringLiteral("\"%1\" cannot come back: another snapshot has its name now.").arg(name));
    }
    deleted.reset();
    undo->hide();
    Fill(static_cast<int>(controller.Snapshots().size()) - 1);
}

// from is the stored name and to is the edited text. An edit that leaves the text unchanged does
// nothing.
void SnapshotsDialog::OnEdited(QListWidgetItem* item) {
    if (filling) return;
    const QString from = item->data(NameRole).toString();
    const QString to = item->text();
    if (to == from) return;
    const int row = list->row(item);
    // A blank or clashing name leaves the snapshot unchanged, and the refill below writes its old
    // name back into the item.
    if (to.trimmed().isEmpty()) {
        note->setText(QStringLiteral("A snapshot needs a name."));
    } else if (!controller.RenameSnapshot(from.toStdString(), to.toStdString())) {
        note->setText(QStringLiteral("Another snapshot of this level is called \"%1\".").arg(to));
    } else {
        note->clear();
    }
    // Queued: the list is still inside its editor's commit.
    QMetaObject::invokeMethod(this, [this, row] { Fill(row); }, Qt::QueuedConnection);
}
