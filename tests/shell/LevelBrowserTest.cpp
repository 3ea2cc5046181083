// The level browser under the off-screen platform: opening it, moving, filtering, searching, opening a
// level, and the record files it cannot use.
#include <QCheckBox>
#include <QListView>
#include <QMenu>

#include "MainDialogFixture.h"
#include "records/Collection.h"
#include "records/PlayerFile.h"
#include "shell/LevelBrowser.h"
#include "shell/LevelGridModel.h"
#include "shell/LevelTileDelegate.h"
#include "shell/Settings.h"
#include "shell/SystemMenu.h"

namespace {

// The first title names the collection ("Corridors") and each later title follows the board it
// names, so level 1 is "Left Walk", level 3 is "Right Walk", and a search for "short" can only
// find level 2.
const char* const Corridors =
    "Title: Corridors\n"
    "\n"
    "  # # # # # # #\n"
    " # . $     @ #\n"
    "  # # # # # # #\n"
    "Title: Left Walk\n"
    "\n"
    "  # # # # # #\n"
    " # . $   @ #\n"
    "  # # # # # #\n"
    "Title: Short Left\n"
    "\n"
    "  # # # # # # #\n"
    " # @   $   . #\n"
    "  # # # # # # #\n"
    "Title: Right Walk\n"
    "\n"
    "  # # # # # # # #\n"
    " # @ $       . #\n"
    "  # # # # # # # #\n"
    "Title: Long Right\n";

// A one-level collection that the game never opens; its stored solution becomes the "1 solved
// level of other collections" in the statistics test.
const char* const OtherLevel =
    "  # # # # #\n"
    " # @ $ . #\n"
    "  # # # # #\n";

// Adds a four-level collection to the shared window fixture and points the record-file setting
// into the test's own folder, so each test decides what records exist.
class LevelBrowserTest : public MainDialogTest {
protected:
    void SetUp() override {
        // The base set-up gives the test its own store and folder, so it runs before any setting
        // is written.
        MainDialogTest::SetUp();
        // Write returns the absolute path, so the setting names the collection in full.
        collectionPath = Write("corridors.fvs", Corridors);
        WriteProfileString("collectionFname", collectionPath);
        // A record file chosen outside the data folder, which the tests below write themselves.
        WriteProfileString("userFname", folder.filePath("default.fvpr"));
    }

    // Solutions of levels 1 and 3, and of a level in no collection the game has open.
    void StoreSomeSolutions() {
        PlayerFile file;
        // An ASSERT inside this void helper ends only the helper, not the test that called it.
        ASSERT_EQ(file.Create(folder.filePath("default.fvpr").toStdString()), 0);
        Collection levels;
        levels.Load(collectionPath.toStdString());
        // "llL" counts as one push and three moves, because the push is also a move.
        ASSERT_TRUE(file.Store(*levels.levels[1], levels.RecordOf(1), "llL"));
        // "rRR" counts as two pushes and three moves; with level 1 that gives the totals of 3
        // pushes and 6 moves in the statistics.
        ASSERT_TRUE(file.Store(*levels.levels[3], levels.RecordOf(3), "rRR"));
        Collection other;
        // The level comes from a second file, so its record belongs to no collection the game
        // opens.
        other.Load(Write("other.fvs", OtherLevel).toStdString());
        ASSERT_TRUE(file.Store(*other.levels[1], other.RecordOf(1), "R"));
    }

    // Opens the browser with open (Ctrl+L unless told otherwise) and runs act on it once its marks are in;
    // act closes it, or it is cancelled afterwards.
    void Browse(MainDialog& dialog, const std::function<void(LevelBrowser&)>& act,
                const std::function<void()>& open = {}) {
        // The closer's timer calls the handler every 10 ms while the browser is open, so this flag
        // lets act run only once.
        bool acted = false;
        // The handler captures locals by reference; it is cleared below before Browse returns, so
        // it never outlives them.
        closer.onDialog = [&](QDialog& modal) {
            auto* browser = dynamic_cast<LevelBrowser*>(&modal);
            if (!browser) {
                modal.reject();
                return;
            }
            // When act left the browser open, the next timer call cancels it.
            if (acted) {
                modal.reject();
                return;
            }
            // The marks are filled in after the browser shows, so act waits for a later timer call
            // rather than looking at an unmarked grid.
            if (!browser->MarksComplete()) return;
            acted = true;
            act(*browser);
        };
        if (open) {
            open();
        } else {
            // The default way to open the browser: Ctrl+L on the top bar.
            QTest::keyClick(dialog.Control(ControlId::TopBar), Qt::Key_L, Qt::ControlModifier);
        }
        // Later dialogs fall back to the closer's default, which cancels them.
        closer.onDialog = nullptr;
        // The flag stays false when the browser never showed, or never completed its marks before
        // it closed.
        EXPECT_TRUE(acted) << "the browser did not open";
    }

