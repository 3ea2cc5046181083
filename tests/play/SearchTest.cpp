// F3 and Ctrl+F3: the solver in the background through the controller, on the recording window.
#include <chrono>
#include <cstdio>
#include <thread>

#include "PlayFixture.h"

namespace {

// Two boxes in a room: four pushes in all.
const char* const TwoBoxes =
    "  # # # # # # #\n"
    " #   $   .     #\n"
    "#   @ $   .     #\n"
    " #             #\n"
    "  # # # # # # #\n";

// The box stands where it can only go away from the target.
const char* const Stuck =
    " # # # # # #\n"
    "# . @ $   #\n"
    " # # # # # #\n";

class SearchTest : public PlayTest {
protected:
    std::string Status() const {
        const auto it = window.texts.find(ControlId::StatusStrip);
        return it == window.texts.end() ? std::string() : it->second;
    }

    // Ticks, as the window's timer would, until the search has answered.
    void WaitForAnswer() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (play.Searching() && std::chrono::steady_clock::now() < until) {
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(play.Searching());
    }

    // Ticks until no cancelled search thread is left.
    void WaitForWindingDown() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Internals::SearchTask(play).WindingDown() > 0 && std::chrono::steady_clock::now() < until) {
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(Internals::SearchTask(play).WindingDown(), 0);
    }
};

TEST_F(SearchTest, HintMarksThePushAndASecondF3MakesIt) {
    Open(TwoBoxes);
    const std::string before = Picture();
    Key(Vk::F3);
    EXPECT_TRUE(play.Searching());
    WaitForAnswer();
    EXPECT_EQ(Status(), "Hint: push the marked box onto the marked cell (F3 does it)");
    ASSERT_FALSE(play.View().hintMap.empty());
    EXPECT_EQ(std::count(play.View().hintMap.begin(), play.View().hintMap.end(), 1), 1);
    EXPECT_EQ(std::count(play.View().hintMap.begin(), play.View().hintMap.end(), -1), 1);
    const auto box = std::find(play.View().hintMap.begin(), play.View().hintMap.end(), 1) - play.View().hintMap.begin();
    EXPECT_NE(play.View().board->cells[static_cast<std::size_t>(box)] & BoxBit, 0);
    EXPECT_EQ(Picture(), before);  // a hint changes nothing by itself
    EXPECT_TRUE(play.View().history.empty());

    Key(Vk::F3);
    RunOut();
    Tick();
    EXPECT_EQ(play.View().pushes, 1);
    EXPECT_TRUE(play.View().hintMap.empty());
    EXPECT_EQ(Status(), "");
    // The push is one group: one undo takes it back whole.
    Key(Vk::Back);
    RunOut();
    EXPECT_EQ(Picture(), before);
}

TEST_F(SearchTest, SolveFillsTheRedoListBoxByBox) {
    Open(TwoBoxes);
    Key(Vk::F3, true);
    WaitForAnswer();
    EXPECT_NE(Status().find("Solution: 4 pushes, the fewest"), std::string::npos) << Status();
    EXPECT_TRUE(play.View().history.empty());
    EXPECT_FALSE(play.View().redoText.empty());
    // Space plays one box's pushes at a time; the level is solved at the end.
    int groups = 0;
    while (play.View().mode == PlayMode::Idle && !play.View().redoText.empty() && groups < 10) {
        Key(Vk::Space);
        RunOut();
        ++groups;
        Tick();
    }
    EXPECT_GE(groups, 2);
    EXPECT_EQ(play.View().mode, PlayMode::Solved);
    EXPECT_EQ(play.View().pushes, 4);
}

// A solution whose push count was not proven the fewest says so, so that it is not taken as par.
TEST_F(SearchTest, SolveSaysWhenItsPushesAreNotProvenTheFewest) {
    Open(TwoBoxes);
    Key(Vk::F3, true);
    WaitForAnswer();
    SolveResult answer = Solve(*play.View().board, GameSearchOptions(SearchGoal::Solve));
    ASSERT_EQ(answer.outcome, SolveOutcome::Solved);
    answer.proven = false;
    Internals::UseSearchResult(play, answer);
    EXPECT_NE(Status().find("Solution: 4 pushes (not proven the fewest)"), std::string::npos) << Status();
}

