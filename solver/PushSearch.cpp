// Best-first search over positions keyed by the sorted box cells and the smallest cell of the person's area.
#include "solver/PushSearch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "board/Board.h"

namespace {

// One direction of each of the grid's three axes; the other is its opposite.
constexpr int AxisDirections[3] = {Left, UpLeft, DownLeft};
// The six neighbours of a cell in turn around it; each is next to the ones before and after it.
constexpr int RingDirections[6] = {Left, UpLeft, UpRight, Right, DownRight, DownLeft};
// Frozen-box checks give up (answering "not frozen") after this many boxes on pathological clusters.
constexpr int FreezeBudget = 256;

// What a search holds besides its positions: the level's tables, the matching's costs, and per floor cell
// the scratch of the floods, the corrals and the freeze checks.
std::size_t FixedBytes(const SolverLevel& level) {
    return level.Bytes() + level.targets.size() * level.startBoxes.size() * sizeof(std::int32_t) +
           static_cast<std::size_t>(level.FloorCount()) * 20;
}

std::size_t KeyBytes(const SolverLevel& level) {
    return (level.startBoxes.size() + 1) * (level.FloorCount() <= 256 ? 1 : 2);
}

}  // namespace

PushSearch::PushSearch(const SolverLevel& level, const SolveOptions& options, int weight, Clock::time_point deadline,
                       SearchDirection direction)
    : level(level),
      options(options),
      weight(weight),
      backwards(direction == SearchDirection::Backwards),
      goals(backwards ? level.startBoxes : level.targets),
      check(options.stop, deadline),
      fixedBytes(FixedBytes(level)),
      table(KeyBytes(level), options.memoryLimit > fixedBytes ? options.memoryLimit - fixedBytes : 0) {
    keyBytes = KeyBytes(level);
    const auto floor = static_cast<std::size_t>(level.FloorCount());
    occupied.assign(floor, 0);
    marked.assign(floor, 0);
    reach.assign(floor, 0);
    childReach.assign(floor, 0);
    corral.assign(floor, 0);
    allowed.assign(floor, 0);
    key.assign(keyBytes, 0);
    queue.reserve(floor);
}

void PushSearch::Encode(const std::vector<SolverCell>& cells, SolverCell personCell) {
    if (keyBytes == cells.size() + 1) {
        for (std::size_t i = 0; i < cells.size(); ++i) key[i] = static_cast<std::uint8_t>(cells[i]);
        key[cells.size()] = static_cast<std::uint8_t>(personCell);
    } else {
        std::memcpy(key.data(), cells.data(), cells.size() * sizeof(SolverCell));
        std::memcpy(key.data() + cells.size() * sizeof(SolverCell), &personCell, sizeof(SolverCell));
    }
}

void PushSearch::Decode(std::uint32_t index) {
    const std::uint8_t* stored = table.Key(index);
    const std::size_t count = level.startBoxes.size();
    boxes.resize(count);
    if (keyBytes == count + 1) {
        for (std::size_t i = 0; i < count; ++i) boxes[i] = stored[i];
        person = stored[count];
    } else {
        std::memcpy(boxes.data(), stored, count * sizeof(SolverCell));
        std::memcpy(&person, stored + count * sizeof(SolverCell), sizeof(SolverCell));
    }
}

SolverCell PushSearch::Flood(SolverCell start, std::vector<std::uint32_t>& marks, std::uint32_t& markStamp) {
    const SolverCell smallest = level.Flood(start, occupied.data(), marks, markStamp, queue);
    check.Spend(queue.size());
    return smallest;
}

int PushSearch::Arcs(SolverCell cell, SolverCell (&firsts)[3]) const {
    SolverCell ring[6];
    bool free[6];
    for (int k = 0; k < 6; ++k) {
        ring[k] = level.Next(cell, RingDirections[k]);
        free[k] = ring[k] != SolverLevel::Wall && !occupied[ring[k]];
    }
    int count = 0;
    for (int k = 0; k < 6; ++k)
        if (free[k] && !free[(k + 5) % 6]) firsts[count++] = ring[k];
    return count;
}

