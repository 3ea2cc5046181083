// The walking search: distances, distance maps, shortest walks and the flood, against a slow plain search.
#include "board/Board.h"
#include "board/WalkSearch.h"
#include "LevelText.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {

// The six neighbours in (row, column) form, the way the grid is drawn: odd rows sit half a cell right.
void StepFrom(std::int32_t row, std::int32_t col, int direction, std::int32_t& toRow, std::int32_t& toCol) {
    const std::int32_t p = row % 2;
    const std::int32_t dRow[6] = {0, 0, -1, 1, -1, 1};
    const std::int32_t dCol[6] = {-1, 1, -1 + p, -1 + p, p, p};
    toRow = row + dRow[direction];
    toCol = col + dCol[direction];
}

// Plain breadth-first search with its own queue and visited set: steps from start to every cell, -1 where
// it cannot walk. Cells that are not open are never entered; the start is entered whatever it holds.
std::vector<std::int32_t> SlowDistances(const std::uint8_t* cells, std::int32_t width, std::int32_t height,
                                        std::int32_t start) {
    std::vector<std::int32_t> distance(static_cast<std::size_t>(width) * height, -1);
    std::deque<std::int32_t> queue = {start};
    distance[static_cast<std::size_t>(start)] = 0;
    while (!queue.empty()) {
        const std::int32_t cell = queue.front();
        queue.pop_front();
        for (int d = 0; d < 6; ++d) {
            std::int32_t row = 0;
            std::int32_t col = 0;
            StepFrom(cell / width, cell % width, d, row, col);
            if (row < 0 || col < 0 || row >= height || col >= width) continue;
            const auto next = static_cast<std::size_t>(row * width + col);
            if (distance[next] >= 0 || (cells[next] & BlockMask) != 0) continue;
            distance[next] = distance[static_cast<std::size_t>(cell)] + 1;
            queue.push_back(row * width + col);
        }
    }
    return distance;
}

// Replays a walk text (reversed: the last letter is the first step) and returns the cell it ends on, or -1
// if a step leaves the open cells.
std::int32_t Replay(const Board& board, const std::uint8_t* cells, std::int32_t start, const std::string& text) {
    const std::string letters = "lrusnd";
    std::int32_t cell = start;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        const std::size_t d = letters.find(*it);
        if (d == std::string::npos) return -1;
        std::int32_t row = 0;
        std::int32_t col = 0;
        StepFrom(cell / board.width, cell % board.width, static_cast<int>(d), row, col);
        cell = row * board.width + col;
        if ((cells[static_cast<std::size_t>(cell)] & BlockMask) != 0) return -1;
    }
    return cell;
}

// A random closed room: walls and boxes scattered over floor and targets, border ring outside.
Board RandomBoard(std::mt19937& random) {
    Board board;
    board.width = std::uniform_int_distribution<std::int32_t>(3, 11)(random);
    board.height = std::uniform_int_distribution<std::int32_t>(3, 11)(random);
    board.cells.assign(static_cast<std::size_t>(board.width) * board.height, OutsideCode);
    std::uniform_int_distribution<int> kind(0, 9);
    for (std::int32_t row = 1; row < board.height - 1; ++row)
        for (std::int32_t col = 1; col < board.width - 1; ++col) {
            const int k = kind(random);
            const std::uint8_t code = k < 2 ? WallCode : k < 3 ? BoxBit : k < 4 ? TargetBit : k < 5 ? BoxBit | TargetBit : 0;
            board.cells[static_cast<std::size_t>(row * board.width + col)] = code;
        }
    return board;
}

std::int32_t RandomInner(const Board& board, std::mt19937& random) {
    const std::int32_t row = std::uniform_int_distribution<std::int32_t>(1, board.height - 2)(random);
    const std::int32_t col = std::uniform_int_distribution<std::int32_t>(1, board.width - 2)(random);
    return row * board.width + col;
}

// Where index on a board of the given width lies, as text for traces.
std::string At(std::int32_t index, std::int32_t width) {
    return "(" + std::to_string(index / width) + "," + std::to_string(index % width) + ")";
}

