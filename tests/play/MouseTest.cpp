// Mouse commands: walking, selecting, dragging, pushable hints, the button roles and interruptions.
#include "PlayFixture.h"

namespace {

// The room with a third box C at (2,2) that no push can move.
const char* const MouseRoom =
    " # # # # # # # # #\n"
    "# $ - - - - - - - #\n"
    " # - - - - - - - #\n"
    "# - - @ $ - - - - #\n"
    " # - - - - - $ - #\n"
    "# - - - - - - . . #\n"
    " # # # # # # # # #\n";

// Person (3,2); a box (5,2) against the wall that nothing can move; (2,2) is out of every box's reach.
const char* const NoReach =
    " # # # # # #\n"
    "# - @ - $ . #\n"
    " # # # # # #\n";

}  // namespace

// Mouse tests on the shared play fixture; each helper calls the controller's button handlers
// directly, with the button flags that a real press or release would carry.
class MouseTest : public PlayTest {
protected:
    // A click is a press and a release on the same cell. The release passes 0 as flags because no
    // button is held by then.
    void Click(std::int32_t col, std::int32_t row) {
        play.OnLButtonDown(MouseFlag::LeftButton, col, row);
        play.OnLButtonUp(0, col, row);
    }
    // Press and release land on different cells, so the controller sees a drag from the first cell
    // to the second rather than a click.
    void Drag(std::int32_t c1, std::int32_t r1, std::int32_t c2, std::int32_t r2) {
        play.OnLButtonDown(MouseFlag::LeftButton, c1, r1);
        play.OnLButtonUp(0, c2, r2);
    }
    // Right-button form of Click. Its effect depends on the rightMouse role in the current
    // settings.
    void RightClick(std::int32_t col, std::int32_t row) {
        play.OnRButtonDown(MouseFlag::RightButton, col, row);
        play.OnRButtonUp(0, col, row);
    }
    // Tests the BoxBit of the cell byte at row * width + col on the current board, so a level must
    // be open.
    bool BoxAt(std::int32_t col, std::int32_t row) const {
        return play.View().board->cells[static_cast<std::size_t>(Cell(col, row))] & BoxBit;
    }
};

// A single click on a free cell plans the whole walk. Ticks then carry it out.
TEST_F(MouseTest, ClickingAFreeCellWalksThereAsOneGroup) {
    Open(MouseRoom);
    Click(8, 2);
    EXPECT_EQ(play.View().mode, PlayMode::RunPlan);
    // The click only plans: nothing is recorded until the timer runs the plan.
    EXPECT_EQ(play.View().history, "");
    RunOut();
    EXPECT_EQ(play.View().board->personCell, Cell(8, 2));
    // The walk records five letters. Only the first is one of the group letters "jkimop", so the
    // whole walk forms one group.
    ASSERT_EQ(play.View().history.size(), 5u);
    EXPECT_NE(std::string("jkimop").find(play.View().history[0]), std::string::npos);
    EXPECT_EQ(play.View().history.substr(1).find_first_of("jkimop"), std::string::npos);
}

// The first click, on the person's cell (4,4), selects the person. The second click, on a free
// cell, plans a walk there.
TEST_F(MouseTest, SelectingThePersonThenAnotherCellWalks) {
    Open(MouseRoom);
    Click(4, 4);
    EXPECT_EQ(play.View().mode, PlayMode::PersonSelected);
    // The selection is animated: each tick shows its next frame, whatever the window paints meanwhile.
    const std::int32_t phase = play.View().animPhase;
    Tick();
    EXPECT_EQ(play.View().animPhase, (phase + 1) % 4);
    // The last cell the window redrew on that tick is the person's cell (4,4), which holds the
    // selection.
    EXPECT_EQ(window.cells.back(), std::make_pair(4, 4));
    Click(2, 3);
    EXPECT_EQ(play.View().mode, PlayMode::RunPlan);
    RunOut();
    EXPECT_EQ(play.View().board->personCell, Cell(2, 3));
}

