// A* over box positions: each position is the sorted box cells and the smallest cell of the person's area.
#include "cli/Solver.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

#include "board/Board.h"

namespace {

// Marks cells from which no push sequence brings a box onto a target; ComputePushDistances also
// uses it as the not-yet-visited value.
constexpr std::int32_t Unreachable = std::numeric_limits<std::int32_t>::max();
// Both tables are indexed by direction, so one index gives the upper-case push and the lower-case
// step for the same direction.
constexpr char PushLetters[7] = "LRUSND";
constexpr char StepLetters[7] = "lrusnd";

using Cell = std::uint16_t;

// One searched position; its index in nodes is the value stored under its key in table, and node 0
// is the start.
struct Node {
    // unordered_map keeps element addresses through rehashing, so this pointer stays valid while
    // the table grows.
    const std::string* key = nullptr;  // owned by the position table
    std::uint32_t parent = 0;
    // Together with direction, from gives the push that led here; Reconstruct places the person
    // behind from, against direction.
    Cell from = 0;                     // the pushed box's cell before the push
    std::uint8_t direction = 0;
    // Fewest pushes found so far; it can fall when a shorter path turns up before the node is
    // expanded.
    std::int32_t pushes = 0;
    // Set when the node is taken from the queue; an expanded node is never re-parented.
    bool expanded = false;
};

class Search {
public:
    // Keeps a reference to the board, which must outlive the search; SolveLevel creates both
    // within one call.
    Search(const Board& board, const SolverLimits& limits) : board(board), limits(limits) {}

    SolveResult Run();

private:
    bool Solid(std::int32_t i) const { return (board.cells[static_cast<std::size_t>(i)] & SolidMask) != 0; }
    std::int32_t Next(std::int32_t cell, int d) const { return board.Neighbour(cell, d); }

    void ComputePushDistances();
    // Marks the area the person reaches from start in reach (stamp) and returns its smallest cell.
    std::int32_t Area(std::int32_t start);
    std::string Key(const std::vector<Cell>& boxes, std::int32_t person) const;
    std::int32_t Estimate(const std::vector<Cell>& boxes) const;
    bool Solved(const std::vector<Cell>& boxes) const;
    void Decode(const std::string& key, std::vector<Cell>& boxes, std::int32_t& person) const;
    SolveResult Reconstruct(std::uint32_t goal);

