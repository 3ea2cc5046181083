// The key code table: the toolkit's keys as the virtual-key codes that bindings and commands compare.
#include "shell/KeyMap.h"

#include <gtest/gtest.h>

// Checks VirtualKeyFromQt against a table of toolkit keys, each with its modifiers and the code it
// should give.
TEST(KeyMap, GivesTheVirtualKeyCodes) {
    // Each row holds a name for the trace, the toolkit key, its modifiers and the code expected
    // back.
    const struct {
        const char* name;
        int key;
        // Modifiers change the answer only for some keys. Shift leaves a letter alone, so M stays
        // 77. The keypad flag moves digit 7 to 0x67 instead of 0x37 from the 0x30 to 0x39 run, and
        // moves minus from 0xBD to 0x6D, while keypad Home and Enter keep their plain codes.
        Qt::KeyboardModifiers modifiers;
        // A key with no code must give 0, as Launch0 shows, and Backtab with Shift gives Tab's
        // 0x09.
        int code;
    } cases[] = {
        {"letter H", Qt::Key_H, Qt::NoModifier, 72},
        {"letter with Shift keeps its code", Qt::Key_M, Qt::ShiftModifier, 77},
        {"letter A", Qt::Key_A, Qt::NoModifier, 0x41},
        {"letter Z", Qt::Key_Z, Qt::NoModifier, 0x5A},
        {"digit 0", Qt::Key_0, Qt::NoModifier, 0x30},
        {"digit 9", Qt::Key_9, Qt::NoModifier, 0x39},
        {"keypad digit", Qt::Key_7, Qt::KeypadModifier, 0x67},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, 0x08},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 0x09},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 0x09},
        {"Return", Qt::Key_Return, Qt::NoModifier, 0x0D},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, 0x1B},
        {"Space", Qt::Key_Space, Qt::NoModifier, 0x20},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, 0x21},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, 0x22},
        {"End", Qt::Key_End, Qt::NoModifier, 0x23},
        {"Home", Qt::Key_Home, Qt::NoModifier, 0x24},
        {"keypad Home", Qt::Key_Home, Qt::KeypadModifier, 0x24},
        {"Left", Qt::Key_Left, Qt::NoModifier, 0x25},
        {"Up", Qt::Key_Up, Qt::NoModifier, 0x26},
        {"Right", Qt::Key_Right, Qt::NoModifier, 0x27},
        {"Down", Qt::Key_Down, Qt::NoModifier, 0x28},
        {"Insert", Qt::Key_Insert, Qt::NoModifier, 0x2D},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, 0x2E},
        {"F1", Qt::Key_F1, Qt::NoModifier, 0x70},
        {"F2", Qt::Key_F2, Qt::NoModifier, 0x71},
        {"F9", Qt::Key_F9, Qt::NoModifier, 0x78},
        {"F12", Qt::Key_F12, Qt::NoModifier, 0x7B},
        {"comma", Qt::Key_Comma, Qt::NoModifier, 0xBC},
        {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, 0x6D},
        {"minus", Qt::Key_Minus, Qt::NoModifier, 0xBD},
        {"unknown key", Qt::Key_Launch0, Qt::NoModifier, 0},
    };
    for (const auto& c : cases) {
        // Names the failing row, since one loop checks them all.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VirtualKeyFromQt(c.key, c.modifiers), c.code);
    }
}
