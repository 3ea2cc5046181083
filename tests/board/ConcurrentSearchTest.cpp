// Searches on two threads at once give the answers they give alone: no search shares scratch with another.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "LevelText.h"
#include "board/Board.h"
#include "board/PositionKey.h"
#include "board/PushPlanner.h"

namespace {

// A room with several boxes, so that plans, reach maps and walks all have work to do.
const char* const Hall =
    " # # # # # # # # # # # #\n"
    "# - - - - - - - - - - - #\n"
    " # - $ - - # - - $ - - #\n"
    "# - - - - - # - - - - . #\n"
    " # - - $ - @ - - $ - - #\n"
    "# . - - - - - - - - - . #\n"
    " # # # # # # # # # # # #\n";

// Everything the searches answer about a board, as one text.
std::string Answers(const Board& board) {
    std::string out;
    auto add = [&out](const CellMap& map) {
        for (std::int32_t v : map) out += std::to_string(v) + ',';
        out += '\n';
    };
    PushPlanner planner;
    WalkSearch walk;
    add(walk.DistanceMap(board, board.personCell));
    for (std::int32_t cell = 0; cell < board.Size(); ++cell) {
        if ((board.cells[cell] & BoxBit) == 0) continue;
        add(planner.ReachMap(board, cell));
        std::string text;
        for (std::int32_t target = 0; target < board.Size(); target += 5)
            out += std::to_string(planner.Path(board, cell, target, text)) + text + ';';
    }
    for (std::int32_t target = 0; target < board.Size(); target += 3) {
        std::int32_t best = -1;
        add(planner.BoxesReaching(board, target, best));
        out += std::to_string(best) + '\n';
    }
    const PositionKey key = PositionKeyBuilder().Compute(board);
    out.append(key.picture.begin(), key.picture.end());
    return out;
}

}  // namespace

TEST(ConcurrentSearches, TwoThreadsGetTheAnswersOfOne) {
    const auto corridor = LevelFromText(Corridor);
    const auto room = LevelFromText(Room);
    const auto hall = LevelFromText(Hall);
    ASSERT_TRUE(corridor && room && hall);
    const std::vector<const Board*> boards = {corridor.get(), room.get(), hall.get()};
    std::vector<std::string> alone;
    for (const Board* board : boards) alone.push_back(Answers(*board));

    // Each thread walks the boards in its own order, so that different searches overlap.
    std::vector<std::string> first(boards.size() * 20);
    std::vector<std::string> second(boards.size() * 20);
    std::thread a([&] {
        for (std::size_t i = 0; i < first.size(); ++i) first[i] = Answers(*boards[i % boards.size()]);
    });
    std::thread b([&] {
        for (std::size_t i = 0; i < second.size(); ++i) second[i] = Answers(*boards[(i + 1) % boards.size()]);
    });
    a.join();
    b.join();
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i], alone[i % boards.size()]) << "first thread, run " << i;
        EXPECT_EQ(second[i], alone[(i + 1) % boards.size()]) << "second thread, run " << i;
    }
}
