// The search thread writes its result once and raises finished; the play thread reads it only after that.
#include "play/SolverTask.h"

#include <system_error>
#include <thread>
#include <utility>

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
    auto started = std::make_shared<Search>();
    started->position = CopyBoard(board);
    started->position->origin = nullptr;  // the search must not follow links into the collection
    Search* state = started.get();        // kept alive by the thread's own share while Solve runs
    options.stop = &state->stop;
    options.progress = [state](const SolveProgress& p) { state->positions = p.positions; };
    try {
        // Detached: nobody ever waits for it. Its share of the state is let go when it returns.
        std::thread([state = started, options = std::move(options), solve = searchFunction] {
            SolveResult result = solve(*state->position, options);
            state->positions = result.positions;
            state->outcome = std::move(result);
            state->finished.store(true, std::memory_order_release);
        }).detach();
    } catch (const std::system_error&) {
        started->outcome.reason = "no thread for the search";
        started->finished.store(true, std::memory_order_release);
    }
    search = std::move(started);
}

void SolverTask::Cancel() {
    if (!search) return;
    search->stop = true;
    WindingDown();  // forgets the searches that have ended
    if (!search->finished.load(std::memory_order_acquire)) cancelled.push_back(search);
    search.reset();
}

bool SolverTask::TakeResult(SolveResult& result) {
    if (!Running() && search) {
        result = std::move(search->outcome);
        search.reset();
        return true;
    }
    return false;
}

int SolverTask::WindingDown() {
    std::erase_if(cancelled, [](const std::weak_ptr<Search>& s) { return s.expired(); });
    return static_cast<int>(cancelled.size());
}