    const Board& board;
    SolverLimits limits;
    std::int32_t size = 0;
    std::int32_t targetCount = 0;
    // False when boxes outnumber targets; Estimate then returns 0 and unreachable cells are not
    // pruned.
    bool pruneDead = true;
    std::vector<std::int32_t> pushDistance;  // fewest pushes from a cell to any target, ignoring other boxes
    std::vector<std::uint8_t> occupied;      // box cells of the position being looked at
    std::vector<std::uint32_t> reach;        // area marks, stamped to avoid clearing
    std::uint32_t stamp = 0;
    std::vector<std::int32_t> queue;
    std::vector<Node> nodes;
    std::unordered_map<std::string, std::uint32_t> table;
};

// Breadth-first from every open target, so each cell gets the fewest pushes a lone box needs to
// reach the nearest target; cells that no push leads away from stay Unreachable.
void Search::ComputePushDistances() {
    pushDistance.assign(static_cast<std::size_t>(size), Unreachable);
    std::vector<std::int32_t> pending;
    for (std::int32_t i = 0; i < size; ++i)
        if (!Solid(i) && (board.cells[static_cast<std::size_t>(i)] & TargetBit) != 0) {
            pushDistance[static_cast<std::size_t>(i)] = 0;
            pending.push_back(i);
        }
    // Pulling backwards from the targets: a box reaches x from y by a push in direction d when y is the
    // neighbour of x against d and the person can stand behind y.
    for (std::size_t k = 0; k < pending.size(); ++k) {
        const std::int32_t x = pending[k];
        for (int d = 0; d < 6; ++d) {
            const int back = Opposite(static_cast<Direction>(d));
            const std::int32_t y = Next(x, back);
            if (Solid(y)) continue;
            const std::int32_t stand = Next(y, back);
            if (Solid(stand)) continue;
            auto& dy = pushDistance[static_cast<std::size_t>(y)];
            // The first visit wins, and breadth-first order makes it the smallest count.
            if (dy != Unreachable) continue;
            dy = pushDistance[static_cast<std::size_t>(x)] + 1;
            pending.push_back(y);
        }
    }
}

std::int32_t Search::Area(std::int32_t start) {
    // Raising the stamp makes older marks stale, so reach never needs clearing; the area's cells
    // are left in queue for the caller.
    ++stamp;
    queue.clear();
    queue.push_back(start);
    reach[static_cast<std::size_t>(start)] = stamp;
    std::int32_t smallest = start;
    for (std::size_t k = 0; k < queue.size(); ++k) {
        const std::int32_t c = queue[k];
        for (int d = 0; d < 6; ++d) {
            const std::int32_t n = Next(c, d);
            if (Solid(n) || occupied[static_cast<std::size_t>(n)] || reach[static_cast<std::size_t>(n)] == stamp)
                continue;
            reach[static_cast<std::size_t>(n)] = stamp;
            // The smallest cell stands for the whole area in keys, so positions that differ only
            // in where the person stands within one area compare equal.
            smallest = std::min(smallest, n);
            queue.push_back(n);
        }
    }
    return smallest;
}

// Lays out the box cells in the given order, then the person's cell, each as the raw bytes of a
// Cell, so 3 boxes make 8 bytes; boxes must be sorted so that one position always gives one key.
std::string Search::Key(const std::vector<Cell>& boxes, std::int32_t person) const {
    std::string key((boxes.size() + 1) * sizeof(Cell), '\0');
    std::copy_n(reinterpret_cast<const char*>(boxes.data()), boxes.size() * sizeof(Cell), key.begin());
    const Cell p = static_cast<Cell>(person);
    std::copy_n(reinterpret_cast<const char*>(&p), sizeof(Cell), key.end() - sizeof(Cell));
    return key;
}

void Search::Decode(const std::string& key, std::vector<Cell>& boxes, std::int32_t& person) const {
    // The last Cell is the person and the rest are boxes: an 8-byte key decodes to 3 boxes.
    const std::size_t count = key.size() / sizeof(Cell) - 1;
    boxes.resize(count);
    std::copy_n(key.data(), count * sizeof(Cell), reinterpret_cast<char*>(boxes.data()));
    Cell p;
    std::copy_n(key.data() + count * sizeof(Cell), sizeof(Cell), reinterpret_cast<char*>(&p));
    person = p;
}

// Each push moves one box by one cell, so a box on b needs at least pushDistance[b] pushes even
// with the other boxes ignored; the sum is a lower bound on the pushes left.
std::int32_t Search::Estimate(const std::vector<Cell>& boxes) const {
    if (!pruneDead) return 0;
    std::int32_t sum = 0;
    for (Cell b : boxes) sum += pushDistance[b];
    return sum;
}

// With spare boxes, solved means every target holds a box, not that every box stands on a target.
bool Search::Solved(const std::vector<Cell>& boxes) const {
    std::int32_t covered = 0;
    for (Cell b : boxes)
        if (board.cells[b] & TargetBit) ++covered;
    return covered == targetCount;
}

SolveResult Search::Run() {
    SolveResult result;
    size = board.Size();
    // Cells are held as 16-bit Cell values, so larger boards are refused; these early returns
    // leave exhausted unset, unlike a search that runs out of positions.
    if (board.personCell < 0 || size <= 0 || size > std::numeric_limits<Cell>::max() ||
        board.cells.size() != static_cast<std::size_t>(size))
        return result;

    std::vector<Cell> boxes;
    std::int32_t targets = 0;
    // Scanning cells in rising order leaves boxes sorted, as Key needs.
    for (std::int32_t i = 0; i < size; ++i) {
        const std::uint8_t c = board.cells[static_cast<std::size_t>(i)];
        if (c & SolidMask) continue;
        if (c & BoxBit) boxes.push_back(static_cast<Cell>(i));
        if (c & TargetBit) ++targets;
    }
    targetCount = targets;
    // Fewer boxes than targets can never cover every target, so the level is reported exhausted
    // without searching.
    if (static_cast<std::int32_t>(boxes.size()) < targets) {
        result.exhausted = true;
        return result;
    }
    // With spare boxes some may end anywhere, so a box far from every target proves nothing.
    pruneDead = static_cast<std::int32_t>(boxes.size()) == targets;
    ComputePushDistances();
    occupied.assign(static_cast<std::size_t>(size), 0);
    reach.assign(static_cast<std::size_t>(size), 0);

    // The person's area is measured with the boxes in place; start is its smallest cell, the
    // person value the key uses.
    for (Cell b : boxes) occupied[b] = 1;
    const std::int32_t start = Area(board.personCell);
    for (Cell b : boxes) occupied[b] = 0;
    // With one box per target, a box already on a cell that no push sequence brings to a target
    // makes the level unsolvable.
    if (pruneDead)
        for (Cell b : boxes)
            if (pushDistance[b] == Unreachable) {
                result.exhausted = true;
                return result;
            }

    // Buckets by estimated total pushes; within one bucket the latest position is taken first.
    std::vector<std::vector<std::pair<std::uint32_t, std::int32_t>>> open;
    auto enqueue = [&open](std::uint32_t node, std::int32_t pushes, std::int32_t estimate) {
        const auto f = static_cast<std::size_t>(pushes + estimate);
        if (open.size() <= f) open.resize(f + 1);
        open[f].emplace_back(node, pushes);
    };

    table.reserve(1024);
    // The start becomes node 0, its key pointing into the table; Reconstruct stops at node 0, so
    // its parent field is never followed.
    auto [it, inserted] = table.emplace(Key(boxes, start), 0);
    nodes.push_back({&it->first, 0, 0, 0, 0, false});
    enqueue(0, 0, Estimate(boxes));

    std::vector<Cell> child;
    std::vector<std::uint8_t> stand;
    std::int32_t person = 0;
    // The bound is read on every pass, so buckets that enqueue adds during the scan are visited
    // too.
    for (std::size_t f = 0; f < open.size(); ++f) {
        while (!open[f].empty()) {
            const auto [index, pushes] = open[f].back();
            open[f].pop_back();
            // Re-queuing a node with fewer pushes leaves its older entries behind; they are
            // skipped here by the push mismatch or the expanded flag.
            if (nodes[index].pushes != pushes || nodes[index].expanded) continue;
            nodes[index].expanded = true;
            Decode(*nodes[index].key, boxes, person);
            // The goal test runs when a node is taken from the queue, not when it is created, so
            // it happens in the lowest bucket still holding entries.
            if (Solved(boxes)) {
                result = Reconstruct(index);
                result.statesSeen = nodes.size();
                return result;
            }
            for (Cell b : boxes) occupied[b] = 1;
            Area(person);
            // Area() restamps for every child, so remember which cells the person reaches here.
            stand.assign(static_cast<std::size_t>(size), 0);
            for (std::int32_t c : queue) stand[static_cast<std::size_t>(c)] = 1;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const Cell b = boxes[i];
                for (int d = 0; d < 6; ++d) {
                    const std::int32_t from = Next(b, Opposite(static_cast<Direction>(d)));
                    // A push needs the person on the cell behind the box and free floor in front
                    // of it.
                    if (!stand[static_cast<std::size_t>(from)]) continue;
                    const std::int32_t to = Next(b, d);
                    if (Solid(to) || occupied[static_cast<std::size_t>(to)]) continue;
                    // Pushing a box onto a cell that cannot reach a target cannot be part of a
                    // solution when every box is needed.
                    if (pruneDead && pushDistance[static_cast<std::size_t>(to)] == Unreachable) continue;
                    child = boxes;
                    child[i] = static_cast<Cell>(to);
                    std::sort(child.begin(), child.end());
                    // Moves the box only to measure the child's area; the person ends on b, where
                    // the box was, and the marks are restored at once.
                    occupied[b] = 0;
                    occupied[static_cast<std::size_t>(to)] = 1;
                    const std::int32_t childPerson = Area(b);
                    occupied[static_cast<std::size_t>(to)] = 0;
                    occupied[b] = 1;
                    // The mapped value is the index the node would receive, and it is used only
                    // when the key is new.
                    auto [slot, fresh] = table.emplace(Key(child, childPerson), static_cast<std::uint32_t>(nodes.size()));
                    if (fresh) {
                        nodes.push_back({&slot->first, index, b, static_cast<std::uint8_t>(d), pushes + 1, false});
                        enqueue(slot->second, pushes + 1, Estimate(child));
                    } else if (Node& known = nodes[slot->second]; !known.expanded && pushes + 1 < known.pushes) {
                        known.parent = index;
                        known.from = b;
                        known.direction = static_cast<std::uint8_t>(d);
                        known.pushes = pushes + 1;
                        enqueue(slot->second, pushes + 1, Estimate(child));
                    }
                }
            }
            for (Cell b : boxes) occupied[b] = 0;
            // Checked after each expansion, so nodes can exceed maxStates by one position's
            // children; this return sets neither solved nor exhausted.
            if (nodes.size() >= limits.maxStates) {
                result.statesSeen = nodes.size();
                return result;
            }
        }
    }
    // Every queued position was taken without reaching a solved one.
    result.exhausted = true;
    result.statesSeen = nodes.size();
    return result;
}

