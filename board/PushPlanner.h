// The push planner: fewest pushes, then fewest steps, for one box, in scratch storage the planner owns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/NeighbourTable.h"
#include "board/WalkSearch.h"

// Both forms give identical counts, maps and texts. Plain runs one walking search per push tried;
// Fast reads short walks off the ring of cells around the box and floods once per expanded state.
enum class PlannerForm { Plain, Fast };

// One planner serves any number of plans, one at a time; two planners may plan at once.
class PushPlanner {
public:
    explicit PushPlanner(PlannerForm form = PlannerForm::Fast) : form(form) {}

    // Fewest pushes that bring the box onto target; -1 when none do.
    std::int32_t Count(const Board& board, std::int32_t box, std::int32_t target);
    // The plan as reversed move text (first letter last); returns the pushes, or -1.
    std::int32_t Path(const Board& board, std::int32_t box, std::int32_t target, std::string& text);
    // 1 on every cell the box can be brought to, 0 elsewhere; empty when it cannot be pushed at all.
    CellMap ReachMap(const Board& board, std::int32_t box);
    // The fewest pushes of every box that can be brought onto target, 0 for the others; empty when none can.
    // bestBox: the box off a target with the fewest, ties to the higher cell, -1 when every such box is on one.
    CellMap BoxesReaching(const Board& board, std::int32_t target, std::int32_t& bestBox);

    // The cost table of a plan for box without a target, one entry per state (side x cells + cell; level in
    // the low 16 bits, steps in the high 16), or nothing when the box cannot be planned for. Tests compare it
    // state by state with a slower search.
    std::vector<std::uint32_t> CostTable(const Board& board, std::int32_t box);

    // The queue starts each run with this many entries and grows when a layer needs more; 0 means the
    // usual six entries per cell. Tests start it small to make it grow.
    void SetInitialQueueLength(std::size_t entries) { initialQueueLength = entries; }

private:
    friend class PlanRun;

    // Walk lengths from one cell over the moved cells, flooding only as far as the questions asked need.
    // Cells are discovered in order of distance, so a discovered cell's distance is final.
    class Flood {
    public:
        void Prepare(std::int32_t size);
        void Reset(std::int32_t from);
        std::int32_t DistanceTo(const NeighbourTable& neighbours, const std::vector<std::uint8_t>& cells,
                                std::int32_t cell);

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

    // Runs a plan and leaves pushCosts and movedCells filled for the caller. Returns the fewest pushes,
    // -1 when the target cannot be reached, or with no target (negative) 0 when no push is possible and a
    // positive number otherwise.
    std::int32_t Plan(const Board& board, std::int32_t box, std::int32_t target);

    PlannerForm form;
    std::size_t initialQueueLength = 0;
    std::vector<std::int32_t> pushQueue;   // state indexes; one layer grows from each end
    std::vector<std::uint32_t> pushCosts;  // one packed cost entry per state, 6 x size
    std::vector<std::uint8_t> movedCells;  // the cells with the planned box moved
    Flood flood;
    WalkSearch walk;
    std::optional<NeighbourTable> ownTable;
};
