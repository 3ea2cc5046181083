// Breadth-first search over pulls from every solved position, in the solver's cell numbering and position table.
#include "generator/PullSearch.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "board/MoveEngine.h"
#include "board/MoveLetters.h"
#include "solver/PositionTable.h"
#include "solver/SolverLevel.h"
#include "solver/StopCheck.h"

namespace {

// Marks the roots: solved positions are stored with this parent, and Solution stops its walk back
// when it meets it.
constexpr std::uint32_t NoParent = 0xFFFFFFFFu;

}  // namespace

PullSearch::PullSearch() = default;
PullSearch::~PullSearch() = default;

// Zero before any Run has built a table, and after a Run that failed before making one.
std::size_t PullSearch::StateCount() const { return table ? table->Count() : 0; }

// Writes the shared key buffer in place; the caller must pass the boxes sorted, so that one
// position always gives one key. With one byte per cell, a cell above 255 would be cut off, which
// is why Run picks that form only for rooms of at most 256 floor cells.
void PullSearch::Encode(const std::vector<std::uint16_t>& boxes, std::uint16_t person) {
    if (keyBytes == boxes.size() + 1) {
        for (std::size_t i = 0; i < boxes.size(); ++i) key[i] = static_cast<std::uint8_t>(boxes[i]);
        key[boxes.size()] = static_cast<std::uint8_t>(person);
    } else {
        std::memcpy(key.data(), boxes.data(), boxes.size() * sizeof(std::uint16_t));
        std::memcpy(key.data() + boxes.size() * sizeof(std::uint16_t), &person, sizeof(std::uint16_t));
    }
}

// Reverses Encode by reading the stored key of a valid state. The table must exist, so this is
// called only after Run has built one.
void PullSearch::Decode(std::uint32_t state, std::vector<std::uint16_t>& boxes, std::uint16_t& person) const {
    const std::uint8_t* k = table->Key(state);
    boxes.resize(boxCount);
    if (keyBytes == boxCount + 1) {
        for (std::size_t i = 0; i < boxCount; ++i) boxes[i] = k[i];
        person = k[boxCount];
    } else {
        std::memcpy(boxes.data(), k, boxCount * sizeof(std::uint16_t));
        std::memcpy(&person, k + boxCount * sizeof(std::uint16_t), sizeof(std::uint16_t));
    }
}

PullSearch::Outcome PullSearch::Run(const Board& room, std::size_t maxPositions) {
    PullOptions options;
    options.maxPositions = maxPositions;
    return Run(room, options);
}