// Both ways move box A from (5,4) two cells right. The person at (4,4) already stands beside it,
// so the history holds only the two pushes "KR" and no walking letters.
TEST_F(MouseTest, DraggingOrClickingABoxPlansItsPushes) {
    for (const bool drag : {true, false}) {
        SCOPED_TRACE(drag ? "drag" : "click, click");
        Open(MouseRoom);
        if (drag) {
            Drag(5, 4, 7, 4);
        } else {
            Click(5, 4);
            EXPECT_EQ(play.View().mode, PlayMode::BoxSelected);
            Click(7, 4);
        }
        EXPECT_EQ(play.View().mode, PlayMode::RunPlan);
        RunOut();
        EXPECT_TRUE(BoxAt(7, 4));
        EXPECT_FALSE(BoxAt(5, 4));
        EXPECT_EQ(play.View().history, "KR");
    }
}

// Box C at (2,2) cannot be pushed, so the press shows BoxStuck instead of selecting it.
TEST_F(MouseTest, AStuckBoxIsMarkedWhileTheButtonIsDown) {
    Open(MouseRoom);
    play.OnLButtonDown(MouseFlag::LeftButton, 2, 2);
    EXPECT_EQ(play.View().mode, PlayMode::BoxStuck);
    // Ticks do not end the mark while the button is held; only the release returns the game to
    // Idle.
    Tick(3);
    EXPECT_EQ(play.View().mode, PlayMode::BoxStuck);
    play.OnLButtonUp(0, 2, 2);
    EXPECT_EQ(play.View().mode, PlayMode::Idle);
}

// Each row reopens the room and then sets showPushHints, so the setting applies to that row's
// presses only.
TEST_F(MouseTest, HintsFollowTheSetting) {
    for (const bool hints : {false, true}) {
        SCOPED_TRACE(hints);
        Open(MouseRoom);
        ChangeSettings(play, [&](PlaySettings& s) { s.showPushHints = hints; });
        Click(4, 4);
        ASSERT_EQ(play.View().mode, PlayMode::PersonSelected);
        // With hints off, the map stays empty in both selection modes.
        EXPECT_EQ(play.View().hintMap.empty(), !hints);
        if (hints) {
            // The selected person's cell holds 0, and the neighbouring cell (3,4) holds a positive
            // value.
            EXPECT_EQ(play.View().hintMap[static_cast<std::size_t>(Cell(4, 4))], 0);
            EXPECT_GT(play.View().hintMap[static_cast<std::size_t>(Cell(3, 4))], 0);
        }
        play.OnLButtonDown(MouseFlag::LeftButton, 5, 4);  // box A
        EXPECT_EQ(play.View().mode, PlayMode::BoxSelected);
        EXPECT_EQ(play.View().hintMap.empty(), !hints);
        if (hints) {
            // Once box A is selected, its own cell holds 0 and the cell one to its right holds 1.
            EXPECT_EQ(play.View().hintMap[static_cast<std::size_t>(Cell(5, 4))], 0);
            EXPECT_EQ(play.View().hintMap[static_cast<std::size_t>(Cell(6, 4))], 1);
        }
    }
}

