// Moves in progress of every level and the player's snapshots: kept on leaving a level, given back on
// entering it, and written to the data folder.
#include "play/PlayController.h"

#include <cstdio>
#include <ctime>

// Points the keeper at the data folder and reopens the current player's books there. Any damaged
// or unreadable book found while loading is reported.
void PlayController::KeepProgressIn(const std::string& folder) {
    keeper.SetFolder(folder);
    std::string problems;
    keeper.OpenPlayer(playerPath, problems);
    ReportKeeperProblems(problems);
}

// progressUnwritten is kept between calls. After a failed write, only the next successful write
// reports again.
void PlayController::ReportProgressWrite(const FileResult& written) {
    // Told once when writing starts to fail and once when it works again; the retries between are silent.
    if (!written.Ok() && !progressUnwritten) {
        progressUnwritten = true;
        Tell(MessageKind::Failure, "Your moves in progress could not be written: " + DescribeFileResult(written) +
                           "\nThe game keeps them and tries again whenever you rest; free some disk space or make "
                           "the folder writable, and you will be told when they are written again.");
    } else if (written.Ok() && progressUnwritten) {
        progressUnwritten = false;
        Tell(MessageKind::Notice, "Your moves in progress are written again to " + keeper.ProgressPath() + ".");
    }
}

// The keeper ends each problem line with a newline. The last one is cut off so the message does
// not end on an empty line.
void PlayController::ReportKeeperProblems(const std::string& problems) {
    if (!problems.empty()) Tell(MessageKind::Failure, problems.substr(0, problems.size() - 1));
}

// The level's progress is keyed by collection, level slot and an empty name, which sets it apart
// from named snapshots. Without a level slot or collection path nothing is kept.
void PlayController::KeepLevelMoves() {
    const std::int32_t slot = LevelSlot();
    if (slot < 0 || collectionPath.empty()) return;
    KeptMoves moves{collectionPath, slot, std::string(), history, redoText};
    // For example, a solve "lrU" is kept as redo "Url" with an empty history. HasProgress counts
    // such a level as having no progress.
    if (mode == PlayMode::Solved) {
        // A solved level comes back at its start, with the solution to redo: the record holds the solve.
        moves.redo.assign(history.rbegin(), history.rend());
        moves.history.clear();
    }
    const KeptMoves* kept = keeper.progress.Find(collectionPath, slot, std::string());
    // The keeper is only told about a real change, so an unchanged level is not marked as this
    // game's. The next merge then keeps whatever another game wrote for it.
    if (moves.history.empty() && moves.redo.empty()) {
        if (kept) keeper.RemoveProgress(collectionPath, slot);
    } else if (!kept || kept->history != moves.history || kept->redo != moves.redo) {
        keeper.PutProgress(moves);
    }
    ReportProgressWrite(keeper.SaveProgress());
}

// Replays the kept letters at once, with no timer. The redo text is replaced by the kept one, not
// merged with it. The selection is moved to the person even when no step was taken.
void PlayController::ReplayAtOnce(const KeptMoves& moves) {
    for (const char c : moves.history) {
        // A level edited since its moves were kept stops them at the first that no longer fits.
        if (!PerformStep(c)) break;
    }
    redoText = moves.redo;
    if (board) Select(board->personCell);
    ShowCounters();
    window.InvalidateClient(false);
}

// Does nothing when no level is in play or no collection is open.
void PlayController::ResumeLevelMoves() {
    const std::int32_t slot = LevelSlot();
    if (slot < 0 || collectionPath.empty()) return;
    if (const KeptMoves* kept = keeper.progress.Find(collectionPath, slot, std::string())) ReplayAtOnce(KeptMoves(*kept));
}

// Messages from both writes are queued while the operation lasts and shown together when it ends.
void PlayController::KeepProgress() {
    const Operation operation(*this);
    KeepLevelMoves();
    if (const FileResult written = keeper.SaveSnapshots(); !written.Ok())
        Tell(MessageKind::Failure, "The snapshots could not be written: " + DescribeFileResult(written));
}

// For the level in play, the live history counts and a solved level counts as none. For other
// levels, a kept redo without history is not progress.
bool PlayController::HasProgress(std::int32_t n) const {
    if (collectionPath.empty()) return false;
    if (n == LevelSlot()) return !history.empty() && mode != PlayMode::Solved;
    const KeptMoves* kept = keeper.progress.Find(collectionPath, n, std::string());
    return kept && !kept->history.empty();
}

std::int32_t PlayController::SnapshotCount(std::int32_t n) const {
    return collectionPath.empty() ? 0 : static_cast<std::int32_t>(keeper.snapshots.Of(collectionPath, n).size());
}

std::vector<KeptMoves> PlayController::Snapshots() const {
    const std::int32_t slot = LevelSlot();
    if (slot < 0 || collectionPath.empty()) return {};
    return keeper.snapshots.Of(collectionPath, slot);
}

