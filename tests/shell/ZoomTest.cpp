// The board zoomed with the window: scaling, centring, hit testing, the screen cap and the option switched off.
#include "MainDialogFixture.h"

#include <QScreen>

#include <functional>

#include "shell/Settings.h"

namespace {

// A walled room of width x height inner cells with one box, one target and the person.
QByteArray Room(int width, int height) {
    QByteArray text = "TITLE: Room\n\n";
    for (int row = 0; row < height + 2; ++row) {
        // Odd rows start with one space, the same staggering of rows that the level texts in the
        // solver tests use; each cell is then written as a character followed by a space.
        if (row % 2 == 1) text += ' ';
        for (int column = 0; column < width + 2; ++column) {
            const bool wall = row == 0 || row == height + 1 || column == 0 || column == width + 1;
            char c = wall ? '#' : '-';
            // The person, box and target sit at inner columns 1, 3 and 5 of the first inner row.
            // Every caller passes a width of at least 5, so all three fall inside the walls;
            // Room(6, 3) gives five text rows of eight cells each.
            if (row == 1 && column == 1) c = '@';
            if (row == 1 && column == 3) c = '$';
            if (row == 1 && column == 5) c = '.';
            text += c;
            text += ' ';
        }
        text += '\n';
    }
    return text;
}

// Dereferences the controller's board, so a level must be loaded; the first test asserts this
// before calling it.
PixelRect BoardOnScreen(const MainDialog& dialog) {
    const Board& board = *dialog.Controller().View().board;
    return dialog.Geometry().BoardRect(board.width, board.height);
}

// Edges compare inclusively, so a board that touches the area's border still counts as inside.
bool Inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// The space the board may use: the dialog's current size minus its margins.
PixelRect Area(const MainDialog& dialog) { return BoardArea(dialog.width(), dialog.height(), dialog.Margins()); }

}  // namespace

TEST_F(MainDialogTest, AZoomedBoardFillsTheWindowAndClicksLandOnTheirCell) {
    WriteProfileString("collectionFname", Write("room.fvs", Room(6, 3)));
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    ASSERT_TRUE(dialog->ZoomBoard());
    ASSERT_NE(c.View().board, nullptr);
    // Taken before the resize so the later tile width can be compared against the unscaled one.
    const std::int32_t natural = dialog->Geometry().tileWidth;

    // processEvents lets the resize be handled before the geometry is read again.
    dialog->resize(dialog->width() + 200, dialog->height() + 250);
    QApplication::processEvents();
    EXPECT_GT(dialog->Geometry().tileWidth, natural);
    const PixelRect board = BoardOnScreen(*dialog);
    const PixelRect area = Area(*dialog);
    EXPECT_TRUE(Inside(board, area));
    // Centred: as much room left as right, above as below.
    EXPECT_LE(std::abs((board.left - area.left) - (area.right - board.right)), 1);
    EXPECT_LE(std::abs((board.top - area.top) - (area.bottom - board.bottom)), 1);

    // A click on the person selects it; a click on a far cell walks there.
    const std::int32_t person = c.View().board->personCell;
    const std::int32_t width = c.View().board->width;
    QTest::mouseClick(dialog.get(), Qt::LeftButton, {}, CellCentre(*dialog, person % width, person / width));
    EXPECT_EQ(c.View().mode, PlayMode::PersonSelected);
    EXPECT_EQ(c.View().selRow * width + c.View().selCol, person);
    // The person is already selected, so a click on the far cell at column 6, row 3 should send it
    // there; the 40 ticks give the walk time to finish before its end cell is checked.
    QTest::mouseClick(dialog.get(), Qt::LeftButton, {}, CellCentre(*dialog, 6, 3));
    Ticks(*dialog, 40);
    EXPECT_EQ(c.View().board->personCell, 3 * width + 6);
}

TEST_F(MainDialogTest, TheWindowNeverOutgrowsTheScreen) {
    // availableGeometry is the primary screen's area without the parts the desktop reserves, so
    // the window frame must fit inside it.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QString big = Write("big.fvs", Room(40, 40));
    for (bool zoom : {true, false}) {
        SCOPED_TRACE(zoom ? "zoomed" : "not zoomed");
        // The two passes use different store names, so the zoom setting written in the first pass
        // cannot be read back in the second.
        UseStore(zoom ? "zoom" : "plain");
        WriteProfileString("collectionFname", big);
        WriteProfileInt("ZoomBoard", zoom ? 1 : 0);
        auto dialog = Open();
        ASSERT_NE(dialog->Controller().View().board, nullptr);
        // frameGeometry includes the window decoration, so these checks also cover the frame and
        // not just the client area.
        EXPECT_LE(dialog->frameGeometry().width(), available.width());
        EXPECT_LE(dialog->frameGeometry().height(), available.height());
        EXPECT_TRUE(available.contains(dialog->frameGeometry()));
        // The status strip and the menu button stay in the window.
        EXPECT_LE(dialog->Control(ControlId::StatusStrip)->geometry().bottom(), dialog->height());
        EXPECT_LE(dialog->Control(MainDialog::SystemMenuButtonId)->geometry().right(), dialog->width());
        // Zoomed, the whole board shows, scaled down.
        if (zoom) {
            EXPECT_TRUE(Inside(BoardOnScreen(*dialog), Area(*dialog)));
            EXPECT_LT(dialog->Geometry().tileWidth, 24);
        }
    }
}

