// The help window of keys and mouse actions, with the direction keys as they are bound now.
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// One line of the help: the keys or mouse action, and what it does.
struct HelpEntry {
    QString keys;
    QString action;
};

// The name of a key for the help: its character, or the key's own name for arrows, function keys and the
// like.
QString HelpKeyName(int virtualKey);

// Every line of the help in its order; the six direction keys come from keyBindings (Direction order).
std::vector<HelpEntry> HelpEntries(const std::array<std::int32_t, 6>& keyBindings);

// The goal of the game in one line, shown above the keys.
QString HelpGoal();

class HelpDialog : public QDialog {
public:
    // What exec answers when the player asked to see the first-start card again.
    static constexpr int ShowFirstLook = 2;

    HelpDialog(const std::array<std::int32_t, 6>& keyBindings, QWidget* parent = nullptr);
};
