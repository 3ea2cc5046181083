// Levels drawn as text in the collection format, so that a test's reader sees the board.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"

// The Board of one level given as its text rows; null when they hold no level. The Board may lack a
// person: tests of such levels check personCell themselves.
inline std::unique_ptr<Board> LevelFromRows(std::vector<std::string> rows, std::int32_t number = 1) {
    return BuildBoard(rows, number);
}

// The same with the rows in one text, separated by newlines.
inline std::unique_ptr<Board> LevelFromText(const std::string& text, std::int32_t number = 1) {
    std::vector<std::string> rows;
    std::istringstream in(text);
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    return LevelFromRows(std::move(rows), number);
}

// Levels several test modules share.

// Person at (3,3), box at (4,3), target at (6,3): two pushes to the right solve it.
inline const char* const Corridor =
    " # # # # # # #\n"
    "# - - - - - - #\n"
    " # - @ $ - . #\n"
    "# - - - - - - #\n"
    " # # # # # # #\n";

// Person (4,4); box A (5,4); box B (7,5); targets (8,6) and (9,6).
inline const char* const Room =
    " # # # # # # # # #\n"
    "# - - - - - - - - #\n"
    " # - - - - - - - #\n"
    "# - - @ $ - - - - #\n"
    " # - - - - - $ - #\n"
    "# - - - - - - . . #\n"
    " # # # # # # # # #\n";

// A room of the given inner size with nothing inside but the person at its top left, boxes spaced out in its
// left third and as many targets spaced out in its right third: plainly solvable, and with many boxes far
// too large for any search to see all its positions.
inline std::string OpenRoomText(int columns, int rows, int boxes) {
    std::string text;
    int placedBoxes = 0, placedTargets = 0;
    for (int r = 0; r < rows + 2; ++r) {
        std::string row = r % 2 == 1 ? " " : "";
        for (int c = 0; c < columns + 2; ++c) {
            char cell = ' ';
            if (r == 0 || r == rows + 1 || c == 0 || c == columns + 1) cell = '#';
            else if (r == 1 && c == 1) cell = '@';
            else if (r % 2 == 0 && c % 2 == 0 && c < columns / 3 && placedBoxes < boxes) cell = '$', ++placedBoxes;
            else if (r % 2 == 0 && c % 2 == 0 && c > 2 * columns / 3 && placedTargets < boxes) cell = '.', ++placedTargets;
            row += cell;
            row += ' ';
        }
        text += row + "\n";
    }
    return text;
}