TEST_F(SearchTest, SaysWhenNoSolutionIsLeft) {
    Open(Stuck);
    Key(Vk::F3);
    WaitForAnswer();
    EXPECT_EQ(Status(), "No solution from this position: undo some moves");
    EXPECT_TRUE(play.View().hintMap.empty());
}

// An answer belongs to its level: the next level, whose position may well be kept at the same address,
// does not inherit it.
TEST_F(SearchTest, AnAnswerDoesNotOutliveItsLevel) {
    Open(std::string(Stuck) + "\n" + Stuck + "\n" + TwoBoxes, 1);
    Key(Vk::F3);
    WaitForAnswer();
    ASSERT_EQ(Status(), "No solution from this position: undo some moves");
    for (int level = 2; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Key(Vk::Right, true);
        Tick();
        EXPECT_EQ(Status(), "");
    }
}

TEST_F(SearchTest, MovesEscAndLevelChangesCancel) {
    const std::string levels = std::string(TwoBoxes) + "\n" + TwoBoxes;
    const struct {
        const char* name;
        int key;
        bool ctrl;
    } cases[] = {
        {"a step", Vk::Left, false},
        {"Esc", Vk::Escape, false},
        {"the next level", Vk::Right, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(levels);
        Key(Vk::F3, true);
        ASSERT_TRUE(play.Searching());
        const std::string redo = play.View().redoText;
        Key(c.key, c.ctrl);
        RunOut();
        Tick();
        EXPECT_FALSE(play.Searching());
        EXPECT_EQ(play.View().redoText, redo);
        EXPECT_EQ(Status(), "");
    }
}

// Esc never waits for the search thread, even on a large room where each expansion floods the room thousands
// of times; the cancelled search ends on its own, and its answer, ready or not, never reaches the board.
TEST_F(SearchTest, CancelReturnsAtOnceAndDropsTheAnswer) {
    const struct {
        const char* name;
        std::string level;
        int searchMilliseconds;  // how long the search runs before Esc; 0: until its answer is ready
    } cases[] = {
        {"120 x 120 room with 200 boxes, searching", OpenRoomText(120, 120, 200), 500},
        {"two boxes, the answer ready", TwoBoxes, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.level);
        const std::string before = Picture();
        Key(Vk::F3);
        ASSERT_TRUE(play.Searching());
        if (c.searchMilliseconds > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.searchMilliseconds));
        } else {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (Internals::SearchTask(play).Running() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const auto pressed = std::chrono::steady_clock::now();
        Key(Vk::Escape);
        const auto took = std::chrono::steady_clock::now() - pressed;
        std::printf("%s: Esc took %.3f ms\n", c.name, std::chrono::duration<double, std::milli>(took).count());
        EXPECT_LT(took, std::chrono::milliseconds(50));
        EXPECT_FALSE(play.Searching());
        WaitForWindingDown();
        Tick(3);
        EXPECT_EQ(Status(), "");
        EXPECT_TRUE(play.View().hintMap.empty());
        EXPECT_TRUE(play.View().redoText.empty());
        EXPECT_EQ(Picture(), before);
    }
}

// A move cancels the search; F3 at once starts a new one while the old may still wind down, and the answer
// shown is the new position's.
TEST_F(SearchTest, ANewSearchAnswersForTheNewPosition) {
    Open(TwoBoxes);
    Key(Vk::F3);
    Key(Vk::Left);
    RunOut();
    Tick();
    ASSERT_FALSE(play.Searching());
    ASSERT_EQ(play.View().history.size(), 1u);
    Key(Vk::F3);
    WaitForAnswer();
    EXPECT_EQ(Status(), "Hint: push the marked box onto the marked cell (F3 does it)");
    const auto box = std::find(play.View().hintMap.begin(), play.View().hintMap.end(), 1) - play.View().hintMap.begin();
    ASSERT_LT(static_cast<std::size_t>(box), play.View().hintMap.size());
    EXPECT_NE(play.View().board->cells[static_cast<std::size_t>(box)] & BoxBit, 0);
    Key(Vk::F3);
    RunOut();
    EXPECT_EQ(play.View().pushes, 1);
}

// Only a proven "no solution" tells the player to undo: a room whose least push count is too large for the
// search to count gets the search's reason instead.
TEST_F(SearchTest, SaysNoSolutionOnlyWhenProven) {
    Open(OpenRoomText(990, 40, 150));
    Key(Vk::F3);
    WaitForAnswer();
    EXPECT_EQ(Status(), "No solution found (too many pushes)");
}

}  // namespace
