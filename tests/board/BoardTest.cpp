// Building Boards from level text, copying them, and the neighbour rule of the hexagonal grid.
#include "board/Board.h"

#include "board/PositionKey.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// One character per cell, person included, so that a whole Board can be compared as a picture.
std::vector<std::string> Picture(const Board& board) {
    // Builds one string per row, indexing cells as row * width + col, so a failing comparison
    // prints the whole board.
    std::vector<std::string> picture;
    for (std::int32_t row = 0; row < board.height; ++row) {
        std::string line;
        for (std::int32_t col = 0; col < board.width; ++col) {
            const std::int32_t index = row * board.width + col;
            const std::uint8_t cell = board.cells[static_cast<std::size_t>(index)];
            // Any code the switch does not list, such as a box together with the person or an
            // unknown combination of bits, stays '?' and makes the picture differ from every
            // expected one.
            char c = '?';
            switch (cell) {
            case OutsideCode: c = '~'; break;
            case WallCode: c = '#'; break;
            case FillCode: c = 'F'; break;
            // An empty cell and a bare target are the only cells where the person is drawn; the
            // person lives in personCell, not in the cell codes.
            case 0x00: c = index == board.personCell ? '@' : '-'; break;
            case BoxBit: c = '$'; break;
            case TargetBit: c = index == board.personCell ? '+' : '.'; break;
            case BoxBit | TargetBit: c = '*'; break;
            default: break;
            }
            line += c;
        }
        picture.push_back(line);
    }
    return picture;
}

// What every Board with a person must satisfy before it may be played.
void ExpectPlayable(const Board& board) {
    // Asserted first, because the loops below index cells by row and column and would read past
    // the vector if the size were wrong.
    ASSERT_EQ(board.cells.size(), static_cast<std::size_t>(board.width) * board.height);
    std::int32_t open = 0;
    for (std::int32_t row = 0; row < board.height; ++row) {
        for (std::int32_t col = 0; col < board.width; ++col) {
            const std::uint8_t cell = board.cells[static_cast<std::size_t>(row * board.width + col)];
            // The outermost row and column on each side must be OutsideCode; only the inner cells
            // are checked against the playable codes.
            const bool ring = row == 0 || col == 0 || row == board.height - 1 || col == board.width - 1;
            if (ring) {
                ASSERT_EQ(cell, OutsideCode) << "ring cell at row " << row << ", column " << col;
                continue;
            }
            // FillCode is not in this list, so a board that still holds fill cells fails here;
            // BuildCase tests without a person skip this check for that reason.
            ASSERT_TRUE(cell == 0x00 || cell == WallCode || cell == BoxBit || cell == TargetBit ||
                        cell == (BoxBit | TargetBit))
                << "code " << int(cell) << " at row " << row << ", column " << col;
            if (cell == TargetBit) ++open;
        }
    }
    // Only a target without a box counts as open; for example, "* @ *" gives 0.
    EXPECT_EQ(board.openTargets, open);
    ASSERT_GE(board.personCell, 0);
    // The person's cell must have none of the BlockMask bits set.
    EXPECT_EQ(board.cells[static_cast<std::size_t>(board.personCell)] & BlockMask, 0);
}

struct BuildCase {
    const char* name;
    std::vector<std::string> rows;
    // -1 when the level has no person.
    std::int32_t personCell;
    std::int32_t openTargets;  // not looked at for a level without a person
    std::vector<std::string> picture;
};

}  // namespace

