// Noticing single steps between two shown positions, so that the window can slide the pieces that moved.
#include "shell/SlideTracker.h"

#include <algorithm>

namespace {

// The direction that leads from one cell to its neighbour, or -1 when they are not neighbours.
int StepDirection(const Board& board, std::int32_t from, std::int32_t to) {
    for (int d = 0; d < 6; ++d)
        if (board.Neighbour(from, d) == to) return d;
    return -1;
}

bool HasBox(const std::vector<bool>& boxes, std::int32_t cell) {
    return cell >= 0 && static_cast<std::size_t>(cell) < boxes.size() && boxes[static_cast<std::size_t>(cell)];
}

}  // namespace

void SlideTracker::Reset() {
    shownBoard = nullptr;
    shownLevel = nullptr;
    pieces = {};
}

double SlideTracker::Progress(std::int64_t nowMs) const {
    if (!Sliding(nowMs) || duration <= 0) return 1.0;
    return std::clamp(static_cast<double>(nowMs - start) / duration, 0.0, 1.0);
}

void SlideTracker::Observe(const Board* board, std::size_t historyLength, std::int64_t nowMs, std::int32_t durationMs) {
    if (board == nullptr) {
        Reset();
        return;
    }
    const bool sameLevel = board == shownBoard && board->Level() == shownLevel && shownBoxes.size() == board->cells.size();
    if (sameLevel && board->personCell == shownPerson && historyLength == shownHistory) return;

    std::vector<bool> boxes(board->cells.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i] = (board->cells[i] & BoxBit) != 0;

    pieces = {};
    // A step forward or back changes the history by one move; anything else (a restart, a paste, a level)
    // shows the new position at once.
    const std::size_t change = historyLength > shownHistory ? historyLength - shownHistory : shownHistory - historyLength;
    const int d = sameLevel && change == 1 && durationMs > 0 ? StepDirection(*board, shownPerson, board->personCell) : -1;
    if (d >= 0) {
        pieces[0] = {shownPerson, board->personCell};
        // A push moves the box ahead of the person on; undoing one pulls the box behind the person after it.
        const std::int32_t pushedFrom = board->personCell;
        const std::int32_t pushedTo = board->Neighbour(board->personCell, d);
        const std::int32_t pulledFrom = board->Neighbour(shownPerson, Opposite(static_cast<Direction>(d)));
        const std::int32_t pulledTo = shownPerson;
        if (HasBox(shownBoxes, pushedFrom) && !HasBox(boxes, pushedFrom) && HasBox(boxes, pushedTo) &&
            !HasBox(shownBoxes, pushedTo)) {
            pieces[1] = {pushedFrom, pushedTo};
        } else if (HasBox(shownBoxes, pulledFrom) && !HasBox(boxes, pulledFrom) && HasBox(boxes, pulledTo) &&
                   !HasBox(shownBoxes, pulledTo)) {
            pieces[1] = {pulledFrom, pulledTo};
        }
        start = nowMs;
        duration = durationMs;
    }

    shownBoard = board;
    shownLevel = board->Level();
    shownPerson = board->personCell;
    shownHistory = historyLength;
    shownBoxes = std::move(boxes);
}
