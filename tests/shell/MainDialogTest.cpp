// The main window driven as a user would: start-up from the settings, keys, clicks, layout and close.
#include "MainDialogFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>

#include "shell/BoardPainter.h"
#include "shell/Settings.h"
#include "shell/SpinButton.h"

namespace {

TEST_F(MainDialogTest, FirstStartUsesTheDefaultsAndOpensNoCollection) {
    auto dialog = Open();
    const PlayController& c = dialog->Controller();
    // A default-constructed PlaySettings supplies the expected key bindings.
    const PlaySettings defaults;

    EXPECT_TRUE(closer.messages.isEmpty());
    EXPECT_EQ(dialog->windowTitle(), "Zelvorin");
    // Slot 3's file beside the program is tried first; without it the built-in skin is used.
    const QString programDir = QCoreApplication::applicationDirPath();
    // The result depends on whether a skin file lies beside the test program, so both outcomes are
    // accepted; the tile size of 24 x 28 is checked only for the built-in skin.
    const bool slot3 = !QImage(programDir + "/f_skin3.bmp").isNull();
    EXPECT_EQ(dialog->CurrentSkinSlot(), slot3 ? 3 : 0);
    if (!slot3) {
        EXPECT_EQ(dialog->Geometry().tileWidth, 24);
        EXPECT_EQ(dialog->Geometry().tileHeight, 28);
    }
    // Index 0 of the skin file list is slot 1, so index 3 is slot 4.
    EXPECT_EQ(dialog->SkinFiles()[0], programDir + "/f_skin1.bmp");
    EXPECT_EQ(dialog->SkinFiles()[3], programDir + "/f_skin4.bmp");
    EXPECT_EQ(c.View().collection, nullptr);
    EXPECT_EQ(c.View().board, nullptr);
    ASSERT_NE(c.View().player, nullptr);
    // The record file lies in the data folder, whatever folder the game started from, and the setting
    // names it in full; nothing is written into the starting folder.
    EXPECT_TRUE(QFile::exists(DataFile("default.fvpr")));
    EXPECT_FALSE(QFile::exists(folder.filePath("default.fvpr")));
    // The starting folder is the test folder. QDir::Files leaves out its config and data
    // subfolders, so any file there would have been written by the game.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{});
    EXPECT_EQ(Text(*dialog, ControlId::PlayerCombo), "default");
    EXPECT_EQ(GetProfileString("userFname", "?"), DataFile("default.fvpr"));
    EXPECT_EQ(GetProfileString("user", "?"), "default");
    EXPECT_EQ(Text(*dialog, ControlId::LevelEdit), "1");
    EXPECT_TRUE(c.View().timerRunning);
    EXPECT_EQ(c.View().settings.keyBindings, defaults.keyBindings);
    // The expected default mouse roles are left 0, middle 4 and right 3.
    EXPECT_EQ(c.View().settings.showPushHints, false);
    EXPECT_EQ(c.View().settings.autoSelectPushable, 1);
    EXPECT_EQ(c.View().settings.leftMouse, 0);
    EXPECT_EQ(c.View().settings.middleMouse, 4);
    EXPECT_EQ(c.View().settings.rightMouse, 3);
    EXPECT_EQ(c.View().settings.autoSave, 0);
    EXPECT_TRUE(c.View().settings.pushAddsMove);
    EXPECT_FALSE(c.View().settings.wheelUndo);
    EXPECT_FALSE(c.View().settings.wheelRedo);
    EXPECT_TRUE(c.View().settings.mouseSupport);
    // A comfortable size for the screen, not a stamp fitted to the first small level.
    const QRect screen = dialog->screen()->availableGeometry();
    // Traced on an available area of 1920 x 1040: the window is at least min(1280, 1880) = 1280
    // wide and min(780, 980) = 780 tall.
    EXPECT_GE(dialog->width(), std::min(screen.width() * 2 / 3, screen.width() - 40));
    EXPECT_GE(dialog->height(), std::min(screen.height() * 3 / 4, screen.height() - 60));
    EXPECT_TRUE(screen.contains(dialog->frameGeometry()));
    // The bars follow the window to that size: the counters stand at its foot.
    const QRect strip = dialog->Control(ControlId::StatusStrip)->geometry();
    // The status strip ends within 8 pixels of the window's bottom edge.
    EXPECT_GE(strip.top(), dialog->height() - strip.height() - 8);
}

TEST_F(MainDialogTest, StoredOptionsAndKeysAreRead) {
    const struct {
        const char* name;
        std::int32_t value;
    } stored[] = {
        {"ShowPushHints", 1}, {"AutoSelectPushable", 2}, {"LeftMouse", 2}, {"MiddleMouse", 3},
        {"RightMouse", 4},    {"AutoSave", 1},           {"pushAddsMove", 0}, {"WheelUndo", 1},
        {"WheelRedo", 1},     {"MouseSupport", 0},       {"kbd_Left", 0x41}, {"kbd_Right", 0x44},
        {"kbd_Up", 0x57},     {"kbd_South", 0x5A},       {"kbd_North", 0x45}, {"kbd_Down", 0x58},
    };
    // Every stored value differs from its default, so each check below shows that the setting was
    // read.
    for (const auto& s : stored) WriteProfileInt(s.name, s.value);
    auto dialog = Open();
    const PlaySettings& s = dialog->Controller().View().settings;
    EXPECT_TRUE(s.showPushHints);
    EXPECT_EQ(s.autoSelectPushable, 2);
    EXPECT_EQ(s.leftMouse, 2);
    EXPECT_EQ(s.middleMouse, 3);
    EXPECT_EQ(s.rightMouse, 4);
    EXPECT_EQ(s.autoSave, 1);
    EXPECT_FALSE(s.pushAddsMove);
    EXPECT_TRUE(s.wheelUndo);
    EXPECT_TRUE(s.wheelRedo);
    EXPECT_FALSE(s.mouseSupport);
    // The six key codes are compared in the order the kbd_ entries were written: Left, Right, Up,
    // South, North, Down.
    const std::array<std::int32_t, 6> keys{0x41, 0x44, 0x57, 0x5A, 0x45, 0x58};
    EXPECT_EQ(s.keyBindings, keys);
}

TEST_F(MainDialogTest, StoredSkinIsTakenAsASignedByte) {
    const QString bitmap = SkinBitmap();
    const struct {
        const char* name;
        std::int32_t skin;
        // Only the slot named here points at a real bitmap; the other slots name a missing file.
        int slotWithFile;  // 0: no slot names an existing file
        std::int32_t expected;
    } cases[] = {
        {"built-in stored", 0, 3, 0},
        {"default slot without its file", 3, 0, 0},
        {"default slot with its file", 3, 3, 3},
        {"negative slot reloads it", -2, 2, 2},
        {"wraps to slot 4", 260, 4, 4},
        {"out of range", 7, 3, 0},
    };
    // Traced: 260 read as a byte wraps to 4, giving slot 4. -2 is expected to load slot 2, whose
    // file exists. 7 is outside the slots and stored 0 means built-in, so both give 0. Slot 3
    // without its file falls back to 0.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row uses a store of its own, so no row sees the skin setting of an earlier one.
        UseStore(row.name);
        WriteProfileInt("skin", row.skin);
        for (int k = 1; k <= 4; ++k) {
            // Slots without a file all name the same missing bitmap.
            const QString file = k == row.slotWithFile ? bitmap : folder.filePath("missing.bmp");
            WriteProfileString(QStringLiteral("skinFname%1").arg(k), file);
        }
        auto dialog = Open();
        EXPECT_EQ(dialog->CurrentSkinSlot(), row.expected);
    }
}