TEST(BuildBoard, PlacesEveryCellOfTheTextPicture) {
    // Width 7 comes from the ring of '~' on each side around the five drawn columns; personCell 18
    // is row 2 * 7 + column 4, the '@' in "~#.$@#~".
    const std::vector<std::string> plain = {"~~~~~~~", "~####-~", "~#.$@#~", "~####-~", "~~~~~~~"};
    const std::vector<BuildCase> cases = {
        {"leftmost # in an odd row", {"  # # # #", " # . $ @ #", "  # # # #"}, 18, 1, plain},
        {"one leading space less", {" # # # #", "# . $ @ #", " # # # #"}, 18, 1, plain},
        {"trailing spaces", {"  # # # #   ", " # . $ @ # ", "  # # # #  "}, 18, 1, plain},
        {"empty rows before and after", {"", "  # # # #", " # . $ @ #", "  # # # #", "", ""}, 18, 1, plain},
        {"leftmost # in an even row shifts the odd rows",
         {"# # # #", " # . @ #", "# # # #"},
         18,
         1,
         {"~~~~~~~", "~####-~", "~-#.@#~", "~####-~", "~~~~~~~"}},
        {"second character read only after a space",
         {" # # # #", "#$ $ @ #", " # # # #"},
         15,
         0,
         {"~~~~~~", "~####~", "~#$@#~", "~####~", "~~~~~~"}},
        {"person of the lower row wins",
         {"  # # # # #", " # @ . @ #", "  # @ . # #"},
         23,
         2,
         {"~~~~~~~", "~#####~", "~#-.-#~", "~#@.##~", "~~~~~~~"}},
        {"left person of a row wins",
         {"  # # # # #", " # @ . @ #", "  # # # # #"},
         16,
         1,
         {"~~~~~~~", "~#####~", "~#@.-#~", "~#####~", "~~~~~~~"}},
        {"person on a target is an open target",
         {"  # # # #", " # + $ . #", "  # # # #"},
         16,
         2,
         {"~~~~~~~", "~####-~", "~#+$.#~", "~####-~", "~~~~~~~"}},
        {"every target covered",
         {"  # # # #", " # * @ * #", "  # # # #"},
         17,
         0,
         {"~~~~~~~", "~####-~", "~#*@*#~", "~####-~", "~~~~~~~"}},
        {"unknown characters and NUL bytes are floor",
         {"  # # # #", " # x @\0\0_#"s, "  # # # #"},
         17,
         0,
         {"~~~~~~~", "~####-~", "~#-@-#~", "~####-~", "~~~~~~~"}},
        {"no person keeps the building walls",
         {"  # # # #", " # . $   #", "  # # # #"},
         -1,
         0,
         {"~~~~~~~", "~FFFF-~", "~F.$-F~", "~FFFF-~", "~~~~~~~"}},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows = c.rows;
        // BuildBoard takes the rows by reference, so the test builds from a copy and afterwards
        // checks that every row was emptied.
        const auto board = BuildBoard(rows, 7);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->number, 7);
        EXPECT_EQ(board->width, static_cast<std::int32_t>(c.picture[0].size()));
        EXPECT_EQ(board->height, static_cast<std::int32_t>(c.picture.size()));
        EXPECT_EQ(board->personCell, c.personCell);
        EXPECT_EQ(Picture(*board), c.picture);
        // Levels without a person keep FillCode cells, so neither the open-target count nor
        // ExpectPlayable applies to them.
        if (c.personCell >= 0) {
            EXPECT_EQ(board->openTargets, c.openTargets);
            ExpectPlayable(*board);
        }
        // Every row must be consumed by BuildBoard, whatever the case.
        for (const std::string& row : rows) EXPECT_TRUE(row.empty()) << "row left behind: " << row;
    }
}

TEST(BuildBoard, ReturnsNothingWhenTheRowsHoldNoLevel) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"no rows", {}},
        {"one empty row", {""}},
        {"empty rows", {"", "", ""}},
        {"only spaces", {"     ", " ", "  "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows = c.rows;
        // Even when nothing is built, the rows must come back empty.
        EXPECT_EQ(BuildBoard(rows, 1), nullptr);
        for (const std::string& row : rows) EXPECT_TRUE(row.empty());
    }
}

