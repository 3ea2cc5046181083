// The table of commands and the names of their keys.
#include "play/Commands.h"

#include "play/PlayController.h"

namespace {

// F(n) counts from F1, so F(12) is Vk::F1 + 11; this relies on the function keys' codes following
// one another, as KeyName's range check does too.
constexpr std::int32_t F(int n) { return Vk::F1 + n - 1; }
// Each helper fills KeyChord in its field order (key, then ctrl, then shift), so Ctrl(x) is {x,
// true, false} and CtrlShift(x) is {x, true, true}.
KeyChord Plain(std::int32_t key) { return {key, false, false}; }
KeyChord Ctrl(std::int32_t key) { return {key, true, false}; }
KeyChord Shift(std::int32_t key) { return {key, false, true}; }
KeyChord CtrlShift(std::int32_t key) { return {key, true, true}; }
// A terminal's character for a command's first key, and one for that key with Shift.
TermKey Char(char character) { return {character, false}; }
// CommandForTermKey can only add this Shift to the first key's own modifiers; it never takes one
// away.
TermKey ShiftChar(char character) { return {character, true}; }

using R = CommandRunner;
using T = InTerminal;

// Each entry gives, in order, the number, the menu text, the keys, the help, the runner, the menu
// group, whether the terminal runs it, and the terminal characters. Where two entries share a key
// or a character, the lookups below return the earlier one. The Skins keys F4 to F8 are in the
// same order as the skins the help names.
std::vector<CommandEntry> MakeCommands() {
    using namespace CommandNo;
    return {
        {StopWalk, nullptr, {Plain(Vk::Up), Plain(Vk::Down)}, "stop a walk or a replay where it is", R::Game, 0, T::Yes, {}},
        {Undo, nullptr, {Plain(Vk::Back)}, "undo one group of moves", R::Game, 0, T::Yes, {}},
        {Redo, nullptr, {Plain(Vk::Space)}, "redo one group of moves", R::Game, 0, T::Yes, {}},
        {Restart, nullptr, {Plain(Vk::Escape)}, "start the level again; Space then makes all the moves again", R::Game, 0,
         T::Yes, {}},
        {NextWhenSolved, nullptr, {Plain(Vk::Return)}, "next level, once the level is solved", R::Game, 0, T::Yes, {}},
        {PreviousLevel, nullptr, {Ctrl(Vk::Left), Ctrl(Vk::Down)}, "previous level (with Shift: skip solved levels)",
         R::Game, 0, T::Yes, {Char('['), ShiftChar('{')}},
        {NextLevel, nullptr, {Ctrl(Vk::Right), Ctrl(Vk::Up)}, "next level (with Shift: skip solved levels)", R::Game, 0,
         T::Yes, {Char(']'), ShiftChar('}')}},
        {OpenCollection, "Open &collection...", {Ctrl('O')}, "open a collection of levels", R::FrontEnd, 1, T::No, {}},
        {ChoosePlayer, "Choose &player...", {Ctrl('P')}, "choose or create the player whose best solutions are kept",
         R::FrontEnd, 1, T::No, {}},
        // The terminal's level list is its browser: a line per level instead of a picture.
        {LevelBrowser, "&Level Browser...", {Ctrl('L')}, "all levels with your solved marks and best scores",
         R::FrontEnd, 1, T::Yes, {Char('\t')}},
        {SaveSnapshot, "Sa&ve snapshot...", {Plain(F(12))}, "save a snapshot of the position", R::FrontEnd, 1, T::Yes,
         {Char('+')}},
        {Snapshots, "S&napshots...", {Shift(F(12))}, "the level's snapshots: restore, rename or delete one", R::FrontEnd,
         1, T::Yes, {Char('=')}},
        {EditLevel, "&Edit level", {Ctrl('E')},
         "edit the level in play; while a level is tested, back to the editor", R::FrontEnd, 1, T::No, {}},
        {NewLevel, "Ne&w level", {}, "draw a new level in the editor", R::FrontEnd, 1, T::No, {}},
        {CopyLevel, "Cop&y level", {}, "the level in play as text on the clipboard", R::FrontEnd, 1, T::No, {}},
        {OpenFromClipboard, "Open from clip&board", {}, "play the levels of the clipboard's text", R::FrontEnd, 1, T::No,
         {}},
        {ReplayBest, nullptr, {Plain(Vk::F2)}, "replay your best solution", R::Game, 0, T::Yes, {}},
        {ReplayAsRedo, nullptr, {Ctrl(Vk::F2)}, "replay your best solution box by box as redo", R::Game, 0, T::Yes, {}},
        {Hint, "&Hint", {Plain(Vk::F3)}, "hint: show the next push, F3 again makes it", R::Game, 2, T::Yes,
         {Char('/')}},
        {SolveFromHere, "&Solve from here", {Ctrl(Vk::F3)}, "solve from here into the redo list", R::Game, 2, T::Yes,
         {Char('!')}},
        {RandomLevel, "&Random level...", {Ctrl(F(12))}, "a random level of a size, a difficulty and a seed of your choice",
         R::FrontEnd, 2, T::No, {}},
        {Skins, nullptr, {Plain(Vk::F4), Plain(Vk::F5), Plain(Vk::F6), Plain(Vk::F7), Plain(Vk::F8)},
         "built-in skin, skins 1 to 4", R::Game, 0, T::No, {}},
        {ToggleHints, nullptr, {Plain(Vk::F9)}, "hints on or off", R::Game, 0, T::Yes, {}},
        {Uninstall, "&Uninstall", {}, "remove the game's settings from this computer", R::FrontEnd, 3, T::No, {}},
        {Options, "&Options", {}, "the mouse, hints, skins and the look of the board", R::FrontEnd, 4, T::No, {}},
        {KeyboardSettings, "&Keyboard Settings", {}, "bind the six direction keys", R::FrontEnd, 4, T::No, {}},
        {Help, "Keys and &mouse", {Plain(Vk::F1)}, "this help", R::FrontEnd, 5, T::Yes, {Char('?')}},
        {About, "&About favagon...", {}, "the game's version and licence", R::FrontEnd, 5, T::No, {}},
        {Menu, nullptr, {Plain(F(10)), Shift(F(10)), Plain(MenuKeyCode)},
         "the menu: Options, Keyboard Settings, About and the commands above", R::FrontEnd, 0, T::No, {}},
        {FullScreen, "&Full screen", {Plain(F(11))}, "full screen, the board zoomed to fit; F11 again goes back",
         R::FrontEnd, 6, T::No, {}},
        {Quit, "&Quit", {Ctrl('Q')}, "quit", R::FrontEnd, 6, T::Yes, {Char('q'), Char('Q')}},
        {CopyMoves, nullptr, {Ctrl(Vk::C), Ctrl(Vk::Insert)}, "copy the moves", R::Game, 0, T::No, {}},
        {PasteMoves, nullptr, {Ctrl(Vk::V), Shift(Vk::Insert)}, "paste moves", R::Game, 0, T::No, {}},
        {PasteAsRedo, nullptr, {CtrlShift(Vk::V), CtrlShift(Vk::Insert)}, "paste moves as redo", R::Game, 0, T::No, {}},
    };
}

// Letters and digits are written as the characters they are, because these virtual-key codes are
// the upper-case ASCII codes. An F key within 24 of F1 gets its number, so Vk::F1 + 2 gives "F3".
// Numpad keys give "Num 0" to "Num 9". Any other unknown key is written as "key " and its decimal
// code.
std::string KeyName(std::int32_t key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
    if (key >= Vk::F1 && key < Vk::F1 + 24) return "F" + std::to_string(key - Vk::F1 + 1);
    if (key >= Vk::Numpad0 && key <= Vk::Numpad9) return "Num " + std::to_string(key - Vk::Numpad0);
    switch (key) {
    case Vk::Back: return "Backspace";
    case Vk::Tab: return "Tab";
    case Vk::Return: return "Enter";
    case Vk::Escape: return "Esc";
    case Vk::Space: return "Space";
    case Vk::Prior: return "Page Up";
    case Vk::Next: return "Page Down";
    case Vk::End: return "End";
    case Vk::Home: return "Home";
    case Vk::Left: return "Left";
    case Vk::Up: return "Up";
    case Vk::Right: return "Right";
    case Vk::Down: return "Down";
    case Vk::Insert: return "Insert";
    case Vk::Delete: return "Delete";
    case MenuKeyCode: return "Menu key";
    default: return "key " + std::to_string(key);
    }
}

}  // namespace

