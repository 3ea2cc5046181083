// Snapshots in the window: F12 saves under the name typed, Shift+F12 lists them to restore, rename or
// delete, the menu holds both, and the level browser marks levels with kept moves.
#include <QInputDialog>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "MainDialogFixture.h"
#include "play/ProgressKeeper.h"
#include "shell/LevelBrowser.h"
#include "shell/LevelGridModel.h"
#include "shell/Settings.h"
#include "shell/SnapshotsDialog.h"
#include "shell/SystemMenu.h"

namespace {

class SnapshotsWindowTest : public MainDialogTest {
protected:
    void SetUp() override {
        MainDialogTest::SetUp();
        WriteProfileString("collectionFname", Write("fixtures.fvs", Corridor));
    }

    // A walk of one cell to the left, carried out.
    static void WalkLeft(MainDialog& dialog) {
        const std::size_t before = dialog.Controller().View().history.size();
        QTest::keyClick(&dialog, Qt::Key_H);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Controller().View().history.size() == before + 1; }, 2000));
    }

    // Runs act on the next dialog of type D that opens while key is pressed on the window; false when none did.
    template <class D>
    bool OnDialog(MainDialog& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers, const std::function<void(D&)>& act) {
        bool seen = false;
        closer.onDialog = [&](QDialog& modal) {
            auto* wanted = dynamic_cast<D*>(&modal);
            if (!wanted || seen) {
                modal.reject();
                return;
            }
            seen = true;
            act(*wanted);
        };
        QTest::keyClick(&dialog, key, modifiers);
        QTest::qWait(100);
        QApplication::processEvents();
        closer.onDialog = nullptr;
        return seen;
    }
};

TEST_F(SnapshotsWindowTest, F12SavesAndShiftF12RestoresRenamesAndDeletes) {
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    // Nothing to keep yet: no dialog, and the status strip says why.
    EXPECT_FALSE(OnDialog<QInputDialog>(*dialog, Qt::Key_F12, Qt::NoModifier, [](QInputDialog& d) { d.accept(); }));
    EXPECT_EQ(dialog->StatusMessage(), "No moves to keep in a snapshot yet");

    WalkLeft(*dialog);
    QString offered;
    ASSERT_TRUE(OnDialog<QInputDialog>(*dialog, Qt::Key_F12, Qt::NoModifier, [&](QInputDialog& d) {
        offered = d.textValue();
        d.setTextValue("by the box");
        d.accept();
    }));
    EXPECT_TRUE(offered.startsWith("0 pushes, 1 move, ")) << offered.toStdString();
    EXPECT_EQ(dialog->StatusMessage(), "Snapshot \"by the box\" saved; Shift+F12 lists them");
    WalkLeft(*dialog);
    ASSERT_EQ(c.View().history, "jj");

    // Renamed in place, then restored: the attempt it replaces is kept as an automatic snapshot.
    ASSERT_TRUE(OnDialog<SnapshotsDialog>(*dialog, Qt::Key_F12, Qt::ShiftModifier, [&](SnapshotsDialog& d) {
        ASSERT_EQ(d.List()->count(), 1);
        EXPECT_EQ(d.List()->item(0)->text(), "by the box");
        d.List()->item(0)->setText("one step");
        QApplication::processEvents();
        EXPECT_EQ(d.List()->item(0)->text(), "one step");
        d.RestoreChosen();
    }));
    EXPECT_EQ(c.View().history, "j");
    std::vector<std::string> names;
    for (const KeptMoves& s : c.Snapshots()) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"one step", "Kept: 0 pushes, 2 moves"}));

    // A name in use is refused and the old one comes back; Delete removes the chosen snapshot.
    ASSERT_TRUE(OnDialog<SnapshotsDialog>(*dialog, Qt::Key_F12, Qt::ShiftModifier, [&](SnapshotsDialog& d) {
        ASSERT_EQ(d.List()->count(), 2);
        d.List()->item(1)->setText("one step");
        QApplication::processEvents();
        EXPECT_EQ(d.List()->item(1)->text(), "Kept: 0 pushes, 2 moves");
        EXPECT_TRUE(d.NoteText().contains("Another snapshot")) << d.NoteText().toStdString();
        d.List()->setCurrentRow(0);
        QTest::keyClick(d.List(), Qt::Key_Delete);
        EXPECT_EQ(d.List()->count(), 1);
        // A delete can be taken back while the dialog is open, with the moves the snapshot held.
        ASSERT_TRUE(d.UndoButton()->isVisible());
        d.UndoButton()->click();
        EXPECT_EQ(d.List()->count(), 2);
        EXPECT_FALSE(d.UndoButton()->isVisible());
        EXPECT_TRUE(d.NoteText().contains("is back")) << d.NoteText().toStdString();
        const QList<QListWidgetItem*> back = d.List()->findItems("one step", Qt::MatchExactly);
        ASSERT_EQ(back.size(), 1);
        d.List()->setCurrentItem(back.front());
        QTest::keyClick(d.List(), Qt::Key_Delete);
        EXPECT_EQ(d.List()->count(), 1);
        d.reject();
    }));
    ASSERT_EQ(c.Snapshots().size(), 1u);
    EXPECT_EQ(c.Snapshots()[0].name, "Kept: 0 pushes, 2 moves");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(SnapshotsFileOf(DataFile("").toStdString(), DataFile("default.fvpr").toStdString()))));

    // The menu has both commands, with their keys.
    bool save = false;
    bool list = false;
    for (QAction* action : dialog->SystemMenu()->actions()) {
        if (action->data().toInt() == SystemCommand::SaveSnapshot) save = action->shortcut() == QKeySequence(Qt::Key_F12);
        if (action->data().toInt() == SystemCommand::Snapshots) list = action->shortcut() == QKeySequence(Qt::SHIFT | Qt::Key_F12);
    }
    EXPECT_TRUE(save);
    EXPECT_TRUE(list);
}

