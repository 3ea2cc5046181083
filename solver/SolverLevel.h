// The fixed facts of a level that every search reads (the solver's and the generator's), in a compact cell numbering.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "solver/Solver.h"
#include "solver/StopCheck.h"

class Board;

using SolverCell = std::uint16_t;

enum class LevelBuild { Built, TooLarge, MemoryLimit, Interrupted };

// The distance tables, each built only when a search needs it: ToTargets for the searches that push from the
// start, FromStart for the one that pulls back from the solved positions.
enum class DistanceTable { ToTargets, FromStart };

class SolverLevel {
public:
    static constexpr SolverCell Wall = 0xFFFF;            // neighbour of a cell next to a solid cell
    static constexpr std::uint16_t Unreachable = 0xFFFF;  // distance from a cell no box can leave for a target

    // Numbers the floor the person can reach (boxes do not stop this flood) and finds the dead cells.
    // TooLarge when the Board has no person or too many floor cells for the compact numbering.
    LevelBuild Build(const Board& board, const SolverTechniques& techniques, StopCheck& check);
    // Works out one of the distance tables, unless it is there. MemoryLimit when the level's tables would
    // take more than memoryLimit bytes. With many boxes on a large level a table takes seconds and hundreds of
    // MB, so check is heeded between its rows; an interrupted table keeps its rows, and the next call for it
    // goes on from there.
    LevelBuild BuildDistances(DistanceTable which, StopCheck& check, std::size_t memoryLimit);
    // The bytes the tables take.
    std::size_t Bytes() const;

    std::int32_t FloorCount() const { return static_cast<std::int32_t>(boardCell.size()); }
    SolverCell Next(SolverCell cell, int direction) const { return next[cell * 6u + static_cast<unsigned>(direction)]; }
    bool IsTarget(SolverCell cell) const { return target[cell] != 0; }
    bool IsDead(SolverCell cell) const { return dead[cell] != 0; }
    // Fewest pushes that bring a box from cell onto the given target (index into targets), other boxes aside.
    std::uint16_t Distance(std::size_t targetIndex, SolverCell cell) const {
        return distance[targetIndex * boardCell.size() + cell];
    }
    // The person's area from start among the cells that occupied leaves free: marked in marks with a new stamp
    // and listed in queue. Answers the area's smallest cell, which names it in a position's key.
    SolverCell Flood(SolverCell start, const std::uint8_t* occupied, std::vector<std::uint32_t>& marks,
                     std::uint32_t& markStamp, std::vector<SolverCell>& queue) const {
        if (++markStamp == 0) {
            std::fill(marks.begin(), marks.end(), 0);
            markStamp = 1;
        }
        const std::uint32_t stamp = markStamp;
        queue.assign(1, start);
        marks[start] = stamp;
        SolverCell smallest = start;
        for (std::size_t k = 0; k < queue.size(); ++k) {
            const SolverCell c = queue[k];
            for (int d = 0; d < 6; ++d) {
                const SolverCell n = Next(c, d);
                if (n == Wall || occupied[n] || marks[n] == stamp) continue;
                marks[n] = stamp;
                smallest = n < smallest ? n : smallest;
                queue.push_back(n);
            }
        }
        return smallest;
    }

    std::vector<std::int32_t> boardCell;  // compact cell -> Board cell index
    // Fewest pushes that bring the box that starts on startBoxes[startIndex] to cell, other boxes aside.
    std::uint16_t DistanceFromStart(std::size_t startIndex, SolverCell cell) const {
        return fromStart[startIndex * boardCell.size() + cell];
    }

    std::vector<SolverCell> targets;      // targets that still need a box
    std::vector<SolverCell> startBoxes;   // sorted
    SolverCell startPerson = 0;
    // The start is lost before any search: a target no box can ever reach, fewer boxes than targets.
    bool hopeless = false;
    // Every box must end on a target; with spare boxes, dead cells and frozen boxes prove nothing.
    bool exactBoxes = true;

private:
    void Pull(const std::vector<SolverCell>& from, std::uint16_t* row, std::vector<SolverCell>& pending) const;

    std::vector<SolverCell> next;         // six entries per cell
    std::vector<std::uint8_t> target;
    std::vector<std::uint8_t> dead;
    // Filled row by row as they are worked out: a table can take hundreds of MB, and writing it all at once
    // could not be stopped.
    std::unique_ptr<std::uint16_t[]> distance;   // targets x cells
    std::unique_ptr<std::uint16_t[]> fromStart;  // start boxes x cells
    std::size_t distanceRows = 0, fromStartRows = 0;  // the rows filled so far
};