SolveResult Search::Reconstruct(std::uint32_t goal) {
    SolveResult result;
    std::vector<std::uint32_t> chain;
    // Climbs parents from the goal and stops at node 0, the start, which has no push of its own.
    for (std::uint32_t n = goal; n != 0; n = nodes[n].parent) chain.push_back(n);
    std::reverse(chain.begin(), chain.end());

    // Replays each push on a copy so that every walk is found around the boxes as they stand at
    // that moment.
    Board play = board;
    play.origin = nullptr;
    for (std::uint32_t n : chain) {
        const Node& node = nodes[n];
        const int d = node.direction;
        const std::int32_t standCell = Next(node.from, Opposite(static_cast<Direction>(d)));
        std::string walk;
        // If a walk cannot be found, the result is returned with solved still unset.
        if (!WalkLetters(play, play.personCell, standCell, walk)) return result;
        result.moves += walk;
        result.moves += PushLetters[d];
        const std::int32_t to = Next(node.from, d);
        play.cells[node.from] &= static_cast<std::uint8_t>(~BoxBit);
        play.cells[static_cast<std::size_t>(to)] |= BoxBit;
        // After a push the person stands where the box was.
        play.personCell = node.from;
    }
    result.solved = true;
    // Each chain entry is one push.
    result.pushes = static_cast<std::int32_t>(chain.size());
    return result;
}

}  // namespace

