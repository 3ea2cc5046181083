// The play timer: each tick does the small piece of work the current mode asks for.
#include "play/PlayController.h"

#include <algorithm>

void PlayController::SetTimerInterval(std::int32_t ms) {
    replaying = false;
    // Re-setting the same interval would restart the timer and delay the next tick.
    if (ms == timerInterval) return;
    timerInterval = ms;
    timerId = window.SetTimer(ms);
}

void PlayController::SetReplayPace() {
    SetTimerInterval(Pace::Replay);
    replaying = true;
}

void PlayController::StartTimer() { SetTimerInterval(Pace::Idle); }

void PlayController::TimerStopped() { timerId = 0; }

void PlayController::OnTimer() {
    if (!board) return;
    switch (mode) {
    case PlayMode::Idle:
        IdleTick();
        break;
    case PlayMode::PersonSelected:
    case PlayMode::BoxSelected:
        SetTimerInterval(Pace::Idle);
        // The selected piece blinks through its frames.
        animPhase = (animPhase + 1) % 4;
        InvalidateCell();
        break;
    case PlayMode::BoxStuck:
        break;
    case PlayMode::RunPlan:
    case PlayMode::RunKeys:
        SetTimerInterval(Pace::Run);
        redoText.clear();  // a new move ends every chance to redo
        ExecuteTick();
        break;
    case PlayMode::Undoing:
        SetTimerInterval(Pace::TakeBack);
        TakeBackStep();
        break;
    case PlayMode::Redoing:
        if (!redoText.empty()) {
            const char c = redoText.back();
            redoText.pop_back();
            if (c == '\t') {
                SetReplayPace();
            } else if (c != ' ') {
                moveQueue.assign(1, c);
            }
        }
        ExecuteTick();
        break;
    case PlayMode::Solved:
        SetTimerInterval(Pace::Idle);
        ShowCounters();
        animPhase = (animPhase + 1) % 4;
        window.InvalidateSolvedArea();
        break;
    }
}

void PlayController::ExecuteTick() {
    animPhase = (animPhase + 1) % 4;
    ShowCounters();
    if (moveQueue.empty()) {
        Select(board->personCell);
        ShowCounters();
        InvalidateCell();
        SetMode(PlayMode::Idle);
        return;
    }
    const char c = moveQueue.back();
    moveQueue.pop_back();
    if (!PerformStep(c)) {
        SetMode(PlayMode::Idle);
        moveQueue.clear();
    }
}

void PlayController::IdleTick() {
    if (collection && board->openTargets == 0) {
        SetMode(PlayMode::Solved);
        ShowScore();
        if (!history.empty() && player) {
            if (player->Store(board.get(), history)) {
                collection->ResetTwinRecords(board.get());
                storedSolution.assign(history.rbegin(), history.rend());
            }
        }
    } else {
        LookUpRecordOnce();
    }
}

void PlayController::LookUpRecordOnce() {
    if (recordLookedUp || !player || !board) return;
    recordLookedUp = true;
    player->Lookup(board.get(), storedSolution);
    ShowScore();
}
