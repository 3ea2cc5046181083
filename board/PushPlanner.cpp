// Push planning for one box: fewest pushes, then fewest steps, by a layered search over push states.
#include "board/PushPlanner.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "board/Board.h"

namespace {

// Module-level scratch, reused from run to run; the planner is not re-entrant.
std::vector<std::int32_t> pushQueue;   // state indexes; one layer grows from each end
std::vector<std::uint32_t> pushCosts;  // one packed cost entry per state, 6 x size
std::vector<std::uint8_t> movedCells;  // the cells with the planned box moved; cellOverride points here

push::PlannerForm plannerForm = push::PlannerForm::Fast;
std::size_t initialQueueLength = 0;  // 0: six entries per cell

// A cost entry holds the level (1 + pushes) in its low half and the plain steps in its high half.
constexpr std::uint32_t LevelOf(std::uint32_t entry) { return entry & 0xFFFFu; }
constexpr std::uint32_t MovesOf(std::uint32_t entry) { return entry >> 16; }
constexpr std::uint32_t MakeEntry(std::uint32_t moves, std::uint32_t level) {
    return (moves & 0xFFFFu) << 16 | (level & 0xFFFFu);
}

bool IsOpen(std::uint8_t cell) { return (cell & BlockMask) == 0; }

struct Push {
    Direction push;   // where the box moves
    Direction stand;  // where the person stands before, and the side of the new state
};
// Each axis in turn, one way and then the other.
constexpr Push PushOrder[6] = {{Right, Left},       {Left, Right},       {DownRight, UpLeft},
                               {UpLeft, DownRight}, {UpRight, DownLeft}, {DownLeft, UpRight}};

// The three axes, and the two sides of each in the order the starting states are tried.
constexpr Direction AxisSides[3][2] = {{Left, Right}, {UpLeft, DownRight}, {DownLeft, UpRight}};

// The side looked at first wins among equal moves when the plan is read back.
constexpr Direction ReadBackSides[6] = {DownRight, UpRight, DownLeft, UpLeft, Right, Left};

// A push goes away from the person's side.
constexpr char PushLetterFromSide[6] = {'R', 'L', 'D', 'N', 'S', 'U'};

Direction PushDirectionOfLetter(char letter) {
    switch (letter) {
    case 'L': return Left;
    case 'U': return UpLeft;
    case 'S': return DownLeft;
    case 'N': return UpRight;
    case 'D': return DownRight;
    default: return Right;
    }
}

// The six neighbours of a cell in clockwise order, as positions 0 to 5 on that ring.
constexpr int RingPosition[6] = {0, 3, 1, 5, 2, 4};
constexpr Direction RingDirection[6] = {Left, UpLeft, UpRight, Right, DownRight, DownLeft};

// The neighbour rule, asked of the Board once per run: the offset to each neighbour for either row parity,
// and the parity of every cell, so that the inner loops need no division.
class NeighbourTable {
public:
    void Prepare(const Board& board) {
        const std::int32_t oddCell = board.width + 1;
        const std::int32_t evenCell = 2 * board.width + 1;
        for (int d = 0; d < 6; ++d) {
            offset[0][d] = board.Neighbour(evenCell, d) - evenCell;
            offset[1][d] = board.Neighbour(oddCell, d) - oddCell;
        }
        parity.resize(static_cast<std::size_t>(board.Size()));
        for (std::int32_t row = 0; row < board.height; ++row)
            std::fill_n(parity.begin() + static_cast<std::ptrdiff_t>(row) * board.width, board.width,
                        static_cast<std::uint8_t>(row % 2));
    }

    std::int32_t Of(std::int32_t cell, int direction) const { return cell + offset[parity[cell]][direction]; }

private:
    std::int32_t offset[2][6] = {};
    std::vector<std::uint8_t> parity;
};

NeighbourTable neighbours;

// Walk lengths from one cell over the moved cells, flooding only as far as the questions asked need.
// Cells are discovered in order of distance, so a discovered cell's distance is final.
class Flood {
public:
    void Prepare(std::int32_t size) {
        seen.assign(size, 0);
        distance.resize(size);
        queue.resize(size);
        generation = 0;
    }

    void Reset(std::int32_t from) {
        start = from;
        started = false;
    }

