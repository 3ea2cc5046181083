// The window under conditions that must not break it: no collection, skin changes with a board shown, sizes
// and paints at the edges.
#include <QPushButton>
#include <QWheelEvent>

#include <functional>
#include <map>

#include "MainDialogFixture.h"
#include "shell/OptionsDialog.h"
#include "shell/Settings.h"
#include "shell/SystemMenu.h"

namespace {

// One key press for the command table: the name goes to SCOPED_TRACE so a failure shows which
// press broke, and key with modifiers go to QTest::keyClick.
struct Press {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Every command key, with and without the modifiers that change it.
const Press CommandKeys[] = {
    {"F2", Qt::Key_F2, {}},
    {"Ctrl+F2", Qt::Key_F2, Qt::ControlModifier},
    {"F9", Qt::Key_F9, {}},
    {"F9 again", Qt::Key_F9, {}},
    {"Space", Qt::Key_Space, {}},
    {"Backspace", Qt::Key_Backspace, {}},
    {"Esc", Qt::Key_Escape, {}},
    {"Enter", Qt::Key_Return, {}},
    {"Tab", Qt::Key_Tab, {}},
    {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier},
    {"Ctrl+Shift+Left", Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier},
    {"Up", Qt::Key_Up, {}},
    {"H", Qt::Key_H, {}},
    {"Home", Qt::Key_Home, {}},
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
    {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier},
    {"F4", Qt::Key_F4, {}},
    {"F6", Qt::Key_F6, {}},
};

// With no collection file the board stays null, so every key, click and wheel turn below must
// leave it null and record nothing.
TEST_F(MainDialogTest, WithoutACollectionEveryCommandIsHarmless) {
    // Both wheel profile entries are set to 1 before Open so the two wheel turns below are sent
    // with those settings on.
    WriteProfileInt("WheelUndo", 1);
    WriteProfileInt("WheelRedo", 1);
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    ASSERT_EQ(c.View().board, nullptr);
    // Mouse clicks and wheel turns all land at this centre point, computed once from the opened
    // window's size.
    const QPoint middle(dialog->width() / 2, dialog->height() / 2);
    for (const Press& press : CommandKeys) {
        SCOPED_TRACE(press.name);
        // Keys go in the table's order, so "F9 again" follows the first F9 and checks a repeat as
        // well as a single press.
        QTest::keyClick(dialog.get(), press.key, press.modifiers);
        Ticks(*dialog, 3);
        EXPECT_EQ(c.View().board, nullptr);
    }
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton}) {
        QTest::mouseClick(dialog.get(), button, {}, middle);
        QTest::mouseDClick(dialog.get(), button, {}, middle);
        Ticks(*dialog, 3);
    }
    // Qt counts wheel angle in eighths of a degree, so 120 is one 15-degree notch; -120 and 120
    // turn once each way.
    for (int delta : {-120, 120}) {
        QWheelEvent wheel(middle, dialog->mapToGlobal(middle), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent delivers the wheel event at once, so Ticks runs only after the dialog has
        // handled it.
        QApplication::sendEvent(dialog.get(), &wheel);
        Ticks(*dialog, 3);
    }
    dialog->repaint();
    EXPECT_TRUE(dialog->isVisible());
    // An empty history shows that none of the commands above recorded anything while there was no
    // board.
    EXPECT_TRUE(c.View().history.empty());
}

// A blank skin bitmap of the given size.
QString BlankSkin(const QString& path, int width, int height) {
    // A white RGB32 picture saved as BMP; its size alone sets the tile size, as the callers'
    // comments work out.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    EXPECT_TRUE(picture.save(path, "BMP"));
    return path;
}

// Every inner cell's tile lies whole inside the board area.
void ExpectBoardInsideArea(const MainDialog& dialog) {
    // The caller must have a board loaded, since this dereferences it without a check.
    const Board& board = *dialog.Controller().View().board;
    // The tiles are checked against the area the window's size and margins allow, so a skin whose
    // tiles do not fit fails here.
    const PixelRect area = BoardArea(dialog.width(), dialog.height(), dialog.Margins());
    const PixelRect tiles = dialog.Geometry().BoardRect(board.width, board.height);
    EXPECT_GE(tiles.left, area.left);
    EXPECT_GE(tiles.top, area.top);
    EXPECT_LE(tiles.right, area.right);
    EXPECT_LE(tiles.bottom, area.bottom);
}

TEST_F(MainDialogTest, SkinKeysAndConfirmedSkinFilesChangeTheTilesAndRefitTheWindow) {
    WriteProfileString("collectionFname", Write("fixtures.fvs", Corridor));
    WriteProfileInt("skin", 0);
    // 280 / 7 rows = 40 and 160 / 4 = 40; in the line below, 126 / 6 rows = 21 and 80 / 4 = 20, so
    // both pictures are four tiles wide.
    const QString large = BlankSkin(folder.filePath("large.bmp"), 160, 280);  // 40 x 40 tiles, seven rows
    const QString small = BlankSkin(folder.filePath("small.bmp"), 80, 126);   // 20 x 21 tiles, six rows
    WriteProfileString("skinFname1", large);
    WriteProfileString("skinFname2", small);
    // Slot 3 names a file that is never written, for the F7 step.
    WriteProfileString("skinFname3", folder.filePath("missing.bmp"));
    // The skin's own tile size shows when the board is not zoomed with the window.
    WriteProfileInt("ZoomBoard", 0);
    auto dialog = Open();
    ASSERT_NE(dialog->Controller().View().board, nullptr);

    // Answers the Options dialog by typing names into skin edits and confirming.
    auto confirmSkinFiles = [&](std::map<int, QString> names) {
        // The hook answers only this one Options dialog: it is set before OnSysCommand and cleared
        // afterwards so later dialogs are not answered.
        closer.onDialog = [names](QDialog& options) {
            auto& o = static_cast<OptionsDialog&>(options);
            // Each slot's edit has id 1013 + 2 * slot, so slot 1 is control 1015 and slot 2 is
            // control 1017; control 1 is then clicked to confirm.
            for (const auto& [slot, name] : names) static_cast<QLineEdit*>(o.Control(1013 + 2 * slot))->setText(name);
            static_cast<QPushButton*>(o.Control(1))->click();
        };
        dialog->OnSysCommand(SystemCommand::Options);
        closer.onDialog = nullptr;
    };
    // The steps run in order and each depends on what the previous one left: slot, tile size and
    // the file named in each slot.
    const struct {
        const char* name;
        std::function<void()> act;
        std::int32_t slot, tileWidth, tileHeight;
    } steps[] = {
        {"F5 reads slot 1", [&] { QTest::keyClick(dialog.get(), Qt::Key_F5); }, 1, 40, 40},
        {"F6 reads slot 2", [&] { QTest::keyClick(dialog.get(), Qt::Key_F6); }, 2, 20, 21},
        {"F7 with a missing file keeps the skin", [&] { QTest::keyClick(dialog.get(), Qt::Key_F7); }, 2, 20, 21},
        {"F4 takes the built-in skin", [&] { QTest::keyClick(dialog.get(), Qt::Key_F4); }, 0, 24, 28},
        {"F5 again reuses slot 1", [&] { QTest::keyClick(dialog.get(), Qt::Key_F5); }, 1, 40, 40},
        {"a new file for the current slot is read at once",
         [&] { confirmSkinFiles({{1, small}}); }, 1, 20, 21},
        {"a new file for another slot is read at its next selection",
         [&] { confirmSkinFiles({{2, large}}); }, 1, 20, 21},
        {"F6 reads the new file", [&] { QTest::keyClick(dialog.get(), Qt::Key_F6); }, 2, 40, 40},
        {"a broken new file for the current slot keeps the picture",
         [&] { confirmSkinFiles({{2, folder.filePath("missing.bmp")}}); }, 2, 40, 40},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // processEvents lets any work queued by the key or the dialog finish before slot and tile
        // size are read.
        QApplication::processEvents();
        EXPECT_EQ(dialog->CurrentSkinSlot(), step.slot);
        EXPECT_EQ(dialog->Geometry().tileWidth, step.tileWidth);
        EXPECT_EQ(dialog->Geometry().tileHeight, step.tileHeight);
        ExpectBoardInsideArea(*dialog);
    }
    // The profile keeps the broken name the dialog confirmed, even though the last step expects
    // the 40 x 40 picture to stay in use.
    EXPECT_EQ(GetProfileString("skinFname2", "?"), folder.filePath("missing.bmp"));
    // None of these steps, not even the missing file, may raise a message.
    EXPECT_TRUE(closer.messages.isEmpty());
}

// A skin file that is not a whole skin is named in a message, at start as at a key, and never painted.
TEST_F(MainDialogTest, BrokenSkinFilesAreReportedAndTheSkinInUseStays) {
    WriteProfileString("collectionFname", Write("fixtures.fvs", Corridor));
    QFile whole(BlankSkin(folder.filePath("whole.bmp"), 160, 280));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // Only the first 1000 bytes of a whole 160 x 280 skin are copied, so the file ends partway
    // through.
    const QString cut = Write("cut.bmp", whole.read(1000));
    QByteArray noise(5000, '\0');
    // A fixed formula gives every run the same bytes, each from 0 to 250.
    for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 251);
    const QString random = Write("random.bmp", noise);
    WriteProfileString("skinFname1", whole.fileName());
    WriteProfileString("skinFname2", cut);
    WriteProfileString("skinFname3", random);
    // Starting on slot 2 loads the cut file while the window opens, which must raise exactly one
    // message and fall back to slot 0.
    WriteProfileInt("skin", 2);
    WriteProfileInt("ZoomBoard", 0);
    auto dialog = Open();
    ASSERT_EQ(closer.messages.size(), 1);
    EXPECT_TRUE(closer.messages[0].contains(QDir::toNativeSeparators(cut))) << closer.messages[0].toStdString();
    EXPECT_TRUE(closer.messages[0].contains("cut short")) << closer.messages[0].toStdString();
    EXPECT_EQ(dialog->CurrentSkinSlot(), 0);