    // The level numbers of the rows left after filtering, in grid order.
    static std::vector<std::int32_t> Shown(const LevelBrowser& browser) {
        std::vector<std::int32_t> numbers;
        for (int row = 0; row < browser.Model().rowCount(); ++row) numbers.push_back(browser.Model().NumberAt(row));
        return numbers;
    }

    static std::int32_t Current(const LevelBrowser& browser) {
        // When the filter leaves no rows, the "nothing matches" step expects 0 here.
        return browser.Model().NumberAt(browser.Grid()->currentIndex().row());
    }

    QString collectionPath;
};

TEST_F(LevelBrowserTest, OpensFromTheKeyTheMenuAndTheLevelCount) {
    StoreSomeSolutions();
    // Levels 1 and 3 are solved and level 2 is in play, so the title reads "2 of 4 solved". The
    // record of the other collection is not counted.
    WriteProfileInt("levelNo", 2);
    auto dialog = Open();
    // An empty function makes Browse use its Ctrl+L default.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Ctrl+L", {}},
        {"menu item",
         [&] {
             // The menu item is found by the command stored in its data, not by its text.
             for (QAction* action : dialog->SystemMenu()->actions())
                 if (action->data().toInt() == SystemCommand::LevelBrowser) action->trigger();
             QApplication::processEvents();
         }},
        {"count label", [&] { QTest::mouseClick(dialog->Control(ControlId::LevelCount), Qt::LeftButton); }},
    };
    for (const auto& [name, open] : ways) {
        SCOPED_TRACE(name);
        Browse(
            *dialog,
            [](LevelBrowser& browser) {
                EXPECT_EQ(browser.windowTitle(), "Corridors: 2 of 4 solved");
                EXPECT_EQ(Current(browser), 2);
                EXPECT_EQ(Shown(browser), (std::vector<std::int32_t>{1, 2, 3, 4}));
                // Cancelling leaves the level in play at 2, which the check after the loop
                // confirms.
                browser.reject();
            },
            open);
    }
    EXPECT_EQ(dialog->Controller().View().levelNo, 2u);
}

TEST_F(LevelBrowserTest, KeysMoveThroughTheGridAndEnterOpensTheLevel) {
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    // Moves in progress on level 1 are dropped, as when a number is typed.
    c.PreTranslateKey(Vk::Left, false, false, KeyFocus::TopBar);
    Ticks(*dialog, 3);
    ASSERT_FALSE(c.View().history.empty());
    Browse(*dialog, [](LevelBrowser& browser) {
        QListView* grid = browser.Grid();
        EXPECT_EQ(Current(browser), 1);
        // End and Home jump to the last and first level. Two Right presses from level 1 land on
        // level 3, so the grid runs left to right in level order.
        QTest::keyClick(grid, Qt::Key_End);
        EXPECT_EQ(Current(browser), 4);
        QTest::keyClick(grid, Qt::Key_Home);
        EXPECT_EQ(Current(browser), 1);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Right);
        EXPECT_EQ(Current(browser), 3);
        // Return accepts the browser, and the window then switches to the chosen level.
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(browser.result(), QDialog::Accepted);
    });
    EXPECT_EQ(c.View().levelNo, 3u);
    EXPECT_EQ(Text(*dialog, ControlId::LevelEdit), "3");
    EXPECT_EQ(c.View().level->title, "Right Walk");
    EXPECT_TRUE(c.View().history.empty());
    EXPECT_EQ(dialog->windowTitle(), "Zelvorin - Right Walk");
    EXPECT_EQ(dialog->focusWidget(), dialog->Control(ControlId::TopBar));
    // The record of the new level is looked up only on the next timer tick.
    Ticks(*dialog, 1);
    EXPECT_TRUE(c.View().recordLookedUp);

    // Esc closes without a change; the level in play chosen again keeps its moves.
    c.PreTranslateKey(Vk::Right, false, false, KeyFocus::TopBar);
    Ticks(*dialog, 3);
    const std::string moves = c.View().history;
    ASSERT_FALSE(moves.empty());
    // The first browse leaves with Esc. The second double-clicks the current tile, which is level
    // 3, the level already in play, so its moves stay.
    Browse(*dialog, [](LevelBrowser& browser) { QTest::keyClick(browser.Grid(), Qt::Key_Escape); });
    Browse(*dialog, [](LevelBrowser& browser) {
        const QModelIndex current = browser.Grid()->currentIndex();
        QTest::mouseDClick(browser.Grid()->viewport(), Qt::LeftButton, {},
                           browser.Grid()->visualRect(current).center());
    });
    EXPECT_EQ(c.View().levelNo, 3u);
    EXPECT_EQ(c.View().history, moves);
}

