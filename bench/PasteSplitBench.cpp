// Pasting a long solution as redo: the split by box must stay linear in the pasted letters.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "play/PlayController.h"
#include "play/RecordingWindow.h"

namespace {

// Two boxes in a room; one round pushes each box around a triangle and walks back, so rounds repeat
// from the same position and every round changes box twice.
const char* const twoBoxes =
    " # # # # # # # # # #\n"
    "# - - - - - - - - . #\n"
    " # - - - - - - - - #\n"
    "# - - @ $ - - - - - #\n"
    " # - - - - - - - - #\n"
    "# - - - - - - - - - #\n"
    " # - - - - $ - - - #\n"
    "# - - - - - - - - - #\n"
    " # # # # # # # # # #\n";

void PasteAsRedoSplitsByBox(benchmark::State& state) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "zelvorin-paste-bench.fvs";
    std::ofstream(file, std::ios::binary) << twoBoxes;
    std::string pasted;
    for (std::int64_t n = 0; n < state.range(0); ++n) pasted += "RdrUnuSlsdddRdrUnuSlsuuu";

    RecordingWindow window;
    PlayController play(window);
    if (!play.OpenCollection(file.string(), 1)) {
        state.SkipWithError("level did not load");
        return;
    }
    for (auto _ : state) {
        play.SetLevel(1);
        window.clipboard = pasted;
        play.PreTranslateKey(Vk::V, true, true, KeyFocus::TopBar);
        benchmark::DoNotOptimize(play.View().redoText.size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pasted.size()));
    std::filesystem::remove(file);
}
BENCHMARK(PasteAsRedoSplitsByBox)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
