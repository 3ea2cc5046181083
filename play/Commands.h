// Every command a player gives by key or menu, in one table: the window's keys and menu, the help and the
// terminal game read it, so that a new command is one entry and no list of keys can miss one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A key with its modifiers, as the window's virtual-key codes name keys.
struct KeyChord {
    std::int32_t key = 0;
    bool ctrl = false;
    bool shift = false;

    bool operator==(const KeyChord&) const = default;
};

// Who carries out a command's keys: the front end (a dialog, the window's frame), or the play controller's own
// key handling, which the table only lists. A menu item always goes to the front end.
enum class CommandRunner { FrontEnd, Game };

// Whether the terminal game runs a command too; the window runs every one.
enum class InTerminal { No, Yes };

// A character the terminal game takes for a command, because a terminal may not send the command's keys: it
// stands for the command's first key, with Shift added where shift is set (the Shift form its help tells).
struct TermKey {
    char character;
    bool shift;
};

struct CommandEntry {
    std::int32_t id;            // the command's number: menu items carry it, keys run it through the same path
    const char* menuText;       // with '&' before its letter; null: not in the menu
    std::vector<KeyChord> keys; // the first is the one the menu shows
    const char* help;           // what it does, as the help says it
    CommandRunner runner;
    std::int32_t menuGroup;     // the menu puts a separator between groups
    InTerminal inTerminal;
    std::vector<TermKey> termKeys;  // the terminal's characters besides the keys above
};

// What decides whether a command can do anything now.
struct PlayState {
    bool levelInPlay = false;
    bool solved = false;
    bool collectionOpen = false;
};

// The command numbers; the low four bits of a number are not part of it.
namespace CommandNo {
constexpr std::int32_t About = 0x10;
constexpr std::int32_t KeyboardSettings = 0x20;
constexpr std::int32_t Options = 0x30;
constexpr std::int32_t Uninstall = 0x50;
constexpr std::int32_t Help = 0x60;
constexpr std::int32_t LevelBrowser = 0x70;
constexpr std::int32_t Hint = 0x80;
constexpr std::int32_t SolveFromHere = 0x90;
constexpr std::int32_t OpenCollection = 0xA0;
constexpr std::int32_t ChoosePlayer = 0xB0;
constexpr std::int32_t FullScreen = 0xC0;
constexpr std::int32_t Quit = 0xD0;
constexpr std::int32_t SaveSnapshot = 0xE0;
constexpr std::int32_t Snapshots = 0xF0;
constexpr std::int32_t EditLevel = 0x100;
constexpr std::int32_t NewLevel = 0x110;
constexpr std::int32_t CopyLevel = 0x120;
constexpr std::int32_t OpenFromClipboard = 0x130;
constexpr std::int32_t RandomLevel = 0x140;
constexpr std::int32_t Menu = 0x150;
// The play controller's keys, listed for the help and the terminal.
constexpr std::int32_t StopWalk = 0x200;
constexpr std::int32_t Undo = 0x210;
constexpr std::int32_t Redo = 0x220;
constexpr std::int32_t Restart = 0x230;
constexpr std::int32_t NextWhenSolved = 0x240;
constexpr std::int32_t PreviousLevel = 0x250;
constexpr std::int32_t NextLevel = 0x260;
constexpr std::int32_t ReplayBest = 0x270;
constexpr std::int32_t ReplayAsRedo = 0x280;
constexpr std::int32_t Skins = 0x290;
constexpr std::int32_t ToggleHints = 0x2A0;
constexpr std::int32_t CopyMoves = 0x2B0;
constexpr std::int32_t PasteMoves = 0x2C0;
constexpr std::int32_t PasteAsRedo = 0x2D0;
}  // namespace CommandNo

// The virtual-key code of the menu key, which no game key uses.
constexpr std::int32_t MenuKeyCode = 0x5D;

// Every command, in the order the help lists them.
const std::vector<CommandEntry>& Commands();
// The command with number id (low four bits ignored), or null.
const CommandEntry* FindCommand(std::int32_t id);
// The command a key runs, or null when the key is none of the table's.
const CommandEntry* CommandForKey(const KeyChord& chord);
struct PlayView;
// The state of the game in progress, as CommandAllowed reads it.
PlayState StateOfPlay(const PlayView& view);
// The command a terminal character runs, or null; chord is then the key it stands for.
const CommandEntry* CommandForTermKey(char character, KeyChord& chord);
// Whether the command can do anything in this state: the menu greys out the others, the terminal ignores
// their keys. Commands that need nothing answer true.
bool CommandAllowed(std::int32_t id, const PlayState& state);
// A key as the help and the menu write it: "Ctrl+F3", "Shift+Insert", "Page Up", "Menu key".
std::string KeyChordName(const KeyChord& chord);
// All of a command's keys, as the help lists them: "Ctrl+C / Ctrl+Insert".
std::string CommandKeysText(const CommandEntry& command);
// A terminal character as the terminal's help writes it: "Tab", "?".
std::string TermKeyName(char character);
