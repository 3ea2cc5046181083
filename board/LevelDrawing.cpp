// Drawing a Board as collection text rows so that loading them rebuilds the same Board.
#include "board/LevelDrawing.h"

#include "board/Board.h"

#include <algorithm>

namespace {

char CellCharacter(const Board& board, std::int32_t index) {
    const std::uint8_t cell = board.cells[static_cast<std::size_t>(index)];
    const bool target = (cell & TargetBit) != 0;
    if (index == board.personCell) return target ? '+' : '@';
    if ((cell & SolidMask) != 0) return '#';
    if ((cell & BoxBit) != 0) return target ? '*' : '$';
    return target ? '.' : ' ';
}

std::size_t TextColumn(std::int32_t row, std::int32_t column) {
    return static_cast<std::size_t>(2 * (column - 1) + (row & 1));
}

bool IsWall(const Board& board, std::int32_t row, std::int32_t column) {
    return (board.cells[static_cast<std::size_t>(row * board.width + column)] & SolidMask) != 0;
}

}  // namespace

std::vector<std::string> DrawLevel(const Board& board) {
    std::vector<std::string> rows;
    if (board.width < 3 || board.height < 3 || board.cells.size() != static_cast<std::size_t>(board.Size()))
        return rows;
    const std::int32_t w = board.width;
    for (std::int32_t r = 1; r < board.height - 1; ++r) {
        std::string text(TextColumn(r, w - 2) + 1, ' ');
        for (std::int32_t c = 1; c < w - 1; ++c) text[TextColumn(r, c)] = CellCharacter(board, r * w + c);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        rows.push_back(std::move(text));
    }

    // The loader takes the level's width from its longest row, counted from the leftmost wall, and
    // reads it differently when that wall stands in an even array row (unshifted text) than when it
    // stands only in odd ones. When the rightmost columns hold only floor, one row gets a visible
    // floor mark that restores the width: an even row at the last column in the first case, the
    // odd row with the leftmost wall at the column before the last in the second.
    std::int32_t padRow = -1;
    std::int32_t padColumn = w - 2;
    for (std::int32_t r = 2; r < board.height - 1 && padRow < 0; r += 2)
        if (IsWall(board, r, 1)) padRow = r;
    if (padRow < 0) {
        padColumn = w - 3;
        for (std::int32_t r = 1; r < board.height - 1 && padRow < 0; r += 2)
            if (IsWall(board, r, 1)) padRow = r;
    }
    if (padRow < 0 || padColumn < 1) return rows;
    const std::size_t neededLength = TextColumn(padRow, padColumn) + 1;
    std::size_t longest = 0;
    for (const auto& row : rows) longest = std::max(longest, row.size());
    if (longest < neededLength) {
        std::string& text = rows[static_cast<std::size_t>(padRow - 1)];
        text.resize(neededLength, ' ');
        text[neededLength - 1] = '-';
    }
    return rows;
}

std::vector<std::string> DrawRoom(const Board& board) {
    std::vector<std::string> rows = DrawLevel(board);
    for (std::string& row : rows) {
        std::replace(row.begin(), row.end(), '-', ' ');
        row.erase(row.find_last_not_of(' ') + 1);
    }
    return rows;
}
