// How long the mouse commands' searches take: a drag plan, a box hint map, a click on a target (in both forms
// of the push planner) and a click on a free cell.
#include "board/Board.h"
#include "board/PushPlanner.h"
#include "BenchLevels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace {

// A 40 x 40 room drawn in the collection format, with 30 boxes spread over it and, with rocks, small
// clusters of wall cells every few cells, so that walks and pushes have to go round them.
std::unique_ptr<Board> Room40(bool rocks) {
    constexpr int Inner = 40;
    std::vector<std::string> rows;
    int boxes = 0;
    for (int row = 0; row < Inner + 2; ++row) {
        std::string text = row % 2 == 0 ? " " : "";
        for (int col = 0; col < Inner + 2; ++col) {
            const bool ring = row == 0 || col == 0 || row == Inner + 1 || col == Inner + 1;
            char c = ring ? '#' : '-';
            const bool rock = rocks && row % 6 != 0 && row % 6 != 5 && (col + row / 6 * 3) % 7 < 2;
            if (!ring && rock) c = '#';
            if (!ring && !rock && row > 2 && col > 2 && (row * 17 + col * 29) % 47 == 0 && boxes < 30) {
                c = '$';
                ++boxes;
            }
            if (row == Inner / 2 && col == Inner / 2) c = '@';
            text += c;
            text += ' ';
        }
        rows.push_back(text);
    }
    return BuildBoard(rows, 1);
}

struct Scene {
    std::unique_ptr<Board> board;
    std::int32_t box = -1;     // the box planned for
    std::int32_t target = -1;  // the open cell that box needs most pushes to reach
    std::int32_t boxCount = 0;
};

// Picks the first box the person can push and, as the target, the cell it needs most pushes to reach.
Scene Prepare(std::unique_ptr<Board> board) {
    Scene scene;
    if (!board || board->personCell < 0) return scene;
    for (std::int32_t i = 0; i < board->Size(); ++i) {
        if (board->cells[i] != BoxBit) continue;
        ++scene.boxCount;
        if (scene.box >= 0) continue;
        const CellMap reach = board->PushReachMap(i);
        if (reach.empty()) continue;
        std::int32_t most = 0;
        for (std::int32_t cell = 0; cell < board->Size(); ++cell) {
            if (!reach[cell] || cell == i) continue;
            const std::int32_t n = board->PushCount(i, cell);
            if (n > most) {
                most = n;
                scene.target = cell;
            }
        }
        if (scene.target >= 0) scene.box = i;
    }
    scene.board = std::move(board);
    return scene;
}

const Scene& Room() {
    static const Scene scene = Prepare(Room40(false));
    return scene;
}

const Scene& RockClusters() {
    static const Scene scene = Prepare(Room40(true));
    return scene;
}

// The largest level of the bundled collection, when it is there.
const Scene& LargestBundledLevel() {
    static const Scene scene = [] {
        std::unique_ptr<Board> board = LoadLargestBundledLevel();
        return board ? Prepare(std::move(board)) : Scene{};
    }();
    return scene;
}

// A fresh planner for every command, as the game's mouse commands make one.
PlannerForm FormOf(const benchmark::State& state) {
    return state.range(0) == 0 ? PlannerForm::Plain : PlannerForm::Fast;
}

bool Ready(benchmark::State& state, const Scene& scene) {
    if (scene.box >= 0) return true;
    state.SkipWithError("level not available");
    return false;
}

