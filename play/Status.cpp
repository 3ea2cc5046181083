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
        const RecordCache* record = CurrentRecord();
        if (recordLookedUp && record) {
            const MoveCounts& best = record->best;
            const std::int32_t m = settings.pushAddsMove ? best.moves + best.pushes : best.moves;
            if (m != 0 || best.pushes != 0) {
                char score[96];
                std::snprintf(score, sizeof score, " %d / %d / %d / %d / %d", static_cast<int>(best.pushes),
                              static_cast<int>(m), static_cast<int>(best.inLine), static_cast<int>(best.change),
                              static_cast<int>(best.steps));
                text = score;
            }
        }
    }
    window.SetControlText(ControlId::ScoreText, text);
}
