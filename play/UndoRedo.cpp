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
    const int d = LetterDirection(c);
    if (d < 0) {
        SetMode(PlayMode::Idle);
        return;
    }
    auto& cells = board->cells;
    const std::int32_t p = board->personCell;
    const std::int32_t back = board->Neighbour(p, Opposite(static_cast<Direction>(d)));
    const std::int32_t front = board->Neighbour(p, d);
    // A history that does not fit the board is dropped rather than replayed backwards into walls.
    if ((cells[back] & BlockMask) || (cells[p] & BlockMask)) {
        history.clear();
    } else {
        const bool upper = c >= 'A' && c <= 'Z';
        bool fits = true;
        if (upper) {
            if (!(cells[front] & BoxBit)) {
                history.clear();
                SetMode(PlayMode::Idle);
                fits = false;
            } else {
                Select(front);
                InvalidateCell();
                if (pushStack.empty()) {
                    lastPush = PushMark();
                } else {
                    lastPush = pushStack.back();
                    pushStack.pop_back();
                }
                if (lastPush.cell != p) {
                    --change;
                    --inLine;
                } else if (lastPush.direction != d) {
                    --inLine;
                }
                if (history.empty() || history.back() > 'Z') --steps;
                cells[p] |= BoxBit;
                cells[front] &= static_cast<std::uint8_t>(~BoxBit);
                if (cells[p] & TargetBit) --board->openTargets;
                if (cells[front] & TargetBit) ++board->openTargets;
                --pushes;
            }
        }
        if (fits) {
            Select(p);
            InvalidateCell();
            board->personCell = back;
            Select(back);
            InvalidateCell();
            if (!upper) --moves;
        }
    }
    if (groupEnds) {
        SetMode(PlayMode::Idle);
        ShowCounters();
    }
}

void PlayController::RestartWithRedo() {
    const std::string moves = history;
    SetLevel(levelNo);
    window.FocusTopBar();
    redoText.assign(moves.rbegin(), moves.rend());
}

void PlayController::GroupRedoByBox() {
    if (!board || board->cells.empty() || board->personCell < 0) return;
    std::vector<std::uint8_t> cells = board->cells;
    std::int32_t q = board->personCell;
    bool hadPush = false;
    std::size_t previousPush = 0;
    std::int32_t previousBox = -1;
    // Indexes that get a tab in front of them, highest first. The tabs go in at the end, in one pass:
    // inserting each into the middle of a long pasted text would take time quadratic in its length.
    std::vector<std::size_t> tabsBefore;
    for (std::size_t i = redoText.size(); i-- > 0;) {
        const char c = redoText[i];
        const int d = LetterDirection(c);
        if (d < 0) break;
        const std::int32_t t = board->Neighbour(q, d);
        if (cells[t] & SolidMask) break;
        const bool upper = c >= 'A' && c <= 'Z';
        if (cells[t] & BoxBit) {
            if (!upper && IsPlainLetter(c)) break;
            const std::int32_t b = board->Neighbour(t, d);
            if (cells[b] & BlockMask) break;
            if (t != previousBox && hadPush) {
                // Right after the previous push in playing order, which is just below it in the text.
                tabsBefore.push_back(previousPush);
                if (IsPlainLetter(c)) redoText[i] = PlainToGroup(c);
            }
            previousPush = i;
            hadPush = true;
            cells[b] |= BoxBit;
            cells[t] &= static_cast<std::uint8_t>(~BoxBit);
            previousBox = b;
        } else if (upper) {
            break;
        }
        q = t;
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
    if (delta < 0 && settings.wheelUndo) {
        Undo();
    } else if (delta > 0 && settings.wheelRedo) {
        Redo();
    }
    return 0;
}
