// The play timer: each tick does the small piece of work the current mode asks for.
#include "play/PlayController.h"

#include <algorithm>
#include <cstdio>

namespace {

// The five counts of a record, the moves as the status line shows them.
struct RecordCounts {
    std::int32_t values[5];
};

RecordCounts CountsOf(const MoveCounts& best, bool pushAddsMove) {
    const std::int32_t moves = pushAddsMove ? best.moves + best.pushes : best.moves;
    return {{best.pushes, moves, best.inLine, best.change, best.steps}};
}

// "New best: 41 pushes, was 45": the first of the five counts in which the new record is better.
std::string NewBestNote(const RecordCounts& before, const RecordCounts& after) {
    static const char* const one[5] = {"push", "move", "in-line", "change", "step"};
    static const char* const many[5] = {"pushes", "moves", "in-line", "changes", "steps"};
    for (int i = 0; i < 5; ++i) {
        if (before.values[i] == after.values[i]) continue;
        char text[96];
        const int now = static_cast<int>(after.values[i]);
        std::snprintf(text, sizeof text, " New best: %d %s, was %d", now, now == 1 ? one[i] : many[i],
                      static_cast<int>(before.values[i]));
        return text;
    }
    return {};
}

}  // namespace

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
    const Operation operation(*this);
    if (completionCheck != 0) CheckCollectionComplete();
    PollSearch();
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
    // A pause in play writes the moves in progress, so a game that is killed or crashes loses at most the
    // moves of its last moments. Only what changed since is written.
    const bool resting = mode == PlayMode::Idle || mode == PlayMode::PersonSelected || mode == PlayMode::BoxSelected ||
                         mode == PlayMode::BoxStuck || mode == PlayMode::Solved;
    if (!resting) {
        idleTicksUnkept = 0;
    } else if (++idleTicksUnkept >= KeepMovesAfterIdleTicks) {
        idleTicksUnkept = 0;
        KeepLevelMoves();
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
    const bool typed = typedKeys > 0;
    if (typed) --typedKeys;
    if (PerformStep(c)) return;
    if (typed && typedKeys > 0) {
        // A typed key that bumps a wall drops itself and any plan behind the keys; the keys typed after
        // it still run.
        moveQueue.erase(0, moveQueue.size() - typedKeys);
        return;
    }
    SetMode(PlayMode::Idle);
    moveQueue.clear();
}

void PlayController::IdleTick() {
    if (collection && board->openTargets == 0) {
        // The record before this solve, for the score line; a level solved by saved moves replayed at
        // start has had no idle tick yet.
        LookUpRecordOnce();
        RecordCache* record = CurrentRecord();
        const RecordCounts before = CountsOf(record ? record->best : MoveCounts{}, settings.pushAddsMove);
        SetMode(PlayMode::Solved);
        solveNote.clear();
        if (!history.empty() && player && record) {
            if (player->Store(*board->Level(), *record, history)) {
                collection->ResetTwinRecords(LevelSlot());
                storedSolution.assign(history.rbegin(), history.rend());
                if (before.values[0] != 0) {
                    solveNote = NewBestNote(before, CountsOf(record->best, settings.pushAddsMove));
                } else {
                    completionCheck = 1;  // a first solve may have been the last one missing
                }
                // Linked in the file, but the disk did not confirm it: the player is told so.
                if (player->Cause() == FileCause::Unconfirmed) solveNote += " Saved, but not confirmed on disk";
            } else if (player->Cause() != FileCause::None) {
                // Not a record as good or better: the file failed, and the player must not think it saved.
                solveNote = std::string(" Solved, but not saved: ") + FileCauseText(player->Cause());
            }
        } else if (!history.empty()) {
            solveNote = " Solved, but not saved: no record file";
        }
        ShowScore();
        // What to do next, in words, as long as the solved position stands.
        CancelSearch();
        const std::int64_t next = static_cast<std::int64_t>(levelNo) + 1;
        const bool more = next < collection->SlotCount() && collection->IsLevel(static_cast<std::int32_t>(next));
        ShowPositionStatus(more ? "Solved. Enter: next level" : "Solved. This is the collection's last level");
    } else {
        LookUpRecordOnce();
    }
}

void PlayController::LookUpRecordOnce() {
    if (recordLookedUp || !player || !board) return;
    recordLookedUp = true;
    if (RecordCache* record = CurrentRecord()) player->Lookup(*board->Level(), *record, storedSolution);
    ShowScore();
}

std::int32_t PlayController::LevelSlot() const {
    if (!collection || !board) return -1;
    // A played copy keeps its level's number, which is the level's slot in the collection.
    const std::int32_t n = board->number;
    return collection->IsLevel(n) && collection->levels[static_cast<std::size_t>(n)].get() == board->Level() ? n : -1;
}

RecordCache* PlayController::CurrentRecord() {
    const std::int32_t n = LevelSlot();
    return n >= 0 ? &collection->RecordOf(n) : nullptr;
}

void PlayController::CheckCollectionComplete() {
    if (!collection || !player) {
        completionCheck = 0;
        return;
    }
    // A few lookups per tick keep a large collection from holding up the moves on screen.
    constexpr std::int32_t LookupsPerTick = 4;
    std::string solution;
    for (std::int32_t done = 0; done < LookupsPerTick; ++completionCheck) {
        if (completionCheck >= collection->SlotCount()) {
            completionCheck = 0;
            std::int32_t count = 0;
            for (std::int32_t n = 1; n < collection->SlotCount(); ++n) count += collection->IsLevel(n) ? 1 : 0;
            if (count < 2) return;  // a single level is no collection to complete
            char text[160];
            std::snprintf(text, sizeof text, "Collection complete: you have solved all %d levels of \"%s\".",
                          static_cast<int>(count), collection->DisplayName().c_str());
            Tell(MessageKind::Notice, text);
            return;
        }
        if (!collection->IsLevel(completionCheck)) continue;
        RecordCache& record = collection->RecordOf(completionCheck);
        if (!record.LookedUp()) {
            player->Lookup(*collection->levels[static_cast<std::size_t>(completionCheck)], record, solution);
            ++done;
        }
        if (record.best.pushes == 0) {
            completionCheck = 0;  // an unsolved level: nothing to say
            return;
        }
    }
}