PullSearch::Outcome PullSearch::Run(const Board& source, const PullOptions& options) {
    using Clock = std::chrono::steady_clock;
    // Gives an endless deadline, so only the stop flag can end the search early.
    StopCheck check(options.stop, Clock::time_point::max());
    layerStarts.clear();
    table.reset();
    level.reset();
    boxCount = 0;

    // The solved room: a box on every target, the person beside the first target.
    room = Board();
    room.width = source.width;
    room.height = source.height;
    room.cells = source.cells;
    const std::int32_t size = room.Size();
    // The solved room needs at least 3 by 3 cells and one cell byte for each of them.
    if (room.width < 3 || room.height < 3 || room.cells.size() != static_cast<std::size_t>(size))
        return Outcome::Unsuitable;
    std::int32_t firstTarget = -1;
    for (std::int32_t i = 0; i < size; ++i) {
        auto& c = room.cells[static_cast<std::size_t>(i)];
        // Every box the source had is cleared, then a box is put on each open target, so the
        // solved position does not depend on the source's boxes.
        c &= static_cast<std::uint8_t>(~BoxBit);
        if ((c & SolidMask) == 0 && (c & TargetBit)) {
            c |= BoxBit;
            if (firstTarget < 0) firstTarget = i;
        }
    }
    if (firstTarget < 0) return Outcome::Unsuitable;
    room.personCell = firstTarget;  // numbering floods from here; boxes do not stop it
    auto built = std::make_unique<SolverLevel>();
    SolverTechniques plain;
    plain.deadCells = false;
    // A failed build leaves no person and no level, so a later Position call cannot use a
    // half-built numbering; a fired stop check turns the failure into Stopped.
    if (built->Build(room, plain, check) != LevelBuild::Built) {
        room.personCell = -1;
        return check.Fired() ? Outcome::Stopped : Outcome::Unsuitable;
    }
    level = std::move(built);
    const SolverLevel& floor = *level;
    const std::size_t cells = static_cast<std::size_t>(floor.FloorCount());
    boxCount = floor.targets.size();
    // Targets beyond the floor joined to the first one cannot be reached: those boxes stay put, as walls would.
    for (std::int32_t i = 0; i < size; ++i)
        if ((room.cells[static_cast<std::size_t>(i)] & (SolidMask | TargetBit)) == TargetBit &&
            !std::binary_search(floor.boardCell.begin(), floor.boardCell.end(), i))
            room.cells[static_cast<std::size_t>(i)] = WallCode;
    // Every floor cell holds a box, so the person has nowhere to stand.
    if (cells == boxCount) {
        level.reset();
        room.personCell = -1;
        return Outcome::Unsuitable;
    }
    // For example, 40 floor cells and 3 boxes give a 4-byte key, while 300 cells and 3 boxes need
    // 2 bytes each, so 8.
    keyBytes = cells <= 0x100 ? boxCount + 1 : (boxCount + 1) * sizeof(std::uint16_t);
    key.assign(keyBytes, 0);
    table = std::make_unique<PositionTable>(keyBytes, options.memoryLimit);

    // occupied holds the box cells of the position being expanded, marks and stamp are Flood's
    // scratch, and placed records cells already given to a root.
    std::vector<std::uint8_t> occupied(cells, 0);
    std::vector<std::uint32_t> marks(cells, 0), placed(cells, 0);
    std::uint32_t stamp = 0;
    std::vector<std::uint16_t> queue, area;
    const std::size_t otherBytes = floor.Bytes() + cells * 16;
    // False only when the table is out of room. A position seen before keeps its first record:
    // layers are expanded in order, so that record holds its fewest pushes and a parent one layer
    // shallower.
    auto store = [&](std::uint32_t parent, std::uint16_t pushes, std::uint16_t to, int direction) {
        bool fresh = false;
        const std::int64_t index = table->Insert(key.data(), otherBytes, fresh);
        if (index == PositionTable::NoRoom) return false;
        if (fresh) {
            PositionInfo& info = table->Info(static_cast<std::uint32_t>(index));
            info.parent = parent;
            info.pushes = pushes;
            info.boxFrom = to;
            info.direction = static_cast<std::uint8_t>(direction);
        }
        return true;
    };

    // Every free area of the solved room is a solved position of its own.
    std::vector<std::uint16_t> boxes(floor.targets.begin(), floor.targets.end());
    std::sort(boxes.begin(), boxes.end());
    for (std::uint16_t b : boxes) occupied[b] = 1;
    // The boxes can cut the floor into separate pockets, and each pocket the person can stand in
    // is a solved position of its own. Flood's smallest cell names the pocket, so places in the
    // same pocket share one key.
    for (std::size_t f = 0; f < cells; ++f) {
        if (occupied[f] || placed[f]) continue;
        const std::uint16_t smallest = floor.Flood(static_cast<std::uint16_t>(f), occupied.data(), marks, stamp, queue);
        for (std::uint16_t c : queue) placed[c] = 1;
        Encode(boxes, smallest);
        if (!store(NoParent, 0, 0, 0)) return Outcome::StateLimit;
    }
    // Cleared because each expanded position sets and clears its own boxes.
    std::fill(occupied.begin(), occupied.end(), 0);

    std::vector<std::uint16_t> child(boxCount);
    std::uint16_t person = 0;
    Clock::time_point nextProgress = Clock::now();
    // Layer 0 starts at index 0; each pass expands the range from begin to end and appends the
    // next layer after it.
    layerStarts.push_back(0);
    std::size_t begin = 0;
    std::size_t end = table->Count();
    while (begin < end) {
        const auto depth = static_cast<std::uint16_t>(layerStarts.size());
        // Pushes are stored as 16-bit values, so the search ends before a depth could overflow
        // them.
        if (depth == 0xFFFF) return Outcome::StateLimit;
        for (std::size_t s = begin; s < end; ++s) {
            Decode(static_cast<std::uint32_t>(s), boxes, person);
            for (std::uint16_t b : boxes) occupied[b] = 1;
            floor.Flood(person, occupied.data(), marks, stamp, area);
            // The person stands on p with a box on q beside it and steps away from q onto back: the box
            // follows onto p.
            bool full = false;
            for (std::uint16_t p : area) {
                // There are six directions, one for each neighbour of a hexagonal cell.
                for (int e = 0; e < 6 && !full; ++e) {
                    const std::uint16_t q = floor.Next(p, e);
                    if (q == SolverLevel::Wall || !occupied[q]) continue;
                    const std::uint16_t back = floor.Next(p, Opposite(static_cast<Direction>(e)));
                    if (back == SolverLevel::Wall || occupied[back]) continue;
                    // The board is changed for the pulled position only while its area is flooded,
                    // then put back for the next try.
                    occupied[q] = 0;
                    occupied[p] = 1;
                    const std::uint16_t smallest = floor.Flood(back, occupied.data(), marks, stamp, queue);
                    occupied[p] = 0;
                    occupied[q] = 1;
                    std::size_t n = 0;
                    bool placedPulled = false;
                    // Merges p into the sorted boxes without q, keeping the key sorted. For
                    // example, boxes {3,7,12} with q=7 and p=9 give {3,9,12}.
                    for (std::uint16_t b : boxes) {
                        if (b == q) continue;
                        if (!placedPulled && p < b) {
                            child[n++] = p;
                            placedPulled = true;
                        }
                        child[n++] = b;
                    }
                    if (!placedPulled) child[n] = p;
                    Encode(child, smallest);
                    // Records p and e. Played forwards, the person stands on back and pushes in
                    // direction e, so the box moves from p to q.
                    full = !store(static_cast<std::uint32_t>(s), depth, p, e);
                    check.Spend(queue.size());
                }
            }
            for (std::uint16_t b : boxes) occupied[b] = 0;
            const bool stopped = check.Spend(area.size());
            // When the search is cut short, the layer being filled is still recorded, so its
            // partial positions become the deepest layer. Every earlier layer stays complete.
            if (full || stopped || table->Count() >= options.maxPositions) {
                if (table->Count() > end) layerStarts.push_back(end);
                return stopped ? Outcome::Stopped : Outcome::StateLimit;
            }
            // Progress is reported at most once every 100 ms, timed from the stop check's last
            // look at the clock.
            if (options.progress && check.LastLook() >= nextProgress) {
                nextProgress = check.LastLook() + std::chrono::milliseconds(100);
                options.progress({table->Count(), depth});
            }
        }
        // A layer that added nothing ends the loop, and no empty layer is recorded.
        if (table->Count() > end) layerStarts.push_back(end);
        begin = end;
        end = table->Count();
    }
    return Outcome::Finished;
}

