// Undo and redo in groups, their separators and paces, the restart that keeps moves, and the wheel.
#include "PlayFixture.h"

#include <tuple>

namespace {

// Everything a take-back must restore exactly.
struct Snapshot {
    std::string picture;
    std::string history;
    std::int32_t pushes, moves, change, inLine, steps;
    std::int32_t lastPushCell, lastPushDirection;
    std::int32_t openTargets;
    bool operator==(const Snapshot&) const = default;
};

}  // namespace

class UndoRedoTest : public PlayTest {
protected:
    Snapshot Take() const {
        return {Picture(),      play.View().history,          play.View().pushes,           play.View().moves,
                play.View().change,    play.View().inLine,           play.View().steps,            play.View().lastPush.cell,
                play.View().lastPush.direction, play.View().board->openTargets};
    }

    void PasteAsRedo(const std::string& text) {
        window.clipboard = text;
        Key(Vk::V, true, true);
    }
};

TEST_F(UndoRedoTest, EachKeyStepIsOneGroupAndCountersComeBackExactly) {
    Open(Room);
    std::vector<Snapshot> before;
    for (int key : {'K', 'K', 'I', 'H'}) {  // push A twice, step up-right, step left
        before.push_back(Take());
        Key(key);
        RunOut();
    }
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
        Key(Vk::Back);
        EXPECT_EQ(play.View().pace, Pace::TakeBack);
        EXPECT_EQ(RunOut(), 1);  // one group letter, one tick
        EXPECT_EQ(Take(), *it);
    }
    EXPECT_EQ(play.View().redoText, "j o K K");  // each undo ended the redo of the group before it
}

TEST_F(UndoRedoTest, APlannedWalkIsOneGroup) {
    Open(Room);
    const Snapshot start = Take();
    play.OnLButtonDown(MouseFlag::LeftButton, 8, 2);
    play.OnLButtonUp(0, 8, 2);
    RunOut();
    ASSERT_EQ(play.View().history.size(), 5u);
    const Snapshot walked = Take();

    Key(Vk::Back);
    EXPECT_EQ(RunOut(), 5);
    EXPECT_EQ(Take(), start);
    Key(Vk::Space);
    EXPECT_EQ(play.View().pace, Pace::TakeBack);
    EXPECT_EQ(RunOut(), 6);  // five letters and the tick that finds the redo text empty
    EXPECT_EQ(Take(), walked);
}

TEST_F(UndoRedoTest, PastedMovesJoinTheGroupBeforeThem) {
    Open(Corridor);
    Key('K');
    RunOut();
    window.clipboard = "lr";
    Key(Vk::V, true);
    RunOut();
    ASSERT_EQ(play.View().history, "Klr");
    Key(Vk::Back);
    EXPECT_EQ(RunOut(), 3);
    EXPECT_EQ(play.View().history, "");
}

TEST_F(UndoRedoTest, PasteAsRedoSplitsTheSolutionByBox) {
    Open(Room);
    PasteAsRedo("RRdRU");  // pushes A, A, B, A
    EXPECT_EQ(play.View().redoText, "I\tKd\tRR");
    EXPECT_EQ(play.View().mode, PlayMode::Redoing);
    EXPECT_TRUE(play.View().replaying);
    const struct {
        const char* history;
        int ticks;
    } groups[] = {{"RR", 3}, {"RRdK", 3}, {"RRdKI", 2}};
    for (const auto& g : groups) {
        SCOPED_TRACE(g.history);
        if (play.View().mode == PlayMode::Idle) Key(Vk::Space);
        EXPECT_EQ(RunOut(), g.ticks);
        EXPECT_EQ(play.View().history, g.history);
        EXPECT_TRUE(play.View().replaying);
    }
    Key(Vk::Space);
    EXPECT_EQ(play.View().mode, PlayMode::Idle);  // nothing left to redo
}

TEST_F(UndoRedoTest, AnUndoDuringAReplayRemembersItsPace) {
    Open(Room);
    PasteAsRedo("RRdRU");
    RunOut();  // the first box at 75 ms
    Key(Vk::Back);
    EXPECT_EQ(play.View().redoText, "I\tKd\t");
    RunOut();
    EXPECT_EQ(play.View().history, "");
    EXPECT_EQ(play.View().redoText, "I\tKd\tRR");
    Key(Vk::Space);
    EXPECT_EQ(play.View().pace, Pace::TakeBack);  // the taken-back letters come again at the undo pace
    RunOut();
    EXPECT_EQ(play.View().history, "RR");
    EXPECT_TRUE(play.View().replaying);  // the tab brought the replay's pace back
}

TEST_F(UndoRedoTest, UndoWithNothingToTakeBackWritesOnlyASeparator) {
    Open(Corridor);
    Key('K');
    RunOut();
    Key('H');
    RunOut();
    Key(Vk::Back);
    RunOut();
    ASSERT_EQ(play.View().history, "K");
    ASSERT_EQ(play.View().redoText, "j");
    Key(Vk::Back);
    RunOut();
    Key(Vk::Back);  // empty history: a blank and nothing taken back
    EXPECT_EQ(play.View().redoText, "j K ");
    RunOut();
    EXPECT_EQ(play.View().mode, PlayMode::Idle);
    Key(Vk::Space);
    RunOut();
    EXPECT_EQ(play.View().history, "K");
}

