// The play timer: runs at their pace, the end of a run, the solve, the record store and the replays.
#include "PlayFixture.h"

#include "board/PositionKey.h"

namespace {

// The corridor turned by 180 degrees: the same level under another number.
const char* const CorridorTurned =
    " # # # # # # #\n"
    "# - - - - - - #\n"
    " # . - $ @ - #\n"
    "# - - - - - - #\n"
    " # # # # # # #\n";

// The only box already sits on a target, so the level opens in Solved.
const char* const AlreadySolved =
    " # # # # #\n"
    "# @ * - #\n"
    " # # # # #\n";

}  // namespace

using TimerTest = PlayTest;

// Each key only queues its letter, and the first tick performs the push. The next tick finds the
// queue empty and returns to Idle. After the second push solves the level, one more idle tick
// switches to Solved and stores the history KK as the solution.
TEST_F(TimerTest, KeyStepsSolveStoreAndReplay) {
    Open(Corridor);
    const std::string start = Picture();
    EXPECT_EQ(window.Text(ControlId::ScoreText), " Not solved");

    Key('K');  // bound to Right
    EXPECT_EQ(play.View().mode, PlayMode::RunKeys);
    EXPECT_EQ(play.View().moveQueue, "k");
    EXPECT_EQ(play.View().history, "");  // the handler moves nothing
    Tick();
    EXPECT_EQ(play.View().history, "K");
    EXPECT_EQ(play.View().mode, PlayMode::RunKeys);
    Tick();
    EXPECT_EQ(play.View().mode, PlayMode::Idle);
    EXPECT_EQ(window.Text(ControlId::PushesText), " Pushes 1");

    Key('K');
    Tick(2);
    EXPECT_EQ(play.View().board->openTargets, 0);
    EXPECT_EQ(play.View().mode, PlayMode::Idle);  // the solve shows on the next idle tick
    // Both ticks of the run were served by a single timer start at the run pace.
    EXPECT_EQ(window.timerIntervals, std::vector<std::int32_t>{Pace::Run});
    Tick();
    EXPECT_EQ(play.View().mode, PlayMode::Solved);
    EXPECT_EQ(window.Text(ControlId::ScoreText), " Congratulations");
    EXPECT_EQ(play.View().storedSolution, "KK");
    // One further tick drops the pace to Idle, and the solved view is invalidated exactly once.
    Tick();
    EXPECT_EQ(play.View().pace, Pace::Idle);
    EXPECT_EQ(window.solvedInvalidations, 1);

    // Leaving Solved shows the record just stored.
    Key(Vk::Back);
    EXPECT_EQ(window.Text(ControlId::ScoreText), " 2 / 2 / 1 / 1 / 1");

    // F2 resets the board to the start and replays the stored KK. Without Ctrl it runs as one
    // plan. With Ctrl it runs as a redo split by box, which is what sets replaying.
    const struct {
        const char* name;
        bool ctrl;
        PlayMode mode;
        bool replaying;
    } replays[] = {{"F2 plays at once", false, PlayMode::RunPlan, false},
                   {"Ctrl+F2 redoes box by box", true, PlayMode::Redoing, true}};
    for (const auto& r : replays) {
        SCOPED_TRACE(r.name);
        Key(Vk::F2, r.ctrl);
        EXPECT_EQ(Picture(), start);
        EXPECT_EQ(play.View().history, "");
        EXPECT_EQ(play.View().mode, r.mode);
        EXPECT_EQ(play.View().replaying, r.replaying);
        EXPECT_EQ(window.Text(ControlId::ScoreText), " 2 / 2 / 1 / 1 / 1");
        // RunOut plays the whole queue, and one tick afterwards finds the level solved again.
        RunOut();
        EXPECT_EQ(play.View().history, "KK");
        Tick();
        EXPECT_EQ(play.View().mode, PlayMode::Solved);
    }
}

// Three ticks are counted: l, r, and then L, which is rejected. The rejection empties the rest of
// the queue and ends the run.
TEST_F(TimerTest, ARejectedLetterEndsThePlan) {
    Open(Corridor);
    const std::string plan = "lrLr";  // L pushes nothing and is rejected
    // The queue is consumed from its end, so the plan is stored reversed in order to play as
    // written.
    Internals::MoveQueue(play).assign(plan.rbegin(), plan.rend());
    play.SetMode(PlayMode::RunPlan);
    EXPECT_EQ(RunOut(), 3);
    EXPECT_EQ(play.View().history, "lr");
    EXPECT_EQ(play.View().moveQueue, "");
    EXPECT_EQ(play.View().mode, PlayMode::Idle);
    EXPECT_EQ(window.timerIntervals, std::vector<std::int32_t>{Pace::Run});  // one timer start for the whole run
}

