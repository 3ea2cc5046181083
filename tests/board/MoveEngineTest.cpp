// The rule of a step: which letters move, what they record, and that taking them back restores everything.
#include "board/MoveEngine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "LevelText.h"

namespace {

// Everything a letter may change.
struct Played {
    // The whole cell array goes into the snapshot, so any box, target or wall change a letter
    // makes shows up when two snapshots are compared.
    std::vector<std::uint8_t> cells;
    std::int32_t person;
    std::int32_t openTargets;
    MoveCounts counts;
    std::int32_t lastPushCell;
    std::int32_t lastPushDirection;
    bool operator==(const Played&) const = default;
};

// Takes one snapshot of board and engine together. The tests compare these snapshots with the
// defaulted ==, so every field listed in Played must match.
Played Look(const Board& board, const MoveEngine& engine) {
    return {board.cells,          board.personCell,           board.openTargets,
            engine.Counts(),      engine.LastPush().cell,     engine.LastPush().direction};
}

}  // namespace

// Each case plays its letters on a fresh Room board. It checks what the last letter returned,
// where 0 means refused, and the five counters after all letters. For example, "RR" ends with {2,
// 0, 1, 1, 1} but "RdrR" ends with {2, 2, 2, 2, 2}, so a walk between two pushes is what lifts the
// last two counters.
TEST(MoveEngine, StepsRecordAndCount) {
    const struct {
        const char* name;
        std::string letters;  // the last one is the letter under test
        char recorded;        // 0: refused
        MoveCounts counts;    // after all letters
    } cases[] = {
        {"plain step into a box is refused", "r", 0, {}},
        {"group step into a box pushes, recorded upper case", "k", 'K', {1, 0, 1, 1, 1}},
        {"upper case towards a free cell is refused", "L", 0, {}},
        {"a step", "l", 'l', {0, 1, 0, 0, 0}},
        {"not a move letter", "x", 0, {}},
        {"the null character", std::string(1, '\0'), 0, {}},
        {"same box turned, a walk between", "RnD", 'D', {2, 1, 1, 2, 2}},
        {"pushes without a walk between are one step", "RR", 'R', {2, 0, 1, 1, 1}},
        {"another box after a walk", "RdrR", 'R', {2, 2, 2, 2, 2}},
    };
    // Every case builds its own board and engine, so nothing played in one case carries into the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = LevelFromText(Room);
        ASSERT_TRUE(board);
        MoveEngine engine(*board);
        char last = 0;
        // Only the return value of the final letter is kept. Earlier letters are setup, and a
        // refusal among them is not checked here.
        for (char letter : c.letters) last = engine.Step(letter);
        EXPECT_EQ(last, c.recorded);
        EXPECT_EQ(engine.Counts(), c.counts);
    }
}

// Any sequence taken back letter by letter passes through the same positions and counters backwards.
TEST(MoveEngine, TakeBackRestoresEveryPositionOfRandomPlay) {
    // The seed is fixed, so every run plays the same 50 games of 200 random letters.
    std::mt19937 random(7);
    // Lower-case and upper-case forms of every direction letter are drawn, so refused letters turn
    // up often alongside accepted ones.
    const std::string letters = "lrusndLRUSNDjkimop";
    for (int game = 0; game < 50; ++game) {
        auto board = LevelFromText(Room);
        ASSERT_TRUE(board);
        MoveEngine engine(*board);
        // seen starts with the position before any letter. After play it holds one snapshot per
        // accepted letter, plus that first one.
        std::vector<Played> seen{Look(*board, engine)};
        std::string history;
        for (int n = 0; n < 200; ++n) {
            const char recorded = engine.Step(letters[random() % letters.size()]);
            // A refused letter must leave board, person, targets, counters and last push exactly
            // as they were.
            if (recorded == 0) {
                ASSERT_EQ(Look(*board, engine), seen.back());
                continue;
            }
            // The letter the engine returns is what gets recorded, not the letter that was asked
            // for. Take-back is then fed those recorded letters.
            history += recorded;
            seen.push_back(Look(*board, engine));
        }
        // The last snapshot is the current position, so it is dropped. After each take-back the
        // board must then equal the new back of seen.
        seen.pop_back();
        // Take-backs run from the newest recorded letter to the oldest, the reverse of play order.
        for (auto it = history.rbegin(); it != history.rend(); ++it) {
            ASSERT_EQ(engine.TakeBack(*it), TakeBackOutcome::TakenBack);
            ASSERT_EQ(Look(*board, engine), seen.back()) << "game " << game << ", history " << history;
            seen.pop_back();
        }
    }
}

// Each case plays its setup letters and then offers one take-back that cannot apply. The outcome
// must name the reason, and nothing may change.
TEST(MoveEngine, TakeBackRefusesALetterThatDoesNotFit) {
    const struct {
        const char* name;
        std::string played;
        char takenBack;
        TakeBackOutcome outcome;
    } cases[] = {
        {"a push whose box is not in front", "", 'U', TakeBackOutcome::BoxMissing},
        {"a walk back into a box", "", 'l', TakeBackOutcome::PersonBlocked},
        {"a walk back into a wall", "ll", 'r', TakeBackOutcome::PersonBlocked},
        {"not a move letter", "l", 'x', TakeBackOutcome::PersonBlocked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = LevelFromText(Room);
        MoveEngine engine(*board);
        // Setup letters must all be accepted. Otherwise the case would test a different position.
        for (char letter : c.played) ASSERT_NE(engine.Step(letter), 0);
        const Played before = Look(*board, engine);
        EXPECT_EQ(engine.TakeBack(c.takenBack), c.outcome);
        EXPECT_EQ(Look(*board, engine), before);
    }
}

TEST(MoveEngine, PushesOnlyIntoAFreeCell) {
    // The person stands left of two adjacent boxes, so a push to the right would drive the first
    // box into the second.
    auto board = LevelFromText(" # # # # # # #\n# - @ $ $ - - #\n # # # # # # #\n");
    ASSERT_TRUE(board);
    MoveEngine engine(*board);
    // Both the push letter and the group step are refused, and the counters stay at zero.
    EXPECT_EQ(engine.Step('R'), 0);
    EXPECT_EQ(engine.Step('k'), 0);
    EXPECT_EQ(engine.Counts(), MoveCounts{});
}

// Without ForgetHistory, a second push of the same box is one step, as with "RR" in the first
// test. After forgetting, the last counter reaches 2 instead of 1.
TEST(MoveEngine, AfterForgettingTheHistoryThePushStartsANewStep) {
    auto board = LevelFromText(Room);
    MoveEngine engine(*board);
    ASSERT_EQ(engine.Step('R'), 'R');
    engine.ForgetHistory();
    ASSERT_EQ(engine.Step('R'), 'R');
    EXPECT_EQ(engine.Counts(), (MoveCounts{2, 0, 1, 1, 2}));
}

TEST(MoveEngine, WithoutABoardNothingMoves) {
    // A default-constructed engine has no board, so every step is refused and take-back reports
    // PersonBlocked.
    MoveEngine engine;
    EXPECT_EQ(engine.Step('l'), 0);
    EXPECT_EQ(engine.TakeBack('l'), TakeBackOutcome::PersonBlocked);
    EXPECT_EQ(engine.Counts(), MoveCounts{});
}