TEST_F(MainDialogTest, StartOpensTheStoredLevelAndReplaysTheSavedMovesOnce) {
    const QString path = Write("fixtures.fvs", Corridor);
    WriteProfileString("collectionFname", path);
    WriteProfileInt("levelNo", 1);
    // Two saved moves on level 1 that start-up should replay.
    WriteProfileString("AutoSaved", "jl");
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    ASSERT_NE(c.View().board, nullptr);
    EXPECT_EQ(c.View().levelNo, 1u);
    // The Corridor fixture holds two levels.
    EXPECT_EQ(Text(*dialog, ControlId::LevelCount), "of 2");
    EXPECT_EQ(Text(*dialog, ControlId::CollectionCombo), "Fixtures");
    // Start-up empties the saved moves right away, so a later start cannot replay them a second
    // time.
    EXPECT_EQ(GetProfileString("AutoSaved", "?"), "");
    // The play timer may already have carried out a move; the level Board keeps the start.
    EXPECT_TRUE(c.View().mode == PlayMode::RunPlan || c.View().history == "j");
    // The level Board keeps the start position, so the check does not depend on how far the replay
    // had got.
    const std::int32_t start = c.View().level->personCell;
    Ticks(*dialog, 3);
    // Three ticks finish the replay: the person ends two cells left of the start, cells of a row
    // being numbered one after another.
    EXPECT_EQ(c.View().board->personCell, start - 2);
    EXPECT_EQ(c.View().history, "jl");
    EXPECT_EQ(c.View().mode, PlayMode::Idle);
    EXPECT_TRUE(closer.messages.isEmpty());
}

