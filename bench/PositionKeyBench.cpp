// How long the position key of a large level takes, the first time a record is looked up or stored for it.
#include "board/Board.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A 60 x 60 room in the collection format with pillars, boxes and targets scattered over it.
std::unique_ptr<Board> LargeRoom() {
    constexpr int Inner = 60;
    std::vector<std::string> rows;
    for (int row = 0; row < Inner + 2; ++row) {
        std::string text = row % 2 == 0 ? " " : "";
        for (int col = 0; col < Inner + 2; ++col) {
            const bool ring = row == 0 || col == 0 || row == Inner + 1 || col == Inner + 1;
            const int spot = (row * 7 + col * 13) % 23;
            char c = ring || spot == 0 ? '#' : spot == 5 ? '$' : spot == 9 ? '.' : '-';
            if (row == Inner / 2 && col == Inner / 2) c = '@';
            text += c;
            text += ' ';
        }
        rows.push_back(text);
    }
    return BuildBoard(rows, 1);
}

void BM_ComputeKeyLargeRoom(benchmark::State& state) {
    auto board = LargeRoom();
    if (!board || board->personCell < 0) {
        state.SkipWithError("the room did not build");
        return;
    }
    for (auto _ : state) {
        board->keyPicture.clear();
        board->ComputeKey();
        benchmark::DoNotOptimize(board->keyPicture.data());
    }
    state.counters["keyBytes"] = board->keyLength;
}
BENCHMARK(BM_ComputeKeyLargeRoom)->Unit(benchmark::kMicrosecond);

}  // namespace
