// Replaying a move text outside the play controller.
#include "cli/MoveReplay.h"

#include "board/Board.h"
#include "board/MoveEngine.h"

ReplayReport ReplayMoves(Board& board, const std::string& moves) {
    ReplayReport report;
    MoveEngine engine(board);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // A zero from Step is a rejected move; its index is kept and no later move is tried.
        if (engine.Step(moves[i]) == 0) {
            report.legal = false;
            report.firstIllegal = static_cast<std::int32_t>(i);
            break;
        }
    }
    report.counts = engine.Counts();
    // Read even after a rejected move, from the position reached so far.
    report.solved = board.openTargets == 0;
    return report;
}