bool PushSearch::ArcsJoin(SolverCell cell, SolverCell personAfter, SolverCell& smallest) {
    SolverCell firsts[3];
    const int arcs = Arcs(cell, firsts);
    if (arcs <= 1) return true;
    if (++childStamp == 0) {
        std::fill(childReach.begin(), childReach.end(), 0);
        childStamp = 1;
    }
    // Breadth first from one arc, which finds a way round the box's neighbours soon when there is one.
    queue.assign(1, firsts[0]);
    childReach[firsts[0]] = childStamp;
    smallest = firsts[0];
    int found = 1;
    for (std::size_t k = 0; k < queue.size() && found < arcs; ++k) {
        const SolverCell c = queue[k];
        for (int d = 0; d < 6; ++d) {
            const SolverCell n = level.Next(c, d);
            if (n == SolverLevel::Wall || occupied[n] || childReach[n] == childStamp) continue;
            childReach[n] = childStamp;
            smallest = std::min(smallest, n);
            queue.push_back(n);
            for (int a = 1; a < arcs; ++a) found += n == firsts[a] ? 1 : 0;
        }
    }
    check.Spend(queue.size());
    if (found == arcs) return true;
    // The box cut the area: the search above saw all of one part, which may be the person's.
    if (childReach[personAfter] != childStamp) smallest = Flood(personAfter, childReach, childStamp);
    return false;
}

// A push or pull changes two cells: to gets the box and from is freed, next to the person's new area. When
// from opens onto no cell outside the expanded position's area, and the box on to cuts nothing off (to lay
// outside that area, or the free cells around it still hang together), the child's area is that area without
// to and with from, and its smallest cell follows from the position's person, the area's smallest cell.
SolverCell PushSearch::ChildArea(SolverCell from, SolverCell to, SolverCell personAfter) {
    for (int d = 0; d < 6; ++d) {
        const SolverCell n = level.Next(from, d);
        if (n != SolverLevel::Wall && !occupied[n] && reach[n] != stamp)
            return Flood(personAfter, childReach, childStamp);
    }
    if (reach[to] == stamp) {
        if (to == person) return Flood(personAfter, childReach, childStamp);
        SolverCell smallest = 0;
        if (!ArcsJoin(to, personAfter, smallest)) return smallest;
    }
    check.Spend(12);
    return std::min(person, from);
}

std::uint32_t PushSearch::Estimate(const std::vector<SolverCell>& cells) {
    const std::size_t targets = goals.size();
    const std::size_t count = cells.size();
    if (options.techniques.matching) {
        for (std::size_t t = 0; t < targets; ++t) {
            for (std::size_t b = 0; b < count; ++b) cost[t * count + b] = GoalDistance(t, cells[b]);
            if (check.Spend(count)) return Lost;
        }
        return Bounded(matching.Solve(cost, static_cast<int>(targets), static_cast<int>(count),
                                      SolverLevel::Unreachable, &check));
    }
    // Without the matching: each box's nearest target when every box needs one, else the farthest target's
    // nearest box, both lower bounds.
    std::uint32_t total = 0;
    if (level.exactBoxes) {
        for (SolverCell b : cells) {
            std::uint16_t nearest = SolverLevel::Unreachable;
            for (std::size_t t = 0; t < targets; ++t) nearest = std::min(nearest, GoalDistance(t, b));
            if (nearest == SolverLevel::Unreachable) return Lost;
            total += nearest;
        }
    } else {
        for (std::size_t t = 0; t < targets; ++t) {
            std::uint16_t nearest = SolverLevel::Unreachable;
            for (SolverCell b : cells) nearest = std::min(nearest, GoalDistance(t, b));
            if (nearest == SolverLevel::Unreachable) return Lost;
            total = std::max<std::uint32_t>(total, nearest);
        }
    }
    check.Spend(targets * count);
    return Bounded(total);
}

std::uint32_t PushSearch::Bounded(std::int64_t total) {
    // A total too large for 32 bits is still no proof of anything: it stays just below Lost.
    return total < 0 ? Lost : static_cast<std::uint32_t>(std::min<std::int64_t>(total, Lost - 1));
}

