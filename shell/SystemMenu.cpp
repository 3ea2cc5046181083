// The extra commands: building their menu items and running each one's dialog.
#include "shell/SystemMenu.h"

#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QRandomGenerator>

#include "play/PlayController.h"
#include "shell/AboutDialog.h"
#include "shell/HelpDialog.h"
#include "shell/KeyboardDialog.h"
#include "shell/RandomLevelDialog.h"
#include "shell/Settings.h"
#include "shell/Uninstall.h"
#include "shell/UninstallDialog.h"

// Commands are taken in Commands() order, keeping only those with menu text whose group lies in
// [first, last]. A separator goes in wherever the group changes, never before the first item:
// groups 2, 2, 3 give two items, a separator, then one item.
void AppendCommandItems(QMenu& menu, std::int32_t first, std::int32_t last) {
    std::int32_t group = -1;
    for (const CommandEntry& command : Commands()) {
        if (!command.menuText || command.menuGroup < first || command.menuGroup > last) continue;
        if (group >= 0 && command.menuGroup != group) menu.addSeparator();
        group = command.menuGroup;
        // The keys are shown beside the items; the window's key handling carries them out.
        QString text = QString::fromUtf8(command.menuText);
        // Only the first key chord of a command is shown, after a tab.
        if (!command.keys.empty()) text += QLatin1Char('\t') + QString::fromStdString(KeyChordName(command.keys.front()));
        // The command id travels in the action's data, so whoever handles the chosen action can
        // pass it to RunSystemCommand.
        menu.addAction(text)->setData(command.id);
    }
}

// The system menu takes groups 2 to 6.
void AppendSystemMenuItems(QMenu& menu) { AppendCommandItems(menu, 2, 6); }

SystemCommandOutcome RunSystemCommand(int command, const SystemCommandContext& context) {
    SystemCommandOutcome outcome;
    // The low four bits of the command are ignored, so 0x123 runs the same case as 0x120.
    switch (command & ~0xF) {
    case SystemCommand::Help: {
        outcome.handled = true;
        HelpDialog dialog(context.controller.View().settings.keyBindings, context.owner);
        // The help dialog can close with its own result asking for the first look; the caller
        // shows it.
        outcome.showFirstLook = dialog.exec() == HelpDialog::ShowFirstLook;
        break;
    }
    case SystemCommand::Hint:
    case SystemCommand::SolveFromHere:
        outcome.handled = true;
        // The two commands share one search and differ only in its goal.
        context.controller.SearchFromHere((command & ~0xF) == SystemCommand::Hint ? SearchGoal::Hint
                                                                                   : SearchGoal::Solve);
        break;
    case SystemCommand::RandomLevel: {
        outcome.handled = true;
        // The dialog gets a fresh seed below one billion each time.
        RandomLevelDialog dialog(context.owner, QRandomGenerator::global()->bounded(1000000000u));
        if (dialog.exec() != QDialog::Accepted) break;
        // Kept in the data folder's collection of random levels, where the game opens it like any level.
        const std::string path = RandomCollectionPath(context.dataFolder);
        std::string error;
        // Zero means the level was not stored, and error says why; otherwise number is the new
        // level's number in that collection.
        const std::int32_t number = AppendRandomLevel(path, dialog.Level().level, RandomTitle(dialog.Request()), error);
        if (number == 0) {
            QMessageBox::warning(context.owner, QStringLiteral("Random level"), QString::fromStdString(error));
            break;
        }
        outcome.openCollection = QFile::decodeName(QByteArray::fromStdString(path));
        outcome.openLevel = static_cast<std::uint32_t>(number);
        break;
    }
    case SystemCommand::About: {
        outcome.handled = true;
        AboutDialog dialog(context.owner);
        dialog.exec();
        break;
    }
    case SystemCommand::KeyboardSettings: {
        outcome.handled = true;
        KeyboardDialog dialog(context.owner);
        // The dialog edits a copy of the settings, which are applied only when it is accepted and
        // StoreChanged reports at least one changed key.
        PlaySettings settings = context.controller.View().settings;
        dialog.keys = settings.keyBindings;
        if (dialog.exec() == QDialog::Accepted && dialog.StoreChanged(settings.keyBindings) > 0)
            context.controller.ApplySettings(settings);
        break;
    }
    case SystemCommand::Options: {
        outcome.handled = true;
        OptionsDialog dialog(context.owner, context.fileDialogOptions);
        // The options dialog is filled from the play settings, the skin file names and the stored
        // LoadPlayer setting. The two window flags travel as 0 or 1.
        dialog.Fill(context.controller.View().settings, context.skinFname, ReadSetting(Setting::LoadPlayer));
        dialog.zoomBoard = context.zoomBoard ? 1 : 0;
        dialog.smoothMotion = context.smoothMotion ? 1 : 0;
        if (dialog.exec() == QDialog::Accepted) {
            // The skins outcome comes from Apply, which receives the current skin slot.
            outcome.skins = dialog.Apply(context.controller, context.skinFname, context.currentSkinSlot);
            outcome.zoomBoard = dialog.zoomBoard != 0 ? 1 : 0;
            outcome.smoothMotion = dialog.smoothMotion != 0 ? 1 : 0;
        }
        break;
    }
    case SystemCommand::Uninstall: {
        outcome.handled = true;
        UninstallDialog dialog(context.owner);
        // Settings are removed only when the player accepts. The outcome records the result of
        // RemoveSettings.
        if (dialog.exec() == QDialog::Accepted) outcome.settingsCleared = RemoveSettings();
        break;
    }
    // An unknown command leaves the outcome as constructed at the start of this function.
    default:
        break;
    }
    return outcome;
}