// An open room: 9 columns by 5 rows of floor inside walls, the person at array row 2, column 2.
const std::vector<std::string> OpenRoom = {
    "  # # # # # # # # # # #",
    " # @                 #",
    "  #                   #",
    " #                   #",
    "  #                   #",
    " #                   #",
    "  # # # # # # # # # # #",
};

}  // namespace

TEST(WalkSearch, FindsShortestWalksAndRefusesBadEnds) {
    // Cells are given as (array row, column); in OpenRoom the floor is rows 2..6, columns 2..10.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::int32_t startRow, startCol, targetRow, targetCol;
        bool fromBox;
        std::int32_t distance;
        const char* text;  // reversed walk letters
    };
    const std::vector<std::string> boxed = {
        "  # # # # # #",
        " # @ $   . #",
        "  # # #   # #",
        " #   # # # #",
        "  # # # # # #",
    };
    const std::vector<Case> cases = {
        {"start is target", OpenRoom, 2, 3, 2, 3, false, 0, ""},
        {"right neighbour", OpenRoom, 2, 3, 2, 4, false, 1, "r"},
        {"down-right neighbour of an even row", OpenRoom, 2, 3, 3, 3, false, 1, "d"},
        {"up-left neighbour of an odd row", OpenRoom, 3, 3, 2, 3, false, 1, "u"},
        {"five steps prefer right steps last", OpenRoom, 2, 3, 4, 7, false, 5, "rrrdd"},
        {"walk back left and up", OpenRoom, 4, 7, 2, 3, false, 5, "llluu"},
        {"target holds a box", boxed, 2, 2, 2, 3, false, -1, ""},
        {"target is a wall", boxed, 2, 2, 3, 2, false, -1, ""},
        {"target in a closed region", boxed, 2, 2, 4, 2, false, -1, ""},
        {"around a box", boxed, 2, 2, 2, 5, false, -1, ""},
        {"start is a box", boxed, 2, 3, 2, 5, false, -1, ""},
        {"from a box onward", boxed, 2, 3, 2, 5, true, 2, ""},
        {"from a box that is not there", boxed, 2, 2, 2, 5, true, -1, ""},
        {"target on the border ring", OpenRoom, 2, 3, 0, 3, false, -1, ""},
        {"target past the array", OpenRoom, 2, 3, 40, 0, false, -1, ""},
        {"start on the border ring", OpenRoom, 0, 3, 2, 3, false, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto board = LevelFromRows(c.rows);
        ASSERT_NE(board, nullptr);
        const std::int32_t start = c.startRow * board->width + c.startCol;
        const std::int32_t target = c.targetRow * board->width + c.targetCol;
        EXPECT_EQ(board->WalkDistance(start, target, c.fromBox), c.distance);
        if (c.fromBox) continue;
        std::string text = "left over";
        EXPECT_EQ(board->WalkPath(start, target, text), c.distance);
        EXPECT_EQ(text, c.text);
    }
}

TEST(WalkSearch, BoardWithoutCellsFindsNothing) {
    Board board;
    board.width = 5;
    board.height = 5;
    std::string text = "x";
    EXPECT_EQ(board.WalkDistance(6, 7, false), -1);
    EXPECT_EQ(board.WalkPath(6, 7, text), -1);
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(board.DistanceMap(6).empty());
}

TEST(WalkSearch, DistanceMapCountsStepsFromThePerson) {
    // The floor right of the inner wall lies outside the person's room and stays 0, as do walls and boxes.
    const auto board = LevelFromRows({
        "  # # # # #",
        " #   $ @ #   -",
        "  #   . # #",
        " # # # # #",
    });
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->width, 9);
    const CellMap map = board->DistanceMap(board->personCell);
    const std::vector<std::vector<std::int32_t>> expected = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 4, 0, 1, 0, 0, 0, 0},
        {0, 0, 3, 2, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    ASSERT_EQ(map.size(), static_cast<std::size_t>(board->width * board->height));
    for (std::int32_t row = 0; row < board->height; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const std::vector<std::int32_t> got(map.begin() + row * board->width, map.begin() + (row + 1) * board->width);
        EXPECT_EQ(got, expected[static_cast<std::size_t>(row)]);
    }
    EXPECT_TRUE(board->DistanceMap(0).empty()) << "a start on the border ring";
}