TEST_F(LevelBrowserTest, FilterAndSearchKeepTheCurrentLevelWhenTheyCan) {
    StoreSomeSolutions();
    auto dialog = Open();
    Browse(*dialog, [](LevelBrowser& browser) {
        // Level 1 carries the Solved mark, with 1 push and 3 moves taken from "llL".
        EXPECT_EQ(browser.Model().data(browser.Model().index(0), LevelGridModel::MarkRole).toInt(),
                  static_cast<int>(LevelMark::Solved));
        EXPECT_EQ(browser.Model().data(browser.Model().index(0), LevelGridModel::PushesRole).toInt(), 1);
        // Pushes count as moves, as on the status line.
        EXPECT_EQ(browser.Model().data(browser.Model().index(0), LevelGridModel::MovesRole).toInt(), 3);
        // The current level is moved to 2, so the filter steps can show whether it survives.
        QTest::keyClick(browser.Grid(), Qt::Key_Right);
        ASSERT_EQ(Current(browser), 2);

        struct Step {
            const char* name;
            const char* search;
            bool unsolvedOnly;
            std::vector<std::int32_t> shown;
            std::int32_t current;
        };
        // Traced: unsolved-only hides 1 and 3 and keeps 2 current. Adding "short" leaves only 2.
        // "LONG" with the box off shows only 4, which becomes current because 2 is hidden. "none"
        // empties the grid (current 0). Clearing everything shows all four, with the first row,
        // level 1, current.
        const Step steps[] = {
            {"unsolved only", "", true, {2, 4}, 2},
            {"and a title", "short", true, {2}, 2},
            {"titles in any case", "LONG", false, {4}, 4},
            {"nothing matches", "none", false, {}, 0},
            {"all again", "", false, {1, 2, 3, 4}, 1},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            browser.UnsolvedOnlyBox()->setChecked(step.unsolvedOnly);
            browser.SearchBox()->setText(step.search);
            EXPECT_EQ(Shown(browser), step.shown);
            EXPECT_EQ(Current(browser), step.current);
        }
        // Keys typed into the search box move in the grid, and Enter there opens the current level.
        browser.SearchBox()->setFocus();
        // The search box is empty after the last step, so typing "right" matches "Right Walk" and
        // "Long Right", case aside.
        QTest::keyClicks(browser.SearchBox(), "right");
        EXPECT_EQ(Shown(browser), (std::vector<std::int32_t>{3, 4}));
        QTest::keyClick(browser.SearchBox(), Qt::Key_Down);
        QTest::keyClick(browser.SearchBox(), Qt::Key_Return);
    });
    // Which of levels 3 and 4 Down leaves current is not pinned, only that one of them opens.
    EXPECT_GE(dialog->Controller().View().levelNo, 3u);
}

