// Play state basics: the mode switch, the one forward step and the redraw requests.
#include "play/PlayController.h"

#include <utility>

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
    // Only a key run keeps count of its typed keys; every other mode queues letters of its own.
    if (newMode != PlayMode::RunKeys) typedKeys = 0;
    if (!hintMap.empty() && newMode != PlayMode::PersonSelected && newMode != PlayMode::BoxSelected) {
        hintMap = CellMap();
        autoSelectCell = -1;
        InvalidateBoard();
    }
    if (old == PlayMode::Solved && newMode != PlayMode::Solved) {
        solveNote.clear();
        ShowScore();
    }
}

bool PlayController::PerformStep(char c) {
    if (!board || board->cells.empty() || board->personCell < 0) return false;
    const std::int32_t p = board->personCell;
    const char recorded = engine.Step(c);
    if (recorded == 0) return false;
    if (IsPushLetter(recorded)) {
        Select(engine.LastPush().cell);
        InvalidateCell();
    }
    Select(p);
    InvalidateCell();
    Select(board->personCell);
    InvalidateCell();
    history.push_back(recorded);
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
        .record = LevelSlot() >= 0 ? &std::as_const(*collection).RecordOf(LevelSlot()) : nullptr,
        .collection = collection.get(),
        .player = player.get(),
        .collectionPath = collectionPath,
        .playerPath = playerPath,
        .playerName = playerName,
        .settings = settings,
        .mode = mode,
        .levelNo = levelNo,
        .history = history,
        .moveQueue = moveQueue,
        .redoText = redoText,
        .storedSolution = storedSolution,
        .pushes = engine.Counts().pushes,
        .moves = engine.Counts().moves,
        .change = engine.Counts().change,
        .inLine = engine.Counts().inLine,
        .steps = engine.Counts().steps,
        .lastPush = engine.LastPush(),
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

PlayController::Operation::~Operation() {
    if (--controller.operationDepth == 0) controller.DeliverNews();
}

void PlayController::Tell(MessageKind kind, std::string text) {
    news.emplace_back(kind, std::move(text));
    if (operationDepth == 0) DeliverNews();
}

void PlayController::DeliverNews() {
    // Each message leaves the queue before its box opens, so a tick inside the box delivers only later news.
    while (!news.empty()) {
        auto [kind, text] = std::move(news.front());
        news.erase(news.begin());
        window.ShowMessage(kind, text);
    }
}