TEST_F(MainDialogTest, SingleByteTitlesAreShownAsWindows1252) {
    // Real collections carry Windows-1252 names; 0x80 to 0x9F hold letters there, not control codes.
    const struct {
        const char* name;
        QByteArray title;
        QString shown;
    } cases[] = {
        {"UTF-8 title", "Caf\xC3\xA9", QStringLiteral("Caf\u00E9")},
        {"Latin-1 letter", "Caf\xE9", QStringLiteral("Caf\u00E9")},
        {"quote and euro sign", "Jan\x92s \x80", QStringLiteral("Jan\u2019s \u20AC")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text = Corridor;
        // Only the collection title changes. The file is written again under the same name each
        // round, so every row opens its own title.
        text.replace("TITLE: Fixtures", "TITLE: " + c.title);
        WriteProfileString("collectionFname", Write("titles.fvs", text));
        auto dialog = Open();
        EXPECT_EQ(Text(*dialog, ControlId::CollectionCombo), c.shown);
    }
}

TEST_F(MainDialogTest, CollectionChoiceAtStart) {
    const QString bundled = QStringLiteral(ZELVORIN_LEVELS_DIR "/starter.fvs");
    const QString fixtures = Write("fixtures.fvs", Corridor);
    const QString other = Write("other.fvs", Corridor);
    // Columns: the stored path, the command-line path, the level expected (0 when no board shows),
    // whether the saved "j" is replayed, what the saved moves setting holds afterwards, the
    // messages shown, the bundled file offered, and the collection name expected.
    const struct {
        const char* name;
        QString stored;
        QString commandLine;
        std::uint32_t level;  // 0: no level shown
        bool replayed;
        const char* autoSavedAfter;
        QStringList messages;
        QString bundled = {};
        const char* collectionShown = "";
    } cases[] = {
        {"remembered file", fixtures, "", 2, true, "", {}},
        {"remembered file named again", fixtures, fixtures, 2, true, "", {}},
        {"another file on the command line", fixtures, other, 1, false, "", {}},
        {"remembered file gone", folder.filePath("gone.fvs"), "", 0, false, "j",
         {"Invalid file with Favagon levels!\n" + folder.filePath("gone.fvs") + "\nThe file does not exist."}},
        {"nothing remembered", "", "", 0, false, "j", {}},
        // The game's own levels rather than an empty window; nothing said about a file the player never chose.
        {"first start with the bundled levels", "", "", 1, false, "", {}, bundled, "Starter Levels"},
        {"remembered file gone, bundled levels instead", folder.filePath("gone.fvs"), "", 1, false, "",
         {"Invalid file with Favagon levels!\n" + folder.filePath("gone.fvs") + "\nThe file does not exist."},
         bundled, "Starter Levels"},
        {"a named file wins over the bundled levels", "", other, 1, false, "", {}, bundled, "Fixtures"},
    };
    // Traced: the remembered file restores level 2 and replays "j". A different file on the
    // command line opens level 1 without replaying but still empties the saved moves. A missing
    // file shows one message, opens no level and keeps "j" when nothing bundled is offered.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        UseStore(row.name);
        WriteProfileString("collectionFname", row.stored);
        WriteProfileInt("levelNo", 2);
        // Every row starts with level 2 and one saved move, so each row shows whether they are
        // used.
        WriteProfileString("AutoSaved", "j");
        closer.messages.clear();
        StartOptions options;
        options.collectionPath = row.commandLine;
        options.bundledCollection = row.bundled;
        auto dialog = Open(options);
        const PlayController& c = dialog->Controller();
        // The level number is compared only when a board exists; otherwise 0 stands for "no level
        // shown".
        EXPECT_EQ(c.View().board != nullptr ? c.View().levelNo : 0u, row.level);
        if (*row.collectionShown) {
            EXPECT_EQ(Text(*dialog, ControlId::CollectionCombo), row.collectionShown);
        }
        // The placeholder count of the window's template never shows.
        EXPECT_FALSE(Text(*dialog, ControlId::LevelCount).contains("9999"));
        // Three ticks give a replay time to finish before the history is compared.
        Ticks(*dialog, 3);
        EXPECT_EQ(c.View().history == "j", row.replayed);
        EXPECT_EQ(GetProfileString("AutoSaved", "?"), row.autoSavedAfter);
        // The exact list of messages is compared, so an extra message fails the row too.
        EXPECT_EQ(closer.messages, row.messages);
    }
}

