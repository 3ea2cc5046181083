// Choosing the level: SetLevel, the level edit, the spin button, and stepping that skips solved levels.
#include "PlayFixture.h"

namespace {

// A one-row level whose box needs length + 1 pushes to the right; each length is another level.
std::string RowLevel(int length) {
    // Each " #" pair is one wall cell, and length + 5 of them make the top and bottom rows long
    // enough to close the middle row.
    std::string walls;
    for (int i = 0; i < length + 5; ++i) walls += " #";
    std::string row = "# @ $";
    for (int i = 0; i < length; ++i) row += " -";
    // With length 2 the row is "# @ $ - - . #", so the box has two floors and then the goal ahead
    // of it and needs 3 pushes. The blank line that follows separates this level from the next.
    return walls + "\n" + row + " . #\n" + walls + "\n\n";
}

// Levels 1, 2 and 4; slot 3 holds a level without a person, which is dropped when opened.
std::string WithAHole() {
    // The third piece has no person, so once opened the collection has levels 1, 2 and 4 and an
    // empty slot 3.
    return RowLevel(1) + RowLevel(2) + " # # #\n# - $ . #\n # # #\n\n" + RowLevel(4);
}

}  // namespace

class LevelSelectionTest : public PlayTest {
protected:
    // Stores a solution of pushes 'R' moves in the player file. For RowLevel(n) in slot n, n + 1
    // pushes solve the level; for example, level 5 gets "RRRRRR".
    void StoreSolution(std::uint32_t level, int pushes) {
        play.SetLevel(level);
        Collection& collection = Internals::OpenCollection(play);
        const auto n = static_cast<std::int32_t>(level);
        ASSERT_TRUE(Internals::Player(play)->Store(*collection.levels[level], collection.RecordOf(n),
                                                  std::string(static_cast<std::size_t>(pushes), 'R')));
    }
};

TEST_F(LevelSelectionTest, SetLevelStartsAfresh) {
    Open(Room);
    ChangeSettings(play, [&](PlaySettings& s) { s.showPushHints = true; });
    Key('K');
    RunOut();
    Internals::RedoText(play) = "l";
    play.OnLButtonDown(MouseFlag::LeftButton, 5, 4);
    window.ClearLog();
    // SetLevel returns the number of the level it shows, and everything left over from the earlier
    // play must be cleared.
    EXPECT_EQ(play.SetLevel(1), 1u);
    EXPECT_EQ(play.View().history, "");
    EXPECT_EQ(play.View().redoText, "");
    EXPECT_EQ(play.View().pushes, 0);
    EXPECT_TRUE(play.View().hintMap.empty());
    EXPECT_EQ(play.View().mode, PlayMode::Idle);
    EXPECT_FALSE(play.View().recordLookedUp);
    EXPECT_EQ(window.fits, std::vector<bool>{false});
    EXPECT_EQ(window.levelEdit, 1u);
    EXPECT_EQ(window.Text(ControlId::PushesText), " Pushes 0");

    // A number past the end gives 0 and no board. Later ticks and clicks then have nothing to act
    // on and leave the mode Idle.
    EXPECT_EQ(play.SetLevel(7), 0u);  // no such level: an empty window
    EXPECT_EQ(play.View().board, nullptr);
    EXPECT_EQ(play.View().levelNo, 0u);
    EXPECT_EQ(window.erasingInvalidations, 1);
    EXPECT_EQ(window.caption, "Zelvorin");
    play.OnTimer();  // nothing to tick on
    play.OnLButtonDown(MouseFlag::LeftButton, 2, 2);
    EXPECT_EQ(play.View().mode, PlayMode::Idle);
}

