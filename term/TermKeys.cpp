// The terminal's keys: curses' codes as the window's keys, which the table of commands then runs.
#include "term/TermKeys.h"

#include <curses.h>

#include <array>
#include <utility>

#include "play/PlayController.h"

namespace {

constexpr KeyChord Plain(int key) { return {key, false, false}; }

// The keys curses names, with the keypad's corners and the names some terminals give Home and End.
struct NamedKey {
    int code;
    KeyChord chord;
};
const NamedKey NamedKeys[] = {
    {' ', Plain(Vk::Space)},       {KEY_BACKSPACE, Plain(Vk::Back)}, {127, Plain(Vk::Back)},
    {8, Plain(Vk::Back)},          {27, Plain(Vk::Escape)},          {'\n', Plain(Vk::Return)},
    {'\r', Plain(Vk::Return)},     {KEY_ENTER, Plain(Vk::Return)},   {KEY_LEFT, Plain(Vk::Left)},
    {KEY_RIGHT, Plain(Vk::Right)}, {KEY_UP, Plain(Vk::Up)},          {KEY_DOWN, Plain(Vk::Down)},
    {KEY_HOME, Plain(Vk::Home)},   {KEY_A1, Plain(Vk::Home)},        {KEY_FIND, Plain(Vk::Home)},
    {KEY_END, Plain(Vk::End)},     {KEY_C1, Plain(Vk::End)},         {KEY_SELECT, Plain(Vk::End)},
    {KEY_PPAGE, Plain(Vk::Prior)}, {KEY_A3, Plain(Vk::Prior)},       {KEY_NPAGE, Plain(Vk::Next)},
    {KEY_C3, Plain(Vk::Next)},
};

// The codes this terminal gives the arrows with Ctrl, and with Ctrl and Shift; 0 where it has none.
std::array<std::pair<int, KeyChord>, 8> ModifiedArrowCodes(const ModifiedArrows& arrows) {
    return {{
        {arrows.ctrlLeft, {Vk::Left, true, false}},     {arrows.ctrlRight, {Vk::Right, true, false}},
        {arrows.ctrlUp, {Vk::Up, true, false}},         {arrows.ctrlDown, {Vk::Down, true, false}},
        {arrows.ctrlShiftLeft, {Vk::Left, true, true}}, {arrows.ctrlShiftRight, {Vk::Right, true, true}},
        {arrows.ctrlShiftUp, {Vk::Up, true, true}},     {arrows.ctrlShiftDown, {Vk::Down, true, true}},
    }};
}

// Letters and digits, which the player may bind as directions.
bool IsCharacter(int key) { return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'); }

bool IsArrow(int key) { return key == Vk::Left || key == Vk::Right || key == Vk::Up || key == Vk::Down; }

}  // namespace

KeyChord ChordOfKey(int key, const ModifiedArrows& arrows) {
    // Letters go to the key bindings as their upper-case virtual keys.
    if (key >= 'a' && key <= 'z') return Plain(key - 'a' + 'A');
    if (IsCharacter(key)) return Plain(key);
    for (const NamedKey& named : NamedKeys)
        if (named.code == key) return named.chord;
    // Terminals number the modified function keys on: Shift adds 12, Ctrl 24.
    for (int n = 0; n < 36; ++n)
        if (key == KEY_F(n + 1)) return {Vk::F1 + n % 12, n >= 24, n >= 12 && n < 24};
    if (key <= 0) return {};
    for (const auto& [code, chord] : ModifiedArrowCodes(arrows))
        if (key == code) return chord;
    return {};
}

bool TerminalSends(const KeyChord& chord, const ModifiedArrows& arrows) {
    if (chord.key >= Vk::F1 && chord.key < Vk::F1 + 12) return !(chord.ctrl && chord.shift);
    if (IsArrow(chord.key) && chord.ctrl) {
        for (const auto& [code, modified] : ModifiedArrowCodes(arrows))
            if (code > 0 && modified == chord) return true;
        return false;
    }
    if (chord.ctrl || chord.shift) return false;
    for (const NamedKey& named : NamedKeys)
        if (named.chord == chord) return true;
    return IsCharacter(chord.key);
}

KeyAction TranslateKey(int key, const ModifiedArrows& arrows) {
    KeyAction action;
    // The terminal's own characters come first: they stand for keys a terminal may not send.
    if (key > 0 && key < 0x80) {
        action.command = CommandForTermKey(static_cast<char>(key), action.chord);
        if (action.command) return action;
    }
    action.chord = ChordOfKey(key, arrows);
    if (action.chord.key == 0) return {};
    action.command = CommandForKey(action.chord);
    // The window's own commands (the menu, full screen, the skins) have no place here.
    if (action.command && action.command->inTerminal == InTerminal::No) return {};
    // Without a command, letters, digits and the navigation keys are directions; Ctrl and Shift with an arrow
    // are the Shift form of a level step, which the controller reads from the key.
    if (!action.command && !IsCharacter(action.chord.key) && !(action.chord.key >= Vk::Prior && action.chord.key <= Vk::Down))
        return {};
    return action;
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