    std::int32_t DistanceTo(std::int32_t cell) {
        if (!started) {
            ++generation;
            head = tail = 0;
            queue[tail++] = start;
            seen[start] = generation;
            distance[start] = 0;
            started = true;
        }
        while (seen[cell] != generation) {
            if (head == tail) return -1;
            const std::int32_t from = queue[head++];
            for (int d = 0; d < 6; ++d) {
                const std::int32_t next = neighbours.Of(from, d);
                if (IsOpen(movedCells[next]) && seen[next] != generation) {
                    seen[next] = generation;
                    distance[next] = distance[from] + 1;
                    queue[tail++] = next;
                }
            }
        }
        return distance[cell];
    }

private:
    std::vector<std::uint32_t> seen;  // equal to generation once discovered in the current flood
    std::vector<std::int32_t> distance;
    std::vector<std::int32_t> queue;
    std::uint32_t generation = 0;
    std::int32_t start = 0;
    std::size_t head = 0;
    std::size_t tail = 0;
    bool started = false;
};

Flood flood;

void ReleaseScratch() {
    cellOverride = nullptr;
    std::vector<std::uint8_t>().swap(movedCells);
    std::vector<std::uint32_t>().swap(pushCosts);
}

// One planning run: fills pushCosts level by level until the target's level is complete.
class PlanRun {
public:
    PlanRun(const Board& board, std::int32_t target) : board(board), size(board.Size()), target(target) {}

    std::int32_t Search(std::int32_t box) {
        movedCells = board.cells;
        cellOverride = movedCells.data();
        std::vector<std::uint32_t>(6 * static_cast<std::size_t>(size), 0).swap(pushCosts);
        pushQueue.resize(initialQueueLength != 0 ? initialQueueLength : 6 * static_cast<std::size_t>(size));
        low = 0;
        high = pushQueue.size();
        neighbours.Prepare(board);
        if (plannerForm == push::PlannerForm::Fast) {
            flood.Prepare(size);
            flood.Reset(board.personCell);
        }

        // The starting states are written downwards from the last entry.
        writeUp = false;
        for (const auto& axis : AxisSides) {
            if (!IsOpen(movedCells[neighbours.Of(box, axis[0])]) ||
                !IsOpen(movedCells[neighbours.Of(box, axis[1])]))
                continue;
            for (Direction side : axis) {
                const std::int32_t m = StartWalkCost(neighbours.Of(box, side));
                if (m == -1) continue;
                const std::int32_t state = side * size + box;
                pushCosts[state] = MakeEntry(static_cast<std::uint32_t>(m), 1);
                Queue(state);
            }
        }
        // From here on the box exists only in the state being expanded.
        movedCells[box] &= static_cast<std::uint8_t>(~BoxBit);

        level = 1;
        for (;;) {
            writeUp = !writeUp;  // the layer just built is read; the next one grows from the other end
            if (CurrentLayerEmpty()) break;
            ++level;
            bool reached = false;
            while (!CurrentLayerEmpty()) reached = Expand(TakeFromCurrentLayer()) || reached;
            // The layer is finished first, so that the moves of every state of the target's level are final.
            if (reached) return static_cast<std::int32_t>(level) - 1;
        }
        return target < 0 ? static_cast<std::int32_t>(level) - 1 : -1;
    }

private:
    // A state is queued again whenever its moves improve, so a layer may outgrow the table; then the
    // queue doubles and the layer written downwards moves to the new end.
    void Grow() {
        const std::size_t oldSize = pushQueue.size();
        const std::size_t newSize = std::max<std::size_t>(2 * oldSize, 16);
        pushQueue.resize(newSize);
        std::move_backward(pushQueue.begin() + static_cast<std::ptrdiff_t>(high),
                           pushQueue.begin() + static_cast<std::ptrdiff_t>(oldSize), pushQueue.end());
        high += newSize - oldSize;
    }

    void Queue(std::int32_t state) {
        if (low == high) Grow();
        if (writeUp)
            pushQueue[low++] = state;
        else
            pushQueue[--high] = state;
    }

    // The current layer is read from the end it was last written at, which frees room for the next one.
    bool CurrentLayerEmpty() const { return writeUp ? high == pushQueue.size() : low == 0; }
    std::int32_t TakeFromCurrentLayer() { return writeUp ? pushQueue[high++] : pushQueue[--low]; }

