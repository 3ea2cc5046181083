// Choosing the level: starting a level afresh, the level edit, the spin button and stepping.
#include "play/PlayController.h"

// Moves play from one level to another. SetLevel is the path every level change takes: it tears
// down the search, hints, board and move texts of the level being left, copies level n from the
// collection into a fresh board and engine, and refreshes the number box, counters, score, caption
// and mode. The edit box, the spin button, stepping and the release after a solve work out a slot
// number from levelNo and hand it to SetLevel, mostly with Resume. ReadControls and WriteControls
// move levelNo between the number box and the controller.
void PlayController::ReadControls() { window.ReadLevelNumber(levelNo); }

void PlayController::WriteControls() { window.WriteLevelNumber(levelNo); }

std::uint32_t PlayController::SetLevel(std::uint32_t n, LevelStart start) {
    const Operation operation(*this);
    // Without a collection nothing is torn down and the number box is left as it was.
    if (!collection) return 0;
    CancelSearch();
    // The moves must be kept before the board and history are cleared below, or the level being
    // left would be stored with nothing.
    KeepLevelMoves();
    hintMoves.clear();
    board.reset();
    ++boardGeneration;
    // A number above INT32_MAX cannot name a signed slot, so the board stays null and the call
    // answers 0.
    if (n <= static_cast<std::uint32_t>(INT32_MAX)) board = collection->CopyLevel(static_cast<std::int32_t>(n));
    engine = board ? MoveEngine(*board) : MoveEngine();
    history.clear();
    moveQueue.clear();
    redoText.clear();
    solveNote.clear();
    // The mouse setting is applied again for each level, so a level that forbade the mouse does
    // not carry that into the next one.
    mouseDisabled = !settings.mouseSupport;
    std::uint32_t result = 0;
    if (!board) {
        window.InvalidateClient(true);
    } else {
        window.FitWindowToBoard(false);
        if (!board->mouseAllowed) mouseDisabled = true;
        board->CountOpenTargets();
        // Only a level that was actually copied is reported: SetLevel(5) on an empty slot answers
        // 0, and the box then shows 0.
        result = n;
    }
    recordLookedUp = false;
    ReadControls();
    // Whatever the box held, levelNo is replaced by the result, so the box shows either n or 0.
    levelNo = result;
    WriteControls();
    ShowCounters();
    ShowScore();
    window.InvalidateClient(false);
    SetMode(PlayMode::Idle);
    SetTimerInterval(Pace::Idle);
    // Author "A" with title "T" gives "A - T"; with no author but title "T", the title is appended
    // to the default caption.
    std::string caption = "Zelvorin";
    if (board) {
        const Board* r = board->Level();
        if (!r->author.empty()) caption = r->author;
        if (!r->title.empty()) caption += " - " + r->title;
    }
    window.SetCaption(caption);
    // Kept moves are replayed only after the reset above, so they play on the new board with the
    // counters and history starting from empty.
    if (start == LevelStart::Resume) ResumeLevelMoves();
    return result;
}

void PlayController::OnLevelEdit() {
    const Operation operation(*this);
    if (!collection) return;
    // A box emptied to type a new number names no level; the level in play must not start again.
    if (!window.ReadLevelNumber(levelNo)) return;
    // A number that names no level, or does not fit a signed slot, is ignored here;
    // OnLevelEditDone puts the level in play back into the box.
    if (levelNo <= static_cast<std::uint32_t>(INT32_MAX) && collection->IsLevel(static_cast<std::int32_t>(levelNo))) {
        // The number of the level in play typed again starts it afresh, its attempt kept as a snapshot.
        if (static_cast<std::int32_t>(levelNo) == LevelSlot()) {
            KeepAttempt();
            SetLevel(levelNo, LevelStart::Fresh);
        } else {
            SetLevel(levelNo, LevelStart::Resume);
        }
    }
}

void PlayController::OnLevelEditDone() {
    // The box may hold a number that names no level, or nothing: it shows the level in play again.
    std::uint32_t inPlay = 0;
    if (collection && board) {
        // Slots are matched by comparing the loaded level's address, starting at slot 1; with no
        // match the box shows 0.
        for (std::int32_t n = 1; n < collection->SlotCount(); ++n) {
            if (collection->levels[static_cast<std::size_t>(n)].get() == board->Level()) inPlay = static_cast<std::uint32_t>(n);
        }
    }
    levelNo = inPlay;
    WriteControls();
}

