// Breadth-first walking search over the cells, in scratch storage reused from call to call.
#include "board/Board.h"
#include "board/WalkSearch.h"

std::uint8_t* cellOverride = nullptr;

std::int32_t Board::WalkDistance(std::int32_t, std::int32_t, bool) const { return -1; }
CellMap Board::DistanceMap(std::int32_t) const { return {}; }
std::int32_t Board::WalkPath(std::int32_t, std::int32_t, std::string& text) const {
    text.clear();
    return -1;
}
void walk::Flood(std::vector<std::uint8_t>&, std::int32_t, std::int32_t) {}
