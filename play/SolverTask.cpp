// The search thread writes its result once and raises finished; the play thread reads it only after that.
#include "play/SolverTask.h"

namespace {

// Long enough for every level we know; a player waits no longer for an answer.
constexpr double GameSearchSeconds = 30;
// A hint on the hardest bundled level comes after this share of the time rather than half of it.
constexpr double HintProofShare = 0.1;

}  // namespace

SolveOptions GameSearchOptions(SearchGoal goal) {
    SolveOptions options;
    options.timeLimitSeconds = GameSearchSeconds;
    if (goal == SearchGoal::Hint) options.proofShare = HintProofShare;
    return options;
}

void SolverTask::Start(const Board& board, SolveOptions options) {
    Cancel();
    position = CopyBoard(board);
    position->origin = nullptr;  // the search must not follow links into the collection
    stop = false;
    finished = false;
    positions = 0;
    thread = std::thread([this, options = std::move(options)]() mutable {
        options.stop = &stop;
        options.progress = [this](const SolveProgress& p) { positions = p.positions; };
        SolveResult result = Solve(*position, options);
        positions = result.positions;
        outcome = std::move(result);
        finished = true;
    });
}

void SolverTask::Cancel() {
    if (!thread.joinable()) return;
    stop = true;
    thread.join();
}

bool SolverTask::TakeResult(SolveResult& result) {
    if (!thread.joinable() || !finished.load()) return false;
    thread.join();
    result = std::move(outcome);
    return true;
}
