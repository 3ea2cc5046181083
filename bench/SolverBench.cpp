// The solver on the bundled levels and on the public hexagonal levels: positions per second and bytes per
// position, the time to the first hint on the hardest bundled level, how soon a raised stop flag gives the
// caller control back, up to the largest rooms the solver numbers, and what cancelling a hint costs the
// window's thread. Each run is long, so each is made once; the figures are in the counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/Board.h"
#include "play/SolverTask.h"
#include "records/Collection.h"
#include "solver/Solver.h"

namespace {

// The bundled level the solver needs longest for; a hint there is the slowest a player of the bundled
// levels meets.
constexpr std::int32_t HardestBundledLevel = 34;

// Seconds each level of a collection may take: ZELVORIN_BENCH_SOLVE_SECONDS, or 10.
double LevelSeconds() {
    const char* text = std::getenv("ZELVORIN_BENCH_SOLVE_SECONDS");
    const double seconds = text ? std::atof(text) : 0;
    return seconds > 0 ? seconds : 10;
}

std::unique_ptr<Collection> LoadCollection(const std::string& path) {
    if (!std::filesystem::exists(path)) return nullptr;
    auto collection = std::make_unique<Collection>();
    collection->Load(path);
    return collection;
}

void BM_SolveCollection(benchmark::State& state, const std::string& path) {
    const std::unique_ptr<Collection> collection = LoadCollection(path);
    if (!collection) {
        state.SkipWithError((path + " is not there").c_str());
        return;
    }
    std::uint64_t positions = 0;
    double cpuSeconds = 0;
    std::size_t peakBytes = 0;
    double mostBytesPerPosition = 0;
    int levels = 0, solved = 0, proven = 0;
    for (auto _ : state) {
        for (std::int32_t n = 1; n < collection->SlotCount(); ++n) {
            if (!collection->IsLevel(n)) continue;
            SolveOptions options;
            options.timeLimitSeconds = LevelSeconds();
            const SolveResult result = Solve(*collection->levels[static_cast<std::size_t>(n)], options);
            ++levels;
            solved += result.outcome == SolveOutcome::Solved ? 1 : 0;
            proven += result.proven ? 1 : 0;
            positions += result.positions;
            cpuSeconds += result.cpuSeconds;
            peakBytes += result.peakBytes;
            // Small searches carry the tables' fixed start size; only searches large enough to matter count.
            if (result.positions >= 100000)
                mostBytesPerPosition = std::max(mostBytesPerPosition, static_cast<double>(result.peakBytes) / result.positions);
        }
    }
    state.counters["levels"] = levels;
    state.counters["solved"] = solved;
    state.counters["proven"] = proven;
    state.counters["positions"] = static_cast<double>(positions);
    state.counters["positions_per_s"] = cpuSeconds > 0 ? static_cast<double>(positions) / cpuSeconds : 0;
    state.counters["bytes_per_position"] = positions > 0 ? static_cast<double>(peakBytes) / positions : 0;
    state.counters["most_bytes_per_position"] = mostBytesPerPosition;
    state.counters["level_limit_s"] = LevelSeconds();
}
BENCHMARK_CAPTURE(BM_SolveCollection, bundled, std::string(ZELVORIN_LEVELS_DIR) + "/starter.fvs")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_SolveCollection, dwshex, std::string(ZELVORIN_PUBLIC_LEVELS_DIR) + "/dwshex.txt")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

std::unique_ptr<Board> HardestLevel() {
    const std::unique_ptr<Collection> collection = LoadCollection(std::string(ZELVORIN_LEVELS_DIR) + "/starter.fvs");
    if (!collection || !collection->IsLevel(HardestBundledLevel)) return nullptr;
    std::unique_ptr<Board> level = collection->CopyLevel(HardestBundledLevel);
    level->origin = nullptr;  // the collection goes away with this function
    return level;
}

