// The one forward step with its counters, and the mode switch with its separators and hints.
#include "PlayFixture.h"

#include "records/MoveText.h"

namespace {

// Person (2,2), box (3,2), targets (4,2), (5,2) and (7,2) in one row.
const char* const TargetRow =
    " # # # # # # # #\n"
    "# @ $ . . - . #\n"
    " # # # # # # # #\n";

// One row of the step table: the level to open, the letters to play, and what the last letter's
// result, the history and the five counters must be.
struct StepCase {
    const char* name;
    const char* level;
    std::string letters;   // carried out in order; the last one is the letter under test
    // This is PerformStep's result for the last letter only; earlier results are overwritten.
    bool lastAccepted;
    const char* history;
    // The counts are in the order pushes, moves, change, inLine, steps, the same order they are
    // read back in below.
    MoveCounts counts;
};

}  // namespace

using PerformStepTest = PlayTest;

// Traced rows: in Corridor, "ll" walks once (history "l", moves 1) and the second l hits the wall
// and is rejected. "RRR" pushes twice and the third push meets a wall, leaving history "RR" and
// pushes 2.
TEST_F(PerformStepTest, AcceptsOrRejectsLettersAndCountsAsMeasured) {
    const StepCase cases[] = {
        {"plain step into a box", Corridor, "r", false, "", {0, 0, 0, 0, 0}},
        {"group step into a box pushes, recorded upper case", Corridor, "k", true, "K", {1, 0, 1, 1, 1}},
        {"upper-case plain push", Corridor, "R", true, "R", {1, 0, 1, 1, 1}},
        {"upper case towards a free cell", Corridor, "L", false, "", {0, 0, 0, 0, 0}},
        {"step into a wall", Corridor, "ll", false, "l", {0, 1, 0, 0, 0}},
        {"group step into a wall", Corridor, "lj", false, "l", {0, 1, 0, 0, 0}},
        {"push into a wall", Corridor, "RRR", false, "RR", {2, 0, 1, 1, 1}},
        {"not a move letter", Corridor, "x", false, "", {0, 0, 0, 0, 0}},
        {"the null character", Corridor, std::string(1, '\0'), false, "", {0, 0, 0, 0, 0}},
        {"same box, same direction", Room, "RR", true, "RR", {2, 0, 1, 1, 1}},
        {"same box turned", Room, "RnD", true, "RnD", {2, 1, 1, 2, 2}},
        {"another box", Room, "RdrR", true, "RdrR", {2, 2, 2, 2, 2}},
        {"push after steps away and back", Corridor, "Rlr" "R", true, "RlrR", {2, 2, 1, 1, 2}},
        {"group step walking", Room, "jmp", true, "jmp", {0, 3, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.level, 1, WithPlayer::No);
        bool accepted = true;
        // accepted starts true and keeps only the last letter's result.
        for (char letter : c.letters) accepted = play.PerformStep(letter);
        EXPECT_EQ(accepted, c.lastAccepted);
        EXPECT_EQ(play.View().history, c.history);
        const MoveCounts live{play.View().pushes, play.View().moves, play.View().change, play.View().inLine, play.View().steps};
        EXPECT_EQ(live, c.counts);
        // The live counters and the measure of the history must agree.
        play.SetLevel(1);
        // SetLevel(1) restores the start board, so MeasureMoves measures from the position the
        // letters were played on. The history is passed reversed, last letter first.
        const std::string history = c.history;
        EXPECT_EQ(MeasureMoves(*play.View().board, std::string(history.rbegin(), history.rend())), c.counts);
    }
}

// Worked with TargetRow: 3 targets open at first. R puts the box on (4,2), leaving 2; RR on (5,2),
// still 2; RRR on the floor at (6,2), back to 3; RRRR on (7,2), 2 again.
TEST_F(PerformStepTest, KeepsOpenTargetsAndPushCount) {
    const struct {
        const char* pushes;
        std::int32_t openTargets;
    } cases[] = {{"", 3}, {"R", 2}, {"RR", 2}, {"RRR", 3}, {"RRRR", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pushes);
        Open(TargetRow, 1, WithPlayer::No);
        // Every letter here is a push. A rejected one ends the row, so the push count must equal
        // the number of letters.
        for (const char* p = c.pushes; *p; ++p) ASSERT_TRUE(play.PerformStep(*p));
        EXPECT_EQ(play.View().board->openTargets, c.openTargets);
        EXPECT_EQ(play.View().pushes, static_cast<std::int32_t>(std::char_traits<char>::length(c.pushes)));
    }
}

TEST_F(PerformStepTest, PointsTheSelectionAtEveryChangedCell) {
    Open(Corridor, 1, WithPlayer::No);
    Internals::Mode(play) = PlayMode::RunKeys;  // cells are only redrawn outside Idle
    ASSERT_TRUE(play.PerformStep('R'));
    // The push from (3,3) moves the box from (4,3) to (5,3). The cells are redrawn in this order:
    // the box's new cell, the person's old cell, the person's new cell. The selection ends on the
    // person's new cell.
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected{{5, 3}, {3, 3}, {4, 3}};
    EXPECT_EQ(window.cells, expected);
    EXPECT_EQ(play.View().selCol, 4);
    EXPECT_EQ(play.View().selRow, 3);
}

using SetModeTest = PlayTest;

// Entering Undoing appends a separator to a non-empty redo text that does not already end in one:
// a tab when Replaying is set, otherwise a blank.
TEST_F(SetModeTest, WritesOneSeparatorWhenAnUndoStarts) {
    const struct {
        const char* name;
        const char* redoBefore;
        bool replaying;
        const char* redoAfter;
    } cases[] = {
        {"blank at an ordinary pace", "ab", false, "ab "},
        {"tab at the replay pace", "ab", true, "ab\t"},
        {"nothing on an empty redo text", "", false, ""},
        {"nothing after a blank", "ab ", true, "ab "},
        {"nothing after a tab", "ab\t", false, "ab\t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Corridor, 1, WithPlayer::No);
        Internals::RedoText(play) = c.redoBefore;
        Internals::Replaying(play) = c.replaying;
        play.SetMode(PlayMode::Undoing);
        play.SetMode(PlayMode::Undoing);  // a second entry adds nothing
        EXPECT_EQ(play.View().redoText, c.redoAfter);
    }
}

// The hint map and the auto-selected cell are set by hand. Switching between the two selection
// modes keeps both and repaints nothing.
TEST_F(SetModeTest, KeepsHintsOnlyWhileSelecting) {
    Open(Corridor, 1, WithPlayer::No);
    Internals::HintMap(play).assign(static_cast<std::size_t>(play.View().board->Size()), 1);
    Internals::AutoSelectCell(play) = 34;
    play.SetMode(PlayMode::PersonSelected);
    play.SetMode(PlayMode::BoxSelected);
    EXPECT_FALSE(play.View().hintMap.empty());
    EXPECT_EQ(window.boardInvalidations, 0);
    // Leaving the selection modes empties the map, resets autoSelectCell to -1 and invalidates the
    // board exactly once.
    play.SetMode(PlayMode::RunPlan);
    EXPECT_TRUE(play.View().hintMap.empty());
    EXPECT_EQ(play.View().autoSelectCell, -1);
    EXPECT_EQ(window.boardInvalidations, 1);
}