// Typing the empty slot 3, 9 (past the end) or 0 keeps level 2. A valid 4 switches to level 4, and
// an entry marked invalid is ignored.
TEST_F(LevelSelectionTest, TheEditSwitchesOnlyToALevel) {
    Open(WithAHole());
    const struct {
        std::uint32_t typed;
        bool valid;
        std::uint32_t level;
    } cases[] = {{2, true, 2}, {3, true, 2}, {9, true, 2}, {0, true, 2}, {4, true, 4}, {1, false, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        window.levelEdit = c.typed;
        window.levelEditValid = c.valid;
        play.OnLevelEdit();
        EXPECT_EQ(play.View().level->number, static_cast<std::int32_t>(c.level));
        // Leaving the box shows the level in play again, whatever was typed.
        play.OnLevelEditDone();
        EXPECT_EQ(window.levelEdit, c.level);
        EXPECT_TRUE(window.levelEditValid);
        EXPECT_EQ(play.View().levelNo, c.level);
    }
}

// A delta of -1 steps to the next higher existing level and skips slot 3. At either end the level
// stays, and the delta is rewritten as the table lists.
TEST_F(LevelSelectionTest, TheSpinSkipsEmptySlotsAndStaysInRange) {
    const struct {
        std::uint32_t from;
        std::int32_t delta;  // as the spin reports it: -1 for the up arrow
        std::uint32_t to;
        std::int32_t deltaAfter;
    } cases[] = {
        {2, -1, 4, 1}, {4, 1, 2, -1}, {1, -1, 2, 1}, {4, -1, 4, 0}, {1, 1, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.delta);
        Open(WithAHole(), c.from);
        Key('K');  // moves the level keeps when the spin leaves it, and still has when the spin stays
        RunOut();
        window.ClearLog();
        std::int32_t delta = c.delta;
        EXPECT_EQ(play.OnLevelSpin(delta), 0);
        EXPECT_EQ(delta, c.deltaAfter);
        EXPECT_EQ(play.View().levelNo, c.to);
        EXPECT_EQ(play.View().history, c.to == c.from ? "K" : "");
        // The level that was left still has its progress, so the moves made by 'K' are kept.
        EXPECT_TRUE(play.HasProgress(static_cast<std::int32_t>(c.from)));
        EXPECT_EQ(window.focusMoves, 1);
    }
}

// With no collection the spin writes 0 into the edit, and SetLevel finds no level.
TEST_F(LevelSelectionTest, WithoutACollectionTheSpinShowsZero) {
    window.levelEdit = 5;
    std::int32_t delta = -1;
    EXPECT_EQ(play.OnLevelSpin(delta), 0);
    EXPECT_EQ(window.levelEdit, 0u);
    EXPECT_EQ(play.SetLevel(1), 0u);
}

// Ctrl+Right from 2 stays on 2 because slot 3 is empty; the step does not skip over it. Up acts
// like Right and Down like Left.
TEST_F(LevelSelectionTest, CtrlArrowsStepToNeighboursOnly) {
    const struct {
        std::uint32_t from;
        int key;
        std::uint32_t to;
    } cases[] = {
        {1, Vk::Right, 2}, {2, Vk::Right, 2}, {2, Vk::Left, 1}, {1, Vk::Left, 1},
        {4, Vk::Right, 4}, {1, Vk::Up, 2},    {2, Vk::Down, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        Open(WithAHole(), c.from);
        Key(c.key, true);
        EXPECT_EQ(play.View().levelNo, c.to);
    }
}

// Levels 5 to 7 get solutions, and ResetRecords clears the records held in memory, so each of them
// is looked up again in the player file. Ctrl+Shift+Right from 4 then passes over them to 8, which
// is not solved.
TEST_F(LevelSelectionTest, CtrlShiftArrowsSkipSolvedLevels) {
    std::string eight;
    for (int n = 1; n <= 8; ++n) eight += RowLevel(n);
    Open(eight);
    for (std::uint32_t n : {5u, 6u, 7u}) StoreSolution(n, static_cast<int>(n) + 1);
    Internals::OpenCollection(play).ResetRecords();
    play.SetLevel(4);
    Key(Vk::Right, true, true);
    EXPECT_EQ(play.View().levelNo, 8u);
    EXPECT_EQ(window.Text(ControlId::ScoreText), " Not solved");

    std::string seven;
    for (int n = 1; n <= 7; ++n) seven += RowLevel(n);
    // Dropping the player and deleting its file start the second collection with no records at
    // all.
    Internals::Player(play).reset();
    std::filesystem::remove(PlayerPath());
    Open(seven);
    StoreSolution(7, 8);
    Internals::OpenCollection(play).ResetRecords();
    play.SetLevel(6);
    // Every level after 6 is solved, and the step stops on the last level, 7, instead of staying
    // on 6.
    Key(Vk::Right, true, true);
    EXPECT_EQ(play.View().levelNo, 7u);
    EXPECT_EQ(window.Text(ControlId::ScoreText), " 8 / 8 / 1 / 1 / 1");
}