const std::vector<CommandEntry>& Commands() {
    // The table is built once, on the first call, as a function-local static. The pointers that
    // the lookups return stay valid for as long as the program runs.
    static const std::vector<CommandEntry> table = MakeCommands();
    return table;
}

const CommandEntry* FindCommand(std::int32_t id) {
    // The low four bits are cleared before the compare, so 0x83 finds Hint (0x80) and 0x2B5 finds
    // CopyMoves (0x2B0).
    for (const CommandEntry& command : Commands())
        if (command.id == (id & ~0xF)) return &command;
    return nullptr;
}

// A scan through the table, in table order. A chord matches only when the key and both modifiers
// are equal, so Ctrl+Shift+Left matches no entry: PreviousLevel lists only Ctrl+Left.
const CommandEntry* CommandForKey(const KeyChord& chord) {
    for (const CommandEntry& command : Commands())
        for (const KeyChord& key : command.keys)
            if (key == chord) return &command;
    return nullptr;
}

std::string KeyChordName(const KeyChord& chord) {
    // Ctrl always comes before Shift: {F3, ctrl, no shift} gives "Ctrl+F3", and {Insert, no ctrl,
    // shift} gives "Shift+Insert".
    return std::string(chord.ctrl ? "Ctrl+" : "") + (chord.shift ? "Shift+" : "") + KeyName(chord.key);
}

