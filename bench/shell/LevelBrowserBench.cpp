// The level browser on a collection of 5,000 levels: opening it, looking up every solved mark, and the
// lookups alone as zelvorin-cli progress makes them. Runs on the off-screen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchLevels.h"
#include "records/CollectionProgress.h"
#include "records/PlayerFile.h"
#include "solver/Solver.h"
#include "art/SkinArtist.h"
#include "shell/LevelBrowser.h"
#include "shell/LevelThumbnail.h"
#include "shell/LevelTileDelegate.h"

namespace {

constexpr int LevelCount = 5000;

// The collection and a record file that holds every third level, made once for all benchmarks.
struct BrowserData {
    std::filesystem::path folder;
    std::unique_ptr<Collection> collection;
    std::unique_ptr<PlayerFile> player;

    BrowserData() {
        folder = std::filesystem::temp_directory_path() / ("zelvorin-browser-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const std::string levels = (folder / "levels.fvs").string();
        std::ofstream(levels, std::ios::binary) << GeneratedCollectionText(LevelCount);
        collection = std::make_unique<Collection>();
        collection->Load(levels);
        player = std::make_unique<PlayerFile>();
        player->Create((folder / "player.fvpr").string());
        // Only a solution makes a record; a small search finds one for most of these open rooms.
        SolveOptions quick;
        quick.mode = SolveMode::Fast;
        quick.timeLimitSeconds = 0.05;
        quick.positionLimit = 2000;
        for (std::int32_t n = 1; n < collection->SlotCount(); n += 3) {
            if (!collection->IsLevel(n)) continue;
            const Board& level = *collection->levels[static_cast<std::size_t>(n)];
            const SolveResult solved = Solve(level, quick);
            if (solved.outcome == SolveOutcome::Solved)
                player->Store(level, collection->RecordOf(n), solved.moves);
        }
        collection->ResetRecords();
    }
    ~BrowserData() {
        player.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    BrowserSource Source() const {
        BrowserSource source;
        source.collection = collection.get();
        source.lookUp = [this](std::int32_t n) { return LookUpProgress(*player, *collection, n); };
        source.playerPath = QString::fromStdString((folder / "player.fvpr").string());
        source.currentLevel = LevelCount / 2;
        return source;
    }
};

BrowserData& Data() {
    static BrowserData data;
    return data;
}

// From the command to the grid on screen; its pictures follow from the background thread (BM_LevelPicture).
void BM_BrowserOpens(benchmark::State& state) {
    BrowserData& data = Data();
    for (auto _ : state) {
        data.collection->ResetRecords();
        LevelBrowser browser(data.Source());
        browser.show();
        QApplication::processEvents();
        browser.Grid()->viewport()->repaint();
        benchmark::DoNotOptimize(browser.Tiles().PicturesDrawn());
    }
    state.counters["levels"] = LevelCount;
}
BENCHMARK(BM_BrowserOpens)->Unit(benchmark::kMillisecond);

// CPU time of this thread: on a loaded machine the wall clock also counts the time others had the core.
std::int64_t ThreadNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Every mark looked up in slices while the event loop runs; the longest pass of the event loop is how long a
// tick of the play timer could have to wait for the browser's work.
void BM_BrowserMarks(benchmark::State& state) {
    BrowserData& data = Data();
    std::int64_t longestWait = 0;
    std::int64_t longestCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        data.collection->ResetRecords();
        LevelBrowser browser(data.Source());
        browser.show();
        QApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer slice;
        while (!browser.MarksComplete()) {
            slice.start();
            const std::int64_t cpu = ThreadNanoseconds();
            QApplication::processEvents();
            longestCpu = std::max(longestCpu, ThreadNanoseconds() - cpu);
            longestWait = std::max<std::int64_t>(longestWait, slice.nsecsElapsed());
        }
    }
    state.counters["longest_pass_ms"] = static_cast<double>(longestWait) / 1e6;
    state.counters["longest_pass_cpu_ms"] = static_cast<double>(longestCpu) / 1e6;
}
BENCHMARK(BM_BrowserMarks)->Unit(benchmark::kMillisecond);

// The lookups alone, one after the other, as the command line makes them.
void BM_ProgressLookups(benchmark::State& state) {
    BrowserData& data = Data();
    for (auto _ : state) {
        state.PauseTiming();
        data.collection->ResetRecords();
        state.ResumeTiming();
        std::int32_t solved = 0;
        for (const std::int32_t n : LevelNumbers(*data.collection))
            solved += LookUpProgress(*data.player, *data.collection, n).solved;
        benchmark::DoNotOptimize(solved);
    }
}
BENCHMARK(BM_ProgressLookups)->Unit(benchmark::kMillisecond);

// One level picture, as the browser's background thread draws it: in the everyday skin, drawn anew at a
// small tile size (argument 1), or plainly (argument 0). The tile sizes are drawn once and kept, as in the browser.
void BM_LevelPicture(benchmark::State& state) {
    BrowserData& data = Data();
    Skin skin;
    const SkinDesign& everyday = UserSkinDesigns()[2];
    skin.picture = DrawSkin(everyday).convertToFormat(QImage::Format_RGB32);
    skin.design = everyday.slot;
    const LevelThumbnail thumbnails(state.range(0) != 0 ? &skin : nullptr);
    const QSize size = LevelTileDelegate(nullptr, nullptr).PictureSize();
    std::int32_t n = 0;
    for (auto _ : state) {
        n = n % (data.collection->SlotCount() - 1) + 1;
        if (!data.collection->IsLevel(n)) continue;
        benchmark::DoNotOptimize(thumbnails.Draw(*data.collection->levels[static_cast<std::size_t>(n)], size, 1));
    }
}
BENCHMARK(BM_LevelPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
