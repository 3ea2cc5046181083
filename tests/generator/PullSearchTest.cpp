// The backward search and the generator: the search's layers agree with the forward solver, and its positions and solutions are sound.
#include <gtest/gtest.h>


#include "board/Board.h"
#include "board/MoveEngine.h"
#include "generator/LevelGenerator.h"
#include "generator/PullSearch.h"
#include "solver/Solver.h"
#include "LevelText.h"

namespace {

// Outcome of playing a move string: legal turns false at the first letter the engine refuses, and
// counts and solved describe the board as it stands at that point.
struct ReplayReport {
    bool legal = true;
    bool solved = false;
    MoveCounts counts;
};

// Plays the letters on the caller's board, which ends in the played position, and stops at the
// first letter whose Step returns 0, so counts cover only the accepted steps.
ReplayReport ReplayMoves(Board& board, const std::string& moves) {
    ReplayReport report;
    MoveEngine engine(board);
    for (char c : moves)
        if (engine.Step(c) == 0) {
            report.legal = false;
            break;
        }
    report.counts = engine.Counts();
    // Read even after a refused letter, so a caller checks legal as well as solved.
    report.solved = board.openTargets == 0;
    return report;
}

// Layer depths count pushes, so the forward solver is asked for fewest pushes to make its push
// count comparable with a depth.
SolveOptions FewestPushes() {
    SolveOptions options;
    options.mode = SolveMode::FewestPushes;
    return options;
}

// Counts non-solid cells whose bits under mask equal value; for example mask BoxBit|TargetBit with
// value BoxBit counts boxes standing off targets, and walls never count whatever their bits.
int CountCells(const Board& board, std::uint8_t mask, std::uint8_t value) {
    int count = 0;
    for (std::int32_t i = 0; i < board.Size(); ++i)
        if ((board.cells[static_cast<std::size_t>(i)] & SolidMask) == 0 &&
            (board.cells[static_cast<std::size_t>(i)] & mask) == value)
            ++count;
    return count;
}

// A level's text with the name SCOPED_TRACE shows when one of its checks fails.
struct Room {
    const char* name;
    const char* text;
};

// Small rooms: an open one, a corridor whose solved position splits the floor in two, one with a pillar.
const Room Rooms[] = {
    {"open room",
     "  # # # # #\n"
     " #   .   . #\n"
     "#   $   $   #\n"
     " #   @     #\n"
     "  # # # # #\n"},
    {"corridor split by its targets",
     " # # # # # # #\n"
     "# .   $ . $ @ #\n"
     " # # # # # # #\n"},
    {"room with a pillar",
     "   # # # # #\n"
     "  #   .     #\n"
     " #   # $ .   #\n"
     "#   $     #   #\n"
     " # .   @     #\n"
     "  # # # # # #\n"},
};

// Every position the search reaches needs exactly as many pushes as its layer says, and the solution
// it gives plays out to solved with that many pushes.
TEST(PullSearch, LayersAgreeWithTheForwardSolver) {
    for (const Room& room : Rooms) {
        SCOPED_TRACE(room.name);
        const auto level = LevelFromText(room.text);
        ASSERT_TRUE(level);
        PullSearch search;
        // The limit is far above what these small rooms need, and Finished is required so that
        // every layer is complete before it is compared.
        ASSERT_EQ(search.Run(*level, 1000000), PullSearch::Outcome::Finished);
        ASSERT_GT(search.Depth(), 0);
        std::size_t total = 0;
        for (std::int32_t depth = 0; depth <= search.Depth(); ++depth) {
            const auto layer = search.Layer(depth);
            EXPECT_FALSE(layer.empty());
            total += layer.size();
            for (std::uint32_t s : layer) {
                SCOPED_TRACE("depth " + std::to_string(depth) + ", position " + std::to_string(s));
                // Rebuilds the board for state s; the person must stand on a cell with no blocking
                // bits, and there must be one box per target of the level.
                Board position = search.Position(s);
                ASSERT_GE(position.personCell, 0);
                EXPECT_EQ(position.cells[static_cast<std::size_t>(position.personCell)] & BlockMask, 0);
                EXPECT_EQ(CountCells(position, BoxBit, BoxBit), CountCells(*level, TargetBit, TargetBit));
                // The forward solver proves the layer exact: a position in layer d needs exactly d
                // pushes, no fewer.
                const SolveResult forward = Solve(position, FewestPushes());
                ASSERT_EQ(forward.outcome, SolveOutcome::Solved);
                EXPECT_EQ(forward.pushes, depth);
                // The kept solution must play out legally, solve the position, and use exactly as
                // many pushes as the layer.
                const std::string moves = search.Solution(s);
                const ReplayReport report = ReplayMoves(position, moves);
                EXPECT_TRUE(report.legal) << moves;
                EXPECT_TRUE(report.solved) << moves;
                EXPECT_EQ(report.counts.pushes, depth);
            }
        }
        EXPECT_EQ(total, search.StateCount());
    }
}

// Solved, the corridor has boxes on its two targets with floor on either side of the right one, so
// the person can stand in two separate areas and layer 0 holds one seed for each.
TEST(PullSearch, SeedsEveryFreeAreaOfTheSolvedRoom) {
    const auto level = LevelFromText(Rooms[1].text);
    PullSearch search;
    ASSERT_EQ(search.Run(*level, 1000000), PullSearch::Outcome::Finished);
    EXPECT_EQ(search.Layer(0).size(), 2u);
}

// A search stopped early still labels what it reached with the exact number of pushes.
TEST(PullSearch, StoppedSearchKeepsExactLayers) {
    const auto level = LevelFromText(Rooms[2].text);
    PullSearch full;
    ASSERT_EQ(full.Run(*level, 1000000), PullSearch::Outcome::Finished);
    // A third of the full count forces the search to stop part way; StateCount may pass the limit
    // before the stop, hence the at-least check below.
    const std::size_t limit = full.StateCount() / 3;
    PullSearch cut;
    ASSERT_EQ(cut.Run(*level, limit), PullSearch::Outcome::StateLimit);
    EXPECT_GE(cut.StateCount(), limit);
    EXPECT_LT(cut.StateCount(), full.StateCount());
    ASSERT_LT(cut.Depth(), full.Depth());
    // The deepest layer of a stopped search is the one it was still filling, yet each position in
    // it must still need exactly Depth pushes.
    for (std::uint32_t s : cut.Layer(cut.Depth())) {
        Board position = cut.Position(s);
        EXPECT_EQ(Solve(position, FewestPushes()).pushes, cut.Depth());
    }
}

// One room has no target; in the other every floor cell is a target, so the search has no position
// to start from. Both are refused before any state is made.
TEST(PullSearch, RefusesRoomsItCannotSearch) {
    const Room unsuitable[] = {
        {"no targets",
         " # # # #\n"
         "# @ $   #\n"
         " # # # #\n"},
        {"every floor cell a target",
         " # # # #\n"
         "# + * . #\n"
         " # # # #\n"},
    };
    for (const Room& room : unsuitable) {
        SCOPED_TRACE(room.name);
        const auto level = LevelFromText(room.text);
        ASSERT_TRUE(level);
        PullSearch search;
        EXPECT_EQ(search.Run(*level, 1000), PullSearch::Outcome::Unsuitable);
        EXPECT_EQ(search.StateCount(), 0u);
        // Even with no states, asking for state 0's solution gives an empty string.
        EXPECT_TRUE(search.Solution(0).empty());
    }
    Board bare;
    PullSearch search;
    // A default Board, with no level loaded, is refused too.
    EXPECT_EQ(search.Run(bare, 1000), PullSearch::Outcome::Unsuitable);
}

TEST(PickHardLevel, TakesTheDeepestPositionUnlessOneBoxDominates) {
    const auto level = LevelFromText(Rooms[2].text);
    PullSearch search;
    ASSERT_EQ(search.Run(*level, 1000000), PullSearch::Outcome::Finished);
    // A fixed seed makes the pick the same on every run.
    std::mt19937 random(5);
    HardLevel hard;
    // A share limit of 1.0 lets any box take every push, so the pick must come from the deepest
    // layer.
    ASSERT_TRUE(PickHardLevel(search, 1000, 1.0, random, hard));
    EXPECT_EQ(hard.counts.pushes, search.Depth());
    EXPECT_GT(hard.counts.change, 0);
    EXPECT_GT(hard.busiestBoxShare, 0.0);
    EXPECT_LE(hard.busiestBoxShare, 1.0);
    Board play = hard.level;
    // The picked level's kept solution must solve it.
    EXPECT_TRUE(ReplayMoves(play, hard.solution).solved);

    // Two boxes share the pushes at best evenly, so no position keeps every box under a third.
    const auto twoBoxes = LevelFromText(Rooms[0].text);
    // With two boxes the busiest one takes at least half the pushes, and 0.5 is above 0.33, so no
    // pick can pass the limit.
    PullSearch small;
    ASSERT_EQ(small.Run(*twoBoxes, 1000000), PullSearch::Outcome::Finished);
    EXPECT_FALSE(PickHardLevel(small, 1000, 0.33, random, hard));
}

TEST(GenerateRoom, PutsABoxOnEveryTargetInOneConnectedRoom) {
    struct Case {
        const char* name;
        GeneratorOptions options;
    };
    GeneratorOptions clustered;
    clustered.boxes = 6;
    clustered.floorCells = 45;
    clustered.pillars = 6;
    clustered.pillarLength = 3;
    clustered.targets = TargetLayout::Clustered;
    GeneratorOptions scattered = clustered;
    scattered.targets = TargetLayout::Scattered;
    GeneratorOptions small;
    const Case cases[] = {{"clustered", clustered}, {"scattered", scattered}, {"defaults", small}};
    for (const Case& c : cases)
        for (unsigned seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            std::mt19937 random(seed);
            const auto room = GenerateRoom(c.options, random);
            if (!room) continue;
            // A one-cell border on each side adds two to both sizes; the loop below requires
            // border cells, and only those, to be OutsideCode.
            EXPECT_EQ(room->width, c.options.columns + 2);
            EXPECT_EQ(room->height, c.options.rows + 2);
            // Every box stands on a target, there are as many as asked for, and neither a bare box
            // nor a bare target is left.
            EXPECT_EQ(CountCells(*room, BoxBit | TargetBit, BoxBit | TargetBit), c.options.boxes);
            EXPECT_EQ(CountCells(*room, BoxBit | TargetBit, BoxBit), 0);
            EXPECT_EQ(CountCells(*room, BoxBit | TargetBit, TargetBit), 0);
            EXPECT_EQ(room->openTargets, 0);
            ASSERT_GE(room->personCell, 0);
            // The person's cell is plain floor, with no bit set.
            EXPECT_EQ(room->cells[static_cast<std::size_t>(room->personCell)], 0x00);
            for (std::int32_t i = 0; i < room->Size(); ++i) {
                const std::int32_t r = i / room->width;
                const std::int32_t col = i % room->width;
                const bool border = r == 0 || col == 0 || r == room->height - 1 || col == room->width - 1;
                EXPECT_EQ(room->cells[static_cast<std::size_t>(i)] == OutsideCode, border) << "cell " << i;
            }
            // Without its boxes, the person walks to every target of the room.
            Board empty = *room;
            // Boxes are cleared so they cannot block the walk; each cell that is then exactly
            // TargetBit must be reachable, WalkPath giving a non-negative result.
            for (auto& cell : empty.cells) cell &= static_cast<std::uint8_t>(~BoxBit);
            std::string walk;
            for (std::int32_t i = 0; i < empty.Size(); ++i) {
                if (empty.cells[static_cast<std::size_t>(i)] != TargetBit) continue;
                EXPECT_GE(empty.WalkPath(empty.personCell, i, walk), 0) << "target " << i;
            }
        }
}

}  // namespace
