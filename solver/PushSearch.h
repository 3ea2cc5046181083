// Internal to solver/: one best-first search over box positions, A* for the fewest pushes or weighted for speed.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "solver/Matching.h"
#include "solver/PositionTable.h"
#include "solver/SolverLevel.h"
#include "solver/StopCheck.h"

// Unsuited: a backward search on a level with spare boxes, whose solved positions are not known.
// TooManyPushes: the search ran out of positions, but only after leaving out some whose push counts do not
// fit its tables, so it proves nothing.
enum class SearchEnd { Solved, Exhausted, TimeLimit, MemoryLimit, PositionLimit, Stopped, Unsuited, TooManyPushes };

// Forwards pushes from the start to a solved position; Backwards pulls from the solved positions back to the
// start, which finds its way out of goal rooms that a forward search fills in the wrong order.
enum class SearchDirection { Forwards, Backwards };

struct SearchPush {
    SolverCell box;  // the box's cell before the push
    int direction;
};

class PushSearch {
public:
    using Clock = std::chrono::steady_clock;

    // weight 1 proves the fewest pushes; a larger weight trusts the lower bound more and proves nothing.
    // The stop flag of options and the deadline are heeded in every loop, the first matching included.
    PushSearch(const SolverLevel& level, const SolveOptions& options, int weight, Clock::time_point deadline,
               SearchDirection direction = SearchDirection::Forwards);

    SearchEnd Run();

    std::vector<SearchPush> solution;  // playing order, once Run answered Solved
    std::uint64_t Positions() const { return table.Count(); }
    std::size_t PeakBytes() const { return peakBytes; }

private:
    static constexpr std::uint32_t Lost = 0xFFFFFFFF;  // estimate of a position no push sequence can solve
    // The most pushes plus estimate a stored position can have, for both are kept in 16 bits.
    static constexpr std::uint32_t MostPushes = 0xFFFE;

    void Decode(std::uint32_t index);
    void Encode(const std::vector<SolverCell>& boxes, SolverCell person);
    // Marks the person's area from start in marks with a new stamp and answers its smallest cell.
    SolverCell Flood(SolverCell start, std::vector<std::uint32_t>& marks, std::uint32_t& markStamp);
    // The smallest cell of a child's area, after the box on from moved to to and the person to personAfter,
    // read off the expanded position's area where that is safe and flooded otherwise.
    SolverCell ChildArea(SolverCell from, SolverCell to, SolverCell personAfter);
    // The free cells around cell in turn: the first cell of each unbroken arc of them, at most three.
    int Arcs(SolverCell cell, SolverCell (&firsts)[3]) const;
    // After a box came to cell between two or more arcs of free cells: true when a search from one arc
    // reaches the others, so that the box cut nothing off. Otherwise smallest gets the smallest cell of the
    // area of personAfter.
    bool ArcsJoin(SolverCell cell, SolverCell personAfter, SolverCell& smallest);
    // Lost as well when the check fired during the matching, which the caller tells apart by asking it.
    std::uint32_t Estimate(const std::vector<SolverCell>& boxes);
    // The estimate after box number moved of the expanded position went to cell to.
    std::uint32_t ChildEstimate(std::size_t moved, SolverCell to);
    static std::uint32_t Bounded(std::int64_t total);
    bool Covered() const;
    bool Frozen(SolverCell box);
    bool AxisBlocked(SolverCell box, int direction);
    bool FreezeDeadlock(SolverCell box);
    // False when the waiting list cannot grow within the memory limit.
    bool Enqueue(std::uint32_t index, std::uint32_t pushes, std::uint32_t estimate);
    bool Pop(std::uint32_t& index, std::uint32_t& pushes);
    std::size_t Bytes() const { return fixedBytes + table.Bytes() + openBytes; }
    bool PickCorral();
    bool Interrupted(SearchEnd& end);
    SearchEnd Interruption() const {
        return check.Reason() == StopReason::Stopped ? SearchEnd::Stopped : SearchEnd::TimeLimit;
    }
    void Reconstruct(std::uint32_t goal);

    std::uint16_t GoalDistance(std::size_t goal, SolverCell cell) const {
        return backwards ? level.DistanceFromStart(goal, cell) : level.Distance(goal, cell);
    }
    // Backwards: stores one root per area of the solved position; Exhausted when they were stored.
    SearchEnd StoreSolvedPositions();

    const SolverLevel& level;
    const SolveOptions& options;
    int weight;
    bool backwards;
    const std::vector<SolverCell>& goals;  // where the boxes must end: targets, or the start cells backwards
    std::vector<std::uint8_t> startKey;     // backwards: the key that ends the search
    StopCheck check;
    // The level's tables, the matching's costs and the scratch take this much before any position is stored.
    std::size_t fixedBytes = 0;
    PositionTable table;
    Matching matching;
    std::size_t keyBytes = 0;
    std::size_t peakBytes = 0;
    Clock::time_point nextProgress;

    // Buckets of waiting positions by priority, then by pushes so far; the deepest is taken first.
    std::vector<std::vector<std::vector<std::uint32_t>>> open;
    std::size_t openBytes = 0;
    std::size_t lowest = 0;  // no bucket below this one holds an entry
    std::uint32_t bound = 0;
    bool overflowed = false;  // a position was left out for its push count, not for being lost

    // Scratch of one expansion.
    std::vector<SolverCell> boxes, child;
    SolverCell person = 0;
    std::vector<std::uint8_t> occupied, key, marked;
    std::vector<std::uint32_t> reach, childReach;  // the expanded position's area, a child's area
    std::uint32_t stamp = 0, childStamp = 0;
    std::vector<SolverCell> queue;
    std::vector<std::int32_t> cost;
    std::vector<SolverCell> frozen;
    int freezeVisits = 0;
    // Corral scratch: ids above corralBase belong to the expansion in progress.
    std::vector<std::uint32_t> corral;
    std::uint32_t corralBase = 0, corralCount = 0;
    std::vector<SolverCell> region, fence;
    std::vector<std::uint8_t> allowed;  // per cell: a fencing box of the chosen corral
};