    // Returns true when a push of this state brought the box onto the target.
    bool Expand(std::int32_t state) {
        const std::uint32_t c = MovesOf(pushCosts[state]);
        int side = 0;
        std::int32_t b = state;
        while (b >= size) {
            b -= size;
            ++side;
        }
        // The neighbours and which of them are open, looked up once for all six pushes.
        std::int32_t around[6];
        unsigned open = 0;
        for (int d = 0; d < 6; ++d) {
            around[d] = neighbours.Of(b, d);
            if (IsOpen(movedCells[around[d]])) open |= 1u << d;
        }
        movedCells[b] |= BoxBit;
        if (plannerForm == push::PlannerForm::Fast) flood.Reset(around[side]);

        bool reached = false;
        for (const Push& push : PushOrder) {
            if ((open >> push.stand & open >> push.push & 1u) == 0) continue;
            const std::int32_t newBox = around[push.push];
            const std::int32_t next = push.stand * size + newBox;
            const std::uint32_t entry = pushCosts[next];
            // A state settled at an earlier level already has fewer pushes.
            if (LevelOf(entry) != 0 && LevelOf(entry) != level) continue;
            const std::int32_t m = WalkCost(around, open, side, push.stand);
            if (m == -1) continue;
            const std::uint32_t moves = c + static_cast<std::uint32_t>(m);
            if (LevelOf(entry) == 0 || moves < MovesOf(entry)) {
                pushCosts[next] = MakeEntry(moves, level);
                Queue(next);
            }
            if (newBox == target) {
                reached = true;
                break;
            }
        }
        movedCells[b] &= static_cast<std::uint8_t>(~BoxBit);
        return reached;
    }

    // Steps from the person to a cell beside the box before the first push.
    std::int32_t StartWalkCost(std::int32_t cell) {
        if (plannerForm == push::PlannerForm::Plain) return board.WalkDistance(board.personCell, cell, false);
        if (!IsOpen(movedCells[board.personCell])) return -1;
        return flood.DistanceTo(cell);
    }

    // Steps from the person's cell, the neighbour of the box on side, to its neighbour on stand, with the
    // box in place; around holds the box's six neighbours and open has a bit set for each open one.
    std::int32_t WalkCost(const std::int32_t (&around)[6], unsigned open, int side, Direction stand) {
        const std::int32_t standCell = around[stand];
        if (plannerForm == push::PlannerForm::Plain)
            return board.WalkDistance(around[side], standCell, false);
        if ((open >> side & 1u) == 0) return -1;
        // Both cells lie on the ring around the box. Going round the ring is never longer than any other
        // way (opposite cells share no neighbour but the box), so an open way round is a shortest walk.
        const int from = RingPosition[side];
        const int apart = (RingPosition[stand] - from + 6) % 6;
        auto ringOpen = [&](int offset) { return (open >> RingDirection[(from + offset) % 6] & 1u) != 0; };
        switch (apart) {
        case 0: return 0;
        case 1:
        case 5: return 1;
        case 2:
            if (ringOpen(1)) return 2;
            break;
        case 4:
            if (ringOpen(5)) return 2;
            break;
        default:
            if ((ringOpen(1) && ringOpen(2)) || (ringOpen(5) && ringOpen(4))) return 3;
            break;
        }
        return flood.DistanceTo(standCell);
    }

    const Board& board;
    const std::int32_t size;
    const std::int32_t target;
    std::uint32_t level = 1;
    std::size_t low = 0;   // entries [0, low) hold the layer written upwards
    std::size_t high = 0;  // entries [high, end) hold the layer written downwards
    bool writeUp = false;  // where the layer being built is written
};

// Runs the planner and leaves pushCosts and cellOverride set for the caller, which releases them.
// Returns the fewest pushes, -1 when the target cannot be reached, or with no target (negative)
// 0 when no push is possible and a positive number otherwise.
std::int32_t Plan(const Board& board, std::int32_t box, std::int32_t target) {
    const std::int32_t size = board.Size();
    if (board.cells.empty() || static_cast<std::int32_t>(board.cells.size()) != size) return -1;
    if (box < 0 || box >= size || target >= size) return -1;
    if (board.personCell < 0 || board.personCell >= size) return -1;
    const std::uint8_t boxCell = board.cells[box];
    if ((boxCell & BoxBit) == 0 || (boxCell & SolidMask) != 0) return -1;
    // Rejects a blocked target and one that no free path joins to the box.
    if (target >= 0 && board.WalkDistance(box, target, true) == -1) return -1;
    return PlanRun(board, target).Search(box);
}

}  // namespace

