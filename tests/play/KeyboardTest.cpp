// Keyboard commands: the focus rule, direction letters, bindings, and the command keys by mode.
#include "PlayFixture.h"

using KeyboardTest = PlayTest;

// Each key comes from the top bar while the game is idle, and it must queue exactly one letter and
// switch to RunKeys. Up and Down expect a one-character queue that holds '\0', not an empty one.
TEST_F(KeyboardTest, KeysQueueTheirGroupLetters) {
    const struct {
        int key;
        char letter;
    } cases[] = {
        {Vk::Left, 'j'}, {Vk::Right, 'k'}, {Vk::Home, 'i'}, {Vk::End, 'm'},  {Vk::Prior, 'o'}, {Vk::Next, 'p'},
        {Vk::Up, '\0'},  {Vk::Down, '\0'}, {'H', 'j'},      {'K', 'k'},      {'U', 'i'},       {'N', 'm'},
        {'I', 'o'},      {'M', 'p'},
    };
    Open(Corridor);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The queue and the mode are reset before every case, so each key is checked alone instead
        // of adding to the letters queued by earlier cases.
        Internals::MoveQueue(play).clear();
        play.SetMode(PlayMode::Idle);
        EXPECT_TRUE(play.PreTranslateKey(c.key, false, false, KeyFocus::TopBar));
        EXPECT_EQ(play.View().moveQueue, std::string(1, c.letter));
        EXPECT_EQ(play.View().mode, PlayMode::RunKeys);
    }
    // 'Z' is bound to nothing, so PreTranslateKey returns false and leaves the key to the window.
    EXPECT_FALSE(play.PreTranslateKey('Z', false, false, KeyFocus::TopBar));
}

// With the focus in the level edit, cursor, deletion and digit keys pass through, and so do the
// Ctrl shortcuts: nothing is consumed and the focus stays. A bound key typed there is consumed and
// moves the focus once. From another control a bound key also moves the focus, but from the top
// bar or with no focus it does not.
TEST_F(KeyboardTest, TheLevelEditKeepsItsEditingKeys) {
    const struct {
        int key;
        bool ctrl;
        KeyFocus focus;
        bool consumed;
        int focusMoves;
    } cases[] = {
        {Vk::Left, false, KeyFocus::LevelEdit, false, 0},  {Vk::Right, false, KeyFocus::LevelEdit, false, 0},
        {Vk::Up, false, KeyFocus::LevelEdit, false, 0},    {Vk::Down, false, KeyFocus::LevelEdit, false, 0},
        {Vk::Back, false, KeyFocus::LevelEdit, false, 0},  {Vk::Delete, false, KeyFocus::LevelEdit, false, 0},
        {Vk::Home, false, KeyFocus::LevelEdit, false, 0},  {Vk::End, false, KeyFocus::LevelEdit, false, 0},
        // Digits, from either row of keys, are typed without the focus leaving the box.
        {'5', false, KeyFocus::LevelEdit, false, 0},       {0x65, false, KeyFocus::LevelEdit, false, 0},
        {'A', true, KeyFocus::LevelEdit, false, 0},        {Vk::C, true, KeyFocus::LevelEdit, false, 0},
        {Vk::V, true, KeyFocus::LevelEdit, false, 0},      {'X', true, KeyFocus::LevelEdit, false, 0},
        {'Z', true, KeyFocus::LevelEdit, false, 0},
        // A bound direction key plays, from the top bar.
        {'H', false, KeyFocus::LevelEdit, true, 1},        {Vk::Return, false, KeyFocus::LevelEdit, true, 1},
        {Vk::Left, false, KeyFocus::Other, true, 1},       {Vk::Left, false, KeyFocus::TopBar, true, 0},
        {Vk::Left, false, KeyFocus::None, true, 0},        {'Z', false, KeyFocus::Other, false, 1},
        {Vk::Home, false, KeyFocus::TopBar, true, 0},
    };
    Open(Corridor);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << (c.ctrl ? " with Ctrl" : "") << " focus " << static_cast<int>(c.focus));
        // ClearLog resets focusMoves, so each case counts only its own focus changes.
        window.ClearLog();
        EXPECT_EQ(play.PreTranslateKey(c.key, c.ctrl, false, c.focus), c.consumed);
        EXPECT_EQ(window.focusMoves, c.focusMoves);
    }
}

