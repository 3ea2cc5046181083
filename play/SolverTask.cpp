// The search thread writes its result once and raises finished; the play thread reads it only after that.
#include "play/SolverTask.h"

void SolverTask::Start(const Board& board, double timeLimitSeconds) {
    Cancel();
    position = CopyBoard(board);
    position->origin = nullptr;  // the search must not follow links into the collection
    stop = false;
    finished = false;
    positions = 0;
    thread = std::thread([this, timeLimitSeconds] {
        SolveOptions options;
        options.timeLimitSeconds = timeLimitSeconds;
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