TEST_F(LevelBrowserTest, StatisticsCountRecordsOfOtherCollectionsAndTheFileIsOnlyRead) {
    StoreSomeSolutions();
    // An unreadable file gives an empty array, which compares unequal to the contents read
    // earlier.
    const auto recordBytes = [this] {
        QFile file(folder.filePath("default.fvpr"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = recordBytes();
    auto dialog = Open();
    Browse(*dialog, [](LevelBrowser& browser) {
        // The count of other collections' records arrives later than the rest of the text. The
        // wait allows up to 500 tries of 10 ms, 5 s in all.
        for (int i = 0; i < 500 && !browser.StatisticsText().contains("other"); ++i) QTest::qWait(10);
        // Traced: levels 1 and 3 are solved, pushes 1 + 2 = 3, moves 3 + 3 = 6; the one record of
        // other.fvs is counted separately.
        EXPECT_EQ(browser.StatisticsText(),
                  "Solved 2 of 4 levels, with 3 pushes and 6 moves in the best solutions. Your record file also "
                  "holds 1 solved level of other collections.");
        EXPECT_TRUE(browser.NoticeText().isEmpty());
        // The pictures are drawn in the background once the tiles show, and once only.
        auto settled = [&] { return browser.Tiles().PicturesDrawn() > 0 && browser.Tiles().PicturesPending() == 0; };
        for (int i = 0; i < 500 && !settled(); ++i) QTest::qWait(10);
        const std::int32_t drawn = browser.Tiles().PicturesDrawn();
        EXPECT_GT(drawn, 0);
        // A forced repaint and a short wait must neither queue nor draw any picture again.
        browser.Grid()->viewport()->repaint();
        QTest::qWait(50);
        EXPECT_EQ(browser.Tiles().PicturesPending(), 0);
        EXPECT_EQ(browser.Tiles().PicturesDrawn(), drawn);
        browser.reject();
    });
    // Opening the browser and gathering statistics must leave the record file byte for byte as it
    // was.
    EXPECT_EQ(recordBytes(), before);
}

TEST_F(LevelBrowserTest, RecordFilesItCannotUseLeaveLevelsWithoutMarks) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* notice;
    };
    // Declared outside the table so that the lock taken in the first case lasts through Open and
    // Browse; it is released after the dialog below.
    std::unique_ptr<PlayerFile> holder;
    const Case cases[] = {
        {"held by another copy",
         [&] {
             StoreSomeSolutions();
             holder = std::make_unique<PlayerFile>();
             // A second PlayerFile holding the file open makes the game see it as locked by
             // another copy.
             ASSERT_EQ(holder->Open(folder.filePath("default.fvpr").toStdString()), 0);
         },
         "default.fvpr cannot be used, as it is locked by another running game."},
        {"damaged", [&] { Write("default.fvpr", QByteArray(2000, 'x')); },
         "default.fvpr cannot be used, as it is not a player record file."},
        {"missing",
         [] { WriteProfileString("userFname", QStringLiteral("no-such-folder/p.fvpr")); },
         "p.fvpr cannot be used, as the file does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no record file, so none sees the file of an earlier case.
        QFile::remove(folder.filePath("default.fvpr"));
        c.prepare();
        auto dialog = Open();
        ASSERT_EQ(dialog->Controller().View().player, nullptr);
        Browse(*dialog, [&](LevelBrowser& browser) {
            EXPECT_TRUE(browser.NoticeText().contains(c.notice)) << browser.NoticeText().toStdString();
            // Without records the title gives only the level count, and the unsolved-only box is
            // turned off.
            EXPECT_EQ(browser.windowTitle(), "Corridors: 4 levels");
            EXPECT_FALSE(browser.UnsolvedOnlyBox()->isEnabled());
            for (int row = 0; row < 4; ++row)
                EXPECT_EQ(browser.Model().data(browser.Model().index(row), LevelGridModel::MarkRole).toInt(),
                          static_cast<int>(LevelMark::Unknown));
            QTest::keyClick(browser.Grid(), Qt::Key_Down);
            // Even without marks, the browser can still open a level.
            QTest::keyClick(browser.Grid(), Qt::Key_Enter);
        });
        EXPECT_NE(dialog->Controller().View().levelNo, 0u);
        // The dialog goes before the lock holder, and the setting is restored for the next case,
        // which the "missing" case changed.
        dialog.reset();
        holder.reset();
        WriteProfileString("userFname", folder.filePath("default.fvpr"));
    }
}

TEST_F(LevelBrowserTest, WithoutACollectionItSaysSo) {
    // An empty setting means no collection is opened at start.
    WriteProfileString("collectionFname", QString());
    auto dialog = Open();
    Browse(*dialog, [](LevelBrowser& browser) {
        EXPECT_TRUE(browser.NoticeText().startsWith("No collection is open"));
        EXPECT_EQ(browser.Model().rowCount(), 0);
        // Return on an empty grid opens nothing, so the board stays null.
        QTest::keyClick(browser.Grid(), Qt::Key_Return);
        browser.reject();
    });
    EXPECT_EQ(dialog->Controller().View().board, nullptr);
}

}  // namespace