std::uint32_t PushSearch::ChildEstimate(std::size_t moved, SolverCell to) {
    if (!options.techniques.matching) return Estimate(child);
    // The expanded position's matching is the base; only the moved box's column changes.
    const std::size_t targets = goals.size();
    const std::size_t count = boxes.size();
    for (std::size_t t = 0; t < targets; ++t) cost[t * count + moved] = GoalDistance(t, to);
    const std::uint32_t estimate = Bounded(matching.Rematch(cost, static_cast<int>(moved), &check));
    for (std::size_t t = 0; t < targets; ++t) cost[t * count + moved] = GoalDistance(t, boxes[moved]);
    return estimate;
}

bool PushSearch::Covered() const {
    for (SolverCell t : goals)
        if (!occupied[t]) return false;
    return true;
}

bool PushSearch::AxisBlocked(SolverCell box, int direction) {
    const SolverCell a = level.Next(box, direction);
    const SolverCell b = level.Next(box, Opposite(static_cast<Direction>(direction)));
    if (a == SolverLevel::Wall || b == SolverLevel::Wall || marked[a] || marked[b]) return true;
    if (options.techniques.deadCells && level.IsDead(a) && level.IsDead(b)) return true;
    return (occupied[a] && Frozen(a)) || (occupied[b] && Frozen(b));
}

// A box is frozen when it can move along none of the three axes: on each, a wall or a frozen box stands on
// one side, or both sides are dead. The boxes being looked at count as walls, which ends the recursion.
bool PushSearch::Frozen(SolverCell box) {
    if (++freezeVisits > FreezeBudget) return false;
    marked[box] = 1;
    bool all = true;
    for (int axis = 0; axis < 3 && all; ++axis) all = AxisBlocked(box, AxisDirections[axis]);
    marked[box] = 0;
    if (all) frozen.push_back(box);
    return all;
}

bool PushSearch::FreezeDeadlock(SolverCell box) {
    if (!options.techniques.freeze || !level.exactBoxes) return false;
    frozen.clear();
    freezeVisits = 0;
    if (!Frozen(box)) return false;
    // Every box found frozen on the way belongs to the frozen group, since the pushed box is frozen too.
    for (SolverCell f : frozen)
        if (!level.IsTarget(f)) return true;
    return false;
}

// A corral is an area the person cannot reach, fenced by walls and boxes. When every push of its fencing
// boxes goes into it, each such push can be made now, and it is not finished, any solution must make one of
// these pushes before moving a fencing box in any other way; making it first costs no extra push, so only
// these pushes are tried. Answers false when no such corral exists; otherwise allowed marks the fencing boxes.
bool PushSearch::PickCorral() {
    if (!options.techniques.corrals) return false;
    std::size_t bestPushes = SIZE_MAX;
    for (SolverCell start : boxes) {
        if (check.Fired()) break;
        for (int d0 = 0; d0 < 6; ++d0) {
            const SolverCell seed = level.Next(start, d0);
            if (seed == SolverLevel::Wall || occupied[seed] || reach[seed] == stamp || corral[seed] > corralBase)
                continue;
            const std::uint32_t id = ++corralCount;
            corral[seed] = id;
            region.assign(1, seed);
            fence.clear();
            bool unfinished = false;
            for (std::size_t k = 0; k < region.size(); ++k) {
                const SolverCell c = region[k];
                if (level.IsTarget(c)) unfinished = true;
                for (int d = 0; d < 6; ++d) {
                    const SolverCell n = level.Next(c, d);
                    if (n == SolverLevel::Wall) continue;
                    if (occupied[n]) {
                        if (corral[n] != id) {
                            corral[n] = id;  // box cells are marked too, as fencing this corral
                            fence.push_back(n);
                            if (!level.IsTarget(n)) unfinished = true;
                        }
                    } else if (corral[n] != id) {
                        corral[n] = id;
                        region.push_back(n);
                    }
                }
            }
            check.Spend(region.size() + fence.size());
            if (!unfinished) continue;
            const auto inside = [&](SolverCell c) { return !occupied[c] && corral[c] == id; };
            const auto fencing = [&](SolverCell c) { return occupied[c] && corral[c] == id; };
            std::size_t pushes = 0;
            bool usable = true;
            for (std::size_t f = 0; f < fence.size() && usable; ++f) {
                const SolverCell b = fence[f];
                for (int d = 0; d < 6 && usable; ++d) {
                    const SolverCell to = level.Next(b, d);
                    const SolverCell behind = level.Next(b, Opposite(static_cast<Direction>(d)));
                    if (to == SolverLevel::Wall || behind == SolverLevel::Wall) continue;
                    // The person cannot stand inside, nor where a fencing box stands, before the first such push.
                    if (inside(behind) || fencing(behind)) continue;
                    if (inside(to)) {
                        if (reach[behind] == stamp) ++pushes;
                        else usable = false;  // a push into the corral that only a later position allows
                    } else if (!fencing(to)) {
                        usable = false;  // a fencing box that might leave the fence another way
                    }
                }
            }
            if (!usable || pushes >= bestPushes) continue;
            bestPushes = pushes;
            std::fill(allowed.begin(), allowed.end(), 0);
            for (SolverCell b : fence) allowed[b] = 1;
        }
    }
    corralBase = corralCount;
    if (corralCount > 0xF0000000u) {  // renumber long before the ids wrap
        std::fill(corral.begin(), corral.end(), 0);
        corralBase = corralCount = 0;
    }
    return bestPushes != SIZE_MAX;
}

