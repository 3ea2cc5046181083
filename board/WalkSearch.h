// Internal to board/: the walking search's scratch, shared with the position key's flood.
#pragma once

#include <cstdint>
#include <vector>

namespace walk {
// Cell indexes of the breadth-first layers; resized to the cell count of every search and kept between
// searches so that a search allocates nothing per step.
extern std::vector<std::int32_t> walkQueue;
// Work copy of the cell bytes in which a search marks the cells it has visited; empty between searches.
extern std::vector<std::uint8_t> walkWork;
// Caller-owned distance table filled during a search, or null.
extern std::int32_t* walkDistances;

// Marks with MarkCode every cell reachable from start in work (a cell array of the given width whose
// border ring is blocked), using the search's queue. start itself must already be marked by the caller.
void Flood(std::vector<std::uint8_t>& work, std::int32_t width, std::int32_t start);
}
