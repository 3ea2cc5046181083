// The window's menu of extra commands (hint, solve, random level, Uninstall, Options, Keyboard Settings, About)
// and their handler.
#pragma once

#include <QFileDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <string>

#include "play/Commands.h"
#include "shell/OptionsDialog.h"

class PlayController;
class QMenu;
class QWidget;

// Command numbers, as the table of commands numbers them; the low four bits of a command are not part of it.
namespace SystemCommand = CommandNo;

// Appends the items of the commands in the menu groups first to last of the table of commands, each carrying
// its command number as the action's data and showing its first key after a tab; groups are parted by
// separators.
void AppendCommandItems(QMenu& menu, std::int32_t first, std::int32_t last);
// The extra commands after the window's own: "&Hint" (F3), "&Solve from here" (Ctrl+F3), "&Random level..."
// (Ctrl+F12), a separator, "&Uninstall", a separator, "&Options", "&Keyboard Settings", a separator, "Keys and
// &mouse" (F1) and "&About favagon...", a separator, "&Full screen" (F11) and "&Quit" (Ctrl+Q). Every item
// has a letter of its own.
void AppendSystemMenuItems(QMenu& menu);

// What the commands work on; all of it belongs to the main window.
struct SystemCommandContext {
    QWidget* owner;  // the dialogs run modally over it
    PlayController& controller;
    std::array<QString, 4>& skinFname;
    std::int32_t currentSkinSlot;  // 0 the built-in skin, 1 to 4 a user slot
    QFileDialog::Options fileDialogOptions;
    bool zoomBoard = true;  // the window's ZoomBoard option
    bool smoothMotion = true;  // the window's SmoothMotion option
    std::string dataFolder{};  // the player's data folder, where random levels are kept
};

// What the window does after a command.
struct SystemCommandOutcome {
    // False: not one of the menu's commands; the window's own handling applies.
    bool handled = false;
    // Options changed skin files: reselect the current slot from its file, drop the other changed slots.
    SkinChanges skins;
    // Uninstall removed the settings: mark them cleared so nothing is written at close, and end the main
    // window with OK, which ends the program.
    bool settingsCleared = false;
    // Options confirmed: the ZoomBoard option, 0 or 1; -1 otherwise.
    std::int32_t zoomBoard = -1;
    // Options confirmed: the SmoothMotion option, 0 or 1; -1 otherwise.
    std::int32_t smoothMotion = -1;
    // The help asked for the first-start card again.
    bool showFirstLook = false;
    // A random level was made and kept: the window opens this collection at this level.
    QString openCollection;
    std::uint32_t openLevel = 0;
};

// Runs the dialog of the command and stores what it confirmed.
SystemCommandOutcome RunSystemCommand(int command, const SystemCommandContext& context);
