// Push planning for one box: fewest pushes, then fewest steps, by a layered search over push states.
#include "board/PushPlanner.h"

#include <algorithm>
#include <optional>

namespace {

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

}  // namespace

void PushPlanner::Flood::Prepare(std::int32_t size) {
    seen.assign(size, 0);
    distance.resize(size);
    queue.resize(size);
    generation = 0;
}

void PushPlanner::Flood::Reset(std::int32_t from) {
    start = from;
    started = false;
}

std::int32_t PushPlanner::Flood::DistanceTo(const NeighbourTable& neighbours, const std::vector<std::uint8_t>& cells,
                                            std::int32_t cell) {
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
            if (IsOpen(cells[next]) && seen[next] != generation) {
                seen[next] = generation;
                distance[next] = distance[from] + 1;
                queue[tail++] = next;
            }
        }
    }
    return distance[cell];
}

// One planning run: fills the planner's pushCosts level by level until the target's level is complete.
class PlanRun {
public:
    PlanRun(PushPlanner& planner, const Board& board, std::int32_t target)
        : board(board), size(board.Size()), target(target), neighbours(board.Neighbours(planner.ownTable)),
          form(planner.form), pushQueue(planner.pushQueue), pushCosts(planner.pushCosts),
          movedCells(planner.movedCells), flood(planner.flood), walk(planner.walk) {
        movedCells = board.cells;
        pushCosts.assign(6 * static_cast<std::size_t>(size), 0);
        pushQueue.resize(planner.initialQueueLength != 0 ? planner.initialQueueLength
                                                         : 6 * static_cast<std::size_t>(size));
        if (form == PlannerForm::Fast) {
            flood.Prepare(size);
            flood.Reset(board.personCell);
        }
    }