TEST_F(SnapshotsWindowTest, TheLevelBrowserMarksMovesInProgressAndSnapshots) {
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    WalkLeft(*dialog);
    ASSERT_FALSE(c.SaveSnapshot("a").empty());
    ASSERT_FALSE(c.SaveSnapshot("b").empty());
    // Level 2 is left with a walk in progress; level 1 is in play with its own.
    c.SetLevel(2);
    WalkLeft(*dialog);
    c.SetLevel(1, LevelStart::Resume);
    ASSERT_EQ(c.View().history, "j");
    struct Marks {
        bool inProgress;
        int snapshots;
        bool operator==(const Marks&) const = default;
    };
    std::vector<Marks> seen;
    QStringList tips;
    closer.onDialog = [&](QDialog& modal) {
        auto* browser = dynamic_cast<LevelBrowser*>(&modal);
        if (browser && seen.empty()) {
            const LevelGridModel& model = browser->Model();
            for (int row = 0; row < model.rowCount(); ++row) {
                const QModelIndex index = model.index(row);
                seen.push_back({model.data(index, LevelGridModel::InProgressRole).toBool(),
                                model.data(index, LevelGridModel::SnapshotsRole).toInt()});
                tips << model.data(index, Qt::ToolTipRole).toString();
            }
        }
        modal.reject();
    };
    QTest::keyClick(dialog->Control(ControlId::TopBar), Qt::Key_L, Qt::ControlModifier);
    closer.onDialog = nullptr;
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (Marks{true, 2}));
    EXPECT_EQ(seen[1], (Marks{true, 0}));
    EXPECT_TRUE(tips[0].contains("Moves in progress")) << tips[0].toStdString();
    EXPECT_TRUE(tips[0].contains("2 snapshots")) << tips[0].toStdString();
    EXPECT_FALSE(tips[1].contains("snapshot")) << tips[1].toStdString();
}

}  // namespace