namespace push {
void UsePlannerForm(PlannerForm form) { plannerForm = form; }
void SetInitialQueueLength(std::size_t entries) { initialQueueLength = entries; }
std::vector<std::uint32_t> CostTable(const Board& board, std::int32_t box) {
    const bool planned = Plan(board, box, -1) >= 0;
    std::vector<std::uint32_t> table = planned ? pushCosts : std::vector<std::uint32_t>();
    ReleaseScratch();
    return table;
}
bool ScratchReleased() { return cellOverride == nullptr && pushCosts.empty() && movedCells.empty(); }
}  // namespace push

std::int32_t Board::PushCount(std::int32_t box, std::int32_t target) const {
    const std::int32_t pushes = Plan(*this, box, target);
    ReleaseScratch();
    return pushes;
}

std::int32_t Board::PushPath(std::int32_t box, std::int32_t target, std::string& text) const {
    text.clear();
    // Without a target there is nothing to plan a path to.
    if (target < 0) return -1;
    const std::int32_t n = Plan(*this, box, target);
    if (n < 1) {
        ReleaseScratch();
        return n;
    }
    const std::int32_t size = Size();

    // Push letters from the target back to the box: per cell the side with the fewest moves.
    text.assign(static_cast<std::size_t>(n), 'R');
    std::int32_t a = target;
    std::uint32_t key = static_cast<std::uint32_t>(n) + 1;
    for (std::int32_t i = 0; i < n; ++i, --key) {
        Direction side = Left;
        bool found = false;
        std::uint32_t fewest = 0;
        for (Direction s : ReadBackSides) {
            const std::uint32_t entry = pushCosts[s * size + a];
            if (LevelOf(entry) == key && (!found || MovesOf(entry) < fewest)) {
                side = s;
                fewest = MovesOf(entry);
                found = true;
            }
        }
        text[i] = PushLetterFromSide[side];
        a = Neighbour(a, side);
    }

    // Walks from the box forward, searched afresh with the box in place; each goes right after its push
    // letter, since the text is read from its end.
    std::int32_t result = n;
    std::int32_t p = box;
    std::int32_t q = personCell;
    std::string walk;
    for (std::int32_t h = n; h >= 1; --h) {
        movedCells[p] |= BoxBit;
        const Direction push = PushDirectionOfLetter(text[h - 1]);
        const std::int32_t standCell = Neighbour(p, Opposite(push));
        const std::int32_t nextBox = Neighbour(p, push);
        const std::int32_t t = WalkPath(q, standCell, walk);
        if (t == -1) {
            result = -1;
            break;
        }
        if (t > 0) text.insert(static_cast<std::size_t>(h), walk);
        q = p;
        movedCells[p] &= static_cast<std::uint8_t>(~BoxBit);
        p = nextBox;
    }
    ReleaseScratch();
    return result;
}

CellMap Board::PushReachMap(std::int32_t box) const {
    const std::int32_t r = Plan(*this, box, -1);
    if (r <= 0) {
        ReleaseScratch();
        return {};
    }
    const std::int32_t size = Size();
    CellMap table(static_cast<std::size_t>(size), 0);
    for (std::int32_t i = size - 1; i >= 0; --i) {
        for (std::int32_t k = 0; k < 6; ++k) {
            if (pushCosts[k * size + i] != 0) {
                table[i] = 1;
                break;
            }
        }
    }
    ReleaseScratch();
    return table;
}

CellMap Board::BoxesReaching(std::int32_t target, std::int32_t& bestBox) const {
    const std::int32_t size = Size();
    // Without a target cell every box would count as reaching it.
    if (target < 0 || target >= size || static_cast<std::int32_t>(cells.size()) != size) return {};
    CellMap table(static_cast<std::size_t>(size), 0);
    std::int32_t best = 65536;
    std::int32_t bestCell = -1;
    bool found = false;
    // Falling order with a strict comparison gives ties to the higher cell index.
    for (std::int32_t i = size - width - 1; i >= 0; --i) {
        if ((cells[i] & BoxBit) == 0 || (cells[i] & SolidMask) != 0) continue;
        const std::int32_t n = Plan(*this, i, target);
        ReleaseScratch();
        if (n <= 0) continue;
        table[i] = n;
        found = true;
        if (n < best && (cells[i] & TargetBit) == 0) {
            best = n;
            bestCell = i;
        }
    }
    if (!found) return {};
    bestBox = bestCell;
    return table;
}