// From the start of the hardest bundled level, as F3 searches: the wall time until the hint can be shown.
void BM_FirstHint(benchmark::State& state) {
    const std::unique_ptr<Board> level = HardestLevel();
    if (!level) {
        state.SkipWithError("the bundled collection is not there");
        return;
    }
    SolveResult result;
    for (auto _ : state) {
        result = Solve(*level, GameSearchOptions(SearchGoal::Hint));
    }
    state.counters["solved"] = result.outcome == SolveOutcome::Solved ? 1 : 0;
    state.counters["pushes"] = result.pushes;
    state.counters["proven"] = result.proven ? 1 : 0;
    state.counters["positions"] = static_cast<double>(result.positions);
}
BENCHMARK(BM_FirstHint)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A room of the given inner size with nothing inside but the person, boxes spaced out in its left third and
// as many targets in its right third: far more positions than any search can see. 38 x 38 with 30 boxes has
// the largest tables and the costliest bound per position of the rooms a search gets far in; 255 x 255 is
// about the most floor the solver numbers.
std::unique_ptr<Board> OpenRoom(int columns, int rowCount, int boxCount) {
    std::vector<std::string> rows;
    int boxes = 0, targets = 0;
    for (int r = 0; r < rowCount + 2; ++r) {
        std::string row = r % 2 == 1 ? " " : "";
        for (int c = 0; c < columns + 2; ++c) {
            char cell = ' ';
            if (r == 0 || r == rowCount + 1 || c == 0 || c == columns + 1) cell = '#';
            else if (r == 1 && c == 1) cell = '@';
            else if (r % 2 == 0 && c % 2 == 0 && c < columns / 3 && boxes < boxCount) cell = '$', ++boxes;
            else if (r % 2 == 0 && c % 2 == 0 && c > 2 * columns / 3 && targets < boxCount) cell = '.', ++targets;
            row += cell;
            row += ' ';
        }
        rows.push_back(row);
    }
    return BuildBoard(rows, 1);
}

// The boards of the stop and cancel figures, by number: 0 the hardest bundled level, 1 and 2 the 38 x 38 room
// (fewest pushes, fast), then rooms the game's hint searches in the Auto mode: 3 120 x 120 with 200 boxes,
// 4 250 x 250 with 300 boxes, 5 255 x 255 with 1,000 boxes (the largest).
std::unique_ptr<Board> StopBoard(std::int64_t which) {
    switch (which) {
    case 0: return HardestLevel();
    case 1:
    case 2: return OpenRoom(38, 38, 30);
    case 3: return OpenRoom(120, 120, 200);
    case 4: return OpenRoom(250, 250, 300);
    default: return OpenRoom(255, 255, 1000);
    }
}

SolveMode StopMode(std::int64_t which) {
    return which == 2 ? SolveMode::Fast : which >= 3 ? SolveMode::Auto : SolveMode::FewestPushes;
}

// The time from raising the stop flag to the search's return, after it has run for the first argument's
// milliseconds: early on it is still building its tables or its first matching, later its tables are large.
// The second argument picks the board and the mode (StopBoard).
void BM_StopLatency(benchmark::State& state) {
    const std::unique_ptr<Board> level = StopBoard(state.range(1));
    if (!level) {
        state.SkipWithError("the bundled collection is not there");
        return;
    }
    double longest = 0;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        SolveOptions options;
        options.mode = StopMode(state.range(1));
        options.timeLimitSeconds = 0;
        options.stop = &stop;
        SolveResult result;
        std::thread search([&] { result = Solve(*level, options); });
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        const auto raised = std::chrono::steady_clock::now();
        stop = true;
        search.join();
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - raised).count();
        if (result.outcome != SolveOutcome::Stopped) {
            state.SkipWithError("the search ended before the flag was raised");
            return;
        }
        longest = std::max(longest, waited);
        state.SetIterationTime(waited);
    }
    state.counters["longest_ms"] = longest * 1000;
}
BENCHMARK(BM_StopLatency)
    ->ArgsProduct({{1, 500, 2000}, {0, 1, 2}})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The large rooms; the largest one's search gives up after its first matching (about two seconds in), so it
// is stopped before.
BENCHMARK(BM_StopLatency)
    ->ArgsProduct({{10, 1000, 4000}, {3, 4}})
    ->Args({10, 5})
    ->Args({600, 5})
    ->Args({1500, 5})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What a cancelled hint costs the window's thread: the time SolverTask::Cancel takes after the search has
// run for the first argument's milliseconds on the board the second picks (StopBoard). The cancelled search
// winds down on its own; each iteration waits for that outside the timing.
void BM_CancelOnCallersThread(benchmark::State& state) {
    const std::unique_ptr<Board> level = StopBoard(state.range(1));
    if (!level) {
        state.SkipWithError("the bundled collection is not there");
        return;
    }
    double longest = 0;
    SolverTask task;
    for (auto _ : state) {
        task.Start(*level, GameSearchOptions(SearchGoal::Hint));
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        const auto called = std::chrono::steady_clock::now();
        task.Cancel();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - called).count();
        longest = std::max(longest, took);
        state.SetIterationTime(took);
        while (task.WindingDown() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    state.counters["longest_us"] = longest * 1e6;
}
BENCHMARK(BM_CancelOnCallersThread)
    ->ArgsProduct({{1000}, {3, 4, 5}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