std::string CommandKeysText(const CommandEntry& command) {
    std::string text;
    // The separator goes only between names. A command with no keys, such as NewLevel, gives an
    // empty string.
    for (const KeyChord& key : command.keys) text += (text.empty() ? "" : " / ") + KeyChordName(key);
    return text;
}

// Only Tab and Space are spelled out; any other character stands for itself, so '[' gives "[".
std::string TermKeyName(char character) {
    switch (character) {
    case '\t': return "Tab";
    case ' ': return "Space";
    default: return std::string(1, character);
    }
}

// The chord is the command's first key with the character's Shift added. ShiftChar('{') gives
// Ctrl+Left with shift, which is Ctrl+Shift+Left, and Char('+') gives plain F12. Both 'q' and 'Q'
// give Ctrl+Q without Shift. A command with no keys would give key 0. Chord is written only when a
// command is found.
const CommandEntry* CommandForTermKey(char character, KeyChord& chord) {
    for (const CommandEntry& command : Commands()) {
        for (const TermKey& key : command.termKeys) {
            if (key.character != character) continue;
            chord = command.keys.empty() ? KeyChord{} : command.keys.front();
            chord.shift = chord.shift || key.shift;
            return &command;
        }
    }
    return nullptr;
}

PlayState StateOfPlay(const PlayView& view) {
    PlayState state;
    // A level is in play whenever the view has a board, and it counts as solved only in
    // PlayMode::Solved, not in any other mode.
    state.levelInPlay = view.board != nullptr;
    state.solved = view.mode == PlayMode::Solved;
    state.collectionOpen = view.collection != nullptr;
    return state;
}

bool CommandAllowed(std::int32_t id, const PlayState& state) {
    // Like FindCommand, this ignores the low four bits, so a menu item's number with extra bits
    // set is judged as its command.
    switch (id & ~0xF) {
    // A search needs a position that is not solved yet.
    case CommandNo::Hint:
    case CommandNo::SolveFromHere: return state.levelInPlay && !state.solved;
    // Snapshots, copying and editing need only a board; unlike a search, they are allowed on a
    // solved level too.
    case CommandNo::SaveSnapshot:
    case CommandNo::Snapshots:
    case CommandNo::CopyLevel:
    case CommandNo::EditLevel: return state.levelInPlay;
    // The browser lists a collection's levels, so it needs an open collection but no level in
    // play.
    case CommandNo::LevelBrowser: return state.collectionOpen;
    default: return true;
    }
}
