// Breadth-first search over pulls from every solved position, with compact fixed-length position keys.
#include "cli/PullSearch.h"

#include <algorithm>
#include <cstring>

#include "board/MoveEngine.h"

namespace {

// Indexed by direction: the letter for a push in direction e is PushLetters[e], which Solution
// appends after each walk.
constexpr char PushLetters[7] = "LRUSND";
// Parent value of the solved positions that seed the search; Solution stops climbing the parents
// when it meets it.
constexpr std::uint32_t NoParent = 0xFFFFFFFFu;

}  // namespace

// Folds each of the keyLength bytes into a 64-bit value by xor, multiply and shift, then folds the
// high half onto the low half; callers mask the result with the slot count, which is always a
// power of two.
std::size_t PullSearch::Hash(const std::uint8_t* key) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < keyLength; ++i) {
        h ^= key[i];
        h *= 0x100000001B3ull;
        h ^= h >> 29;
    }
    return static_cast<std::size_t>(h ^ (h >> 32));
}

void PullSearch::Grow() {
    // Starts at 65536 slots and doubles from there; every stored state must be placed again,
    // because its slot depends on the mask.
    slots.assign(slots.empty() ? 1u << 16 : slots.size() * 2, 0);
    const std::size_t mask = slots.size() - 1;
    for (std::uint32_t s = 0; s < parents.size(); ++s) {
        std::size_t at = Hash(&keys[s * keyLength]) & mask;
        while (slots[at] != 0) at = (at + 1) & mask;
        // Stored as state + 1 so that 0 can mean an empty slot.
        slots[at] = s + 1;
    }
}

bool PullSearch::Insert(const std::uint8_t* key, std::uint32_t parent, std::uint8_t to, std::uint8_t direction) {
    // Keeps the table at most half full, so the probe loops always meet an empty slot; with 65536
    // slots, the insert made when 32768 states exist grows the table first.
    if ((parents.size() + 1) * 2 > slots.size()) Grow();
    const std::size_t mask = slots.size() - 1;
    std::size_t at = Hash(key) & mask;
    while (slots[at] != 0) {
        // A matching key was stored earlier, so it sits in the same layer or an earlier one; the
        // new copy is dropped.
        if (std::memcmp(&keys[(slots[at] - 1) * keyLength], key, keyLength) == 0) return false;
        at = (at + 1) & mask;
    }
    // The new state's number is its position in parents; keys, parents, pulledTo and pullDirection
    // grow together.
    slots[at] = static_cast<std::uint32_t>(parents.size()) + 1;
    keys.insert(keys.end(), key, key + keyLength);
    parents.push_back(parent);
    pulledTo.push_back(to);
    pullDirection.push_back(direction);
    return true;
}

// Raising the stamp makes every older mark in seen stale, so seen never needs clearing; the area's
// cells are left in queue for the caller to read.
std::uint8_t PullSearch::Area(std::uint8_t start) {
    ++stamp;
    queue.clear();
    queue.push_back(start);
    seen[start] = stamp;
    std::uint8_t smallest = start;
    for (std::size_t k = 0; k < queue.size(); ++k) {
        const std::uint8_t* around = &neighbours[queue[k] * 6u];
        for (int d = 0; d < 6; ++d) {
            const std::uint8_t n = around[d];
            if (n == NoFloor || occupied[n] || seen[n] == stamp) continue;
            seen[n] = stamp;
            // The smallest index names the area, so positions with the same boxes and the person
            // anywhere in one area share a key.
            smallest = std::min(smallest, n);
            queue.push_back(n);
        }
    }
    return smallest;
}

