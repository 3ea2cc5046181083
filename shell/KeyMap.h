// Turns the toolkit's key codes into the virtual-key codes that the game's key handling and bindings use.
#pragma once

#include <Qt>

// The virtual-key code of a key as the game stores and compares it; 0 for a key the table does not know.
// Letters give their upper-case character code and digits their character code, whatever the modifiers;
// keypad digits (keypad set) give the numeric-keypad codes.
int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
