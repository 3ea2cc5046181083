// Turning the keys a terminal reports into the game's key commands and the terminal's own few.
#pragma once

struct KeyAction {
    enum class Kind { None, Game, Help, Quit };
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
