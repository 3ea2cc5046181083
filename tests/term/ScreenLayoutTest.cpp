// The composed terminal screen: where board cells land, what a screen point hits, and text by width.
#include <gtest/gtest.h>

#include <clocale>

#include "records/Collection.h"
#include "term/ScreenLayout.h"
#include "LevelText.h"

namespace {

// The person's room is closed; the floor right of its wall lies outside it.
std::unique_ptr<Board> Level() {
    // Odd rows are written one text column further in than even rows, matching the half-cell shift
    // the tests below expect from each odd board row.
    return LevelFromRows({
        " # # # # # #",
        "# @ $ .   #  -",
        " # # # # # #",
    });
}

TEST(ScreenLayout, EveryColumnOfACellHitsThatCell) {
    const auto board = Level();
    ASSERT_TRUE(board);
    Frame frame;
    frame.game.board = board.get();
    Screen screen(40, 12, false);
    const BoardPlace place = ComposeScreen(frame, screen);
    ASSERT_TRUE(place.shown);
    // The outermost ring of board cells is left out of the loops because the screen starts drawing
    // at cell (1, 1), which lands on place.left and place.top.
    for (std::int32_t row = 1; row < board->height - 1; ++row) {
        for (std::int32_t col = 1; col < board->width - 1; ++col) {
            for (int half = 0; half < 2; ++half) {
                SCOPED_TRACE(testing::Message() << "col " << col << " row " << row << " half " << half);
                std::int32_t c = 0;
                std::int32_t r = 0;
                // Each cell covers two screen columns, and odd rows shift right by one; for
                // example col 3, row 1, half 1 gives place.left + 4 + 1 + 1 = place.left + 6.
                const int x = place.left + 2 * (col - 1) + (row & 1) + half;
                EXPECT_TRUE(CellAtPoint(*board, place, x, place.top + row - 1, c, r));
                EXPECT_EQ(c, col);
                EXPECT_EQ(r, row);
            }
        }
    }
    std::int32_t c = 0;
    std::int32_t r = 0;
    EXPECT_FALSE(CellAtPoint(*board, place, place.left, place.top, c, r));  // before an odd row's first cell
    // This is the column just past the right end of the drawn board on an odd row.
    EXPECT_FALSE(CellAtPoint(*board, place, place.left + BoardColumns(*board), place.top + 1, c, r));
    // This row lies above the board.
    EXPECT_FALSE(CellAtPoint(*board, place, place.left + 2, place.top - 1, c, r));
    // This row lies just below the last drawn row.
    EXPECT_FALSE(CellAtPoint(*board, place, place.left + 2, place.top + BoardRows(*board), c, r));
    // A miss leaves c at -1, so a caller cannot mistake it for a real column.
    EXPECT_EQ(c, -1);
}

TEST(ScreenLayout, DrawsCellsWithTheirLooksAndMarks) {
    const auto board = Level();
    ASSERT_TRUE(board);
    // The hints map has one entry per board cell, and 0 means no mark.
    CellMap hints(static_cast<std::size_t>(board->Size()), 0);
    // Indices are row-major, so personCell + 1 is the cell just right of the person on the same
    // row.
    const std::int32_t box = board->personCell + 1;
    const std::int32_t target = board->personCell + 2;
    // -1 is expected to come out as a Destination mark, while the positive value below comes out
    // as Reachable.
    hints[static_cast<std::size_t>(target)] = -1;
    const std::int32_t floor = board->personCell + 3;
    hints[static_cast<std::size_t>(floor)] = 3;
    Frame frame;
    frame.game.board = board.get();
    frame.game.hints = &hints;
    frame.game.selectedCell = box;
    Screen screen(40, 12, false);
    const BoardPlace place = ComposeScreen(frame, screen);
    // The lambda turns a row-major index into its screen cell using the same two-columns-per-cell
    // and odd-row-shift formula as the test above.
    auto at = [&](std::int32_t index, int half = 0) -> const ScreenCell& {
        const std::int32_t row = index / board->width;
        const std::int32_t col = index % board->width;
        return screen.At(place.left + 2 * (col - 1) + (row & 1) + half, place.top + row - 1);
    };
    EXPECT_EQ(at(board->personCell).look, Look::Person);
    EXPECT_EQ(at(box).glyph, "$");
    EXPECT_EQ(at(box, 1).marks, CellMark::Selected);  // both columns of the cell
    EXPECT_EQ(at(target).marks, CellMark::Destination);
    EXPECT_EQ(at(floor).marks, CellMark::Reachable);
    EXPECT_EQ(at(floor).look, Look::Floor);
    EXPECT_EQ(at(floor + 1).look, Look::Wall);
    EXPECT_EQ(at(floor + 2).look, Look::Plain);  // the '-' outside the walls stays blank
}

// A list longer than the screen scrolls so that the chosen row is shown, drawn apart from the others, with
// a mark where more rows lie beyond the shown ones.
TEST(ScreenLayout, ALongListKeepsTheChosenRowInView) {
    // The cases take the first, a middle and the last of 100 rows, which checks scrolling from
    // either end and from the middle.
    const struct {
        std::size_t chosen;
        bool moreAbove;
        bool moreBelow;
    } cases[] = {{0, false, true}, {50, true, true}, {99, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        Frame frame;
        frame.overlay = Overlay::List;
        for (int i = 1; i <= 100; ++i) frame.list.rows.push_back("row " + std::to_string(i));
        frame.list.chosen = c.chosen;
        frame.list.title = "Levels";
        frame.list.keys = "Esc: back";
        Screen screen(40, 16, false);
        ComposeScreen(frame, screen);
        std::vector<std::string> rows;
        int chosenY = -1;
        for (int y = 0; y < screen.Height(); ++y) {
            const std::string text = screen.RowText(y);
            const std::size_t at = text.find("row ");
            if (at == std::string::npos) continue;
            rows.push_back(text);
            // The trailing space keeps, say, chosen 50 (text "row 51 ") from also matching "row
            // 510" or similar longer labels.
            if (text.find("row " + std::to_string(c.chosen + 1) + " ") != std::string::npos) chosenY = y;
            // chosenY is set on the same pass just above, so only the row holding the chosen label
            // counts as chosen.
            const bool chosen = y == chosenY;
            EXPECT_EQ(screen.At(static_cast<int>(at), y).look, chosen ? Look::Plain : Look::Panel) << text;
        }
        ASSERT_GE(chosenY, 0);
        ASSERT_FALSE(rows.empty());
        // On a 16-row screen the list may use at most 9 rows; the other rows are left to the rest
        // of the overlay.
        EXPECT_LE(rows.size(), 16u - 7u);
        // The test detects the "more rows" mark by ": row" appearing in the first or last shown
        // row.
        EXPECT_EQ(rows.front().find(": row") != std::string::npos, c.moreAbove) << rows.front();
        EXPECT_EQ(rows.back().find(": row") != std::string::npos, c.moreBelow) << rows.back();
    }
}

TEST(Screen, PutsTextByDisplayWidth) {
    // Display widths come from the C library, which needs a UTF-8 character type to know them.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no UTF-8 locale";
    struct Case {
        const char* name;
        std::string text;
        bool utf8;
        std::string row;
        // used is the number of screen columns the text took, not its byte count.
        int used;
    };
    // The screen is 10 columns wide, so every expected row is padded with blanks to 10; in the
    // wide case abc takes 3 columns and each wide character takes 2, so 3 + 6 = 9, and a fourth
    // would need 11.
    const Case cases[] = {
        {"ascii", "Level 3", true, "Level 3   ", 7},
        {"accented", "Caf\xC3\xA9", true, "Caf\xC3\xA9      ", 4},
        {"wide, cut before it would cross the edge", "abc\xE6\x96\x87\xE5\xAD\x97\xE5\xAD\x97\xE5\xAD\x97", true,
         "abc\xE6\x96\x87\xE5\xAD\x97\xE5\xAD\x97 ", 9},
        {"no UTF-8 terminal", "Caf\xC3\xA9", false, "Caf?      ", 4},
        {"broken sequence", "a\xC3z", true, "a?z       ", 3},
        {"control character", "a\tb", true, "a?b       ", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument says whether the terminal takes UTF-8; when false, each non-ASCII
        // character becomes a single '?'.
        Screen screen(10, 1, c.utf8);
        EXPECT_EQ(screen.Put(0, 0, c.text, Look::Plain), c.used);
        EXPECT_EQ(screen.RowText(0), c.row);
    }
    // The locale is process-wide, so it is set back to "C" to keep later tests from running under
    // UTF-8.
    std::setlocale(LC_CTYPE, "C");
}

}  // namespace