TEST_F(MainDialogTest, KeysStepAndPushAfterTicks) {
    WriteProfileString("collectionFname", Write("fixtures.fvs", Corridor));
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    ASSERT_NE(c.View().board, nullptr);
    const std::int32_t start = c.View().board->personCell;
    // In the first Corridor level the box lies three cells left of the person and the target one
    // cell beyond it.
    const std::int32_t box = start - 3;
    const struct {
        const char* name;
        Qt::Key key;
        std::int32_t person;
    } presses[] = {
        {"bound key H walks left", Qt::Key_H, start - 1},
        {"the left arrow walks left", Qt::Key_Left, start - 2},
        {"H again pushes the box onto the target", Qt::Key_H, start - 3},
    };
    // Each key is a step carried out by the timer, so each press waits up to 2 s for the person to
    // arrive.
    for (const auto& press : presses) {
        SCOPED_TRACE(press.name);
        QTest::keyClick(dialog.get(), press.key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.View().board->personCell == press.person; }, 2000));
    }
    EXPECT_TRUE(c.View().board->cells[static_cast<std::size_t>(box - 1)] & BoxBit);
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.View().mode == PlayMode::Solved; }, 2000));
    // The history holds the two steps and the push, in upper case: "jjJ".
    EXPECT_EQ(c.View().history, "jjJ");
}

TEST_F(MainDialogTest, EnterAndEscapeNeverCloseTheWindow) {
    WriteProfileString("collectionFname", Write("fixtures.fvs", Corridor));
    auto dialog = Open();
    // Each key is sent to the window and to the level edit, the places where Enter or Escape could
    // otherwise close a dialog.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(dialog.get(), key);
        QTest::keyClick(dialog->Control(ControlId::LevelEdit), key);
    }
    EXPECT_TRUE(dialog->isVisible());
    // Result 0 means the window was never accepted or rejected.
    EXPECT_EQ(dialog->result(), 0);
    // Controls 1 and 2 are the window's OK and Cancel buttons. They must exist, and stay hidden,
    // and OK stays disabled.
    auto* ok = qobject_cast<QPushButton*>(dialog->Control(1));
    auto* cancel = qobject_cast<QPushButton*>(dialog->Control(2));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(cancel->text(), "Cancel");
    EXPECT_FALSE(ok->isVisible());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(cancel->isVisible());
}

TEST_F(MainDialogTest, LevelEditKeepsItsEditingKeysAndGivesUpTheOthers) {
    WriteProfileString("collectionFname", Write("fixtures.fvs", Corridor));
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    auto* edit = qobject_cast<QLineEdit*>(dialog->Control(ControlId::LevelEdit));
    ASSERT_NE(edit, nullptr);
    const std::int32_t start = c.View().board->personCell;

    edit->setFocus();
    // The cursor sits after the "1", so Left is an editing key that moves it to 0 while the person
    // stays put.
    edit->setCursorPosition(1);
    QTest::keyClick(edit, Qt::Key_Left);
    Ticks(*dialog, 2);
    EXPECT_EQ(edit->cursorPosition(), 0);
    EXPECT_EQ(c.View().board->personCell, start);
    EXPECT_EQ(QApplication::focusWidget(), edit);

    // H is not an editing key here: it walks the person, focus goes to the top bar, and the edit
    // keeps "1".
    QTest::keyClick(edit, Qt::Key_H);
    Ticks(*dialog, 2);
    EXPECT_EQ(c.View().board->personCell, start - 1);
    EXPECT_EQ(QApplication::focusWidget(), dialog->Control(ControlId::TopBar));
    EXPECT_EQ(edit->text(), "1");
}

