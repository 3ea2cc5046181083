// Building a Board from text rows, copying it, and the hexagonal neighbour rule.
#include "board/Board.h"

#include <cstddef>

// Odd array rows sit half a cell to the right of even ones, so the diagonal steps add the row
// parity p. With width 10, index 25 (row 2, p 0) has UpLeft 14 and UpRight 15, while index 35 (row
// 3, p 1) has UpLeft 25 and UpRight 26. An unknown direction gives -1.
std::int32_t Board::Neighbour(std::int32_t index, int direction) const {
    const std::int32_t p = (index / width) % 2;
    switch (direction) {
    case Left: return index - 1;
    case Right: return index + 1;
    case UpLeft: return index - width - 1 + p;
    case DownLeft: return index + width - 1 + p;
    case UpRight: return index - width + p;
    case DownRight: return index + width + p;
    default: return -1;
    }
}

// Returns the board's shared table when it fits the board's size, or else the caller's spare,
// built anew only when it is absent or sized otherwise. The reference therefore lives only as long
// as the board or the spare.
const NeighbourTable& Board::Neighbours(std::optional<NeighbourTable>& spare) const {
    if (neighbours && neighbours->Width() == width && neighbours->Height() == height) return *neighbours;
    if (!spare || spare->Width() != width || spare->Height() != height) spare.emplace(width, height);
    return *spare;
}

// Counts interior cells that have a target but no box. The border rows and columns are skipped,
// and an empty board gives 0.
void Board::CountOpenTargets() {
    openTargets = 0;
    if (cells.empty()) return;
    for (std::int32_t row = 1; row < height - 1; ++row) {
        const std::uint8_t* cell = cells.data() + static_cast<std::size_t>(row) * width;
        for (std::int32_t col = 1; col < width - 1; ++col)
            if ((cell[col] & (BoxBit | TargetBit)) == TargetBit) ++openTargets;
    }
}

namespace {

// Any character not listed here, such as '@', '-' or a space, is floor (0). '+' is the person on a
// target. '#' becomes FillCode and is turned into a wall only later, on boards that have a person.
std::uint8_t CellCode(char c) {
    switch (c) {
    case '#': return FillCode;
    case '$': return BoxBit;
    case '*': return BoxBit | TargetBit;
    case '.':
    case '+': return TargetBit;
    default: return 0;
    }
}

// Leaves the rows empty, as a successful build does by clearing each row it places.
void EmptyAll(std::vector<std::string>& rows) {
    for (std::string& row : rows) row.clear();
}

}  // namespace