void RunPushPath(benchmark::State& state, const Scene& scene) {
    if (!Ready(state, scene)) return;
    std::string text;
    std::int32_t pushes = 0;
    for (auto _ : state) {
        pushes = PushPlanner(FormOf(state)).Path(*scene.board, scene.box, scene.target, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["pushes"] = pushes;
    state.counters["letters"] = static_cast<double>(text.size());
}

void RunPushReachMap(benchmark::State& state, const Scene& scene) {
    if (!Ready(state, scene)) return;
    for (auto _ : state) {
        CellMap map = PushPlanner(FormOf(state)).ReachMap(*scene.board, scene.box);
        benchmark::DoNotOptimize(map.data());
    }
}

void RunBoxesReaching(benchmark::State& state, const Scene& scene) {
    if (!Ready(state, scene)) return;
    std::int32_t bestBox = -1;
    for (auto _ : state) {
        CellMap map = PushPlanner(FormOf(state)).BoxesReaching(*scene.board, scene.target, bestBox);
        benchmark::DoNotOptimize(map.data());
    }
    state.counters["boxes"] = scene.boxCount;
}

// The person's walking distances, which a click on a free cell asks for; the planner's form does not matter here.
void RunDistanceMap(benchmark::State& state, const Scene& scene) {
    if (!Ready(state, scene)) return;
    for (auto _ : state) {
        CellMap map = scene.board->DistanceMap(scene.board->personCell);
        benchmark::DoNotOptimize(map.data());
    }
}

// The largest room a level may be, with state.range(0) boxes spread over it and the target in its middle:
// the hint's cost must grow with what each box's own search visits, not with the boxes times the room.
void BM_BoxesReachingLargestRoom(benchmark::State& state) {
    constexpr int Side = MaxLevelSide;
    const auto boxCount = static_cast<std::int32_t>(state.range(0));
    std::vector<std::string> grid(Side, std::string(Side, '-'));
    for (int r = 0; r < Side; ++r) grid[r][0] = grid[r][Side - 1] = '#';
    grid[0].assign(Side, '#');
    grid[Side - 1].assign(Side, '#');
    grid[1][1] = '@';
    grid[Side / 2][Side / 2] = '.';
    std::uint32_t seed = 12345;
    for (std::int32_t placed = 0; placed < boxCount;) {
        seed = seed * 1103515245u + 12345u;
        const int r = 1 + static_cast<int>(seed >> 8) % (Side - 2);
        seed = seed * 1103515245u + 12345u;
        const int c = 1 + static_cast<int>(seed >> 8) % (Side - 2);
        if (grid[r][c] != '-') continue;
        grid[r][c] = '$';
        ++placed;
    }
    std::vector<std::string> rows;
    for (int r = 0; r < Side; ++r) {
        std::string text = r % 2 == 0 ? " " : "";
        for (const char c : grid[r]) {
            text += c;
            text += ' ';
        }
        rows.push_back(text);
    }
    const std::unique_ptr<Board> board = BuildBoard(rows, 1);
    std::int32_t target = -1;
    for (std::int32_t i = 0; board && i < board->Size(); ++i)
        if (board->cells[i] == TargetBit) target = i;
    if (target < 0) {
        state.SkipWithError("the room did not build");
        return;
    }
    PushPlanner planner;
    std::int32_t bestBox = -1;
    std::size_t reaching = 0;
    for (auto _ : state) {
        const CellMap map = planner.BoxesReaching(*board, target, bestBox);
        reaching = 0;
        for (const std::int32_t n : map) reaching += n > 0;
    }
    state.counters["boxes"] = boxCount;
    state.counters["reaching"] = static_cast<double>(reaching);
}

// A click on every open cell of the rock-cluster room in turn: the hint's cost depends much on the cell, and
// the worst one, not the benchmark's usual target, is what a player may meet. The counters give the mean and
// the worst click in CPU time.
void BM_BoxesReachingEveryCellRockClusters(benchmark::State& state) {
    const Scene& scene = RockClusters();
    if (!Ready(state, scene)) return;
    const Board& board = *scene.board;
    const auto cpuNow = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    };
    double worst = 0, total = 0;
    std::int64_t clicks = 0;
    for (auto _ : state) {
        PushPlanner planner(FormOf(state));
        for (std::int32_t cell = 0; cell < board.Size(); ++cell) {
            if ((board.cells[cell] & BlockMask) != 0) continue;
            std::int32_t bestBox = -1;
            const double started = cpuNow();
            CellMap map = planner.BoxesReaching(board, cell, bestBox);
            const double took = cpuNow() - started;
            benchmark::DoNotOptimize(map.data());
            worst = std::max(worst, took);
            total += took;
            ++clicks;
        }
    }
    state.counters["clicks"] = static_cast<double>(clicks);
    state.counters["mean_ms"] = clicks > 0 ? total / static_cast<double>(clicks) * 1000 : 0;
    state.counters["worst_ms"] = worst * 1000;
}

void BM_DistanceMapOpenRoom(benchmark::State& state) { RunDistanceMap(state, Room()); }
void BM_DistanceMapRockClusters(benchmark::State& state) { RunDistanceMap(state, RockClusters()); }
void BM_PushPathOpenRoom(benchmark::State& state) { RunPushPath(state, Room()); }
void BM_PushReachMapOpenRoom(benchmark::State& state) { RunPushReachMap(state, Room()); }
void BM_BoxesReachingOpenRoom(benchmark::State& state) { RunBoxesReaching(state, Room()); }
void BM_PushPathRockClusters(benchmark::State& state) { RunPushPath(state, RockClusters()); }
void BM_PushReachMapRockClusters(benchmark::State& state) { RunPushReachMap(state, RockClusters()); }
void BM_BoxesReachingRockClusters(benchmark::State& state) { RunBoxesReaching(state, RockClusters()); }
void BM_PushPathBundledLevel(benchmark::State& state) { RunPushPath(state, LargestBundledLevel()); }
void BM_PushReachMapBundledLevel(benchmark::State& state) { RunPushReachMap(state, LargestBundledLevel()); }
void BM_BoxesReachingBundledLevel(benchmark::State& state) { RunBoxesReaching(state, LargestBundledLevel()); }

BENCHMARK(BM_DistanceMapOpenRoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxesReachingLargestRoom)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistanceMapRockClusters)->Unit(benchmark::kMillisecond);
// Argument 0 is the plain form, 1 the fast one.
BENCHMARK(BM_PushPathOpenRoom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushReachMapOpenRoom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxesReachingOpenRoom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushPathRockClusters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushReachMapRockClusters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxesReachingRockClusters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxesReachingEveryCellRockClusters)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushPathBundledLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushReachMapBundledLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxesReachingBundledLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
