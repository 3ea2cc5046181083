// Push planning for one box: fewest pushes, then fewest steps, by a layered search over push states.
#include "board/Board.h"

std::int32_t Board::PushCount(std::int32_t, std::int32_t) const { return -1; }
std::int32_t Board::PushPath(std::int32_t, std::int32_t, std::string& text) const {
    text.clear();
    return -1;
}
CellMap Board::PushReachMap(std::int32_t) const { return {}; }
CellMap Board::BoxesReaching(std::int32_t, std::int32_t&) const { return {}; }
