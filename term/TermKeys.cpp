// The key table of the terminal: the window's keys where a terminal can send them, and brackets for the
// level steps that need Ctrl with the arrows, which many terminals cannot send.
#include "term/TermKeys.h"

#include <curses.h>

#include "play/PlayController.h"

namespace {
KeyAction Game(int virtualKey, bool ctrl = false, bool shift = false) {
    return KeyAction{KeyAction::Kind::Game, virtualKey, ctrl, shift};
}
}  // namespace

KeyAction TranslateKey(int key, const ModifiedArrows& arrows) {
    if (key == 'q' || key == 'Q') return KeyAction{KeyAction::Kind::Quit};
    if (key == '?' || key == KEY_F(1)) return KeyAction{KeyAction::Kind::Help};
    // Terminals number the modified function keys on: Shift adds 12, Ctrl 24. Each command also has a
    // plain key, for terminals that send no function keys at all.
    if (key == '\t') return KeyAction{KeyAction::Kind::Levels};
    if (key == KEY_F(12) || key == '+') return KeyAction{KeyAction::Kind::SaveSnapshot};
    if (key == KEY_F(24) || key == '=') return KeyAction{KeyAction::Kind::Snapshots};
    if (key == KEY_F(3) || key == '/') return Game(Vk::F3);
    if (key == KEY_F(27) || key == '!') return Game(Vk::F3, true);
    // Letters go to the key bindings as their upper-case virtual keys.
    if (key >= 'a' && key <= 'z') return Game(key - 'a' + 'A');
    if (key >= 'A' && key <= 'Z') return Game(key);
    switch (key) {
    case ' ': return Game(Vk::Space);
    case KEY_BACKSPACE:
    case 127:
    case 8: return Game(Vk::Back);
    case 27: return Game(Vk::Escape);
    case '\n':
    case '\r':
    case KEY_ENTER: return Game(Vk::Return);
    case KEY_LEFT: return Game(Vk::Left);
    case KEY_RIGHT: return Game(Vk::Right);
    case KEY_UP: return Game(Vk::Up);
    case KEY_DOWN: return Game(Vk::Down);
    // The keypad's corners and the names some terminals give Home and End stand for them too.
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND: return Game(Vk::Home);
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT: return Game(Vk::End);
    case KEY_PPAGE:
    case KEY_A3: return Game(Vk::Prior);
    case KEY_NPAGE:
    case KEY_C3: return Game(Vk::Next);
    case '[': return Game(Vk::Left, true);
    case ']': return Game(Vk::Right, true);
    case '{': return Game(Vk::Left, true, true);
    case '}': return Game(Vk::Right, true, true);
    default: break;
    }
    if (key == KEY_F(2)) return Game(Vk::F2);
    if (key == KEY_F(26)) return Game(Vk::F2, true);  // Ctrl+F2 where the terminal numbers it on
    if (key == KEY_F(9)) return Game(Vk::F9);
    if (key <= 0) return {};
    if (key == arrows.ctrlLeft) return Game(Vk::Left, true);
    if (key == arrows.ctrlRight) return Game(Vk::Right, true);
    if (key == arrows.ctrlUp) return Game(Vk::Up, true);
    if (key == arrows.ctrlDown) return Game(Vk::Down, true);
    if (key == arrows.ctrlShiftLeft) return Game(Vk::Left, true, true);
    if (key == arrows.ctrlShiftRight) return Game(Vk::Right, true, true);
    if (key == arrows.ctrlShiftUp) return Game(Vk::Up, true, true);
    if (key == arrows.ctrlShiftDown) return Game(Vk::Down, true, true);
    return {};
}

ListKey TranslateListKey(int key) {
    switch (key) {
    case KEY_UP: return ListKey::Up;
    case KEY_DOWN: return ListKey::Down;
    case KEY_PPAGE:
    case KEY_A3: return ListKey::PageUp;
    case KEY_NPAGE:
    case KEY_C3: return ListKey::PageDown;
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND: return ListKey::First;
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT: return ListKey::Last;
    case '\n':
    case '\r':
    case KEY_ENTER: return ListKey::Enter;
    case 27: return ListKey::Back;
    case KEY_DC: return ListKey::Delete;
    case KEY_BACKSPACE:
    case 127:
    case 8: return ListKey::Erase;
    default: break;
    }
    if (key >= 0x20 && key <= 0xFF && key != 0x7F) return ListKey::Text;
    return ListKey::None;
}
