// The status line: the five counters and the score of the current player for this level.
#include "play/PlayController.h"

#include <cstdio>

namespace {
std::string Format(const char* format, std::int32_t value) {
    char text[48];
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
    return text;
}
}  // namespace

void PlayController::ShowCounters() {
    const MoveCounts& c = engine.Counts();
    window.SetControlText(ControlId::PushesText, Format(" Pushes %d", c.pushes));
    window.SetControlText(ControlId::MovesText, Format(" Moves %d", settings.pushAddsMove ? c.moves + c.pushes : c.moves));
    window.SetControlText(ControlId::InLineText, Format(" In-line: %d", c.inLine));
    window.SetControlText(ControlId::ChangeText, Format(" Change: %d", c.change));
    window.SetControlText(ControlId::StepsText, Format(" Steps: %d", c.steps));
}

void PlayController::ShowScore() {
    std::string text;
    if (mode == PlayMode::Solved) {
        text = solveNote.empty() ? " Congratulations" : solveNote;
    } else if (player && board) {
        text = " Not solved";
        if (recordLookedUp) {
            const Board* r = board->Level();
            const std::int32_t m = settings.pushAddsMove ? r->bestMoves + r->bestPushes : r->bestMoves;
            if (m != 0 || r->bestPushes != 0) {
                char score[96];
                std::snprintf(score, sizeof score, " %d / %d / %d / %d / %d", static_cast<int>(r->bestPushes),
                              static_cast<int>(m), static_cast<int>(r->bestInLine), static_cast<int>(r->bestChange),
                              static_cast<int>(r->bestSteps));
                text = score;
            }
        }
    }
    window.SetControlText(ControlId::ScoreText, text);
}