    std::int32_t Search(std::int32_t box) {
        low = 0;
        high = pushQueue.size();

        // The starting states are written downwards from the last entry.
        writeUp = false;
        QueueStarts(box, [this](std::int32_t state) { Queue(state); });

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

    // The fewest pushes onto the target alone, without the steps, by a best-first search that tries first
    // the states whose pushes so far plus the estimate are fewest. estimate holds, per cell, a number of
    // pushes never above what a box there needs (-1: it cannot get there at all); no estimate drops by more
    // than one in a push, so the first target state taken out has the fewest pushes. The answer is the one
    // the layered search gives; starting states do not count as reaching the target.
    //
    // One run serves the boxes of a level one after another: the search leaves the tables as it found them,
    // clearing only the states it touched, so that each box costs what its own search visits.
    std::int32_t SearchByEstimate(std::int32_t box, const std::vector<std::int32_t>& estimate) {
        const std::int32_t pushes = SearchByEstimateOnce(box, estimate);
        for (const std::int32_t state : touched) pushCosts[state] = 0;
        touched.clear();
        for (auto& bucket : buckets) bucket.clear();
        movedCells[box] = board.cells[box];
        return pushes;
    }

    // Whether the person can walk to a cell, given as the cells marked MarkCode, replaces the walk lengths
    // to the first push: the search by estimate counts no steps, and so needs no flood for each box.
    void UsePersonReach(const std::vector<std::uint8_t>& reach) { personReach = &reach; }

private:
    std::int32_t SearchByEstimateOnce(std::int32_t box, const std::vector<std::int32_t>& estimate) {
        // Buckets by pushes + estimate; an entry is stale once its state was queued with fewer pushes.
        auto queue = [&](std::int32_t state, std::uint32_t pushes) {
            const std::size_t f = pushes + static_cast<std::uint32_t>(estimate[state % size]);
            if (buckets.size() <= f) buckets.resize(f + 1);
            buckets[f].push_back(state);
        };
        QueueStarts(box, [&](std::int32_t state) {
            pushCosts[state] = MakeEntry(0, 1);  // the steps are not counted here
            touched.push_back(state);
            queue(state, 0);
        });
        for (std::size_t f = 0; f < buckets.size(); ++f) {
            while (!buckets[f].empty()) {
                const std::int32_t state = buckets[f].back();
                buckets[f].pop_back();
                const std::uint32_t entry = pushCosts[state];
                // The steps half marks a state already expanded.
                const std::size_t due = LevelOf(entry) - 1 + static_cast<std::size_t>(estimate[state % size]);
                if (MovesOf(entry) != 0 || due != f) continue;
                pushCosts[state] = MakeEntry(1, LevelOf(entry));
                const std::uint32_t pushes = LevelOf(entry) - 1;
                if (pushes > 0 && state % size == target) return static_cast<std::int32_t>(pushes);
                // Only states of fewer pushes than known, with a box that can still get to the target.
                auto better = [&](std::int32_t next) {
                    const std::uint32_t known = LevelOf(pushCosts[next]);
                    return estimate[next % size] >= 0 && (known == 0 || known > pushes + 2);
                };
                ForEachPush(state, better, [&](std::int32_t next, std::int32_t, std::int32_t) {
                    if (LevelOf(pushCosts[next]) == 0) touched.push_back(next);
                    pushCosts[next] = MakeEntry(0, pushes + 2);
                    queue(next, pushes + 1);
                    return false;
                });
            }
        }
        return -1;
    }

    // Queues every starting state of box (its level 1 set, with the steps to it) and then takes the box out
    // of the moved cells: from there on it exists only in the state being expanded.
    template <typename QueueState>
    void QueueStarts(std::int32_t box, QueueState&& queueState) {
        for (const auto& axis : AxisSides) {
            if (!IsOpen(movedCells[neighbours.Of(box, axis[0])]) ||
                !IsOpen(movedCells[neighbours.Of(box, axis[1])]))
                continue;
            for (Direction side : axis) {
                const std::int32_t m = StartWalkCost(neighbours.Of(box, side));
                if (m == -1) continue;
                const std::int32_t state = side * size + box;
                pushCosts[state] = MakeEntry(static_cast<std::uint32_t>(m), 1);
                queueState(state);
            }
        }
        movedCells[box] &= static_cast<std::uint8_t>(~BoxBit);
    }

    // For every push the person can make from state, in PushOrder, whose next state wanted(next) accepts:
    // each(next state, new box cell, steps to the pushing side). each returns true to stop.
    template <typename Wanted, typename Each>
    void ForEachPush(std::int32_t state, Wanted&& wanted, Each&& each) {
        const int side = state / size;
        const std::int32_t b = state % size;
        // The neighbours and which of them are open, looked up once for all six pushes.
        std::int32_t around[6];
        unsigned open = 0;
        for (int d = 0; d < 6; ++d) {
            around[d] = neighbours.Of(b, d);
            if (IsOpen(movedCells[around[d]])) open |= 1u << d;
        }
        movedCells[b] |= BoxBit;
        if (form == PlannerForm::Fast) flood.Reset(around[side]);
        for (const Push& push : PushOrder) {
            if ((open >> push.stand & open >> push.push & 1u) == 0) continue;
            const std::int32_t next = push.stand * size + around[push.push];
            if (!wanted(next)) continue;
            const std::int32_t m = WalkCost(around, open, side, push.stand);
            if (m != -1 && each(next, around[push.push], m)) break;
        }
        movedCells[b] &= static_cast<std::uint8_t>(~BoxBit);
    }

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
        bool reached = false;
        // A state settled at an earlier level already has fewer pushes.
        auto unsettled = [&](std::int32_t next) {
            const std::uint32_t entry = pushCosts[next];
            return LevelOf(entry) == 0 || LevelOf(entry) == level;
        };
        ForEachPush(state, unsettled, [&](std::int32_t next, std::int32_t newBox, std::int32_t m) {
            const std::uint32_t entry = pushCosts[next];
            const std::uint32_t moves = c + static_cast<std::uint32_t>(m);
            if (LevelOf(entry) == 0 || moves < MovesOf(entry)) {
                pushCosts[next] = MakeEntry(moves, level);
                Queue(next);
            }
            reached = newBox == target;
            return reached;
        });
        return reached;
    }

    // Steps from the person to a cell beside the box before the first push.
    std::int32_t StartWalkCost(std::int32_t cell) {
        if (personReach) return ((*personReach)[cell] & SolidMask) == MarkCode ? 0 : -1;
        if (form == PlannerForm::Plain)
            return walk.Distance(board, board.personCell, cell, false, movedCells.data());
        if (!IsOpen(movedCells[board.personCell])) return -1;
        return flood.DistanceTo(neighbours, movedCells, cell);
    }