// The last layer runs to StateCount. For example, with starts {0,2,9} and 15 states, layer 1 holds
// 7 positions and layer 2 holds 6.
std::size_t PullSearch::LayerSize(std::int32_t pushes) const {
    if (pushes < 0 || pushes > Depth()) return 0;
    const std::size_t first = layerStarts[static_cast<std::size_t>(pushes)];
    const std::size_t last = pushes == Depth() ? StateCount() : layerStarts[static_cast<std::size_t>(pushes) + 1];
    return last - first;
}

std::vector<std::uint32_t> PullSearch::Layer(std::int32_t pushes) const {
    std::vector<std::uint32_t> states;
    const std::size_t count = LayerSize(pushes);
    if (count == 0) return states;
    const std::size_t first = layerStarts[static_cast<std::size_t>(pushes)];
    for (std::size_t s = first; s < first + count; ++s) states.push_back(static_cast<std::uint32_t>(s));
    return states;
}

// For a state out of range, the room comes back with no boxes. Stored cells are in the solver's
// numbering, and boardCell maps them back to the board's.
Board PullSearch::Position(std::uint32_t state) const {
    Board position = room;
    for (auto& c : position.cells) c &= static_cast<std::uint8_t>(~BoxBit);
    if (state >= StateCount()) return position;
    std::vector<std::uint16_t> boxes;
    std::uint16_t person = 0;
    Decode(state, boxes, person);
    for (std::uint16_t b : boxes) position.cells[static_cast<std::size_t>(level->boardCell[b])] |= BoxBit;
    position.personCell = level->boardCell[person];
    position.CountOpenTargets();
    return position;
}

// Follows the parents back to a root; each record becomes a walk to the cell behind the box, then
// one push. MoveEngine plays every step on the copy, so a walk or push that fails returns an empty
// string, not a broken solution.
std::string PullSearch::Solution(std::uint32_t state) const {
    std::string moves;
    if (state >= StateCount()) return moves;
    Board play = Position(state);
    MoveEngine engine(play);
    std::string walk;
    for (std::uint32_t s = state; table->Info(s).parent != NoParent; s = table->Info(s).parent) {
        const PositionInfo& info = table->Info(s);
        const int e = info.direction;
        const std::int32_t box = level->boardCell[info.boxFrom];
        const std::int32_t stand = play.Neighbour(box, Opposite(static_cast<Direction>(e)));
        if (play.WalkPath(play.personCell, stand, walk) < 0) return {};
        const std::string steps(walk.rbegin(), walk.rend());  // the walk comes reversed
        for (char c : steps)
            if (engine.Step(c) == 0) return {};
        if (engine.Step(PlainLettersByDirection[e]) == 0) return {};
        moves += steps;
        moves += PlainLettersByDirection[e];
    }
    return moves;
}
