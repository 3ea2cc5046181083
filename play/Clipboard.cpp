// Solutions on the clipboard: copying the moves as text and pasting text to play or to redo.
#include "play/PlayController.h"

#include "records/MoveText.h"

void PlayController::CopyMoves() {
    const Operation operation(*this);
    std::string text = history;
    if (text.empty()) {
        LookUpRecordOnce();  // storedSolution may still be the previous level's
        text.assign(storedSolution.rbegin(), storedSolution.rend());
    }
    switch (window.WriteClipboardText(WriteExchange(text))) {
    case ClipboardWrite::Done: break;
    case ClipboardWrite::CannotOpen: Tell(MessageKind::Failure, "Cannot open the Clipboard"); break;
    case ClipboardWrite::CannotEmpty: Tell(MessageKind::Failure, "Cannot empty the Clipboard"); break;
    case ClipboardWrite::CannotSet: Tell(MessageKind::Failure, "Unable to set Clipboard data"); break;
    }
}

void PlayController::PasteMoves(PlayAs how) {
    const Operation operation(*this);
    std::string clip;
    if (!window.ReadClipboardText(clip)) {
        Tell(MessageKind::Failure, "Cannot open the Clipboard");
        return;
    }
    // Invalid text pastes nothing; the paste still starts, and its empty run ends at the next tick.
    std::string text;
    if (!ReadExchange(clip, text)) text.clear();
    std::string reversed(text.rbegin(), text.rend());
    if (how == PlayAs::Run) {
        moveQueue += reversed;
        SetMode(PlayMode::RunPlan);
    } else {
        moveQueue.clear();
        redoText = std::move(reversed);
        GroupRedoByBox();
        SetMode(PlayMode::Redoing);
        SetReplayPace();
    }
}