// Breadth-first over cells outside BlockMask; came holds each reached cell's predecessor, the
// start being its own, and -1 marks unreached cells.
bool WalkLetters(const Board& board, std::int32_t start, std::int32_t target, std::string& letters) {
    letters.clear();
    const std::int32_t size = board.Size();
    if (start < 0 || start >= size || target < 0 || target >= size) return false;
    if (start == target) return true;
    // A blocked target can never be reached; the start cell itself is not checked.
    if (board.cells[static_cast<std::size_t>(target)] & BlockMask) return false;
    std::vector<std::int32_t> came(static_cast<std::size_t>(size), -1);
    std::vector<std::int32_t> pending{start};
    came[static_cast<std::size_t>(start)] = start;
    for (std::size_t k = 0; k < pending.size(); ++k) {
        const std::int32_t c = pending[k];
        for (int d = 0; d < 6; ++d) {
            const std::int32_t n = board.Neighbour(c, d);
            if (came[static_cast<std::size_t>(n)] >= 0 || (board.cells[static_cast<std::size_t>(n)] & BlockMask)) continue;
            came[static_cast<std::size_t>(n)] = c;
            if (n == target) {
                // Walks back from target to start, finding at each step the direction from prev
                // that leads to at; the letters come out last step first and are then reversed.
                for (std::int32_t at = target; at != start; at = came[static_cast<std::size_t>(at)]) {
                    const std::int32_t prev = came[static_cast<std::size_t>(at)];
                    for (int e = 0; e < 6; ++e)
                        if (board.Neighbour(prev, e) == at) {
                            letters += StepLetters[e];
                            break;
                        }
                }
                std::reverse(letters.begin(), letters.end());
                return true;
            }
            pending.push_back(n);
        }
    }
    // The target is not connected to the start through open cells.
    return false;
}

SolveResult SolveLevel(const Board& board, const SolverLimits& limits) {
    Search search(board, limits);
    return search.Run();
}