    // The message count adds up across the steps; each broken file adds one and leaves slot and
    // tile width as they were.
    const struct {
        const char* name;
        Qt::Key key;
        int messages;
        std::int32_t slot, tileWidth;
    } steps[] = {
        {"random bytes keep the built-in skin", Qt::Key_F7, 2, 0, 24},
        {"a whole skin is taken", Qt::Key_F5, 2, 1, 40},
        {"random bytes keep the user skin", Qt::Key_F7, 3, 1, 40},
        {"a file cut short keeps it too", Qt::Key_F6, 4, 1, 40},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        QTest::keyClick(dialog.get(), step.key);
        QApplication::processEvents();
        ASSERT_EQ(closer.messages.size(), step.messages);
        EXPECT_EQ(dialog->CurrentSkinSlot(), step.slot);
        EXPECT_EQ(dialog->Geometry().tileWidth, step.tileWidth);
    }
    // Message 1 comes from the first F7 step, the random file tried while the built-in skin was in
    // use.
    EXPECT_TRUE(closer.messages[1].contains(QDir::toNativeSeparators(random)));
    EXPECT_TRUE(closer.messages[1].contains("not a BMP picture"));
}

TEST_F(MainDialogTest, PaintsAtTheEdgesDrawWithoutFault) {
    WriteProfileString("collectionFname", Write("fixtures.fvs", Corridor));
    auto dialog = Open();
    ASSERT_NE(dialog->Controller().View().board, nullptr);
    const struct {
        const char* name;
        QRegion region;
    } paints[] = {
        {"outside the window", QRegion(dialog->width() + 10, dialog->height() + 10, 20, 20)},
        {"one pixel of the top bar", QRegion(0, 0, 1, 1)},
        {"the status strip", QRegion(0, dialog->height() - 2, dialog->width(), 2)},
        {"two far corners", QRegion(0, 0, 3, 3) + QRegion(dialog->width() - 3, dialog->height() - 3, 3, 3)},
        {"everything", QRegion(dialog->rect())},
    };
    for (const auto& paint : paints) {
        SCOPED_TRACE(paint.name);
        dialog->repaint(paint.region);
    }
    // The smallest the window may become, then far more than a board needs.
    for (const QSize size : {QSize(1, 1), QSize(0, 0), QSize(3000, 2000)}) {
        dialog->resize(size);
        QApplication::processEvents();
        dialog->repaint();
        // Ticks runs at each size, so work it drives is done at 1 x 1, 0 x 0 and 3000 x 2000 as
        // well.
        Ticks(*dialog, 2);
    }
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
