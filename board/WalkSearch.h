// Internal to board/: the walking search's scratch, shared with the position key's flood.
#pragma once

#include <cstdint>
#include <vector>

namespace walk {
// Marks with MarkCode every cell reachable from start in work (a cell array of the given width whose
// border ring is blocked), using the search's queue. start itself must already be marked by the caller.
void Flood(std::vector<std::uint8_t>& work, std::int32_t width, std::int32_t start);
}