TEST_F(KeyboardTest, OfTwoDirectionsOnOneKeyTheLowerEntryWins) {
    Open(Corridor);
    ChangeSettings(play, [](PlaySettings& s) {
        s.keyBindings[0] = 'Q';  // Left
        s.keyBindings[5] = 'Q';  // DownRight
    });
    // 'Q' now stands for two directions, and the queued 'j' is Left's letter, the entry with the
    // lower index.
    Key('Q');
    EXPECT_EQ(play.View().moveQueue, "j");
}

// The queue runs from its end: after one tick "ll" has become "l". The typed 'o' goes after it and
// so runs next, which gives the history l, o, l.
TEST_F(KeyboardTest, AKeyDuringAWalkRunsBeforeTheRestOfIt) {
    Open(Room);
    Internals::MoveQueue(play) = "ll";
    play.SetMode(PlayMode::RunPlan);
    Tick();
    Key('I');
    EXPECT_EQ(play.View().moveQueue, "lo");
    RunOut();
    EXPECT_EQ(play.View().history, "lol");
}

// The queue is consumed from its end, so the order of typing has to survive that reversal. In
// "HHHHK" only two of the four H presses reach the history "jjk"; each bump drops only its own
// key.
TEST_F(KeyboardTest, KeysTypedQuicklyRunInTheOrderTyped) {
    // Each row is typed without a tick in between, then again with the run ended after every key; both must
    // end the same, and a key that bumps a wall drops only itself.
    const struct {
        const char* name;
        const char* keys;
        const char* history;
    } cases[] = {
        {"two walks", "KI", "Ko"},
        {"three walks", "UNK", "imk"},
        {"bumps in the middle", "HHHHK", "jjk"},
        {"a bump first", "UUUIM", "iip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Room);
        for (const char* k = c.keys; *k; ++k) Key(*k);
        RunOut();
        EXPECT_EQ(play.View().history, c.history);
        EXPECT_EQ(play.View().moveQueue, "");

        // SetLevel restarts the same level, so the second pass, which runs out after every key,
        // begins from the same board.
        play.SetLevel(1);
        for (const char* k = c.keys; *k; ++k) {
            Key(*k);
            RunOut();
        }
        EXPECT_EQ(play.View().history, c.history);
    }
}

// Each new key goes just in front of the one typed before it, so "lo" becomes "lio". Read from the
// end, that is o, then i, then the walk's last l, giving "loil".
TEST_F(KeyboardTest, KeysTypedDuringAWalkRunInOrderBeforeItsRest) {
    Open(Room);
    Internals::MoveQueue(play) = "ll";
    play.SetMode(PlayMode::RunPlan);
    Tick();
    Key('I');
    Key('U');
    EXPECT_EQ(play.View().moveQueue, "lio");
    RunOut();
    EXPECT_EQ(play.View().history, "loil");
}

// Up is pressed before any tick, so nothing has moved yet. The run must end with the queue and the
// redo text both cleared.
TEST_F(KeyboardTest, UpAndDownStopARunAndClearTheRedoText) {
    Open(Room);
    Internals::MoveQueue(play) = "rrr";
    Internals::RedoText(play) = "l";
    play.SetMode(PlayMode::RunPlan);
    Key(Vk::Up);
    Tick();
    EXPECT_EQ(play.View().mode, PlayMode::Idle);
    EXPECT_EQ(play.View().moveQueue, "");
    EXPECT_EQ(play.View().redoText, "");
    EXPECT_EQ(play.View().history, "");
}

// Both Ctrl+V and Shift+Insert (the third flag) are tried in every mode. Pasting is allowed only
// in Idle and the two selection modes.
TEST_F(KeyboardTest, PasteOnlyInIdleAndSelections) {
    const struct {
        PlayMode mode;
        bool pastes;
    } cases[] = {
        {PlayMode::Idle, true},     {PlayMode::PersonSelected, true}, {PlayMode::BoxSelected, true},
        {PlayMode::BoxStuck, false}, {PlayMode::RunPlan, false},      {PlayMode::RunKeys, false},
        {PlayMode::Undoing, false},  {PlayMode::Redoing, false},      {PlayMode::Solved, false},
    };
    Open(Corridor);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        for (const bool insert : {false, true}) {
            Internals::MoveQueue(play).clear();
            // The mode is written directly through Internals, not through SetMode, so every mode
            // in the list can be reached without playing into it.
            Internals::Mode(play) = c.mode;
            window.clipboard = "ll";
            const bool consumed = insert ? play.PreTranslateKey(Vk::Insert, false, true, KeyFocus::TopBar)
                                         : play.PreTranslateKey(Vk::V, true, false, KeyFocus::TopBar);
            EXPECT_EQ(play.View().moveQueue, c.pastes ? "ll" : "");
            EXPECT_EQ(consumed, c.pastes || insert);  // a refused Ctrl+V is just the key V, which is unbound
        }
    }
}