int PlayController::OnLevelSpin(std::int32_t& delta) {
    const Operation operation(*this);
    ReadControls();
    if (!collection) {
        levelNo = 0;
        WriteControls();
        return 0;
    }
    // The spin keeps its default range, in which the up arrow reports -1: up means the next level.
    const std::int32_t d = -delta;
    // The flipped value is written back so the spin control moves the way the level moved; it is
    // set to 0 below when the end is reached.
    delta = d;
    const std::int64_t count = collection->SlotCount();
    auto isLevel = [&](std::int64_t n) { return n >= 0 && n < count && collection->IsLevel(static_cast<std::int32_t>(n)); };
    auto firstLevel = [&]() -> std::int64_t {
        for (std::int64_t n = 0; n < count; ++n)
            if (isLevel(n)) return n;
        return 0;
    };
    auto lastLevel = [&]() -> std::int64_t {
        for (std::int64_t n = count - 1; n >= 0; --n)
            if (isLevel(n)) return n;
        return 0;
    };
    // With levelNo 3 and the up arrow (delta -1), d is 1 and n is 4; if slot 4 holds no level, the
    // loop below moves on to 5, 6 and so on.
    std::int64_t n = static_cast<std::int64_t>(levelNo) + d;
    // Going past either end clamps to the first or last real level. If there is none, firstLevel
    // and lastLevel answer 0.
    if (n < 0) {
        delta = 0;
        n = firstLevel();
    } else if (n >= count) {
        delta = 0;
        n = lastLevel();
    } else {
        const std::int64_t towards = d >= 0 ? 1 : -1;
        while (!isLevel(n) && n >= 0 && n < count) n += towards;
        if (n < 0) n = firstLevel();
        if (n >= count) n = lastLevel();
    }
    levelNo = static_cast<std::uint32_t>(n);
    WriteControls();
    // SetLevel writes its own result to the box, which overwrites the n shown here when that slot
    // cannot be copied.
    SetLevel(levelNo, LevelStart::Resume);
    window.FocusTopBar();
    SetMode(PlayMode::Idle);
    return 0;
}

void PlayController::StepLevel(std::int32_t delta, bool skipSolved) {
    const Operation operation(*this);
    ReadControls();
    for (;;) {
        const std::int64_t n = static_cast<std::int64_t>(levelNo) + delta;
        // Stepping stops at the first slot that is not a level; it does not jump over gaps the way
        // the spin does.
        if (!collection || n < 0 || n >= collection->SlotCount() || !collection->IsLevel(static_cast<std::int32_t>(n))) {
            break;
        }
        SetLevel(static_cast<std::uint32_t>(n), LevelStart::Resume);
        if (!skipSolved) break;
        // Marking the record as looked up keeps a later lookup from repeating this one for the
        // level just set.
        recordLookedUp = true;
        RecordCache* record = CurrentRecord();
        if (player && record) player->Lookup(*board->Level(), *record, storedSolution);
        // With skipSolved, the loop keeps stepping in the same direction and stops on the first
        // level that has no stored solution.
        if (storedSolution.empty()) break;
    }
    // SetLevel already showed the score before the lookup, so it is drawn again to include the
    // solution that was found.
    if (!storedSolution.empty()) ShowScore();
}

void PlayController::GoOnAfterSolve() {
    const Operation operation(*this);
    ReadControls();
    const std::int64_t next = static_cast<std::int64_t>(levelNo) + 1;
    // Only the slot right after this one is tried; when it is empty or past the end, play stays on
    // the solved level.
    if (collection && next < collection->SlotCount() && collection->IsLevel(static_cast<std::int32_t>(next))) {
        SetLevel(static_cast<std::uint32_t>(next), LevelStart::Resume);
    }
}

LevelProgress PlayController::LevelRecord(std::int32_t n) {
    // A default LevelProgress stands for not solved.
    if (!player || !collection || !collection->IsLevel(n)) return {};
    return LookUpProgress(*player, *collection, n);
}
