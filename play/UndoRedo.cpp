// Undo and redo in groups, the restart that keeps the moves for redoing, and redo groups per box.
#include "play/PlayController.h"

#include "records/MoveText.h"

void PlayController::Undo() {
    InvalidateCell();
    SetMode(PlayMode::Undoing);
    SetTimerInterval(Pace::TakeBack);
}

void PlayController::Redo() {
    if (mode != PlayMode::Idle) return;
    if (!redoText.empty() && (redoText.back() == '\t' || redoText.back() == ' ')) {
        const char separator = redoText.back();
        redoText.pop_back();
        if (separator == '\t') SetReplayPace();
    }
    if (redoText.empty()) return;
    InvalidateCell();
    SetMode(PlayMode::Redoing);
    if (!replaying) SetTimerInterval(Pace::TakeBack);
}

void PlayController::TakeBackStep() {
    if (!board || history.empty()) {
        SetMode(PlayMode::Idle);
        ShowCounters();
        return;
    }
    const char c = history.back();
    history.pop_back();
    redoText.push_back(c);
    const bool groupEnds = IsGroupLetter(c);
    if (LetterDirection(c) < 0) {
        SetMode(PlayMode::Idle);
        return;
    }
    const std::int32_t p = board->personCell;
    const std::int32_t front = board->Neighbour(p, LetterDirection(c));
    // A history that does not fit the board is dropped rather than replayed backwards into walls.
    switch (engine.TakeBack(c)) {
    case TakeBackOutcome::TakenBack:
        if (IsPushLetter(c)) {
            Select(front);
            InvalidateCell();
        }
        Select(p);
        InvalidateCell();
        Select(board->personCell);
        InvalidateCell();
        break;
    case TakeBackOutcome::PersonBlocked:
        history.clear();
        engine.ForgetHistory();
        break;
    case TakeBackOutcome::BoxMissing:
        history.clear();
        engine.ForgetHistory();
        SetMode(PlayMode::Idle);
        break;
    }
    if (groupEnds) {
        SetMode(PlayMode::Idle);
        ShowCounters();
    }
}

void PlayController::RestartWithRedo() {
    const std::string moves = history;
    SetLevel(levelNo, LevelStart::Fresh);
    window.FocusTopBar();
    redoText.assign(moves.rbegin(), moves.rend());
}

void PlayController::GroupRedoByBox() {
    if (!board || board->cells.empty() || board->personCell < 0) return;
    // The redo letters are played on a copy to see which box each push moves.
    const std::unique_ptr<Board> play = CopyBoard(*board);
    MoveEngine replay(*play);
    bool hadPush = false;
    std::size_t previousPush = 0;
    std::int32_t previousBox = -1;
    // Indexes that get a tab in front of them, highest first. The tabs go in at the end, in one pass:
    // inserting each into the middle of a long pasted text would take time quadratic in its length.
    std::vector<std::size_t> tabsBefore;
    for (std::size_t i = redoText.size(); i-- > 0;) {
        const char c = redoText[i];
        const std::int32_t q = play->personCell;
        const char recorded = replay.Step(c);
        if (recorded == 0) break;
        if (!IsPushLetter(recorded)) continue;
        const std::int32_t pushedFrom = play->Neighbour(q, LetterDirection(c));
        if (pushedFrom != previousBox && hadPush) {
            // Right after the previous push in playing order, which is just below it in the text.
            tabsBefore.push_back(previousPush);
            if (IsPlainLetter(c)) redoText[i] = PlainToGroup(c);
        }
        previousPush = i;
        hadPush = true;
        previousBox = replay.LastPush().cell;
    }
    if (tabsBefore.empty()) return;
    std::string split;
    split.reserve(redoText.size() + tabsBefore.size());
    auto nextTab = tabsBefore.rbegin();
    for (std::size_t k = 0; k < redoText.size(); ++k) {
        if (nextTab != tabsBefore.rend() && *nextTab == k) {
            split.push_back('\t');
            ++nextTab;
        }
        split.push_back(redoText[k]);
    }
    redoText = std::move(split);
}

int PlayController::OnMouseWheel(unsigned, std::int32_t delta) {
    const Operation operation(*this);
    if (delta < 0 && settings.wheelUndo) {
        Undo();
    } else if (delta > 0 && settings.wheelRedo) {
        Redo();
    }
    return 0;
}
