// Painting a zoomed board: the whole board area of a 40 x 40 level in one paint, as a resize or a level
// change asks for, one tile, as a step does, and one frame of a sliding push. A frame at 60 Hz leaves
// about 16 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "art/SkinArtist.h"
#include "records/Collection.h"
#include "shell/BoardGeometry.h"
#include "shell/BoardPainter.h"
#include "shell/SkinTileTable.h"

namespace {

// A walled room of 40 x 40 inner cells, boxes on every fifth cell, targets beside them.
std::unique_ptr<Collection> BigRoom() {
    std::string text;
    for (int row = 0; row < 42; ++row) {
        if (row % 2 == 1) text += ' ';
        for (int column = 0; column < 42; ++column) {
            char c = (row == 0 || row == 41 || column == 0 || column == 41) ? '#' : '-';
            if (c == '-' && row % 5 == 2 && column % 5 == 2) c = '$';
            if (c == '-' && row % 5 == 2 && column % 5 == 3) c = '.';
            if (row == 1 && column == 1) c = '@';
            text += c;
            text += ' ';
        }
        text += '\n';
    }
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "zelvorin-paint-bench.fvs";
    if (std::FILE* file = std::fopen(path.string().c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    auto collection = std::make_unique<Collection>();
    collection->Load(path.string());
    std::filesystem::remove(path);
    return collection;
}

struct Scene {
    std::unique_ptr<Collection> collection = BigRoom();
    BoardGeometry geometry;
    Skin skin;
    TileTable table = MakeTileTable();
    PixelRect area{0, 30, 1600, 1170};

    // Zoomed into a 1600 x 1200 window, with the everyday skin drawn at the zoomed tile size.
    Scene() {
        const Board& board = *collection->levels[1];
        const SkinDesign& design = UserSkinDesigns()[2];
        geometry.ZoomToArea(ZoomRequest{board.width, board.height, design.tileWidth, design.tileHeight, area, true});
        skin.picture = DrawSkin(design.theme, geometry.tileWidth, geometry.tileHeight).convertToFormat(QImage::Format_RGB32);
    }
};

void PaintWholeZoomedBoard(benchmark::State& state) {
    Scene scene;
    PaintState paint;
    paint.board = scene.collection->levels[1].get();
    QImage target;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PaintBoard(scene.geometry, scene.skin, scene.table, paint, scene.area, target));
    }
    state.counters["tile"] = scene.geometry.tileWidth;
}
BENCHMARK(PaintWholeZoomedBoard)->Unit(benchmark::kMillisecond);

void PaintOneZoomedTile(benchmark::State& state) {
    Scene scene;
    PaintState paint;
    paint.board = scene.collection->levels[1].get();
    QImage target;
    const PixelRect tile = scene.geometry.CellRect(20, 20);
    for (auto _ : state) {
        benchmark::DoNotOptimize(PaintBoard(scene.geometry, scene.skin, scene.table, paint, tile, target));
    }
}
BENCHMARK(PaintOneZoomedTile)->Unit(benchmark::kMicrosecond);

// One frame of a push sliding in the middle of the board: the person and its box half way to their next
// cells, painted over the cells they cross, as the window does at the screen's frame rate.
void PaintSlidingFrame(benchmark::State& state) {
    Scene scene;
    const Board& board = *scene.collection->levels[1];
    PaintState paint;
    paint.board = &board;
    paint.mode = PlayMode::RunKeys;
    // Where the pieces would be: the Board itself is only read, so any two cells in a line will do.
    const std::int32_t person = 20 * board.width + 20;
    paint.slides[0] = {person - 1, person};
    paint.slides[1] = {person, person + 1};
    paint.slideProgress = 0.5;
    const PixelRect from = scene.geometry.CellRect(19, 20);
    const PixelRect to = scene.geometry.CellRect(21, 20);
    const PixelRect crossed{from.left, from.top, to.right, to.bottom};
    QImage target;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PaintBoard(scene.geometry, scene.skin, scene.table, paint, crossed, target));
    }
    state.counters["tile"] = scene.geometry.tileWidth;
}
BENCHMARK(PaintSlidingFrame)->Unit(benchmark::kMicrosecond);

// Drawing the skin again at a new tile size happens once per size while the window is resized.
void DrawSkinAtZoomedSize(benchmark::State& state) {
    const SkinDesign& design = UserSkinDesigns()[2];
    for (auto _ : state) benchmark::DoNotOptimize(DrawSkin(design.theme, 36, 40));
}
BENCHMARK(DrawSkinAtZoomedSize)->Unit(benchmark::kMillisecond);

}  // namespace
