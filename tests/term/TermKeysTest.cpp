// The terminal's keys: each reaches the command of the table it stands for, and the key list shows every
// command the terminal runs, with keys that work.
#include <gtest/gtest.h>

#include <curses.h>

#include <map>
#include <set>
#include <tuple>

#include "play/PlayController.h"
#include "term/ScreenLayout.h"
#include "term/TermKeys.h"

namespace {

// Codes a terminal might give its modified arrows; curses' own codes end well below them.
ModifiedArrows SomeArrows() { return {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008}; }

std::int32_t IdOf(const KeyAction& action) { return action.command ? action.command->id : 0; }

// Every code the terminal may read, by the key it is.
std::map<std::tuple<int, bool, bool>, int> CodesByChord(const ModifiedArrows& arrows) {
    std::map<std::tuple<int, bool, bool>, int> codes;
    for (int code = 1; code <= 1008; ++code) {
        const KeyChord chord = ChordOfKey(code, arrows);
        if (chord.key != 0) codes.emplace(std::tuple(chord.key, chord.ctrl, chord.shift), code);
    }
    return codes;
}

// The first words of a help text, as many as stay on one line of the narrowest key list.
std::string FirstWords(const std::string& help) {
    std::size_t end = help.find(' ');
    for (std::size_t next = end; next != std::string::npos && next <= 15; next = help.find(' ', next + 1)) end = next;
    return help.substr(0, end);
}

// Every key the terminal knew before the table ran them, with the command and key it reaches.
TEST(TermKeys, KeysReachTheirCommandsAndDirections) {
    using namespace CommandNo;
    const struct {
        int key;
        std::int32_t command;  // 0: a direction for the controller
        KeyChord chord;        // key 0: the key does nothing
    } cases[] = {
        {'q', Quit, {'Q', true, false}},           {'Q', Quit, {'Q', true, false}},
        {'?', Help, {Vk::F1, false, false}},       {KEY_F(1), Help, {Vk::F1, false, false}},
        {'\t', LevelBrowser, {'L', true, false}},  {KEY_F(12), SaveSnapshot, {Vk::F1 + 11, false, false}},
        {'+', SaveSnapshot, {Vk::F1 + 11, false, false}}, {KEY_F(24), Snapshots, {Vk::F1 + 11, false, true}},
        {'=', Snapshots, {Vk::F1 + 11, false, true}}, {KEY_F(3), Hint, {Vk::F3, false, false}},
        {'/', Hint, {Vk::F3, false, false}},       {KEY_F(27), SolveFromHere, {Vk::F3, true, false}},
        {'!', SolveFromHere, {Vk::F3, true, false}}, {KEY_F(2), ReplayBest, {Vk::F2, false, false}},
        {KEY_F(26), ReplayAsRedo, {Vk::F2, true, false}}, {KEY_F(9), ToggleHints, {Vk::F9, false, false}},
        {' ', Redo, {Vk::Space, false, false}},    {KEY_BACKSPACE, Undo, {Vk::Back, false, false}},
        {127, Undo, {Vk::Back, false, false}},     {8, Undo, {Vk::Back, false, false}},
        {27, Restart, {Vk::Escape, false, false}}, {'\n', NextWhenSolved, {Vk::Return, false, false}},
        {'\r', NextWhenSolved, {Vk::Return, false, false}}, {KEY_ENTER, NextWhenSolved, {Vk::Return, false, false}},
        {KEY_UP, StopWalk, {Vk::Up, false, false}}, {KEY_DOWN, StopWalk, {Vk::Down, false, false}},
        {'[', PreviousLevel, {Vk::Left, true, false}}, {'{', PreviousLevel, {Vk::Left, true, true}},
        {']', NextLevel, {Vk::Right, true, false}}, {'}', NextLevel, {Vk::Right, true, true}},
        {1001, PreviousLevel, {Vk::Left, true, false}}, {1002, NextLevel, {Vk::Right, true, false}},
        {1003, NextLevel, {Vk::Up, true, false}},  {1004, PreviousLevel, {Vk::Down, true, false}},
        // The Shift forms of the level steps are the controller's to read.
        {1005, 0, {Vk::Left, true, true}},         {1008, 0, {Vk::Down, true, true}},
        {'h', 0, {'H', false, false}},             {'K', 0, {'K', false, false}},
        {KEY_LEFT, 0, {Vk::Left, false, false}},   {KEY_RIGHT, 0, {Vk::Right, false, false}},
        {KEY_HOME, 0, {Vk::Home, false, false}},   {KEY_A1, 0, {Vk::Home, false, false}},
        {KEY_FIND, 0, {Vk::Home, false, false}},   {KEY_END, 0, {Vk::End, false, false}},
        {KEY_C1, 0, {Vk::End, false, false}},      {KEY_SELECT, 0, {Vk::End, false, false}},
        {KEY_PPAGE, 0, {Vk::Prior, false, false}}, {KEY_A3, 0, {Vk::Prior, false, false}},
        {KEY_NPAGE, 0, {Vk::Next, false, false}},  {KEY_C3, 0, {Vk::Next, false, false}},
        // The window's own keys, and keys nothing uses, do nothing.
        {KEY_F(4), 0, {}},                         {KEY_F(10), 0, {}},
        {KEY_F(11), 0, {}},                        {KEY_F(36), 0, {}},
        {KEY_F(15), 0, {}},                        {'%', 0, {}},
        {KEY_IC, 0, {}},                           {0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        const KeyAction action = TranslateKey(c.key, SomeArrows());
        EXPECT_EQ(IdOf(action), c.command);
        EXPECT_EQ(action.chord, c.chord) << KeyChordName(action.chord);
    }
}

TEST(TermKeys, EveryTerminalCharacterOfTheTableReachesItsCommand) {
    std::set<char> characters;
    for (const CommandEntry& command : Commands()) {
        for (const TermKey& key : command.termKeys) {
            SCOPED_TRACE(TermKeyName(key.character));
            EXPECT_TRUE(characters.insert(key.character).second) << "a character of two commands";
            EXPECT_EQ(command.inTerminal, InTerminal::Yes);
            const KeyAction action = TranslateKey(static_cast<unsigned char>(key.character), ModifiedArrows());
            EXPECT_EQ(action.command, &command);
            ASSERT_FALSE(command.keys.empty());
            EXPECT_EQ(action.chord.key, command.keys.front().key);
            EXPECT_EQ(action.chord.shift, command.keys.front().shift || key.shift);
        }
    }
}

// The key list shows every command the terminal runs, with the keys it can send, each of which runs that
// command; on a terminal of the usual size the keys fit on one page, on a small one they take several.
TEST(TermKeys, TheKeyListShowsEveryCommandWithKeysThatWork) {
    const struct {
        int width;
        int height;
        ModifiedArrows arrows;
        std::size_t keyPages;  // 0: more than one
    } cases[] = {{80, 24, {}, 1}, {80, 24, SomeArrows(), 0}, {40, 14, {}, 0}, {200, 60, SomeArrows(), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        HelpKeys keys;
        keys.arrows = c.arrows;
        keys.directions = {'A', 'D', 'Q', 'Z', 'E', 'C'};
        const auto pages = HelpPages(keys, c.width, c.height);
        ASSERT_GE(pages.size(), 2u);
        if (c.keyPages != 0) {
            EXPECT_EQ(pages.size(), c.keyPages + 1);
        } else {
            EXPECT_GT(pages.size(), 2u);
        }
        std::string text;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::string of = " (" + std::to_string(i + 1) + " of " + std::to_string(pages.size()) + ")";
            EXPECT_EQ(pages[i].front(), (i + 1 < pages.size() ? "Keys" : "Counters") + of);
            if (i + 1 < pages.size()) {
                EXPECT_LE(static_cast<int>(pages[i].size()), c.height - 2);
                for (const std::string& line : pages[i]) EXPECT_LE(static_cast<int>(line.size()), c.width - 4) << line;
            }
            for (const std::string& line : pages[i]) text += line + "\n";
        }
        EXPECT_NE(text.find("A D Q Z E C"), std::string::npos) << text;

        const auto codes = CodesByChord(c.arrows);
        for (const CommandEntry& command : Commands()) {
            if (command.inTerminal == InTerminal::No) continue;
            SCOPED_TRACE(command.help);
            EXPECT_NE(text.find(FirstWords(command.help)), std::string::npos) << text;
            for (const KeyChord& key : command.keys) {
                if (!TerminalSends(key, c.arrows)) continue;
                SCOPED_TRACE(KeyChordName(key));
                EXPECT_NE(text.find(KeyChordName(key)), std::string::npos);
                const auto code = codes.find(std::tuple(key.key, key.ctrl, key.shift));
                ASSERT_NE(code, codes.end());
                EXPECT_EQ(TranslateKey(code->second, c.arrows).command, &command);
            }
        }
    }
}

}  // namespace