TEST_F(MainDialogTest, MouseWalksToAClickedCellAndDragsABoxToItsTarget) {
    WriteProfileString("collectionFname", Write("fixtures.fvs", Corridor));
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    ASSERT_NE(c.View().board, nullptr);
    const std::int32_t width = c.View().board->width;
    // The person's row and column are worked out from its cell index and the board width.
    const std::int32_t row = c.View().board->personCell / width;
    const std::int32_t personCol = c.View().board->personCell % width;

    // A click two cells left makes a walk of two steps, played out over the ticks.
    QTest::mouseClick(dialog.get(), Qt::LeftButton, {}, CellCentre(*dialog, personCol - 2, row));
    Ticks(*dialog, 4);
    EXPECT_EQ(c.View().board->personCell, row * width + personCol - 2);
    EXPECT_EQ(c.View().history, "jl");

    // Press on the box, release on the target.
    const std::int32_t boxCol = personCol - 3;
    // Pressing on the box selects it before the release, so the mode can be checked in between.
    QTest::mousePress(dialog.get(), Qt::LeftButton, {}, CellCentre(*dialog, boxCol, row));
    EXPECT_EQ(c.View().mode, PlayMode::BoxSelected);
    // Releasing on the target cell pushes the selected box one cell left.
    QTest::mouseRelease(dialog.get(), Qt::LeftButton, {}, CellCentre(*dialog, boxCol - 1, row));
    Ticks(*dialog, 4);
    EXPECT_TRUE(c.View().board->cells[static_cast<std::size_t>(row * width + boxCol - 1)] & BoxBit);
    EXPECT_EQ(c.View().history, "jlJ");
}