bool PushSearch::Enqueue(std::uint32_t index, std::uint32_t pushes, std::uint32_t estimate) {
    const std::size_t priority = pushes + static_cast<std::size_t>(weight) * estimate;
    if (priority >= open.size()) open.resize(priority + 1);
    auto& byPushes = open[priority];
    if (pushes >= byPushes.size()) byPushes.resize(pushes + 1);
    std::vector<std::uint32_t>& bucket = byPushes[pushes];
    if (bucket.size() == bucket.capacity()) {
        const std::size_t grown = std::max<std::size_t>(16, bucket.capacity() * 2);
        // The old entries stay until the new ones are copied.
        if (Bytes() + grown * sizeof(std::uint32_t) > options.memoryLimit) return false;
        openBytes += (grown - bucket.capacity()) * sizeof(std::uint32_t);
        bucket.reserve(grown);
    }
    bucket.push_back(index);
    lowest = std::min(lowest, priority);
    return true;
}

bool PushSearch::Pop(std::uint32_t& index, std::uint32_t& pushes) {
    for (; lowest < open.size(); ++lowest) {
        auto& byPushes = open[lowest];
        for (std::size_t g = byPushes.size(); g-- > 0;) {
            if (byPushes[g].empty()) continue;
            index = byPushes[g].back();
            byPushes[g].pop_back();
            pushes = static_cast<std::uint32_t>(g);
            return true;
        }
    }
    return false;
}

bool PushSearch::Interrupted(SearchEnd& end) {
    // Decoding the position is the least an expansion costs.
    if (check.Spend(boxes.size() + 1)) {
        end = Interruption();
        return true;
    }
    if (options.progress && check.LastLook() >= nextProgress) {
        nextProgress = check.LastLook() + std::chrono::milliseconds(100);
        options.progress(SolveProgress{table.Count(), static_cast<std::int32_t>(bound), weight > 1});
    }
    return false;
}

void PushSearch::Reconstruct(std::uint32_t goal) {
    solution.clear();
    for (std::uint32_t n = goal; table.Info(n).parent != n;) {
        const PositionInfo& info = table.Info(n);
        if (backwards) {
            // Undoing a pull is a push the other way, from the cell the pull brought the box to.
            const auto d = static_cast<Direction>(info.direction);
            solution.push_back({level.Next(info.boxFrom, d), Opposite(d)});
        } else {
            solution.push_back({info.boxFrom, info.direction});
        }
        n = info.parent;
    }
    if (!backwards) std::reverse(solution.begin(), solution.end());
}

