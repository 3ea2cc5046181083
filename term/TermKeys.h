// Turning the keys a terminal reports into the game's key commands and the terminal's own few.
#pragma once

struct KeyAction {
    // The terminal's own commands besides the game's keys: the key list, quitting, the level list, saving a
    // snapshot and the list of the level's snapshots.
    enum class Kind { None, Game, Help, Quit, Levels, SaveSnapshot, Snapshots };
    Kind kind = Kind::None;
    int virtualKey = 0;  // for Game: the window's virtual-key code
    bool ctrl = false;
    bool shift = false;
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

// The keys of the lists and the line the player types into.
enum class ListKey { None, Up, Down, PageUp, PageDown, First, Last, Enter, Back, Delete, Erase, Text };
// Text: key is a character to type (a byte of its UTF-8).
ListKey TranslateListKey(int key);
