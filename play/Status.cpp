// The status line: the five counters and the score of the current player for this level.
#include "play/PlayController.h"

#include <cstdio>

void PlayController::ShowCounters() {
    MoveCounts shown = engine.Counts();
    // With pushAddsMove the moves counter counts pushes too, so 5 moves and 3 pushes show as 8.
    if (settings.pushAddsMove) shown.moves += shown.pushes;
    window.ShowCounters(shown);
}

void PlayController::ShowScore() {
    std::string text;
    if (mode == PlayMode::Solved) {
        // A set solveNote, such as a new best or a saving problem, replaces the plain
        // congratulation.
        text = solveNote.empty() ? " Congratulations" : solveNote;
    } else if (player && board) {
        text = " Not solved";
        const RecordCache* record = CurrentRecord();
        // Until the record has been looked up its best counts have not been read, so " Not solved"
        // stays.
        if (recordLookedUp && record) {
            const MoveCounts& best = record->best;
            const std::int32_t m = settings.pushAddsMove ? best.moves + best.pushes : best.moves;
            // A record whose pushes and moves are both zero holds no solution yet.
            if (m != 0 || best.pushes != 0) {
                char score[96];
                std::snprintf(score, sizeof score, " %d / %d / %d / %d / %d", static_cast<int>(best.pushes),
                              static_cast<int>(m), static_cast<int>(best.inLine), static_cast<int>(best.change),
                              static_cast<int>(best.steps));
                text = score;
            }
        }
    }
    window.ShowScore(text);
}
