// Replaying a move text on a Board by the game's step rule, with the five counters.
#pragma once

#include <cstdint>
#include <string>

#include "records/MoveText.h"

class Board;

struct ReplayReport {
    MoveCounts counts;     // of the position before the first rejected move
    bool legal = true;
    std::int32_t firstIllegal = -1;  // 0-based index into the moves, -1 when all were carried out
    bool solved = false;
};

// Plays moves (playing order) from the Board's current position, stopping at the first rejected one.
ReplayReport ReplayMoves(Board& board, const std::string& moves);
