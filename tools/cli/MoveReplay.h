// Playing move letters on a Board by the game's step rules, with the five live counters.
#pragma once

#include <cstdint>
#include <string>

#include "records/MoveText.h"

class Board;

// Carries out move letters one at a time on a Board it does not own.
class MoveReplay {
public:
    explicit MoveReplay(Board& board) : board(board) {}

    // A lower-case plain letter only steps, an upper-case letter must push, a lower-case group
    // letter steps or pushes. False, with nothing changed, when the position does not allow it.
    bool Step(char letter);

    MoveCounts counts;
    std::string history;  // playing order; a push by a group letter is recorded in upper case

private:
    Board& board;
    std::int32_t lastPushCell = 0;  // cell 0 is border, so the first push always counts as a new box
    int lastPushDirection = 0;
};

struct ReplayReport {
    MoveCounts counts;     // of the position before the first rejected move
    bool legal = true;
    std::int32_t firstIllegal = -1;  // 0-based index into the moves, -1 when all were carried out
    bool solved = false;
};

// Plays moves (playing order) from the Board's current position, stopping at the first rejected one.
ReplayReport ReplayMoves(Board& board, const std::string& moves);