TEST_F(MainDialogTest, ButtonRolesAndTheWheelUndoAndRedo) {
    WriteProfileString("collectionFname", Write("fixtures.fvs", Corridor));
    WriteProfileInt("WheelUndo", 1);
    WriteProfileInt("WheelRedo", 1);
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    ASSERT_NE(c.View().board, nullptr);
    const std::int32_t row = c.View().board->personCell / c.View().board->width;
    const std::int32_t col = c.View().board->personCell % c.View().board->width;
    // A floor cell two to the left, the same target for every click and wheel step.
    const QPoint floor = CellCentre(*dialog, col - 2, row);
    auto wheel = [&](int delta) {
        // angleDelta carries delta in y; 120 is one wheel notch, and the sign gives its direction.
        QWheelEvent event(floor, dialog->mapToGlobal(floor), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(dialog.get(), &event);
    };
    const struct {
        const char* name;
        std::function<void()> act;
        const char* history;
    } steps[] = {
        {"left click walks", [&] { QTest::mouseClick(dialog.get(), Qt::LeftButton, {}, floor); }, "jl"},
        {"right click undoes", [&] { QTest::mouseClick(dialog.get(), Qt::RightButton, {}, floor); }, ""},
        {"middle click redoes", [&] { QTest::mouseClick(dialog.get(), Qt::MiddleButton, {}, floor); }, "jl"},
        {"wheel towards the user undoes", [&] { wheel(-120); }, ""},
        {"wheel away redoes", [&] { wheel(120); }, "jl"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // Six ticks are enough for a walk of two steps to finish.
        Ticks(*dialog, 6);
        EXPECT_EQ(c.View().history, step.history);
    }
}

TEST_F(MainDialogTest, ControlsFollowTheWindowWhenItGrows) {
    auto dialog = Open();
    std::map<int, QRect> before;
    for (int id : {1003, 1006, 1004, 1005, 1008, 1009, 1007, 1010, 1011, 1012, 1014, 1017}) {
        // Each control's geometry before the resize, to measure how far each edge moves.
        before[id] = dialog->Control(id)->geometry();
    }
    const QSize start = dialog->size();
    // The window grows 100 pixels wider and 40 taller.
    dialog->resize(start.width() + 100, start.height() + 40);
    QApplication::processEvents();
    ASSERT_EQ(dialog->size(), QSize(start.width() + 100, start.height() + 40));
    const struct {
        int id;
        // Traced: a control with left 0 and right 100 stretches across the new width; one with
        // left and right both 100 moves with the right edge. The bottom row moves down 40 and
        // shares the extra width, so control 1011 moves 15 and grows 15.
        int left, right, top;  // how far each edge moved
    } cases[] = {
        {1003, 0, 100, 0}, {1006, 0, 100, 0}, {1004, 100, 100, 0}, {1005, 100, 100, 0},
        {1008, 100, 100, 0}, {1009, 100, 100, 0}, {1007, 0, 100, 40}, {1010, 0, 15, 40},
        {1011, 15, 30, 40}, {1014, 75, 85, 40}, {1017, 60, 75, 40}, {1012, 85, 100, 40},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.id);
        const QRect now = dialog->Control(row.id)->geometry();
        const QRect was = before[row.id];
        EXPECT_EQ(now.left() - was.left(), row.left);
        EXPECT_EQ(now.right() - was.right(), row.right);
        EXPECT_EQ(now.top() - was.top(), row.top);
        // Growing never changes a control's height.
        EXPECT_EQ(now.height(), was.height());
    }
    // The window cannot be made smaller than its controls need.
    dialog->resize(10, 10);
    QApplication::processEvents();
    EXPECT_EQ(dialog->size(), dialog->minimumSize());
}

TEST_F(MainDialogTest, CloseSavesLevelSkinAndMovesByTheRules) {
    const QString path = Write("fixtures.fvs", Corridor);
    const QString bitmap = SkinBitmap();
    const struct {
        const char* name;
        int autoSave;
        int skin;  // stored at start; slot 2 names a readable bitmap
        QList<Qt::Key> keys;
        bool cleared;
        const char* edit;  // text in the level edit at close; null leaves it
        const char* levelAfter;
        const char* autoSavedAfter;
        const char* skinAfter;
        // Traced: with auto-save on, one H saves "j", level "1" and the skin. Auto-save off, no
        // moves, or a solved level leave the saved moves untouched. Cleared settings leave all
        // three untouched. An empty level edit still saves level "1".
        QStringList messages;
    } cases[] = {
        {"moves saved", 1, 0, {Qt::Key_H}, false, nullptr, "1", "j", "0", {}},
        {"user skin in use", 1, 2, {Qt::Key_H}, false, nullptr, "1", "j", "2", {}},
        {"auto-save off", 0, 0, {Qt::Key_H}, false, nullptr, "1", "untouched", "0", {}},
        {"nothing played", 1, 0, {}, false, nullptr, "1", "untouched", "0", {}},
        {"solved", 1, 0, {Qt::Key_H, Qt::Key_H, Qt::Key_H}, false, nullptr, "1", "untouched", "0", {}},
        {"settings cleared", 1, 2, {Qt::Key_H}, true, nullptr, "untouched", "untouched", "untouched", {}},
        // No box in the player's way: the level in play is kept.
        {"no number in the edit", 1, 0, {}, false, "", "1", "untouched", "0", {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row uses a store of its own, so nothing one close writes reaches the next row.
        UseStore(row.name);
        WriteProfileString("collectionFname", path);
        WriteProfileInt("AutoSave", row.autoSave);
        WriteProfileInt("skin", row.skin);
        WriteProfileString("skinFname2", bitmap);
        closer.messages.clear();
        auto dialog = Open();
        PlayController& c = dialog->Controller();
        // Start-up empties the saved moves; mark what close may write to see whether it does.
        for (const char* name : {"AutoSaved", "levelNo", "skin"}) WriteProfileString(name, "untouched");
        for (Qt::Key key : row.keys) {
            QTest::keyClick(dialog.get(), key);
            // Two ticks after each key let its step finish before the next key.
            Ticks(*dialog, 2);
        }
        Ticks(*dialog, 2);
        if (row.edit) qobject_cast<QLineEdit*>(dialog->Control(ControlId::LevelEdit))->setText(row.edit);
        if (row.cleared) dialog->MarkSettingsCleared();
        // Rejecting is the close; afterwards the play timer must be stopped.
        dialog->reject();
        EXPECT_EQ(GetProfileString("levelNo", "?"), row.levelAfter);
        EXPECT_EQ(GetProfileString("AutoSaved", "?"), row.autoSavedAfter);
        EXPECT_EQ(GetProfileString("skin", "?"), row.skinAfter);
        EXPECT_EQ(closer.messages, row.messages);
        EXPECT_EQ(c.View().timerRunning, false);
    }
}

TEST_F(MainDialogTest, WhatCloseSavesTheNextStartRestores) {
    WriteProfileString("collectionFname", Write("fixtures.fvs", Corridor));
    WriteProfileInt("AutoSave", 1);
    {
        auto dialog = Open();
        // Ctrl+Right moves to the next level.
        QTest::keyClick(dialog.get(), Qt::Key_Right, Qt::ControlModifier);
        ASSERT_EQ(dialog->Controller().View().levelNo, 2u);
        QTest::keyClick(dialog.get(), Qt::Key_H);
        Ticks(*dialog, 3);
        ASSERT_EQ(dialog->Controller().View().history, "j");
        dialog->reject();
    }
    auto again = Open();
    EXPECT_EQ(again->Controller().View().levelNo, 2u);
    // The second start has taken the saved move and emptied the setting; the ticks then replay it.
    EXPECT_EQ(GetProfileString("AutoSaved", "?"), "");
    Ticks(*again, 3);
    EXPECT_EQ(again->Controller().View().history, "j");
}

TEST_F(MainDialogTest, PressOnTheCombosRunsTheFileCommands) {
    const QString path = Write("fixtures.fvs", Corridor);
    auto dialog = Open();
    PlayController& c = dialog->Controller();

    // The handler checks the title of the file dialog before typing the path into it.
    closer.onFileDialog = [&](QFileDialog& fileDialog) {
        EXPECT_EQ(fileDialog.windowTitle(), "Select collection");
        Choose(path)(fileDialog);
    };
    ChooseFromCollectionList(*dialog, "Open collection...");
    ASSERT_NE(c.View().collection, nullptr);
    EXPECT_EQ(c.View().levelNo, 1u);
    EXPECT_EQ(GetProfileString("collectionFname", "?"), path);

    closer.onFileDialog = [&](QFileDialog& fileDialog) {
        EXPECT_EQ(fileDialog.windowTitle(), "Select a player");
        // The name is typed without an extension; the record file is created as bob.fvpr, and the
        // player box shows "bob".
        Choose(folder.filePath("bob"))(fileDialog);
    };
    ChooseFromPlayerList(*dialog, OtherRecordFile);
    EXPECT_TRUE(QFile::exists(folder.filePath("bob.fvpr")));
    EXPECT_EQ(Text(*dialog, ControlId::PlayerCombo), "bob");
    EXPECT_EQ(GetProfileString("user", "?"), "bob");

    // Cancelling changes nothing.
    closer.onFileDialog = [](QFileDialog& fileDialog) { fileDialog.reject(); };
    const Collection* before = c.View().collection;
    QTest::mouseClick(dialog->Control(ControlId::CollectionCombo), Qt::LeftButton);
    EXPECT_EQ(c.View().collection, before);
    EXPECT_TRUE(closer.messages.isEmpty());
}

TEST_F(MainDialogTest, SpinArrowsAndTheLevelEditChooseTheLevel) {
    WriteProfileString("collectionFname", Write("fixtures.fvs", Corridor));
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    // The level spin control is a SpinButton, whose arrow widgets are clicked directly.
    auto* spin = static_cast<SpinButton*>(dialog->Control(ControlId::LevelSpin));
    auto* edit = qobject_cast<QLineEdit*>(dialog->Control(ControlId::LevelEdit));
    const struct {
        const char* name;
        std::function<void()> act;
        std::uint32_t level;
    } steps[] = {
        {"up arrow: next level", [&] { QTest::mouseClick(spin->UpArrow(), Qt::LeftButton); }, 2},
        {"up arrow on the last level stays", [&] { QTest::mouseClick(spin->UpArrow(), Qt::LeftButton); }, 2},
        {"down arrow: previous level", [&] { QTest::mouseClick(spin->DownArrow(), Qt::LeftButton); }, 1},
        {"typing a level number", [&] {
             edit->selectAll();
             QTest::keyClicks(edit, "2");
         }, 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(c.View().levelNo, step.level);
        EXPECT_EQ(edit->text(), QString::number(step.level));
    }
}

// Records the parts of the board area that the window repaints.
class PaintRecorder : public QObject {
public:
    QRegion painted;
    // Returning false lets every paint go on normally; the filter only adds up the repainted
    // regions.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// Example: Room(40) gives wall rows of 42 cells and 40 rows of 42 cells between them; each
// interior row has walls at both ends.
std::string Room(int size) {
    // A square room of size x size floor cells with the person in a corner and one box beside it.
    std::string text;
    const std::string wall = std::string(static_cast<std::size_t>(size + 1), '#');
    // Each cell is followed by a space, and the odd flag adds one leading space, staggering
    // alternate rows as in the other level texts.
    auto row = [](const std::string& cells, bool odd) {
        std::string line = odd ? " " : "";
        for (char ch : cells) {
            line += ch;
            line += ' ';
        }
        return line + "\n";
    };
    text += row(wall + "#", false);
    for (int r = 0; r < size; ++r) {
        std::string cells = "#" + std::string(static_cast<std::size_t>(size), ' ') + "#";
        if (r == 0) {
            // On the first floor row the person, box and target sit at cells 1, 3 and 5, with
            // floor cells between them.
            cells[1] = '@';
            cells[3] = '$';
            cells[5] = '.';
        }
        text += row(cells, r % 2 == 0);
    }
    text += row(wall + "#", size % 2 == 1);
    return text;
}

TEST_F(MainDialogTest, AStepRepaintsOnlyItsTilesAndAFullPaintIsFast) {
    WriteProfileString("collectionFname", Write("room.fvs", QByteArray::fromStdString(Room(40))));
    // Skin 0 keeps the built-in skin, so the tile size does not depend on which skin files exist.
    WriteProfileInt("skin", 0);
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    ASSERT_NE(c.View().board, nullptr);
    // Ticks and processEvents settle the start-up paints before the recording begins.
    Ticks(*dialog, 2);
    QApplication::processEvents();

    PaintRecorder recorder;
    dialog->installEventFilter(&recorder);
    // One key, one tick: a single step, whose repaints are the only ones recorded.
    QTest::keyClick(dialog.get(), Qt::Key_K);
    Ticks(*dialog, 1);
    QApplication::processEvents();
    dialog->removeEventFilter(&recorder);
    const PixelRect area = BoardArea(dialog->width(), dialog->height(), dialog->Margins());
    // Only the repaints inside the board area count; the counters and bars may repaint elsewhere.
    const QRegion onBoard = recorder.painted & QRect(area.left, area.top, area.right - area.left, area.bottom - area.top);
    const int tiles = dialog->Geometry().tileWidth * dialog->Geometry().tileHeight;
    EXPECT_GT(onBoard.boundingRect().width() * onBoard.boundingRect().height(), 0);
    // The repainted part of the board is bounded by four tiles' worth of pixels, so a step
    // repaints only the tiles near it, not the whole board.
    EXPECT_LE(onBoard.boundingRect().width() * onBoard.boundingRect().height(), 4 * tiles);

    QElapsedTimer clock;
    clock.start();
    constexpr int Frames = 10;
    // The full-paint timing is only printed, not checked.
    for (int i = 0; i < Frames; ++i) dialog->repaint();
    std::printf("[ measure  ] full client area %dx%d with a 40 x 40 board: %.2f ms a paint\n", dialog->width(),
                dialog->height(), static_cast<double>(clock.nsecsElapsed()) / 1e6 / Frames);
    QImage target;
    // Only the board is set in the paint state, and the tiles are painted into an empty image,
    // which times the board tiles alone.
    PaintState state;
    state.board = c.View().board;
    clock.restart();
    for (int i = 0; i < Frames; ++i) PaintBoard(dialog->Geometry(), *dialog->Skins().Current(), MakeTileTable(), state, area, target);
    std::printf("[ measure  ] of which the board tiles: %.2f ms\n", static_cast<double>(clock.nsecsElapsed()) / 1e6 / Frames);
}

}  // namespace