// The player owns the window's size: no level, restart or collection shrinks it, a level that needs more room
// grows it, and the next start opens it where and as it was, maximized too.
TEST_F(MainDialogTest, TheWindowKeepsThePlayersSizeAndGrowsOnlyForALevel) {
    WriteProfileString("collectionFname", Write("two.fvs", Room(6, 3) + "\n" + Room(6, 3)));
    const QString other = Write("other.fvs", Room(5, 3));
    const QString big = Write("big.fvs", Room(30, 16));
    for (const bool zoom : {true, false}) {
        SCOPED_TRACE(zoom ? "zoomed" : "unzoomed");
        UseStore(zoom ? "zoomed" : "unzoomed");
        // FirstLookSeen is stored as already seen in the native user settings before the dialog
        // opens.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin").setValue(Setting::FirstLookSeen.name, 1);
        WriteProfileInt(Setting::ZoomBoard.name, zoom ? 1 : 0);
        WriteProfileString("collectionFname", Write("two.fvs", Room(6, 3) + "\n" + Room(6, 3)));
        auto dialog = Open();
        // A size only a little above the minimum, so that any step which shrank or grew the window
        // would change it.
        const QSize chosen = dialog->minimumSize() + QSize(60, 50);
        dialog->resize(chosen);
        QApplication::processEvents();
        // Each step's name feeds SCOPED_TRACE, so a failure tells which action changed the size.
        const struct {
            const char* name;
            std::function<void()> act;
        } steps[] = {
            {"Esc", [&] { QTest::keyClick(dialog->Control(ControlId::TopBar), Qt::Key_Escape); }},
            {"next level", [&] { dialog->Controller().StepLevel(+1, false); }},
            {"another collection", [&] { dialog->OpenCollection(other, 1); }},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            step.act();
            QApplication::processEvents();
            EXPECT_EQ(dialog->size(), chosen);
            EXPECT_TRUE(Inside(BoardOnScreen(*dialog), Area(*dialog)));
        }
        // A 30 x 16 room needs more room than the chosen size gives, so the window must grow here.
        ASSERT_TRUE(dialog->OpenCollection(big, 1));
        QApplication::processEvents();
        const QSize grown = dialog->size();
        EXPECT_GT(grown.width(), chosen.width());
        // Going back to a smaller collection keeps the grown size: the window grows but never
        // shrinks on its own.
        ASSERT_TRUE(dialog->OpenCollection(other, 1));
        QApplication::processEvents();
        EXPECT_EQ(dialog->size(), grown);

        dialog->resize(chosen);
        // Placed 30, 20 pixels inside the available area, so a restore that fell back to a default
        // position would show up.
        dialog->move(dialog->screen()->availableGeometry().topLeft() + QPoint(30, 20));
        QApplication::processEvents();
        // The widget's own rectangle, qualified explicitly; this is what the next Open must
        // reproduce after reject closes the dialog.
        const QRect place = dialog->QWidget::geometry();
        dialog->reject();
        auto again = Open();
        EXPECT_EQ(again->QWidget::geometry(), place);
        // Maximized and closed again, so the third Open must restore the maximized state rather
        // than a plain geometry.
        again->showMaximized();
        QApplication::processEvents();
        again->reject();
        auto maximized = Open();
        EXPECT_TRUE(maximized->isMaximized());
    }
}

// Two presses of F11 give back the window as it was, maximized or not.
TEST_F(MainDialogTest, FullScreenGoesBackToTheWindowAsItWas) {
    WriteProfileString("collectionFname", Write("room.fvs", Room(6, 3)));
    auto dialog = Open();
    for (const bool maximized : {true, false}) {
        SCOPED_TRACE(maximized ? "maximized" : "normal");
        if (maximized) {
            dialog->showMaximized();
        } else {
            dialog->showNormal();
        }
        QApplication::processEvents();
        // Recorded after the events have settled, so the comparison covers only what the two F11
        // presses change.
        const QRect before = dialog->QWidget::geometry();
        for (int press = 0; press < 2; ++press) {
            QTest::keyClick(dialog->Control(ControlId::TopBar), Qt::Key_F11);
            QApplication::processEvents();
            // The first press (press 0) enters full screen and the second leaves it.
            EXPECT_EQ(dialog->isFullScreen(), press == 0);
        }
        EXPECT_EQ(dialog->isMaximized(), maximized);
        EXPECT_EQ(dialog->QWidget::geometry(), before);
    }
}

TEST_F(MainDialogTest, UnzoomedTheSkinKeepsItsSize) {
    // The first level is 16 x 12 and the second 6 x 3; stepping to the small one leaves plenty of
    // room around the board.
    WriteProfileString("collectionFname", Write("two.fvs", Room(16, 12) + "\n" + Room(6, 3)));
    auto dialog = Open();
    dialog->Controller().StepLevel(+1, false);
    QApplication::processEvents();

    // With zoom off, the tile width taken here must survive the resize; turning zoom back on must
    // use the extra room.
    dialog->SetZoomBoard(false);
    const std::int32_t natural = dialog->Geometry().tileWidth;
    dialog->resize(dialog->width() + 150, dialog->height() + 150);
    QApplication::processEvents();
    EXPECT_EQ(dialog->Geometry().tileWidth, natural);
    dialog->SetZoomBoard(true);
    QApplication::processEvents();
    EXPECT_GT(dialog->Geometry().tileWidth, natural);
}
