// The Keyboard configuration dialog: six key edits around a centre, one per walking direction.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

#include <array>
#include <cstdint>
#include <map>

// The character a key gives without modifiers, as a one-character text; empty for keys that give none
// (arrows, function keys, control characters). Letters show upper case. Follows the common US layout, the
// same layout the toolkit keys are turned into key codes with.
QString KeyName(int virtualKey);

class KeyboardDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int FirstEditId = 1038;
    // The line that says why a key was not taken.
    static constexpr int RefusalId = 1050;

    explicit KeyboardDialog(QWidget* parent = nullptr);

    // Virtual-key codes in Direction order; entry i belongs to edit FirstEditId + i.
    std::array<std::int32_t, 6> keys{};

    // Stores and writes every entry that differs from keyBindings, entry 5 first, under kbd_Left ...
    // kbd_Down. Answers how many changed.
    int StoreChanged(std::array<std::int32_t, 6>& keyBindings) const;

    // The control with this dialog id (1, 2, the six edits and the refusal line), or null.
    QWidget* Control(int id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::map<int, QWidget*> controls;
    QLabel* refusal = nullptr;
};