// Each command key adds one entry to window.skins, in the order the keys are pressed.
TEST_F(KeyboardTest, CommandKeys) {
    Open(Corridor);
    Key(Vk::F4);
    Key(Vk::F8, true);
    Key(Vk::F6);
    EXPECT_EQ(window.skins, (std::vector<int>{0, 4, 2}));

    Key('K');
    RunOut();
    // The single push made by 'K' is recorded in the history as "R", and that is what Ctrl+Insert
    // copies to the clipboard.
    Key(Vk::Insert, true);
    EXPECT_EQ(window.clipboard, "R");
    EXPECT_TRUE(play.PreTranslateKey(Vk::Insert, false, false, KeyFocus::TopBar));  // plain Insert does nothing
    EXPECT_EQ(play.View().mode, PlayMode::Idle);
}

TEST_F(KeyboardTest, F9TogglesHintsOfTheSelection) {
    Open(Room);
    // The click on (4, 4) selects the person, which F9 needs before it can fill the hint map for
    // the selection.
    play.OnLButtonDown(MouseFlag::LeftButton, 4, 4);  // the person
    ASSERT_EQ(play.View().mode, PlayMode::PersonSelected);
    ASSERT_TRUE(play.View().hintMap.empty());
    Key(Vk::F9);
    EXPECT_TRUE(play.View().settings.showPushHints);
    ASSERT_FALSE(play.View().hintMap.empty());
    // The person's own cell holds 0 and its neighbour at (3, 4) holds 2, and the whole board is
    // invalidated exactly once.
    EXPECT_EQ(play.View().hintMap[static_cast<std::size_t>(Cell(4, 4))], 0);
    EXPECT_EQ(play.View().hintMap[static_cast<std::size_t>(Cell(3, 4))], 2);
    EXPECT_EQ(window.boardInvalidations, 1);
    // The second F9 empties the map but keeps the selection, so only the hints are toggled.
    Key(Vk::F9);
    EXPECT_TRUE(play.View().hintMap.empty());
    EXPECT_EQ(play.View().mode, PlayMode::PersonSelected);
}

// Once the level is solved, a direction key is ignored, Backspace starts undoing, and Return moves
// on to the next level, moves the focus and goes back to Idle.
TEST_F(KeyboardTest, InSolvedOnlyUndoRestartAndEnterWork) {
    Open(std::string(Corridor) + "\n" + Corridor);
    Key('K');
    Key('K');
    RunOut();
    Tick();
    ASSERT_EQ(play.View().mode, PlayMode::Solved);
    Key('H');
    EXPECT_EQ(play.View().moveQueue, "");
    EXPECT_EQ(play.View().mode, PlayMode::Solved);
    Key(Vk::Back);
    EXPECT_EQ(play.View().mode, PlayMode::Undoing);
    RunOut();
    Key('K');
    RunOut();
    Tick();
    ASSERT_EQ(play.View().mode, PlayMode::Solved);
    window.ClearLog();
    Key(Vk::Return);
    EXPECT_EQ(play.View().levelNo, 2u);
    EXPECT_EQ(window.focusMoves, 1);
    EXPECT_EQ(play.View().mode, PlayMode::Idle);

    // On the last level Enter only moves the focus.
    Key('K');
    Key('K');
    RunOut();
    Tick();
    ASSERT_EQ(play.View().mode, PlayMode::Solved);
    window.ClearLog();
    // Level 2 is the last one, so Return keeps the level and the Solved mode and only moves the
    // focus. Escape then returns to Idle with the redo text "KK".
    Key(Vk::Return);
    EXPECT_EQ(play.View().levelNo, 2u);
    EXPECT_EQ(play.View().mode, PlayMode::Solved);
    EXPECT_EQ(window.focusMoves, 1);
    Key(Vk::Escape);
    EXPECT_EQ(play.View().mode, PlayMode::Idle);
    EXPECT_EQ(play.View().redoText, "KK");
}

// Only the collection and player combos start a command, each counted once. A press on the level
// edit returns false.
TEST_F(KeyboardTest, PressesOnTheComboBoxesStartTheirCommands) {
    EXPECT_TRUE(play.OnComboPress(ControlId::CollectionCombo));
    EXPECT_TRUE(play.OnComboPress(ControlId::PlayerCombo));
    EXPECT_FALSE(play.OnComboPress(ControlId::LevelEdit));
    EXPECT_EQ(window.collectionCommands, 1);
    EXPECT_EQ(window.playerCommands, 1);
}