    // Steps from the person's cell, the neighbour of the box on side, to its neighbour on stand, with the
    // box in place; around holds the box's six neighbours and open has a bit set for each open one.
    std::int32_t WalkCost(const std::int32_t (&around)[6], unsigned open, int side, Direction stand) {
        const std::int32_t standCell = around[stand];
        if (form == PlannerForm::Plain) return walk.Distance(board, around[side], standCell, false, movedCells.data());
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
        return flood.DistanceTo(neighbours, movedCells, standCell);
    }

    const Board& board;
    const std::int32_t size;
    const std::int32_t target;
    const NeighbourTable& neighbours;
    const PlannerForm form;
    std::vector<std::int32_t>& pushQueue;
    std::vector<std::uint32_t>& pushCosts;
    std::vector<std::uint8_t>& movedCells;
    PushPlanner::Flood& flood;
    WalkSearch& walk;
    std::uint32_t level = 1;
    std::size_t low = 0;   // entries [0, low) hold the layer written upwards
    std::size_t high = 0;  // entries [high, end) hold the layer written downwards
    bool writeUp = false;  // where the layer being built is written
    // The search by estimate's own: its buckets, the states it gave an entry, and the person's reach.
    std::vector<std::vector<std::int32_t>> buckets;
    std::vector<std::int32_t> touched;
    const std::vector<std::uint8_t>* personReach = nullptr;
};

namespace {

// Whether a plan for box may be run at all: cells of the right size, a person and a box in range.
bool Plannable(const Board& board, std::int32_t box, std::int32_t target) {
    const std::int32_t size = board.Size();
    if (board.cells.empty() || static_cast<std::int32_t>(board.cells.size()) != size) return false;
    if (box < 0 || box >= size || target >= size) return false;
    if (board.personCell < 0 || board.personCell >= size) return false;
    const std::uint8_t boxCell = board.cells[box];
    return (boxCell & BoxBit) != 0 && (boxCell & SolidMask) == 0;
}

// The pushes a box on each cell would need to reach target if no other box stood in the way and the person
// could always get round it: never more than it really needs, and -1 where even so it cannot get there.
std::vector<std::int32_t> PushEstimate(const Board& board, const NeighbourTable& neighbours, std::int32_t target) {
    std::vector<std::int32_t> estimate(static_cast<std::size_t>(board.Size()), -1);
    if ((board.cells[target] & SolidMask) != 0) return estimate;
    std::vector<std::int32_t> queue{target};
    estimate[target] = 0;
    for (std::size_t k = 0; k < queue.size(); ++k) {
        const std::int32_t to = queue[k];
        for (int d = 0; d < 6; ++d) {
            // A push in direction d from the cell behind, with the person behind that.
            const auto back = Opposite(static_cast<Direction>(d));
            const std::int32_t from = neighbours.Of(to, back);
            if ((board.cells[from] & SolidMask) != 0 || estimate[from] >= 0) continue;
            if ((board.cells[neighbours.Of(from, back)] & SolidMask) != 0) continue;
            estimate[from] = estimate[to] + 1;
            queue.push_back(from);
        }
    }
    return estimate;
}

}  // namespace

std::int32_t PushPlanner::Plan(const Board& board, std::int32_t box, std::int32_t target) {
    if (!Plannable(board, box, target)) return -1;
    // Rejects a blocked target and one that no free path joins to the box.
    if (target >= 0 && walk.Distance(board, box, target, true) == -1) return -1;
    return PlanRun(*this, board, target).Search(box);
}

std::vector<std::uint32_t> PushPlanner::CostTable(const Board& board, std::int32_t box) {
    if (Plan(board, box, -1) < 0) return {};
    return pushCosts;
}

std::int32_t PushPlanner::Count(const Board& board, std::int32_t box, std::int32_t target) {
    return Plan(board, box, target);
}

