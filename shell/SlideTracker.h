// Which pieces moved one cell since the board was last shown, and how far along their slide from there is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/Board.h"
#include "shell/BoardPainter.h"

// The window's memory of the last position it drew. The controller alone decides where pieces are; the
// tracker only notices that the person took one step (with the box it pushed or pulled) and lets the
// window draw them part of the way between their old and new cells for a while. Time comes in as a number
// of milliseconds from any fixed start, so tests can drive it.
class SlideTracker {
public:
    // Compares the board about to be shown with the one shown before. One step of the person starts a slide
    // of durationMs from nowMs; a durationMs of 0, a jump, a new level or a restart ends any slide at once.
    void Observe(const Board* board, std::size_t historyLength, std::int64_t nowMs, std::int32_t durationMs);
    // Forgets the position shown, so the next Observe starts no slide.
    void Reset();

    bool Sliding(std::int64_t nowMs) const { return pieces[0].to >= 0 && nowMs < start + duration; }
    // 0 at the old cells, 1 at the new ones; 1 when nothing slides.
    double Progress(std::int64_t nowMs) const;
    // The person first, then the box it moved; a to of -1 is no piece.
    const std::array<SlidingPiece, 2>& Pieces() const { return pieces; }

private:
    const Board* shownBoard = nullptr;
    const Board* shownLevel = nullptr;
    std::int32_t shownPerson = -1;
    std::size_t shownHistory = 0;
    std::vector<bool> shownBoxes;
    std::array<SlidingPiece, 2> pieces{};
    std::int64_t start = 0;
    std::int32_t duration = 0;
};
