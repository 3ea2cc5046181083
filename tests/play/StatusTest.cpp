// The status line texts, the score of the current player, and the window caption.
#include "PlayFixture.h"

using StatusTest = PlayTest;

// Each case pastes lrRR on the corridor. With pushAddsMove on, the two pushes also count as moves,
// giving 4; with it off, only the steps l and r count, giving 2. Backspace leaves the solved
// position, and the stored record then shows that same moves figure after the two pushes.
TEST_F(StatusTest, CountersAndRecordFollowPushAddsMove) {
    const struct {
        bool pushAddsMove;
        const char* moves;
        const char* score;
    } cases[] = {{true, " Moves 4", " 2 / 4 / 1 / 1 / 1"}, {false, " Moves 2", " 2 / 2 / 1 / 1 / 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pushAddsMove);
        ChangeSettings(play, [&](PlaySettings& s) { s.pushAddsMove = c.pushAddsMove; });
        Open(Corridor);
        window.clipboard = "lrRR";
        Key(Vk::V, true);
        RunOut();
        EXPECT_EQ(window.Text(ControlId::PushesText), " Pushes 2");
        EXPECT_EQ(window.Text(ControlId::MovesText), c.moves);
        EXPECT_EQ(window.Text(ControlId::InLineText), " In-line: 1");
        EXPECT_EQ(window.Text(ControlId::ChangeText), " Change: 1");
        EXPECT_EQ(window.Text(ControlId::StepsText), " Steps: 1");
        Tick();
        EXPECT_EQ(window.Text(ControlId::ScoreText), " Congratulations");
        Key(Vk::Back);
        EXPECT_EQ(window.Text(ControlId::ScoreText), c.score);
        // Both the record file and the loaded player are removed, so the second case does not meet
        // the record stored by the first.
        std::filesystem::remove(PlayerPath());
        Internals::Player(play).reset();
    }
}

// The record is not shown while the level is being set; it appears only after a tick has looked it
// up.
TEST_F(StatusTest, TheRecordShowsOnlyAfterTheLookup) {
    Open(Corridor);
    window.clipboard = "RR";
    Key(Vk::V, true);
    RunOut();
    Tick();
    play.SetLevel(1);
    // SetLevel alone leaves the lookup pending, so the score falls back to Not solved even though
    // a record exists.
    EXPECT_EQ(window.Text(ControlId::ScoreText), " Not solved");
    Tick();
    EXPECT_EQ(window.Text(ControlId::ScoreText), " 2 / 2 / 1 / 1 / 1");
}

// Keywords match in any letter case and their values are trimmed. Without an author the caption
// falls back to Zelvorin, and with both it joins author and title with a dash. A title written
// before the level belongs to the collection, so the last case shows only Bo.
TEST_F(StatusTest, CaptionFromAuthorAndTitle) {
    const struct {
        const char* name;
        const char* before;
        const char* after;
        const char* caption;
    } cases[] = {
        {"author and title", "", "AUTHOR: Ann\nTITLE: First\n", "Ann - First"},
        {"title only", "", "Title: First\n", "Zelvorin - First"},
        {"author only", "", "author:  Ann \n", "Ann"},
        {"neither", "", "", "Zelvorin"},
        {"collection author applies to its levels", "AUTHOR: Bo\nTITLE: Set\n", "", "Bo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(std::string(c.before) + Corridor + c.after, 1, WithPlayer::No);
        play.SetLevel(1);
        EXPECT_EQ(window.caption, c.caption);
    }
}

// The helper pastes the moves, runs them out and ticks once so the solve is registered. It then
// returns the score text, which carries what became of the store.
TEST_F(StatusTest, ASolveSaysWhatBecameOfItsSolution) {
    const auto solve = [this](const char* moves) {
        window.clipboard = moves;
        Key(Vk::V, true);
        RunOut();
        Tick();
        EXPECT_EQ(play.View().mode, PlayMode::Solved);
        return window.Text(ControlId::ScoreText);
    };
    Open(Corridor);
    // A write that fails is told, and the solve is stored once the file works again.
    Internals::Player(play)->File()->FailFrom(0);
    EXPECT_EQ(solve("lrRR"), " Solved, but not saved: the system reported an error reading or writing it");
    // FailFrom(-1) lets the file work again, and SetLevel with a tick restarts the level and looks
    // its record up before the next solve.
    Internals::Player(play)->File()->FailFrom(-1);
    play.SetLevel(1);
    Tick();
    // Only the last flush fails (after the record, a flush and the link): stored, but not confirmed.
    Internals::Player(play)->File()->FailFrom(3);
    EXPECT_EQ(solve("lrRR"), " Saved, but not confirmed on disk");
    Internals::Player(play)->File()->FailFrom(-1);
    play.SetLevel(1);
    Tick();
    // Equal pushes: the moves are what got better.
    EXPECT_EQ(solve("RR"), " New best: 2 moves, was 4");
    play.SetLevel(1);
    Tick();
    // lrRR is worse than the stored RR, so nothing new is stored and only the greeting shows;
    // Backspace then shows the record of 2 moves that was kept.
    EXPECT_EQ(solve("lrRR"), " Congratulations");
    Key(Vk::Back);
    EXPECT_EQ(window.Text(ControlId::ScoreText), " 2 / 2 / 1 / 1 / 1");

    // With the player gone, the same solve reports that there is no record file.
    Internals::Player(play).reset();
    play.SetLevel(1);
    Tick();
    EXPECT_EQ(solve("RR"), " Solved, but not saved: no record file");
}

// The collection holds two levels, titled Pair: the corridor is solved by RR and the longer row by
// RRR. The completion message must appear once, when the last unsolved level is solved.
TEST_F(StatusTest, SolvingTheLastUnsolvedLevelCompletesTheCollection) {
    const std::string longer =
        " # # # # # # # #\n"
        "# - - - - - - - #\n"
        " # - @ $ - - . #\n"
        "# - - - - - - - #\n"
        " # # # # # # # #\n";
    Open("TITLE: Pair\n" + std::string(Corridor) + "\n" + longer);
    const auto solve = [this](const char* moves) {
        window.clipboard = moves;
        Key(Vk::V, true);
        RunOut();
        Tick(5);
    };
    // Solving level 1 alone completes nothing, since level 2 is still unsolved.
    solve("RR");
    EXPECT_TRUE(window.messages.empty());
    // The status strip says what to do next for as long as the solved position stands.
    EXPECT_EQ(window.Text(ControlId::StatusStrip), "Solved. Enter: next level");
    Key(Vk::Back);
    RunOut();
    Tick();
    EXPECT_EQ(window.Text(ControlId::StatusStrip), "");
    solve("RR");
    EXPECT_EQ(window.Text(ControlId::StatusStrip), "Solved. Enter: next level");
    // Stepping to level 2 gives a fresh position, so the strip is cleared again.
    play.StepLevel(+1, false);
    Tick();
    EXPECT_EQ(window.Text(ControlId::StatusStrip), "");
    solve("RRR");
    // On the last level the strip no longer offers Enter.
    EXPECT_EQ(window.Text(ControlId::StatusStrip), "Solved. This is the collection's last level");
    EXPECT_EQ(window.messages, std::vector<std::string>{"Collection complete: you have solved all 2 levels of \"Pair\"."});
    // A better solution of a level already solved completes nothing again.
    window.messages.clear();
    play.SetLevel(2);
    Tick();
    solve("RRR");
    EXPECT_TRUE(window.messages.empty());
}