// When pushAddsMove is set, moves include pushes. For example, 1 push and 4 moves gives "1 push, 5
// moves".
std::string PlayController::SnapshotName(const char* prefix) const {
    const MoveCounts& c = engine.Counts();
    const auto count = [](std::int64_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    const std::int64_t moves = settings.pushAddsMove ? c.moves + c.pushes : c.moves;
    return prefix + count(c.pushes, "push", "pushes") + ", " + count(moves, "move", "moves");
}

// The suffix always goes on the base name. If "X" is taken, the next try is "X (2)", then "X (3)",
// never "X (2) (3)".
std::string PlayController::UnusedSnapshotName(const std::string& base) const {
    const std::int32_t slot = LevelSlot();
    std::string name = base;
    for (int k = 2; keeper.snapshots.Find(collectionPath, slot, name); ++k) name = base + " (" + std::to_string(k) + ")";
    return name;
}

// The time is given to the minute, so two snapshots in one minute get a " (2)" suffix. If the
// local time cannot be found, the name has the counts only.
std::string PlayController::DefaultSnapshotName(std::time_t when) const {
    char time[32] = "";
    std::tm local{};
#ifdef _WIN32
    const bool known = localtime_s(&local, &when) == 0;
#else
    const bool known = localtime_r(&when, &local) != nullptr;
#endif
    if (known) std::strftime(time, sizeof time, ", %Y-%m-%d %H:%M", &local);
    return UnusedSnapshotName(SnapshotName("") + time);
}

// Answers the name used, or empty when nothing was saved. A name that is blank after cleaning gets
// the default name. A failed write still leaves the snapshot in memory.
std::string PlayController::SaveSnapshot(const std::string& name, std::time_t when) {
    const Operation operation(*this);
    const std::int32_t slot = LevelSlot();
    if (slot < 0 || collectionPath.empty() || (history.empty() && redoText.empty())) return {};
    std::string chosen = CleanSnapshotName(name);
    if (chosen.find_first_not_of(' ') == std::string::npos) chosen = DefaultSnapshotName(when);
    keeper.PutSnapshot({collectionPath, slot, chosen, history, redoText});
    if (const FileResult written = keeper.SaveSnapshots(); !written.Ok())
        Tell(MessageKind::Failure, "The snapshot is kept while the game runs, but it could not be written: " +
                           DescribeFileResult(written));
    return chosen;
}

// Skips a level that is solved or has no moves, and an attempt equal to an existing snapshot in
// both history and redo.
void PlayController::KeepAttempt() {
    const std::int32_t slot = LevelSlot();
    if (slot < 0 || collectionPath.empty() || history.empty() || mode == PlayMode::Solved) return;
    const std::vector<KeptMoves> existing = keeper.snapshots.Of(collectionPath, slot);
    for (const KeptMoves& s : existing) {
        if (s.history == history && s.redo == redoText) return;
    }
    // Each automatic snapshot gets a name of its own, so an earlier one is never replaced.
    if (!SaveSnapshot(UnusedSnapshotName(SnapshotName("Kept: "))).empty()) window.ShowNews("Kept your attempt as a snapshot");
}

// KeepAttempt may add to the same book of snapshots, so the found entry is copied before that call
// rather than held by pointer. The level then restarts fresh and the copy is replayed onto it.
bool PlayController::RestoreSnapshot(const std::string& name) {
    const Operation operation(*this);
    const std::int32_t slot = LevelSlot();
    if (slot < 0 || collectionPath.empty()) return false;
    const KeptMoves* found = keeper.snapshots.Find(collectionPath, slot, name);
    if (!found) return false;
    const KeptMoves snapshot = *found;
    KeepAttempt();
    SetLevel(static_cast<std::uint32_t>(slot), LevelStart::Fresh);
    ReplayAtOnce(snapshot);
    return true;
}

// Answers false when the level has no snapshot of that name. A failed write is reported, but the
// removal still holds in memory.
bool PlayController::DeleteSnapshot(const std::string& name) {
    const Operation operation(*this);
    const std::int32_t slot = LevelSlot();
    if (slot < 0 || collectionPath.empty() || !keeper.RemoveSnapshot(collectionPath, slot, name)) return false;
    ReportSnapshotsWrite();
    return true;
}

// Refuses a snapshot of another collection or level, one with no name, and one whose name is
// already taken. An existing snapshot is therefore never overwritten.
bool PlayController::PutBackSnapshot(const KeptMoves& snapshot) {
    const Operation operation(*this);
    const std::int32_t slot = LevelSlot();
    if (slot < 0 || collectionPath.empty() || snapshot.collection != collectionPath || snapshot.level != slot ||
        snapshot.name.empty() || keeper.snapshots.Find(collectionPath, slot, snapshot.name))
        return false;
    keeper.PutSnapshot(snapshot);
    ReportSnapshotsWrite();
    return true;
}

// The new name is cleaned before the blank check. The keeper also refuses a name another snapshot
// of the level already has.
bool PlayController::RenameSnapshot(const std::string& from, const std::string& to) {
    const Operation operation(*this);
    const std::int32_t slot = LevelSlot();
    const std::string clean = CleanSnapshotName(to);
    if (slot < 0 || collectionPath.empty() || clean.find_first_not_of(' ') == std::string::npos) return false;
    if (!keeper.RenameSnapshot(collectionPath, slot, from, clean)) return false;
    ReportSnapshotsWrite();
    return true;
}

// Used after each change to a single snapshot. Reports a write failure only, since success is
// shown by the changed list.
void PlayController::ReportSnapshotsWrite() {
    if (const FileResult written = keeper.SaveSnapshots(); !written.Ok())
        Tell(MessageKind::Failure, "The change to the snapshots could not be written: " + DescribeFileResult(written));
}
