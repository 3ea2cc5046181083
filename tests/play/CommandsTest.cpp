// The one table of commands: every key the game acts on is in it, so the help lists it; no key runs two
// commands; the names of keys read as the help writes them.
#include "PlayFixture.h"

#include <set>

#include "play/Commands.h"

namespace {

bool IsDirection(int key, const PlaySettings& settings) {
    for (const std::int32_t bound : settings.keyBindings)
        if (bound == key) return true;
    return key == Vk::Left || key == Vk::Right || key == Vk::Home || key == Vk::End || key == Vk::Prior || key == Vk::Next;
}

}  // namespace

class CommandsTest : public PlayTest {};

// A key the controller acts on and the table lacks would be missing from the help, the terminal's keys and
// every other reader of the table.
TEST_F(CommandsTest, EveryKeyTheGameActsOnIsInTheTable) {
    for (int key = Vk::Back; key <= Vk::F1 + 23; ++key) {
        for (const bool ctrl : {false, true}) {
            for (const bool shift : {false, true}) {
                if (key == Vk::Tab) continue;  // the window's ring of controls, listed with the window's own rows
                Open(Corridor);
                if (!play.PreTranslateKey(key, ctrl, shift, KeyFocus::TopBar)) continue;
                // The help names the key with the modifiers that matter; a command's Shift form is told in its
                // words, and keys that ignore their modifiers (the directions among them) are listed plain.
                bool listed = IsDirection(key, play.View().settings);
                for (const bool c : {false, true})
                    for (const bool s : {false, true}) listed = listed || CommandForKey({key, c, s}) != nullptr;
                EXPECT_TRUE(listed) << KeyChordName({key, ctrl, shift});
            }
        }
    }
}

TEST(Commands, NoKeyRunsTwoCommandsAndEveryNumberIsOne) {
    std::set<std::pair<std::int32_t, int>> keys;
    std::set<std::int32_t> numbers;
    for (const CommandEntry& command : Commands()) {
        EXPECT_TRUE(numbers.insert(command.id).second) << command.id;
        EXPECT_EQ(FindCommand(command.id | 0x3), &command);
        EXPECT_TRUE(command.help && *command.help) << command.id;
        for (const KeyChord& key : command.keys) {
            EXPECT_TRUE(keys.insert({key.key, (key.ctrl ? 1 : 0) + (key.shift ? 2 : 0)}).second) << KeyChordName(key);
            EXPECT_EQ(CommandForKey(key), &command);
        }
    }
    EXPECT_EQ(FindCommand(0x7FF0), nullptr);
    EXPECT_EQ(CommandForKey({'Z', false, false}), nullptr);
}

TEST(Commands, KeyNames) {
    const struct {
        KeyChord chord;
        const char* name;
    } cases[] = {
        {{Vk::F3, true, false}, "Ctrl+F3"},   {{Vk::Insert, false, true}, "Shift+Insert"},
        {{Vk::Prior, false, false}, "Page Up"}, {{MenuKeyCode, false, false}, "Menu key"},
        {{'Q', true, false}, "Ctrl+Q"},        {{Vk::V, true, true}, "Ctrl+Shift+V"},
        {{Vk::F1 + 11, false, true}, "Shift+F12"},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyChordName(c.chord), c.name);
    EXPECT_EQ(CommandKeysText(*FindCommand(CommandNo::CopyMoves)), "Ctrl+C / Ctrl+Insert");
}

// The menu greys out, and the terminal ignores, what would do nothing: searches without a position to
// solve, the level's own commands without a level, the level list without a collection.
TEST(Commands, AllowedOnlyWhereTheyCanDoSomething) {
    using namespace CommandNo;
    const PlayState none;
    const PlayState playing{true, false, true};
    const PlayState solved{true, true, true};
    const struct {
        std::int32_t command;
        PlayState state;
        bool allowed;
    } cases[] = {
        {Hint, none, false},           {Hint, playing, true},          {Hint, solved, false},
        {SolveFromHere, solved, false}, {SolveFromHere, playing, true},
        {SaveSnapshot, none, false},   {SaveSnapshot, solved, true},   {Snapshots, none, false},
        {CopyLevel, none, false},      {EditLevel, none, false},       {EditLevel, playing, true},
        {LevelBrowser, none, false},   {LevelBrowser, {false, false, true}, true},
        // What needs nothing, or decides for itself.
        {OpenCollection, none, true},  {Quit, none, true},             {Help, none, true},
        {Undo, none, true},            {NewLevel, none, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << FindCommand(c.command)->help << " / " << c.state.levelInPlay << c.state.solved
                                        << c.state.collectionOpen);
        EXPECT_EQ(CommandAllowed(c.command | 0x1, c.state), c.allowed);
    }
}

TEST_F(CommandsTest, TheStateFollowsTheGame) {
    PlayState state = StateOfPlay(play.View());
    EXPECT_FALSE(state.levelInPlay || state.collectionOpen || state.solved);
    Open(Corridor);
    state = StateOfPlay(play.View());
    EXPECT_TRUE(state.levelInPlay && state.collectionOpen);
    EXPECT_FALSE(state.solved);
    Key('K');
    Key('K');
    RunOut();
    Tick();
    ASSERT_EQ(play.View().mode, PlayMode::Solved);
    EXPECT_TRUE(StateOfPlay(play.View()).solved);
}