TEST_F(UndoRedoTest, EscRestartsAndOneRedoMakesEveryMoveAgain) {
    Open(Room);
    for (int key : {'K', 'I', 'H', 'M'}) {
        Key(key);
        RunOut();
    }
    const Snapshot played = Take();
    const std::string start = (play.SetLevel(1), Picture());
    for (int key : {'K', 'I', 'H', 'M'}) {
        Key(key);
        RunOut();
    }
    window.ClearLog();
    Key(Vk::Escape);
    EXPECT_EQ(Picture(), start);
    EXPECT_EQ(play.View().history, "");
    EXPECT_EQ(window.focusMoves, 1);
    EXPECT_EQ(play.View().redoText, "pjoK");
    Key(Vk::Space);
    RunOut();
    EXPECT_EQ(Take(), played);
    Key(Vk::Back);
    RunOut();
    EXPECT_EQ(play.View().history, "Koj");  // the old groups stay

    Key(Vk::Escape);
    Key('H');
    RunOut();
    EXPECT_EQ(play.View().redoText, "");  // a new move ends every chance to redo
}

TEST_F(UndoRedoTest, AHistoryThatDoesNotFitIsDropped) {
    Open(Corridor);
    const Snapshot start = Take();
    Internals::History(play) = "L";  // claims a push whose box is not there
    Key(Vk::Back);
    RunOut();
    EXPECT_EQ(play.View().history, "");
    EXPECT_EQ(Picture(), start.picture);
    EXPECT_EQ(play.View().pushes, 0);
    EXPECT_EQ(play.View().mode, PlayMode::Idle);
}

TEST(GroupRedoByBox, LeavesTextsItCannotReadUntouched) {
    RecordingWindow window;
    PlayController play(window);
    Internals::RedoText(play) = "rR";
    play.GroupRedoByBox();  // no board
    EXPECT_EQ(play.View().redoText, "rR");
}

TEST_F(UndoRedoTest, GroupRedoByBoxStopsAtTheFirstUnreadableMove) {
    const struct {
        const char* name;
        const char* playing;
        const char* expected;  // playing order
    } cases[] = {
        {"first move not a letter", "xRRdRU", "xRRdRU"},
        {"first move into a wall", "uuuRdR", "uuuRdR"},
        {"stops at a plain step into a box", "rRRdRU", "rRRdRU"},
        {"one box only", "RRR", "RRR"},
        {"a group letter pushing stays as it is", "RRdkU", "RR\tdk\tI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Room);
        const std::string playing = c.playing;
        Internals::RedoText(play).assign(playing.rbegin(), playing.rend());
        play.GroupRedoByBox();
        const std::string expected = c.expected;
        EXPECT_EQ(play.View().redoText, std::string(expected.rbegin(), expected.rend()));
    }
}

TEST_F(UndoRedoTest, TheWheelFollowsItsSettings) {
    const struct {
        bool wheelUndo, wheelRedo;
        std::int32_t delta;
        PlayMode mode;
    } cases[] = {
        {true, false, -120, PlayMode::Undoing},
        {false, true, -120, PlayMode::Idle},
        {false, true, 120, PlayMode::Redoing},
        {true, false, 120, PlayMode::Idle},
        {true, true, 0, PlayMode::Idle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wheelUndo << c.wheelRedo << c.delta);
        Open(Corridor);
        ChangeSettings(play, [&](PlaySettings& s) {
            s.wheelUndo = c.wheelUndo;
            s.wheelRedo = c.wheelRedo;
        });
        Internals::MouseDisabled(play) = true;  // the wheel works all the same
        Internals::RedoText(play) = "l";
        Internals::History(play) = "r";
        EXPECT_EQ(play.OnMouseWheel(0, c.delta), 0);
        EXPECT_EQ(play.View().mode, c.mode);
    }
}

TEST_F(UndoRedoTest, ALongPasteAsRedoThatChangesBoxOftenIsSplitAtEveryChange) {
    // Boxes A (8,4) and B (12,7); one round pushes A around a triangle back to its cell, walks down to
    // B, does the same with B and walks back, so the round repeats from the same position.
    const char* const twoBoxes =
        " # # # # # # # # # #\n"
        "# - - - - - - - - . #\n"
        " # - - - - - - - - #\n"
        "# - - @ $ - - - - - #\n"
        " # - - - - - - - - #\n"
        "# - - - - - - - - - #\n"
        " # - - - - $ - - - #\n"
        "# - - - - - - - - - #\n"
        " # # # # # # # # # #\n";
    const std::string round = "RdrUnuSlsdddRdrUnuSlsuuu";
    Open(twoBoxes);
    const std::string start = Picture();
    for (char c : round) ASSERT_TRUE(play.PerformStep(c)) << c;
    ASSERT_EQ(Picture(), start);
    play.SetLevel(1);

    // Every change of box ends a group with a tab and starts the next with a group letter.
    // Its speed on millions of letters is measured by the paste benchmark; here the split must be right.
    const int rounds = 5000;  // 120 thousand letters, 10 thousand changes of box
    std::string pasted;
    std::string expected = "RdrUnuS\tlsdddKdrUnuS";
    for (int n = 0; n < rounds; ++n) pasted += round;
    for (int n = 1; n < rounds; ++n) expected += "\tlsuuuKdrUnuS\tlsdddKdrUnuS";
    expected += "lsuuu";
    PasteAsRedo(pasted);
    EXPECT_TRUE(play.View().redoText == std::string(expected.rbegin(), expected.rend()));
    EXPECT_EQ(play.View().redoText.size(), pasted.size() + 2 * rounds - 1);
}