std::unique_ptr<Board> BuildBoard(std::vector<std::string>& rows, std::int32_t number,
                                  const std::shared_ptr<const NeighbourTable>& shapeTable) {
    for (std::string& row : rows) {
        const std::size_t end = row.find_last_not_of(' ');
        row.erase(end == std::string::npos ? 0 : end + 1);
    }

    // The leftmost '#' decides which text rows are the unshifted ones. Leading empty rows are skipped
    // here so that they change nothing, as the loader expects of them.
    std::size_t first = 0;
    while (first < rows.size() && rows[first].empty()) ++first;
    if (first == rows.size()) return nullptr;
    std::size_t maxLen = 0;
    for (const std::string& row : rows)
        if (row.size() > maxLen) maxLen = row.size();
    std::size_t minHash = rows[first].size();
    std::size_t hashRow = first;
    // The scan runs upward and only a strictly smaller column replaces the current one, so among
    // equal leftmost '#' the lowest row is kept.
    for (std::size_t i = rows.size(); i-- > first;) {
        const std::size_t hash = rows[i].find('#');
        if (hash != std::string::npos && hash < minHash) {
            minHash = hash;
            hashRow = i;
        }
    }

    for (std::string& row : rows) row.erase(0, minHash);
    std::size_t last = rows.size();
    while (last > first && rows[last - 1].empty()) --last;
    while (first < last && rows[first].empty()) ++first;
    if (last == first) return nullptr;

    // Each cell takes two characters, so the 13 characters of "# # # # # # #" give 7 cells.
    const std::size_t cellsWide = (maxLen - minHash + 1) / 2;
    if (cellsWide == 0) return nullptr;
    // The row of the leftmost '#' is unshifted in the picture; its parity is counted among the rows placed.
    const bool shiftOdd = (hashRow >= first ? hashRow - first : first - hashRow) % 2 == 0;
    // The two extra columns and rows at 807 are the border, which stays OutsideCode.
    const std::uint64_t wide = static_cast<std::uint64_t>(cellsWide) + (shiftOdd ? 3 : 2);
    const std::uint64_t high = static_cast<std::uint64_t>(last - first) + 2;
    if (cellsWide > static_cast<std::size_t>(MaxLevelSide) || last - first > static_cast<std::size_t>(MaxLevelSide)) {
        EmptyAll(rows);
        return nullptr;
    }
    const auto width = static_cast<std::int32_t>(wide);
    const auto height = static_cast<std::int32_t>(high);

    auto board = std::make_unique<Board>();
    board->cells.assign(static_cast<std::size_t>(width) * height, OutsideCode);
    board->personCell = -1;
    for (std::size_t e = 0; first + e < last; ++e) {
        std::string& row = rows[first + e];
        const std::int32_t arrayRow = static_cast<std::int32_t>(e) + 1;
        std::uint8_t* line = board->cells.data() + static_cast<std::size_t>(arrayRow) * width;
        for (std::int32_t col = 1; col < width - 1; ++col) line[col] = 0;
        // Pads odd-length rows so the loop below always reads a whole pair of characters.
        if (row.size() % 2 == 1) row.push_back(' ');
        const std::int32_t firstCol = shiftOdd && e % 2 == 1 ? 2 : 1;
        // Right to left, so that of several person characters in a row the leftmost is the one kept.
        for (std::size_t n = row.size() / 2; n-- > 0;) {
            // A pair whose first character is a space stands for what follows it, so " #" reads as
            // '#'.
            const char c = row[2 * n] == ' ' ? row[2 * n + 1] : row[2 * n];
            const std::int32_t col = firstCol + static_cast<std::int32_t>(n);
            line[col] = CellCode(c);
            // Rows are placed top to bottom, so when several rows hold a person, the lowest row's
            // leftmost one is kept.
            if (c == '@' || c == '+') board->personCell = arrayRow * width + col;
        }
        row.clear();
    }
    board->width = width;
    board->height = height;
    board->number = number;
    if (shapeTable && shapeTable->Width() == width && shapeTable->Height() == height) {
        board->neighbours = shapeTable;
    } else {
        board->neighbours = std::make_shared<const NeighbourTable>(width, height);
    }

    // Boards without a person keep FillCode and get no target count.
    if (board->personCell != -1) {
        board->CountOpenTargets();
        for (std::int32_t row = 1; row < height - 1; ++row) {
            std::uint8_t* line = board->cells.data() + static_cast<std::size_t>(row) * width;
            for (std::int32_t col = 1; col < width - 1; ++col)
                if ((line[col] & SolidMask) == FillCode) line[col] = WallCode;
        }
    }
    return board;
}

std::unique_ptr<Board> CopyBoard(const Board& source) {
    auto copy = std::make_unique<Board>();
    copy->number = source.number;
    copy->width = source.width;
    copy->height = source.height;
    copy->personCell = source.personCell;
    copy->openTargets = source.openTargets;
    copy->mouseAllowed = source.mouseAllowed;
    copy->cells = source.cells;
    copy->neighbours = source.neighbours;
    // The copy points back at its source; a caller that drops the source, as SolverBench's
    // HardestLevel does, sets origin to null.
    copy->origin = &source;
    return copy;
}