SearchEnd PushSearch::StoreSolvedPositions() {
    boxes = level.targets;
    std::sort(boxes.begin(), boxes.end());
    for (SolverCell b : boxes) occupied[b] = 1;
    const std::uint32_t estimate = Estimate(boxes);
    if (check.Fired() || (estimate != Lost && estimate > MostPushes)) {
        for (SolverCell b : boxes) occupied[b] = 0;
        return check.Fired() ? Interruption() : SearchEnd::TooManyPushes;
    }
    std::vector<std::uint8_t> seen(occupied.size(), 0);
    bool stored = true;
    for (std::size_t c = 0; c < seen.size() && stored && estimate != Lost; ++c) {
        if (occupied[c] || seen[c]) continue;
        Encode(boxes, Flood(static_cast<SolverCell>(c), reach, stamp));
        for (SolverCell a : queue) seen[a] = 1;
        bool fresh = false;
        const std::int64_t at = table.Insert(key.data(), openBytes, fresh);
        if (at == PositionTable::NoRoom) {
            stored = false;
        } else if (fresh) {
            PositionInfo& info = table.Info(static_cast<std::uint32_t>(at));
            info.parent = static_cast<std::uint32_t>(at);
            info.estimate = static_cast<std::uint16_t>(estimate);
            stored = Enqueue(static_cast<std::uint32_t>(at), 0, estimate);
        }
    }
    for (SolverCell b : boxes) occupied[b] = 0;
    if (check.Fired()) return Interruption();
    return stored ? SearchEnd::Exhausted : SearchEnd::MemoryLimit;
}

