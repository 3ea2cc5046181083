// Turning the keys a terminal reports into the commands of the game's table and the player's direction keys.
#pragma once

#include "play/Commands.h"

// What a key does: runs a command of the table, or, without one, goes to the controller as a direction key
// of the player's bindings. chord is the key the controller gets (for a terminal character, the key it stands
// for); key 0 with no command: the key does nothing.
struct KeyAction {
    const CommandEntry* command = nullptr;
    KeyChord chord;
};

// The codes curses gives the modified arrow keys of this terminal, 0 where it has none.
struct ModifiedArrows {
    int ctrlLeft = 0;
    int ctrlRight = 0;
    int ctrlUp = 0;
    int ctrlDown = 0;
    int ctrlShiftLeft = 0;
    int ctrlShiftRight = 0;
    int ctrlShiftUp = 0;
    int ctrlShiftDown = 0;
};

// key is what curses' getch answered.
KeyAction TranslateKey(int key, const ModifiedArrows& arrows);
// The key a curses key is, as the window's virtual-key codes name it; key 0 for one the game has no use for.
KeyChord ChordOfKey(int key, const ModifiedArrows& arrows);
// Whether this terminal can send the key: the Ctrl arrows where it knows them, no Ctrl letters, no Insert.
bool TerminalSends(const KeyChord& chord, const ModifiedArrows& arrows);

// The keys of the lists and the line the player types into.
enum class ListKey { None, Up, Down, PageUp, PageDown, First, Last, Enter, Back, Delete, Erase, Text };
// Text: key is a character to type (a byte of its UTF-8).
ListKey TranslateListKey(int key);
