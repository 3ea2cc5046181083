// The one rule of a step: applies move letters to a played Board and takes them back, keeping the counters.
#pragma once

#include <cstdint>
#include <vector>

#include "board/Board.h"

struct MoveCounts {
    std::int32_t pushes = 0;
    std::int32_t moves = 0;  // steps without a push
    std::int32_t change = 0;
    std::int32_t inLine = 0;
    std::int32_t steps = 0;
    bool operator==(const MoveCounts&) const = default;
};

// Where the box of the last push stands now and which way it went. Cell 0 is border, so the first push
// of a game always counts as a push of a new box.
struct PushMark {
    std::int32_t cell = 0;
    std::int32_t direction = 0;
};

// What taking a letter back found.
enum class TakeBackOutcome { TakenBack, PersonBlocked, BoxMissing };

// Plays on the cells, person and open targets of a Board it does not own; the Board must outlive it.
// A lower-case plain letter only walks, an upper-case letter must push, a lower-case group letter walks
// or pushes. The counters of the letters applied since construction or Restart are kept here.
class MoveEngine {
public:
    MoveEngine() = default;
    explicit MoveEngine(Board& board) : board(&board) {}

    // Applies one letter. Returns the letter as a history records it (a push by a lower-case group letter
    // in upper case), or 0, with nothing changed, when the letter is no move or the position forbids it.
    char Step(char letter);

    // Takes back letter, the last one Step returned. Nothing changes unless it is TakenBack.
    TakeBackOutcome TakeBack(char letter);

    // Forgets which letters came before: the next push starts a new step, and no push is left to take back.
    // The counters and the last push stay.
    void ForgetHistory();

    const MoveCounts& Counts() const { return counts; }
    PushMark LastPush() const { return lastPush; }

private:
    // What a push changed besides the cells, to be restored when it is taken back.
    struct PushRecord {
        PushMark before;
        std::int64_t walksBefore = 0;  // walking letters between the push before and this one
    };

    Board* board = nullptr;
    MoveCounts counts;
    PushMark lastPush;
    std::vector<PushRecord> pushes;  // one per push applied, latest last
    std::int64_t walksSincePush = 0;
};
