// Play state basics: the mode switch, the one forward step and the redraw requests.
#include "play/PlayController.h"

#include "records/MoveText.h"

PlayController::PlayController(PlayWindow& w, const PlaySettings& stored) : window(w), settings(stored) {}

void PlayController::SetMode(PlayMode newMode) {
    // The separator below the letters an undo takes back ends their redo; a tab keeps a replay's pace.
    if (newMode == PlayMode::Undoing && mode != PlayMode::Undoing && !redoText.empty() &&
        redoText.back() != ' ' && redoText.back() != '\t') {
        redoText.push_back(replaying ? '\t' : ' ');
    }
    const PlayMode old = mode;
    mode = newMode;
    if (!hintMap.empty() && newMode != PlayMode::PersonSelected && newMode != PlayMode::BoxSelected) {
        hintMap = CellMap();
        autoSelectCell = -1;
        InvalidateBoard();
    }
    if (old == PlayMode::Solved && newMode != PlayMode::Solved) ShowScore();
}

bool PlayController::PerformStep(char c) {
    if (!board || board->cells.empty() || board->personCell < 0) return false;
    const int d = LetterDirection(c);
    if (d < 0) return false;
    auto& cells = board->cells;
    const std::int32_t p = board->personCell;
    const std::int32_t t = board->Neighbour(p, d);
    if (cells[t] & SolidMask) return false;
    const bool upper = c >= 'A' && c <= 'Z';
    bool pushed = false;
    if (cells[t] & BoxBit) {
        if (!upper && IsPlainLetter(c)) return false;
        if (!upper) c = static_cast<char>(c - 'a' + 'A');  // the history records the push
        const std::int32_t b = board->Neighbour(t, d);
        if (cells[b] & BlockMask) return false;
        Select(b);
        InvalidateCell();
        pushStack.push_back(lastPush);
        if (lastPush.cell != t) {
            ++change;
            ++inLine;
        } else if (lastPush.direction != d) {
            ++inLine;
        }
        lastPush = {b, d};
        if (history.empty() || history.back() > 'Z') ++steps;
        cells[b] |= BoxBit;
        cells[t] &= static_cast<std::uint8_t>(~BoxBit);
        if (cells[b] & TargetBit) --board->openTargets;
        if (cells[t] & TargetBit) ++board->openTargets;
        ++pushes;
        pushed = true;
    } else if (upper) {
        return false;
    }
    Select(p);
    InvalidateCell();
    board->personCell = t;
    Select(t);
    InvalidateCell();
    history.push_back(c);
    if (!pushed) ++moves;
    return true;
}

void PlayController::InvalidateCell() {
    // In Idle nothing is selected or moving, so no tile needs a repaint.
    if (mode != PlayMode::Idle) window.InvalidateCell(selCol, selRow);
}

void PlayController::InvalidateBoard() {
    if (board) window.InvalidateBoard();
}

void PlayController::Select(std::int32_t cell) {
    selCol = cell % board->width;
    selRow = cell / board->width;
}

bool PlayController::IsInnerCell(std::int32_t col, std::int32_t row) const {
    return board && col >= 1 && col <= board->width - 2 && row >= 1 && row <= board->height - 2;
}

std::int32_t PlayController::PersonCol() const {
    return board && board->width > 0 ? board->personCell % board->width : -1;
}

std::int32_t PlayController::PersonRow() const {
    return board && board->width > 0 ? board->personCell / board->width : -1;
}

PlayView PlayController::View() const {
    return PlayView{
        .board = board.get(),
        .level = board ? board->Level() : nullptr,
        .collection = collection.get(),
        .player = player.get(),
        .settings = settings,
        .mode = mode,
        .levelNo = levelNo,
        .history = history,
        .moveQueue = moveQueue,
        .redoText = redoText,
        .storedSolution = storedSolution,
        .pushes = pushes,
        .moves = moves,
        .change = change,
        .inLine = inLine,
        .steps = steps,
        .lastPush = lastPush,
        .pushStack = pushStack,
        .selCol = selCol,
        .selRow = selRow,
        .hintMap = hintMap,
        .autoSelectCell = autoSelectCell,
        .animPhase = animPhase,
        .pace = timerInterval,
        .replaying = replaying,
        .timerRunning = timerId != 0,
        .recordLookedUp = recordLookedUp,
        .mouseDisabled = mouseDisabled,
    };
}

void PlayController::ApplySettings(const PlaySettings& changed) {
    const bool recount = changed.pushAddsMove != settings.pushAddsMove;
    settings = changed;
    // The counters and the score count moves differently with this option, so they are shown again.
    if (recount) {
        ShowScore();
        ShowCounters();
    }
    mouseDisabled = !settings.mouseSupport || (board && !board->mouseAllowed);
}