// A level may be MaxLevelSide cells across and down; a larger one is refused, however it is drawn, and a
// long thin one at the limit still gets its position key (turned, it spans a rectangle of its length
// squared, which once took seconds and gigabytes).
TEST(BuildBoard, RefusesLevelsBeyondTheLargestAccepted) {
    const auto corridor = [](int cells) {
        // Each cell takes two characters in a row, so the top and bottom walls span `cells` cells
        // and the middle row holds the person, a box, cells - 4 floors and a target.
        return std::vector<std::string>{"# " + std::string(2 * static_cast<std::size_t>(cells), '#'),
                                        " # @ $ " + std::string(2 * static_cast<std::size_t>(cells - 4), '-') + ". #",
                                        "# " + std::string(2 * static_cast<std::size_t>(cells), '#')};
    };
    struct Row {
        const char* name;
        std::vector<std::string> rows;
        bool built;
    };
    // MaxLevelSide rows of the same short row are still built; one more row is refused.
    std::vector<std::string> tall(MaxLevelSide, "# @ #");
    std::vector<std::string> tooTall(MaxLevelSide + 1, "# @ #");
    const Row rows[] = {
        {"corridor at the limit", corridor(MaxLevelSide - 2), true},
        {"corridor one cell too long", corridor(MaxLevelSide), false},
        {"a row of a million characters", {"# #", "# @" + std::string(999'996, ' ') + "#", "# #"}, false},
        {"rows at the limit", tall, true},
        {"one row too many", tooTall, false},
        {"more cells than a 32-bit index can address",
         [] {
             // About 46,341 cells across and 46,341 rows down: 46,341 squared is 2,147,488,281,
             // more than the 2,147,483,647 a signed 32-bit index can hold.
             std::vector<std::string> huge(46'341, " #");
             huge[0] = " @" + std::string(92'680, '#');
             return huge;
         }(),
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> text = row.rows;
        const auto board = BuildBoard(text, 1);
        EXPECT_EQ(board != nullptr, row.built);
        // A refused level must still leave its rows empty, just as a built one does.
        if (!board) {
            for (const std::string& line : text) ASSERT_TRUE(line.empty());
            continue;
        }
        // The limits allow a ring cell on each side, plus one more column of width.
        EXPECT_LE(board->width, MaxLevelSide + 3);
        EXPECT_LE(board->height, MaxLevelSide + 2);
        // Computing the key on a long corridor at the limit must finish and give a non-empty key
        // whose width fits in 16 bits.
        const PositionKey key = board->ComputeKey();
        EXPECT_FALSE(key.Empty());
        EXPECT_LE(key.width, 0xFFFF);
    }
}

TEST(BuildBoard, BuildsEveryPublicLevelClosedAroundItsPerson) {
    // The folder is fixed when the tests are built; without it the test is skipped, not failed.
    const std::filesystem::path folder = ZELVORIN_PUBLIC_LEVELS_DIR;
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no public levels";
    std::int32_t built = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt" && entry.path().extension() != ".fvs") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        std::vector<std::string> rows;
        // Builds the level gathered so far, if any. An ASSERT failing inside the lambda leaves
        // only the lambda, so the next level of the file is still tried.
        auto finish = [&] {
            if (rows.empty()) return;
            SCOPED_TRACE(entry.path().filename().string() + " level " + std::to_string(built + 1));
            const auto board = BuildBoard(rows, built + 1);
            // Cleared even though BuildBoard empties the rows, so that the next level always
            // starts from no rows.
            rows.clear();
            ASSERT_NE(board, nullptr);
            // built is counted across all files, so the level number in the trace keeps counting
            // from one file to the next.
            ++built;
            ExpectPlayable(*board);
            // A wrongly staggered row opens gaps in the walls, and the person's area then leaks to the
            // floor at the edge of the picture.
            const CellMap area = board->DistanceMap(board->personCell);
            ASSERT_FALSE(area.empty());
            // Walks every inner cell, but only the cells one step inside the ring are checked.
            for (std::int32_t row = 1; row < board->height - 1; ++row)
                for (std::int32_t col = 1; col < board->width - 1; ++col) {
                    const bool edge = row == 1 || col == 1 || row == board->height - 2 || col == board->width - 2;
                    if (edge) {
                        // Each edge cell must hold 0 in the person's distance map; a non-zero
                        // value there is the leak the comment above describes.
                        EXPECT_EQ(area[static_cast<std::size_t>(row * board->width + col)], 0);
                    }
                }
        };
        while (std::getline(in, line)) {
            // Drops the carriage return of a CRLF file, which would otherwise end up as the last
            // character of a row.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::size_t text = line.find_first_not_of(' ');
            // A line whose first character after any spaces is '#' belongs to the current level;
            // any other line, blank or text, ends it.
            if (text != std::string::npos && line[text] == '#')
                rows.push_back(line);
            else
                finish();
        }
        // The last level of a file has no line after it to end it.
        finish();
    }
    EXPECT_GT(built, 0);
}

TEST(Board, NeighboursFollowTheRowParity) {
    struct Case {
        // Offsets follow the order of the direction values, Left first and DownRight last.
        std::int32_t cell;
        std::int32_t expected[6];
    };
    // Width 7: cell 18 is in the even row 2, cell 25 in the odd row 3.
    const Case cases[] = {
        {18, {17, 19, 10, 24, 11, 25}},
        {25, {24, 26, 18, 32, 19, 33}},
    };
    Board board;
    board.width = 7;
    board.height = 6;
    for (const Case& c : cases) {
        // For cell 18 in the even row 2 the upper neighbours are width + 1 and width back (10,
        // 11); for cell 25 in the odd row 3 they are width and width - 1 back (18, 19). The row's
        // parity shifts the diagonals by one column.
        for (int d = Left; d <= DownRight; ++d) {
            SCOPED_TRACE("cell " + std::to_string(c.cell) + ", direction " + std::to_string(d));
            EXPECT_EQ(board.Neighbour(c.cell, d), c.expected[d]);
        }
    }
}

TEST(Board, NeighboursOfInnerCellsStayInsideAndLeadBack) {
    // The inner cells of every board from 3×3 up to 8×6 are covered, so both row parities and the
    // columns beside the ring are checked.
    for (std::int32_t width = 3; width <= 8; ++width) {
        for (std::int32_t height = 3; height <= 6; ++height) {
            Board board;
            board.width = width;
            board.height = height;
            for (std::int32_t row = 1; row < height - 1; ++row) {
                for (std::int32_t col = 1; col < width - 1; ++col) {
                    const std::int32_t cell = row * width + col;
                    for (int d = Left; d <= DownRight; ++d) {
                        SCOPED_TRACE("width " + std::to_string(width) + ", cell " + std::to_string(cell) +
                                     ", direction " + std::to_string(d));
                        const std::int32_t n = board.Neighbour(cell, d);
                        ASSERT_GE(n, 0);
                        ASSERT_LT(n, width * height);
                        // Going one step and then one step in the opposite direction must lead
                        // back to the starting cell.
                        EXPECT_EQ(board.Neighbour(n, Opposite(static_cast<Direction>(d))), cell);
                    }
                }
            }
        }
    }
}

TEST(CopyBoard, CopiesThePositionAndLinksBackToTheLevel) {
    std::vector<std::string> rows = {"  # # # # #", " # . $ @ $ #", "  # . # # #"};
    auto level = BuildBoard(rows, 4);
    ASSERT_NE(level, nullptr);
    // firstLine, lastLine, title and author are set only so that the copy can be seen to carry
    // mouseAllowed and leave title and author empty.
    level->firstLine = 10;
    level->lastLine = 12;
    level->mouseAllowed = false;
    level->title = "Title";
    level->author = "Author";

    const auto copy = CopyBoard(*level);
    EXPECT_EQ(copy->origin, level.get());
    EXPECT_EQ(copy->Level(), level.get());
    EXPECT_EQ(copy->number, 4);
    EXPECT_EQ(copy->width, level->width);
    EXPECT_EQ(copy->height, level->height);
    EXPECT_EQ(copy->personCell, level->personCell);
    // The two targets are the '.' cells of the middle and bottom rows, and no box stands on
    // either.
    EXPECT_EQ(copy->openTargets, 2);
    EXPECT_FALSE(copy->mouseAllowed);
    EXPECT_EQ(copy->cells, level->cells);
    EXPECT_TRUE(copy->title.empty() && copy->author.empty());

    // Play on the copy: push the box left of the person onto a target; the level stays as loaded.
    const std::int32_t box = copy->Neighbour(copy->personCell, Left);
    const std::int32_t target = copy->Neighbour(box, DownLeft);
    ASSERT_EQ(copy->cells[static_cast<std::size_t>(target)], TargetBit);
    copy->cells[static_cast<std::size_t>(box)] &= static_cast<std::uint8_t>(~BoxBit);
    copy->cells[static_cast<std::size_t>(target)] |= BoxBit;
    // Changing cells does not update openTargets, so the count is taken again after the push.
    copy->CountOpenTargets();
    EXPECT_EQ(copy->openTargets, 1);
    // The level still shows the box where it was loaded: the copy plays on its own cells.
    EXPECT_EQ(level->cells[static_cast<std::size_t>(box)], BoxBit);
    EXPECT_EQ(level->openTargets, 2);
}
