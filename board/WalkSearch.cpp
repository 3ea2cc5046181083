// Breadth-first walking search over the cells, in scratch storage reused from call to call.
#include "board/WalkSearch.h"

#include "board/Board.h"

#include <cstddef>

std::uint8_t* cellOverride = nullptr;

namespace walk {
std::vector<std::int32_t> walkQueue;
std::vector<std::uint8_t> walkWork;
std::int32_t* walkDistances = nullptr;
}  // namespace walk

namespace {

// The letter of a plain step in each Direction.
constexpr char StepLetter[6] = {'l', 'r', 'u', 's', 'n', 'd'};

// Layered breadth-first search over work, whose border ring must be blocked; start must be an inner cell.
// Both the layer being read and the layer being written live in walkQueue, at opposite ends, which is
// safe because every cell is queued at most once. With a target (>= 0) it returns the number of steps
// to it, or -1 when it cannot be reached; without one it returns the number of cells visited.
std::int32_t Search(std::uint8_t* work, std::int32_t size, std::int32_t width, std::int32_t start,
                    std::int32_t target, std::int32_t* distances) {
    std::vector<std::int32_t>& queue = walk::walkQueue;
    queue.resize(static_cast<std::size_t>(size));
    std::int32_t* q = queue.data();

    // The current layer is [low, high); atTop says it was written downwards from the last entry.
    std::int32_t low = size - 1;
    std::int32_t high = size;
    bool atTop = true;
    q[low] = start;
    work[start] = MarkCode;
    if (distances) distances[start] = 1;
    std::int32_t level = 1;
    std::int32_t visited = 1;

    while (low < high) {
        ++level;
        std::int32_t written = 0;
        for (std::int32_t k = 0; k < high - low; ++k) {
            // Each layer is read starting from the entry written last.
            const std::int32_t c = atTop ? q[low + k] : q[high - 1 - k];
            const std::int32_t p = (c / width) % 2;
            const std::int32_t around[6] = {c - 1,         c + 1,     c - width - 1 + p,
                                            c + width - 1 + p, c - width + p, c + width + p};
            if (target >= 0) {
                for (std::int32_t n : around)
                    if (n == target) return level - 1;
            }
            for (std::int32_t n : around) {
                if ((work[n] & BlockMask) != 0) continue;
                if (distances) distances[n] = level;
                work[n] = MarkCode;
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

std::int32_t Board::WalkDistance(std::int32_t start, std::int32_t target, bool fromBox) const {
    if (!HasCells(*this)) return -1;
    // An index outside the inner cells would lead the search out of the array.
    if (!IsInner(*this, start)) return -1;
    if (target >= 0) {
        if (!IsInner(*this, target)) return -1;
        if (cellOverride) {
            if ((cellOverride[target] & BlockMask) != 0 || (cellOverride[start] & BlockMask) != 0) return -1;
        } else {
            if ((cells[target] & BlockMask) != 0) return -1;
            if (fromBox ? (cells[start] & BoxBit) == 0 : (cells[start] & BlockMask) != 0) return -1;
        }
    }
    if (start == target) return 0;

    const std::int32_t size = width * height;
    const std::uint8_t* source = cellOverride ? cellOverride : cells.data();
    walk::walkWork.assign(source, source + size);
    const std::int32_t result = Search(walk::walkWork.data(), size, width, start, target, walk::walkDistances);
    std::vector<std::uint8_t>().swap(walk::walkWork);
    return result;
}

CellMap Board::DistanceMap(std::int32_t start) const {
    if (!HasCells(*this)) return {};
    CellMap table(static_cast<std::size_t>(width) * height, 0);
    walk::walkDistances = table.data();
    const std::int32_t result = WalkDistance(start, -1, false);
    walk::walkDistances = nullptr;
    if (result <= 0) return {};
    return table;
}

std::int32_t Board::WalkPath(std::int32_t start, std::int32_t target, std::string& text) const {
    text.clear();
    if (!HasCells(*this)) return -1;
    CellMap table(static_cast<std::size_t>(width) * height, 0);
    walk::walkDistances = table.data();
    std::int32_t result = WalkDistance(start, target, false);
    walk::walkDistances = nullptr;
    if (result <= 0) return result;

    // Walk back from the target, always to the first neighbour in Direction order that lies one step
    // nearer the start; the text comes out reversed, as move texts consumed step by step are kept.
    text.assign(static_cast<std::size_t>(result), ' ');
    std::int32_t current = target;
    for (std::int32_t i = result, j = 0; i > 0; --i, ++j) {
        std::int32_t previous = -1;
        for (int d = Left; d <= DownRight; ++d) {
            const std::int32_t n = Neighbour(current, d);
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

void walk::Flood(std::vector<std::uint8_t>& work, std::int32_t width, std::int32_t start) {
    if (width <= 0 || work.size() > static_cast<std::size_t>(INT32_MAX)) return;
    const auto size = static_cast<std::int32_t>(work.size());
    const std::int32_t height = size / width;
    // A start on the border ring or outside the array would lead the flood out of it.
    if (start < 0 || start >= size) return;
    const std::int32_t row = start / width;
    const std::int32_t col = start % width;
    if (row < 1 || row >= height - 1 || col < 1 || col >= width - 1) return;
    Search(work.data(), size, width, start, -1, nullptr);
}