TEST(WalkSearch, GivenCellsReplaceTheBoardCells) {
    const auto board = LevelFromRows(OpenRoom);
    ASSERT_NE(board, nullptr);
    const std::int32_t start = 2 * board->width + 3;
    const std::int32_t target = 2 * board->width + 7;
    std::vector<std::uint8_t> cells = board->cells;
    // A box in the straight line forces a detour through the row below.
    cells[static_cast<std::size_t>(2 * board->width + 5)] = BoxBit;
    std::string text;
    {
        WalkSearch search;
        const std::uint8_t* moved = cells.data();
        EXPECT_EQ(search.Distance(*board, start, target, false, moved), 5);
        EXPECT_EQ(search.Path(*board, start, target, text, moved), 5);
        EXPECT_EQ(Replay(*board, moved, start, text), target);
        EXPECT_EQ(search.DistanceMap(*board, start, moved)[static_cast<std::size_t>(2 * board->width + 5)], 0);
        // The ends are judged in the given cells: a box there blocks, whatever fromBox says.
        EXPECT_EQ(search.Distance(*board, 2 * board->width + 5, target, true, moved), -1);
        EXPECT_EQ(search.Distance(*board, start, 2 * board->width + 5, false, moved), -1);
        // And a start open there may be walked from even with fromBox set.
        EXPECT_EQ(search.Distance(*board, start, target, true, moved), 5);
    }
    EXPECT_EQ(board->WalkDistance(start, target, false), 4);
    EXPECT_EQ(board->WalkPath(start, target, text), 4);
    EXPECT_EQ(text, "rrrr");
}

TEST(WalkSearch, AgreesWithAPlainSearchOnRandomBoards) {
    std::mt19937 random(20240517);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Board board = RandomBoard(random);
        const std::int32_t start = RandomInner(board, random);
        board.cells[static_cast<std::size_t>(start)] &= TargetBit;  // the person's cell is open
        board.personCell = start;
        const std::vector<std::int32_t> slow = SlowDistances(board.cells.data(), board.width, board.height, start);

        const CellMap map = board.DistanceMap(start);
        ASSERT_EQ(map.size(), board.cells.size());
        for (std::size_t i = 0; i < map.size(); ++i)
            ASSERT_EQ(map[i], slow[i] + 1) << "cell " << At(static_cast<std::int32_t>(i), board.width);

        for (int walk = 0; walk < 6; ++walk) {
            const std::int32_t target = RandomInner(board, random);
            SCOPED_TRACE("walk to " + At(target, board.width));
            const bool open = (board.cells[static_cast<std::size_t>(target)] & BlockMask) == 0;
            const std::int32_t expected = open ? slow[static_cast<std::size_t>(target)] : -1;
            EXPECT_EQ(board.WalkDistance(start, target, false), expected);
            std::string text;
            ASSERT_EQ(board.WalkPath(start, target, text), expected);
            EXPECT_EQ(static_cast<std::int32_t>(text.size()), expected < 0 ? 0 : expected);
            if (expected > 0) {
                EXPECT_EQ(Replay(board, board.cells.data(), start, text), target);
            }
        }

        // The flood marks exactly the cells the plain search reaches.
        std::vector<std::uint8_t> work = board.cells;
        work[static_cast<std::size_t>(start)] = MarkCode;
        WalkSearch().Flood(board, work, start);
        for (std::size_t i = 0; i < work.size(); ++i)
            ASSERT_EQ(work[i] == MarkCode, slow[i] >= 0) << "cell " << At(static_cast<std::int32_t>(i), board.width);
    }
}

TEST(WalkSearch, FloodIgnoresAStartOutsideTheInnerCells) {
    const auto board = LevelFromRows(OpenRoom);
    ASSERT_NE(board, nullptr);
    for (const std::int32_t start : {-1, 0, board->width - 1, board->width * board->height}) {
        SCOPED_TRACE("start " + std::to_string(start));
        std::vector<std::uint8_t> work = board->cells;
        WalkSearch().Flood(*board, work, start);
        EXPECT_EQ(work, board->cells);
    }
}
