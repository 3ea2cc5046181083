// The solver's cost per stored position on rooms of about 15 x 15 with 20 to 30 boxes (large-rooms.fvs, made
// by the generator and drawn by hand): each level's fewest-pushes search stores the same number of positions
// in every run, so the CPU time per position compares builds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "board/Board.h"
#include "records/Collection.h"
#include "solver/Solver.h"

namespace {

void BM_LargeRooms(benchmark::State& state) {
    const std::string path = std::string(ZELVORIN_BENCH_DATA_DIR) + "/large-rooms.fvs";
    if (!std::filesystem::exists(path)) {
        state.SkipWithError((path + " is not there").c_str());
        return;
    }
    Collection collection;
    collection.Load(path);
    std::uint64_t positions = 0;
    double cpuSeconds = 0;
    int levels = 0;
    for (auto _ : state) {
        for (std::int32_t n = 1; n < collection.SlotCount(); ++n) {
            if (!collection.IsLevel(n)) continue;
            SolveOptions options;
            options.mode = SolveMode::FewestPushes;
            options.timeLimitSeconds = 0;
            options.positionLimit = static_cast<std::uint64_t>(state.range(0));
            const SolveResult result = Solve(*collection.levels[static_cast<std::size_t>(n)], options);
            positions += result.positions;
            cpuSeconds += result.cpuSeconds;
            ++levels;
        }
    }
    state.counters["levels"] = levels;
    state.counters["positions"] = static_cast<double>(positions);
    state.counters["positions_per_cpu_s"] = cpuSeconds > 0 ? static_cast<double>(positions) / cpuSeconds : 0;
}
BENCHMARK(BM_LargeRooms)->Arg(300000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