PullSearch::Outcome PullSearch::Run(const Board& source, std::size_t maxStates) {
    // Only the size and cells are copied; the rest of the Board keeps its defaults.
    room = Board();
    room.width = source.width;
    room.height = source.height;
    room.cells = source.cells;
    floorCells.clear();
    keys.clear();
    parents.clear();
    pulledTo.clear();
    pullDirection.clear();
    layerStarts.clear();
    slots.clear();
    const std::int32_t size = room.Size();
    if (room.width < 3 || room.height < 3 || room.cells.size() != static_cast<std::size_t>(size))
        return Outcome::Unsuitable;
    // Leaves walls and targets only; Position adds the boxes back for each state.
    for (auto& c : room.cells) c &= static_cast<std::uint8_t>(~BoxBit);

    // The floor is what the targets connect to; cells beyond the walls play no part.
    std::vector<std::int32_t> floorIndex(static_cast<std::size_t>(size), -1);
    auto open = [&](std::int32_t i) { return (room.cells[static_cast<std::size_t>(i)] & SolidMask) == 0; };
    // Targets are numbered first, so floor indexes 0 to boxCount - 1 are exactly the targets.
    for (std::int32_t i = 0; i < size; ++i)
        if (open(i) && (room.cells[static_cast<std::size_t>(i)] & TargetBit)) {
            floorIndex[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(floorCells.size());
            floorCells.push_back(i);
        }
    boxCount = static_cast<std::int32_t>(floorCells.size());
    // Breadth-first spread from the targets over open cells; the bound is read on every pass, so
    // cells added here are expanded too, and growth stops once the count reaches NoFloor.
    for (std::size_t k = 0; k < floorCells.size() && floorCells.size() < NoFloor; ++k)
        for (int d = 0; d < 6; ++d) {
            const std::int32_t n = room.Neighbour(floorCells[k], d);
            if (!open(n) || floorIndex[static_cast<std::size_t>(n)] >= 0) continue;
            floorIndex[static_cast<std::size_t>(n)] = static_cast<std::int32_t>(floorCells.size());
            floorCells.push_back(n);
        }
    // An index equal to NoFloor would read as a missing neighbour, so at most 254 floor cells fit;
    // a floor made only of targets leaves the person no cell.
    if (boxCount == 0 || floorCells.size() >= NoFloor || static_cast<std::int32_t>(floorCells.size()) == boxCount)
        return Outcome::Unsuitable;

    const std::size_t floorCount = floorCells.size();
    neighbours.assign(floorCount * 6, NoFloor);
    for (std::size_t k = 0; k < floorCount; ++k)
        for (int d = 0; d < 6; ++d) {
            const std::int32_t n = floorIndex[static_cast<std::size_t>(room.Neighbour(floorCells[k], d))];
            if (n >= 0) neighbours[k * 6 + static_cast<std::size_t>(d)] = static_cast<std::uint8_t>(n);
        }
    // With 4 targets a key is 5 bytes: four sorted box indexes, then the area's smallest index.
    keyLength = static_cast<std::size_t>(boxCount) + 1;
    occupied.assign(floorCount, 0);
    seen.assign(floorCount, 0);
    stamp = 0;

    // Every free area of the solved room is a solved position of its own.
    std::vector<std::uint8_t> key(keyLength);
    // The solved position puts box b on floor index b, which is already sorted.
    for (std::int32_t b = 0; b < boxCount; ++b) {
        key[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
        occupied[static_cast<std::size_t>(b)] = 1;
    }
    std::vector<std::uint8_t> placed(floorCount, 0);
    // Each free area not yet covered seeds one root state; placed marks the cells Area left in
    // queue, so no area is seeded twice.
    for (std::size_t f = static_cast<std::size_t>(boxCount); f < floorCount; ++f) {
        if (placed[f]) continue;
        key[keyLength - 1] = Area(static_cast<std::uint8_t>(f));
        for (std::uint8_t c : queue) placed[c] = 1;
        Insert(key.data(), NoParent, 0, 0);
    }
    std::fill(occupied.begin(), occupied.end(), 0);

    std::vector<std::uint8_t> boxes(static_cast<std::size_t>(boxCount));
    std::vector<std::uint8_t> area;
    std::vector<std::uint8_t> child(keyLength);
    layerStarts.push_back(0);
    std::size_t begin = 0;
    std::size_t end = parents.size();
    // Each pass expands one layer, the states from begin to end - 1; children added meanwhile form
    // the next layer, and the loop ends when a pass adds none.
    while (begin < end) {
        for (std::size_t s = begin; s < end; ++s) {
            std::copy_n(&keys[s * keyLength], boxCount, boxes.begin());
            for (std::uint8_t b : boxes) occupied[b] = 1;
            Area(keys[s * keyLength + keyLength - 1]);
            // Copied because each Area call for a child overwrites queue.
            area = queue;
            // The person stands on p with a box on q beside it and steps away from q onto back: the box
            // follows onto p.
            for (std::uint8_t p : area)
                for (int e = 0; e < 6; ++e) {
                    const std::uint8_t q = neighbours[p * 6u + static_cast<std::size_t>(e)];
                    if (q == NoFloor || !occupied[q]) continue;
                    const std::uint8_t back =
                        neighbours[p * 6u + static_cast<std::size_t>(Opposite(static_cast<Direction>(e)))];
                    if (back == NoFloor || occupied[back]) continue;
                    // Moves the box from q to p only while the person's new area is measured from
                    // back; the marks are restored right after.
                    occupied[q] = 0;
                    occupied[p] = 1;
                    child[keyLength - 1] = Area(back);
                    occupied[p] = 0;
                    occupied[q] = 1;
                    // Builds the child key as the sorted boxes without q, with p merged in: boxes
                    // {2, 5, 9} pulled from q = 5 to p = 7 give {2, 7, 9}.
                    std::size_t n = 0;
                    bool placedPulled = false;
                    for (std::uint8_t b : boxes) {
                        if (b == q) continue;
                        if (!placedPulled && p < b) {
                            child[n++] = p;
                            placedPulled = true;
                        }
                        child[n++] = b;
                    }
                    if (!placedPulled) child[n] = p;
                    Insert(child.data(), static_cast<std::uint32_t>(s), p, static_cast<std::uint8_t>(e));
                }
            for (std::uint8_t b : boxes) occupied[b] = 0;
            // Checked after each expanded state, so the count can pass maxStates by one state's
            // children; the partial layer is still recorded so Layer and Depth include it.
            if (parents.size() >= maxStates) {
                if (parents.size() > end) layerStarts.push_back(end);
                return Outcome::StateLimit;
            }
        }
        if (parents.size() > end) layerStarts.push_back(end);
        begin = end;
        end = parents.size();
    }
    return Outcome::Finished;
}

std::vector<std::uint32_t> PullSearch::Layer(std::int32_t pushes) const {
    std::vector<std::uint32_t> states;
    // Outside 0 to Depth the list is empty, which is every value before a Run, when Depth is -1.
    if (pushes < 0 || pushes > Depth()) return states;
    const std::size_t first = layerStarts[static_cast<std::size_t>(pushes)];
    // The deepest layer runs to the last state; every other layer ends where the next one begins.
    const std::size_t last =
        pushes == Depth() ? parents.size() : layerStarts[static_cast<std::size_t>(pushes) + 1];
    for (std::size_t s = first; s < last; ++s) states.push_back(static_cast<std::uint32_t>(s));
    return states;
}

Board PullSearch::Position(std::uint32_t state) const {
    Board position = room;
    if (state >= parents.size()) return position;
    const std::uint8_t* key = &keys[state * keyLength];
    for (std::int32_t b = 0; b < boxCount; ++b)
        position.cells[static_cast<std::size_t>(floorCells[key[b]])] |= BoxBit;
    position.personCell = floorCells[key[keyLength - 1]];
    position.CountOpenTargets();
    return position;
}

std::string PullSearch::Solution(std::uint32_t state) const {
    std::string moves;
    if (state >= parents.size()) return moves;
    Board play = Position(state);
    MoveEngine engine(play);
    std::string walk;
    // Climbs from the state to a solved root; each pull undone is a push, so this order is playing
    // order.
    for (std::uint32_t s = state; parents[s] != NoParent; s = parents[s]) {
        const int e = pullDirection[s];
        const std::int32_t box = floorCells[pulledTo[s]];
        // To push the box from pulledTo back along e, the person stands on the box's far side from
        // e.
        const std::int32_t stand = play.Neighbour(box, Opposite(static_cast<Direction>(e)));
        if (play.WalkPath(play.personCell, stand, walk) < 0) return {};
        const std::string steps(walk.rbegin(), walk.rend());  // the walk comes reversed
        for (char c : steps)
            if (engine.Step(c) == 0) return {};
        if (engine.Step(PushLetters[e]) == 0) return {};
        moves += steps;
        moves += PushLetters[e];
    }
    return moves;
}
