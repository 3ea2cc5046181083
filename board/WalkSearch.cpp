// Breadth-first walking search over the cells, in scratch storage reused from call to call.
#include "board/WalkSearch.h"

#include <cstddef>

namespace {

// The letter of a plain step in each Direction.
constexpr char StepLetter[6] = {'l', 'r', 'u', 's', 'n', 'd'};

bool IsInner(const Board& board, std::int32_t index) {
    if (index < 0 || index >= board.width * board.height) return false;
    const std::int32_t row = index / board.width;
    const std::int32_t col = index % board.width;
    return row >= 1 && row < board.height - 1 && col >= 1 && col < board.width - 1;
}

bool HasCells(const Board& board) {
    return !board.cells.empty() && board.width > 0 && board.height > 0 &&
           board.cells.size() == static_cast<std::size_t>(board.width) * board.height;
}

}  // namespace

// Layered breadth-first search over cells, whose border ring must be blocked; start must be an inner cell.
// Both the layer being read and the layer being written live in the queue, at opposite ends, which is
// safe because every cell is queued at most once. With a target (>= 0) it returns the number of steps
// to it, or -1 when it cannot be reached; without one it returns the number of cells visited.
std::int32_t WalkSearch::Search(const NeighbourTable& table, std::uint8_t* cells, std::int32_t start,
                                std::int32_t target, std::int32_t* distances) {
    const std::int32_t size = table.Width() * table.Height();
    queue.resize(static_cast<std::size_t>(size));
    std::int32_t* q = queue.data();

    // The current layer is [low, high); atTop says it was written downwards from the last entry.
    std::int32_t low = size - 1;
    std::int32_t high = size;
    bool atTop = true;
    q[low] = start;
    cells[start] = MarkCode;
    if (distances) distances[start] = 1;
    std::int32_t level = 1;
    std::int32_t visited = 1;

    while (low < high) {
        ++level;
        std::int32_t written = 0;
        for (std::int32_t k = 0; k < high - low; ++k) {
            // Each layer is read starting from the entry written last.
            const std::int32_t c = atTop ? q[low + k] : q[high - 1 - k];
            std::int32_t around[6];
            for (int d = 0; d < 6; ++d) around[d] = table.Of(c, d);
            if (target >= 0) {
                for (std::int32_t n : around)
                    if (n == target) return level - 1;
            }
            for (std::int32_t n : around) {
                if ((cells[n] & BlockMask) != 0) continue;
                if (distances) distances[n] = level;
                cells[n] = MarkCode;
                if (atTop)
                    q[written] = n;
                else
                    q[size - 1 - written] = n;
                ++written;
            }
        }
        visited += written;
        if (atTop) {
            low = 0;
            high = written;
        } else {
            low = size - written;
            high = size;
        }
        atTop = !atTop;
    }
    return target >= 0 ? -1 : visited;
}

std::int32_t WalkSearch::Distance(const Board& board, std::int32_t start, std::int32_t target, bool fromBox,
                                  const std::uint8_t* cells, std::int32_t* distances) {
    if (!HasCells(board)) return -1;
    // An index outside the inner cells would lead the search out of the array.
    if (!IsInner(board, start)) return -1;
    if (target >= 0) {
        if (!IsInner(board, target)) return -1;
        if (cells) {
            if ((cells[target] & BlockMask) != 0 || (cells[start] & BlockMask) != 0) return -1;
        } else {
            if ((board.cells[target] & BlockMask) != 0) return -1;
            if (fromBox ? (board.cells[start] & BoxBit) == 0 : (board.cells[start] & BlockMask) != 0) return -1;
        }
    }
    if (start == target) return 0;

    const std::uint8_t* source = cells ? cells : board.cells.data();
    work.assign(source, source + board.Size());
    return Search(board.Neighbours(ownTable), work.data(), start, target, distances);
}

CellMap WalkSearch::DistanceMap(const Board& board, std::int32_t start, const std::uint8_t* cells) {
    if (!HasCells(board)) return {};
    CellMap table(static_cast<std::size_t>(board.Size()), 0);
    if (Distance(board, start, -1, false, cells, table.data()) <= 0) return {};
    return table;
}

std::int32_t WalkSearch::Path(const Board& board, std::int32_t start, std::int32_t target, std::string& text,
                              const std::uint8_t* cells) {
    text.clear();
    if (!HasCells(board)) return -1;
    CellMap table(static_cast<std::size_t>(board.Size()), 0);
    const std::int32_t result = Distance(board, start, target, false, cells, table.data());
    if (result <= 0) return result;

    // Walk back from the target, always to the first neighbour in Direction order that lies one step
    // nearer the start; the text comes out reversed, as move texts consumed step by step are kept.
    const NeighbourTable& neighbours = board.Neighbours(ownTable);
    text.assign(static_cast<std::size_t>(result), ' ');
    std::int32_t current = target;
    for (std::int32_t i = result, j = 0; i > 0; --i, ++j) {
        std::int32_t previous = -1;
        for (int d = Left; d <= DownRight; ++d) {
            const std::int32_t n = neighbours.Of(current, d);
            if (table[static_cast<std::size_t>(n)] == i) {
                previous = n;
                text[static_cast<std::size_t>(j)] = StepLetter[Opposite(static_cast<Direction>(d))];
                break;
            }
        }
        if (previous < 0) {
            text.clear();
            return -1;
        }
        current = previous;
    }
    return result;
}

void WalkSearch::Flood(const Board& board, std::vector<std::uint8_t>& cells, std::int32_t start) {
    if (board.width <= 0 || cells.size() != static_cast<std::size_t>(board.width) * board.height) return;
    // A start on the border ring or outside the array would lead the flood out of it.
    if (!IsInner(board, start)) return;
    Search(board.Neighbours(ownTable), cells.data(), start, -1, nullptr);
}

std::int32_t Board::WalkDistance(std::int32_t start, std::int32_t target, bool fromBox) const {
    return WalkSearch().Distance(*this, start, target, fromBox);
}

CellMap Board::DistanceMap(std::int32_t start) const { return WalkSearch().DistanceMap(*this, start); }

std::int32_t Board::WalkPath(std::int32_t start, std::int32_t target, std::string& text) const {
    return WalkSearch().Path(*this, start, target, text);
}
