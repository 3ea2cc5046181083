// Internal to board/: the push planner's two ways of pricing walks, and the hooks its tests use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Board;

namespace push {

// Both forms give identical counts, maps and texts. Plain runs one walking search per push tried;
// Fast reads short walks off the ring of cells around the box and floods once per expanded state.
enum class PlannerForm { Plain, Fast };

void UsePlannerForm(PlannerForm form);

// The queue starts each run with this many entries and grows when a layer needs more; 0 restores the
// usual six entries per cell. Tests start it small to make it grow.
void SetInitialQueueLength(std::size_t entries);

// Runs the planner for box without a target and returns a copy of its cost table, one entry per state
// (side x cells + cell; level in the low 16 bits, steps in the high 16), or nothing when the box cannot
// be planned for. Tests compare it state by state with a slower search.
std::vector<std::uint32_t> CostTable(const Board& board, std::int32_t box);

// True when neither the cost table nor the moved-box copy of the cells is held.
bool ScratchReleased();

}  // namespace push