TEST_F(TimerTest, ARunEmptiesTheRedoTextAndABlankEndsARedo) {
    Open(Corridor);
    Internals::RedoText(play) = "rl";
    Internals::MoveQueue(play) = "l";
    play.SetMode(PlayMode::RunKeys);
    Tick();
    EXPECT_EQ(play.View().redoText, "");

    // The redo text is read from its end, so the blank is met first. It is removed and the redo
    // stops, with l still waiting.
    Internals::RedoText(play) = "l ";
    play.SetMode(PlayMode::Redoing);
    Tick();
    EXPECT_EQ(play.View().mode, PlayMode::Idle);
    EXPECT_EQ(play.View().redoText, "l");
}

TEST_F(TimerTest, ALevelSolvedFromTheStartStoresNothing) {
    Open(AlreadySolved);
    EXPECT_EQ(play.View().mode, PlayMode::Solved);
    EXPECT_EQ(window.Text(ControlId::ScoreText), " Congratulations");
    // Nothing is stored, because no move made the solve.
    EXPECT_EQ(play.View().storedSolution, "");
}

TEST_F(TimerTest, WithoutAPlayerASolveIsShownAsNotSaved) {
    Open(Corridor, 1, WithPlayer::No);
    // Without a player there is no score text at all before the solve.
    EXPECT_EQ(window.Text(ControlId::ScoreText), "");
    Key('K');
    Key('K');
    RunOut();
    Tick();
    EXPECT_EQ(play.View().mode, PlayMode::Solved);
    EXPECT_EQ(window.Text(ControlId::ScoreText), " Solved, but not saved: no record file");
    EXPECT_EQ(play.View().storedSolution, "");
}

// Level 2 is the corridor turned, and its key picture equals level 1's, so both levels share one
// record. Level 2 is looked up while still unsolved, then level 1 is solved. The stale lookup must
// be dropped, so that returning to level 2 shows the new record.
TEST_F(TimerTest, SolvingForgetsTheLoadedRecordOfTheTwinLevel) {
    Open(std::string(Corridor) + "\n" + CorridorTurned);
    const PositionKey twin = Internals::OpenCollection(play).levels[2]->ComputeKey();
    ASSERT_EQ(twin.picture, play.View().level->ComputeKey().picture);

    play.SetLevel(2);
    Tick();  // looks the twin up: nothing stored yet
    EXPECT_EQ(window.Text(ControlId::ScoreText), " Not solved");

    play.SetLevel(1);
    const std::string solution = "lrRR";
    Internals::MoveQueue(play).assign(solution.rbegin(), solution.rend());
    play.SetMode(PlayMode::RunPlan);
    RunOut();
    Tick();
    ASSERT_EQ(play.View().mode, PlayMode::Solved);

    play.SetLevel(2);
    Tick();
    EXPECT_EQ(window.Text(ControlId::ScoreText), " 2 / 4 / 1 / 1 / 1");
}

// After level 1 is solved with KK, each case ticks on one level so its record is looked up. Ctrl
// then steps to the other level with no tick in between. F2 and Ctrl+C must use the new level's
// record: onto level 2 they queue nothing and empty the clipboard; onto level 1, F2 queues KK and
// Ctrl+C copies it as RR.
TEST_F(TimerTest, ReplayAndCopyBeforeTheFirstLookupUseThisLevelsRecord) {
    Open(std::string(Corridor) + "\n" + Room);
    Key('K');
    Key('K');
    RunOut();
    Tick();
    ASSERT_EQ(play.View().mode, PlayMode::Solved);  // level 1 has the record KK, level 2 none

    const struct {
        const char* name;
        std::uint32_t from;
        int stepKey;  // with Ctrl: to the other level, whose record is not looked up yet
        int key;
        bool ctrl;
        const char* queued;
        const char* clipboard;
    } cases[] = {
        {"F2 after a level with a record", 1, Vk::Right, Vk::F2, false, "", "old"},
        {"F2 after a level without", 2, Vk::Left, Vk::F2, false, "KK", "old"},
        {"Ctrl+C after a level with a record", 1, Vk::Right, Vk::C, true, "", ""},
        {"Ctrl+C after a level without", 2, Vk::Left, Vk::C, true, "", "RR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        play.SetLevel(c.from);
        Tick();
        Key(c.stepKey, true);
        // The step must leave the lookup pending; otherwise the case would not reach the early
        // path.
        ASSERT_FALSE(play.View().recordLookedUp);
        window.clipboard = "old";
        Key(c.key, c.ctrl);
        EXPECT_EQ(play.View().moveQueue, c.queued);
        EXPECT_EQ(window.clipboard, c.clipboard);
    }
}