std::int32_t PushPlanner::Path(const Board& board, std::int32_t box, std::int32_t target, std::string& text) {
    text.clear();
    // Without a target there is nothing to plan a path to.
    if (target < 0) return -1;
    const std::int32_t n = Plan(board, box, target);
    if (n < 1) return n;
    const std::int32_t size = board.Size();
    const NeighbourTable& neighbours = board.Neighbours(ownTable);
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
        a = neighbours.Of(a, side);
    }

    // Walks from the box forward, searched afresh with the box in place; each goes right after its push
    // letter, since the text is read from its end.
    std::int32_t result = n;
    std::int32_t p = box;
    std::int32_t q = board.personCell;
    std::string walk;
    for (std::int32_t h = n; h >= 1; --h) {
        movedCells[p] |= BoxBit;
        const Direction push = PushDirectionOfLetter(text[h - 1]);
        const std::int32_t standCell = neighbours.Of(p, Opposite(push));
        const std::int32_t nextBox = neighbours.Of(p, push);
        const std::int32_t t = this->walk.Path(board, q, standCell, walk, movedCells.data());
        if (t == -1) {
            result = -1;
            break;
        }
        if (t > 0) text.insert(static_cast<std::size_t>(h), walk);
        q = p;
        movedCells[p] &= static_cast<std::uint8_t>(~BoxBit);
        p = nextBox;
    }
    return result;
}

CellMap PushPlanner::ReachMap(const Board& board, std::int32_t box) {
    if (Plan(board, box, -1) <= 0) return {};
    const std::int32_t size = board.Size();
    CellMap table(static_cast<std::size_t>(size), 0);
    for (std::int32_t i = size - 1; i >= 0; --i) {
        for (std::int32_t k = 0; k < 6; ++k) {
            if (pushCosts[k * size + i] != 0) {
                table[i] = 1;
                break;
            }
        }
    }
    return table;
}

CellMap PushPlanner::BoxesReaching(const Board& board, std::int32_t target, std::int32_t& bestBox) {
    const std::int32_t size = board.Size();
    const std::int32_t width = board.width;
    const std::vector<std::uint8_t>& cells = board.cells;
    // Without a target cell every box would count as reaching it.
    if (target < 0 || target >= size || static_cast<std::int32_t>(cells.size()) != size) return {};
    CellMap table(static_cast<std::size_t>(size), 0);
    std::int32_t best = 65536;
    std::int32_t bestCell = -1;
    bool found = false;

    // The fast form asks only for the pushes, searching best first, and answers at once for a box that no
    // free path joins to the target (marked by one flood from it) or that could not get there on its own.
    // Everything that does not depend on the box (the estimate, the floods from the target and from the
    // person, the tables of the run) is made once for all boxes, so a level of many boxes costs the size of
    // the level once and then each box's own search.
    std::vector<std::int32_t> estimate;
    std::vector<std::uint8_t> joined;
    std::vector<std::uint8_t> personReach;
    std::optional<PlanRun> run;
    if (form == PlannerForm::Fast) {
        if ((cells[target] & BlockMask) != 0) return {};
        estimate = PushEstimate(board, board.Neighbours(ownTable), target);
        joined = cells;
        joined[target] = MarkCode;
        walk.Flood(board, joined, target);
        personReach = cells;
        const std::int32_t person = board.personCell;
        if (person >= 0 && person < size && IsOpen(cells[person])) {
            personReach[person] = MarkCode;
            walk.Flood(board, personReach, person);
        }
        run.emplace(*this, board, target);
        run->UsePersonReach(personReach);
    }
    auto fewestPushes = [&](std::int32_t box) {
        if (form == PlannerForm::Plain) return Plan(board, box, target);
        if (!Plannable(board, box, target) || estimate[box] < 0) return -1;
        const NeighbourTable& neighbours = board.Neighbours(ownTable);
        bool reachable = false;
        for (int d = 0; d < 6; ++d) reachable = reachable || (joined[neighbours.Of(box, d)] & SolidMask) == MarkCode;
        if (!reachable) return -1;
        return run->SearchByEstimate(box, estimate);
    };
    // Falling order with a strict comparison gives ties to the higher cell index.
    for (std::int32_t i = size - width - 1; i >= 0; --i) {
        if ((cells[i] & BoxBit) == 0 || (cells[i] & SolidMask) != 0) continue;
        const std::int32_t n = fewestPushes(i);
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

std::int32_t Board::PushCount(std::int32_t box, std::int32_t target) const {
    return PushPlanner().Count(*this, box, target);
}

std::int32_t Board::PushPath(std::int32_t box, std::int32_t target, std::string& text) const {
    return PushPlanner().Path(*this, box, target, text);
}

CellMap Board::PushReachMap(std::int32_t box) const { return PushPlanner().ReachMap(*this, box); }

CellMap Board::BoxesReaching(std::int32_t target, std::int32_t& bestBox) const {
    return PushPlanner().BoxesReaching(*this, target, bestBox);
}