// The case names give the meanings: leftMouse 1 shows pushable boxes only on targets and 2 on any
// cell; autoSelectPushable 0 never auto-selects, 1 only on targets and 2 always. For example, the
// floor cell (7,4) with roles 1/1 is an ordinary walk; with 2/1 it is marked, but the release
// selects nothing because (7,4) is no target.
TEST_F(MouseTest, ShowingPushableBoxesAndAutoSelection) {
    const struct {
        const char* name;
        int leftMouse;
        int autoSelect;
        std::int32_t col, row;
        bool marks;
        PlayMode afterRelease;
    } cases[] = {
        {"target, auto-selection on targets", 1, 1, 8, 6, true, PlayMode::BoxSelected},
        {"target, auto-selection always", 1, 2, 8, 6, true, PlayMode::BoxSelected},
        {"target, no auto-selection", 1, 0, 8, 6, true, PlayMode::Idle},
        {"floor, targets only: an ordinary walk", 1, 1, 7, 4, false, PlayMode::RunPlan},
        {"floor, always, auto-selection on targets", 2, 1, 7, 4, true, PlayMode::Idle},
        {"floor, always, auto-selection always", 2, 2, 7, 4, true, PlayMode::BoxSelected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(MouseRoom);
        ChangeSettings(play, [&](PlaySettings& s) {
            s.leftMouse = c.leftMouse;
            s.autoSelectPushable = c.autoSelect;
        });
        play.OnLButtonDown(MouseFlag::LeftButton, c.col, c.row);
        EXPECT_EQ(play.View().hintMap.empty(), !c.marks);
        if (c.marks) {
            // The pressed cell itself carries -1 in the hint map.
            EXPECT_EQ(play.View().hintMap[static_cast<std::size_t>(Cell(c.col, c.row))], -1);
        }
        play.OnLButtonUp(0, c.col, c.row);
        EXPECT_EQ(play.View().mode, c.afterRelease);
        if (c.afterRelease == PlayMode::BoxSelected) {
            // The release auto-selected a box that can reach the marked cell, so clicking that
            // cell again plans the pushes there.
            Click(c.col, c.row);  // the marked cell: the selected box goes there
            EXPECT_EQ(play.View().mode, PlayMode::RunPlan);
            RunOut();
            EXPECT_TRUE(BoxAt(c.col, c.row));
        } else if (c.marks) {
            // With no auto-selection the player picks box B at (7,5) by hand. With the default
            // hint setting, selecting it leaves the hint map empty.
            Click(7, 5);  // pick box B, then its destination
            EXPECT_EQ(play.View().mode, PlayMode::BoxSelected);
            EXPECT_TRUE(play.View().hintMap.empty());
            Click(c.col, c.row);
            RunOut();
            EXPECT_TRUE(BoxAt(c.col, c.row));
        }
    }
}

// In NoReach no box can reach (2,2). Under ShowPushableAlways the click marks nothing and queues
// nothing. Under SelectMovePerson the same click is an ordinary walk.
TEST_F(MouseTest, APressThatFindsNoPushableBoxWalksNowhere) {
    Open(NoReach);
    ChangeSettings(play, [&](PlaySettings& s) { s.leftMouse = MouseRole::ShowPushableAlways; });
    Click(2, 2);
    EXPECT_TRUE(play.View().hintMap.empty());
    EXPECT_EQ(play.View().mode, PlayMode::Idle);
    EXPECT_EQ(play.View().moveQueue, "");
    ChangeSettings(play, [&](PlaySettings& s) { s.leftMouse = MouseRole::SelectMovePerson; });
    Click(2, 2);
    EXPECT_EQ(play.View().mode, PlayMode::RunPlan);
}

// With a pushable role on the left button, a left press alone on the person's cell (3,2) does not
// select the person.
TEST_F(MouseTest, TheLeftButtonOnThePersonWithAPushableRole) {
    Open(NoReach);
    ChangeSettings(play, [&](PlaySettings& s) { s.leftMouse = MouseRole::ShowPushableAlways; });
    play.OnLButtonDown(MouseFlag::LeftButton, 3, 2);
    EXPECT_NE(play.View().mode, PlayMode::PersonSelected);
    play.OnLButtonUp(0, 3, 2);
    // The same press with the right flag also set does select the person.
    play.OnLButtonDown(MouseFlag::LeftButton | MouseFlag::RightButton, 3, 2);
    EXPECT_EQ(play.View().mode, PlayMode::PersonSelected);
}

// Key('H') makes one step, recorded as "j". The right click undoes it and the middle click redoes
// it.
TEST_F(MouseTest, MiddleAndRightButtonsDoTheirRoles) {
    Open(MouseRoom);
    Key('H');
    RunOut();
    RightClick(7, 4);  // default role of the right button: Undo
    EXPECT_EQ(play.View().mode, PlayMode::Undoing);
    RunOut();
    EXPECT_EQ(play.View().history, "");
    play.OnMButtonDown(MouseFlag::MiddleButton, 7, 4);  // default role of the middle button: Redo
    play.OnMButtonUp(0, 7, 4);
    EXPECT_EQ(play.View().mode, PlayMode::Redoing);
    RunOut();
    EXPECT_EQ(play.View().history, "j");

    // Press and release on different cells count as no right click: nothing is undone and the
    // history stays "j".
    play.OnRButtonDown(MouseFlag::RightButton, 7, 4);  // pressed on one cell, released on another
    play.OnRButtonUp(0, 8, 4);
    EXPECT_EQ(play.View().mode, PlayMode::Idle);
    EXPECT_EQ(play.View().history, "j");

    // Under SelectMovePerson the right button walks, just as a left click does.
    ChangeSettings(play, [&](PlaySettings& s) { s.rightMouse = MouseRole::SelectMovePerson; });
    RightClick(2, 3);
    EXPECT_EQ(play.View().mode, PlayMode::RunPlan);
    RunOut();
    EXPECT_EQ(play.View().board->personCell, Cell(2, 3));

    // Under ShowPushableOnTargets, a right click on target (8,6) auto-selects box B. The cell is
    // kept in autoSelectCell.
    ChangeSettings(play, [&](PlaySettings& s) { s.rightMouse = MouseRole::ShowPushableOnTargets; });
    RightClick(8, 6);
    EXPECT_EQ(play.View().mode, PlayMode::BoxSelected);
    EXPECT_EQ(play.View().autoSelectCell, Cell(7, 5));
    RightClick(8, 6);  // the marked cell again: box B is pushed there
    EXPECT_EQ(play.View().mode, PlayMode::RunPlan);
    RunOut();
    EXPECT_TRUE(BoxAt(8, 6));
}

// Each row fakes a run by putting "ll" in the move queue and setting the mode directly, then
// presses (and for release rows also releases) one button. queueKept tells whether "ll" is still
// the whole queue afterwards.
TEST_F(MouseTest, ClicksInterruptRunsAsTheirButtonSays) {
    const struct {
        const char* name;
        PlayMode running;
        int button;     // 0 left, 1 middle, 2 right
        bool onPress;   // the press alone, or press and release on (2,3)
        PlayMode after;
        bool queueKept;
    } cases[] = {
        {"left press on the person stops a plan", PlayMode::RunPlan, 0, true, PlayMode::PersonSelected, true},
        {"left release stops key steps", PlayMode::RunKeys, 0, false, PlayMode::Idle, true},
        {"left release stops an undo and walks", PlayMode::Undoing, 0, false, PlayMode::RunPlan, false},
        {"middle press stops key steps", PlayMode::RunKeys, 1, true, PlayMode::Idle, true},
        {"middle press stops a redo", PlayMode::Redoing, 1, true, PlayMode::Idle, true},
        {"right press leaves a plan running", PlayMode::RunPlan, 2, true, PlayMode::RunPlan, true},
        {"right release stops a plan", PlayMode::RunPlan, 2, false, PlayMode::Idle, false},
        {"middle release stops an undo", PlayMode::Undoing, 1, false, PlayMode::Idle, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(MouseRoom);
        Internals::MoveQueue(play) = "ll";
        play.SetMode(c.running);
        // A left press-only row aims at the person's cell (4,4), so it selects the person. Every
        // other row uses the free cell (2,3), where a left release plans a walk that replaces
        // "ll".
        const std::int32_t col = c.button == 0 && c.onPress ? 4 : 2;
        const std::int32_t row = c.button == 0 && c.onPress ? 4 : 3;
        if (c.button == 0) {
            play.OnLButtonDown(MouseFlag::LeftButton, col, row);
            if (!c.onPress) play.OnLButtonUp(0, col, row);
        } else {
            // Middle and right go through ButtonDown and ButtonUp, with the role for that button
            // read from the current settings and passed in explicitly.
            const int role = c.button == 1 ? play.View().settings.middleMouse : play.View().settings.rightMouse;
            const unsigned flag = c.button == 1 ? MouseFlag::MiddleButton : MouseFlag::RightButton;
            play.ButtonDown(flag, col, row, role);
            if (!c.onPress) play.ButtonUp(0, col, row, role);
        }
        EXPECT_EQ(play.View().mode, c.after);
        if (c.queueKept) {
            EXPECT_EQ(play.View().moveQueue, "ll");
        } else {
            // When the run is stopped or replaced, "ll" must not survive anywhere in the queue.
            EXPECT_EQ(play.View().moveQueue.find("ll"), std::string::npos);
        }
    }
}

// The left press on the person at (4,4) selects it. A right press while the left button is still
// held clears that selection.
TEST_F(MouseTest, AnotherButtonWhileTheLeftIsHeldClearsTheSelection) {
    Open(MouseRoom);
    play.OnLButtonDown(MouseFlag::LeftButton, 4, 4);
    play.OnRButtonDown(MouseFlag::LeftButton | MouseFlag::RightButton, 7, 4);
    EXPECT_EQ(play.View().selCol, -1);
    EXPECT_EQ(play.View().selRow, -1);
    // The right release, with the left flag still set, leaves the game Idle. Nothing was undone,
    // so the history and redo text both stay empty.
    play.OnRButtonUp(MouseFlag::LeftButton, 7, 4);
    EXPECT_EQ(play.View().mode, PlayMode::Idle);
    EXPECT_EQ(play.View().redoText, "");
    EXPECT_EQ(play.View().history, "");
}

// The mouse is off either through the mouseSupport setting or through a level line "MOUSE: OFF".
// Clicks then change no mode and queue nothing.
TEST_F(MouseTest, DisabledMouseDoesNothing) {
    const char* const noMouse =
        " # # # # # # #\n"
        "# - - - - - - #\n"
        " # - @ $ - . #\n"
        "# - - - - - - #\n"
        " # # # # # # #\n"
        "MOUSE: OFF\n";
    const struct {
        const char* name;
        const char* level;
        bool mouseSupport;
    } cases[] = {{"mouse support off", Corridor, false}, {"level without mouse", noMouse, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChangeSettings(play, [&](PlaySettings& s) { s.mouseSupport = c.mouseSupport; });
        Open(c.level);
        EXPECT_TRUE(play.View().mouseDisabled);
        // Three presses in all: two clicks and one right click. Open cleared the window log, so
        // focusMoves counts only these.
        Click(3, 3);
        Click(2, 2);
        RightClick(2, 2);
        EXPECT_EQ(play.View().mode, PlayMode::Idle);
        EXPECT_EQ(play.View().moveQueue, "");
        // The presses still take the keyboard focus away from the level edit.
        EXPECT_EQ(window.focusMoves, 3);
    }
    ChangeSettings(play, [&](PlaySettings& s) { s.mouseSupport = true; });
    // Even with no board, each of the two presses moves the focus once.
    play.SetLevel(9);  // no such level: no board
    ASSERT_EQ(play.View().board, nullptr);
    window.ClearLog();
    Click(2, 2);
    RightClick(2, 2);
    EXPECT_EQ(window.focusMoves, 2);
}

// Two copies of Corridor form a two-level collection. solve() returns to level 1 and pushes twice,
// and it asserts that the level reaches Solved.
TEST_F(MouseTest, AfterASolve) {
    Open(std::string(Corridor) + "\n" + Corridor);
    const auto solve = [&] {
        play.SetLevel(1);
        Tick();  // looks the record up
        Key('K');
        Key('K');
        RunOut();
        Tick();
        ASSERT_EQ(play.View().mode, PlayMode::Solved);
    };
    solve();
    // After a solve, a click on a free cell opens the next level.
    Click(2, 2);  // a free cell: the next level
    EXPECT_EQ(play.View().levelNo, 2u);

    solve();
    // The two pushes left the box at (6,3). Pressing on it selects the box, so play on level 1
    // continues.
    play.OnLButtonDown(MouseFlag::LeftButton, 6, 3);  // the box: play goes on
    EXPECT_EQ(play.View().mode, PlayMode::BoxSelected);
    EXPECT_EQ(window.Text(ControlId::ScoreText), " 2 / 2 / 1 / 1 / 1");
    play.OnLButtonUp(0, 6, 3);
    EXPECT_EQ(play.View().levelNo, 1u);

    solve();
    play.OnMButtonDown(MouseFlag::MiddleButton, 2, 2);  // sets Idle; the next tick finds the level solved again
    play.OnMButtonUp(0, 2, 2);
    EXPECT_EQ(play.View().mode, PlayMode::Idle);
    Tick();
    EXPECT_EQ(play.View().mode, PlayMode::Solved);
    EXPECT_EQ(play.View().levelNo, 1u);
}