SearchEnd PushSearch::Run() {
    nextProgress = Clock::now();
    if (check.Look()) return Interruption();
    if (fixedBytes > options.memoryLimit) return SearchEnd::MemoryLimit;
    peakBytes = fixedBytes;
    cost.assign(goals.size() * level.startBoxes.size(), 0);
    boxes = level.startBoxes;
    for (SolverCell b : boxes) occupied[b] = 1;
    const SolverCell startPerson = Flood(level.startPerson, reach, stamp);
    const std::uint32_t startEstimate = Estimate(boxes);
    bool startCovered = true;
    for (SolverCell t : level.targets) startCovered = startCovered && occupied[t];
    for (SolverCell b : boxes) occupied[b] = 0;
    if (startCovered) {
        solution.clear();
        return SearchEnd::Solved;
    }
    if (check.Fired()) return Interruption();
    Encode(boxes, startPerson);
    bool fresh = false;
    if (backwards) {
        // Every box must end on a target, or the solved positions are not known.
        if (!level.exactBoxes) return SearchEnd::Unsuited;
        startKey = key;
        if (const SearchEnd stored = StoreSolvedPositions(); stored != SearchEnd::Exhausted) return stored;
    } else {
        if (startEstimate == Lost) return SearchEnd::Exhausted;
        // A bound that does not fit is no proof: the start is not lost, only too far for these tables.
        if (startEstimate > MostPushes) return SearchEnd::TooManyPushes;
        if (table.Insert(key.data(), openBytes, fresh) == PositionTable::NoRoom) return SearchEnd::MemoryLimit;
        table.Info(0).estimate = static_cast<std::uint16_t>(startEstimate);
        if (!Enqueue(0, 0, startEstimate)) return SearchEnd::MemoryLimit;
    }

    SearchEnd end = SearchEnd::Exhausted;
    std::uint32_t index = 0;
    std::uint32_t pushes = 0;
    while (Pop(index, pushes)) {
        PositionInfo& info = table.Info(index);
        if (info.closed || info.pushes != pushes) continue;  // a stale entry: reached later with fewer pushes
        info.closed = 1;
        bound = std::max<std::uint32_t>(bound, pushes + info.estimate);
        if (Interrupted(end)) break;
        peakBytes = std::max(peakBytes, Bytes());

        Decode(index);
        for (SolverCell b : boxes) occupied[b] = 1;
        if (backwards ? std::memcmp(table.Key(index), startKey.data(), keyBytes) == 0 : Covered()) {
            Reconstruct(index);
            for (SolverCell b : boxes) occupied[b] = 0;
            return SearchEnd::Solved;
        }
        Flood(person, reach, stamp);
        const bool restricted = !backwards && PickCorral();
        if (options.techniques.matching) Estimate(boxes);  // the base of the children's matchings
        const std::uint32_t childPushes = pushes + 1;
        bool done = false;
        if (check.Fired()) {
            end = Interruption();
            done = true;
        }
        for (std::size_t i = 0; i < boxes.size() && !done; ++i) {
            const SolverCell from = boxes[i];
            if (restricted && !allowed[from]) continue;
            for (int d = 0; d < 6 && !done; ++d) {
                // Forwards the person pushes from behind; backwards it pulls, stepping back in direction d.
                SolverCell to = level.Next(from, d);
                SolverCell personAfter = from;
                if (to == SolverLevel::Wall || occupied[to]) continue;
                if (backwards) {
                    personAfter = level.Next(to, d);
                    if (reach[to] != stamp || personAfter == SolverLevel::Wall || occupied[personAfter]) continue;
                } else {
                    const SolverCell behind = level.Next(from, Opposite(static_cast<Direction>(d)));
                    if (behind == SolverLevel::Wall || reach[behind] != stamp) continue;
                    if (options.techniques.deadCells && level.IsDead(to)) continue;
                }
                occupied[from] = 0;
                occupied[to] = 1;
                child = boxes;
                child[i] = to;
                // One box moved: slide it to its place to keep the cells sorted.
                std::size_t k = i;
                while (k > 0 && child[k - 1] > child[k]) std::swap(child[k - 1], child[k]), --k;
                while (k + 1 < child.size() && child[k + 1] < child[k]) std::swap(child[k + 1], child[k]), ++k;
                // A child stored before with as few pushes, or expanded already, stays as it is, so its
                // estimate (the same for the same boxes) is not worked out again. At the position limit the
                // estimate comes first, as the limit ends the search at the first child that would be stored.
                const bool atLimit = options.positionLimit != 0 && table.Count() >= options.positionLimit;
                if (!atLimit) {
                    Encode(child, ChildArea(from, to, personAfter));
                    if (const std::int64_t seen = table.Find(key.data()); seen != PositionTable::Absent) {
                        const PositionInfo& known = table.Info(static_cast<std::uint32_t>(seen));
                        if (known.closed || childPushes >= known.pushes) {
                            if (std::uint64_t{childPushes} + known.estimate > MostPushes &&
                                (backwards || !FreezeDeadlock(to)))
                                overflowed = true;
                            if (check.Spend(child.size())) {
                                end = Interruption();
                                done = true;
                            }
                            occupied[to] = 0;
                            occupied[from] = 1;
                            continue;
                        }
                    }
                }
                std::uint32_t estimate = Lost;
                if (backwards || !FreezeDeadlock(to)) estimate = ChildEstimate(i, to);
                const bool fits = estimate != Lost && std::uint64_t{childPushes} + estimate <= MostPushes;
                if (estimate != Lost && !fits) overflowed = true;
                if (check.Spend(child.size())) {
                    end = Interruption();
                    done = true;
                } else if (fits && atLimit) {
                    end = SearchEnd::PositionLimit;
                    done = true;
                } else if (fits) {
                    const std::int64_t stored = table.Insert(key.data(), openBytes, fresh);
                    if (stored == PositionTable::NoRoom) {
                        end = SearchEnd::MemoryLimit;
                        done = true;
                    } else {
                        const auto at = static_cast<std::uint32_t>(stored);
                        PositionInfo& known = table.Info(at);
                        if (fresh || (!known.closed && childPushes < known.pushes)) {
                            known.parent = index;
                            known.pushes = static_cast<std::uint16_t>(childPushes);
                            known.estimate = static_cast<std::uint16_t>(estimate);
                            known.boxFrom = from;
                            known.direction = static_cast<std::uint8_t>(d);
                            const bool goal = backwards ? key == startKey : estimate == 0 && Covered();
                            // A goal child ends the search when nothing waiting could be shorter.
                            if (goal && (weight > 1 || childPushes <= bound)) {
                                Reconstruct(at);
                                end = SearchEnd::Solved;
                                done = true;
                            } else if (!Enqueue(at, childPushes, estimate)) {
                                end = SearchEnd::MemoryLimit;
                                done = true;
                            }
                        }
                    }
                }
                occupied[to] = 0;
                occupied[from] = 1;
            }
        }
        for (SolverCell b : boxes) occupied[b] = 0;
        if (done) return end;
    }
    peakBytes = std::max(peakBytes, Bytes());
    return end == SearchEnd::Exhausted && overflowed ? SearchEnd::TooManyPushes : end;
}
