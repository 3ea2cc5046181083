// The extra commands' menu and dispatch, what confirming or cancelling their dialogs stores, the About box
// and the Keyboard configuration dialog.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "shell/AboutDialog.h"
#include "shell/KeyboardDialog.h"
#include "shell/OptionsDialog.h"
#include "shell/HelpDialog.h"
#include "shell/UninstallDialog.h"
#include "ZelvorinVersion.h"

namespace {

using Values = std::map<QString, QString>;

// Compares these eleven fields one by one. Any other field of PlaySettings is not checked.
bool SameSettings(const PlaySettings& a, const PlaySettings& b) {
    return a.keyBindings == b.keyBindings && a.showPushHints == b.showPushHints && a.pushAddsMove == b.pushAddsMove &&
           a.wheelUndo == b.wheelUndo && a.wheelRedo == b.wheelRedo && a.mouseSupport == b.mouseSupport &&
           a.autoSave == b.autoSave && a.autoSelectPushable == b.autoSelectPushable && a.leftMouse == b.leftMouse &&
           a.middleMouse == b.middleMouse && a.rightMouse == b.rightMouse;
}

// The six key edits have consecutive ids from FirstEditId, so entry runs from 0 to 5. The cast
// assumes the dialog is a KeyboardDialog.
QLineEdit* KeyEdit(QDialog& dialog, int entry) {
    return static_cast<QLineEdit*>(
        static_cast<KeyboardDialog&>(dialog).Control(KeyboardDialog::FirstEditId + entry));
}

void PressIn(QDialog& dialog, int entry, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QLineEdit* edit = KeyEdit(dialog, entry);
    // Focus comes first so that the edit, and the dialog's key handling, see the key as typed into
    // the focused edit.
    edit->setFocus();
    QTest::keyClick(edit, key, modifiers);
}

}  // namespace

TEST(SystemMenu, ItemsInOrderWithTheirCommands) {
    QMenu menu;
    AppendSystemMenuItems(menu);
    struct Item {
        const char* text;  // null: a separator
        int command;
    };
    // Fourteen actions, four of them separators. Each command number must match exactly.
    const std::vector<Item> expected = {
        {"&Hint\tF3", 0x80}, {"&Solve from here\tCtrl+F3", 0x90}, {"&Random level...\tCtrl+F12", 0x140},
        {nullptr, 0},           {"&Uninstall", 0x50},         {nullptr, 0}, {"&Options", 0x30},
        {"&Keyboard Settings", 0x20}, {nullptr, 0}, {"Keys and &mouse\tF1", 0x60}, {"&About favagon...", 0x10},
        {nullptr, 0}, {"&Full screen\tF11", 0xC0}, {"&Quit\tCtrl+Q", 0xD0},
    };
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const QAction* action = actions[static_cast<qsizetype>(i)];
        EXPECT_EQ(action->isSeparator(), expected[i].text == nullptr);
        if (!expected[i].text) continue;
        EXPECT_EQ(action->text(), QString::fromLatin1(expected[i].text));
        // The command number travels in the action's data and is read back as an int.
        EXPECT_EQ(action->data().toInt(), expected[i].command);
    }
}

TEST_F(DialogTest, EachCommandOpensItsDialog) {
    struct Case {
        int command;
        const char* caption;  // null: not one of ours, no dialog opens
    };
    // 0x1F also opens About, while 0x40 and 0xF060 are left unhandled, so no dialog opens for
    // them.
    const Case cases[] = {
        {0x10, "About favagon"}, {0x1F, "About favagon"}, {0x20, "Keyboard configuration"},
        {0x30, "Options"},       {0x50, "Uninstall"},     {0x40, nullptr},
        {0x60, "Keys and mouse"}, {0xF060, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        QString caption;
        if (c.caption) {
            // The handler is set only where a dialog is expected. WhenModal would report a failure
            // if nothing opened.
            WhenModal([&caption](QDialog& dialog) {
                caption = dialog.windowTitle();
                dialog.reject();
            });
        }
        const SystemCommandOutcome outcome = Run(c.command);
        EXPECT_EQ(outcome.handled, c.caption != nullptr);
        EXPECT_EQ(caption, c.caption ? QString::fromLatin1(c.caption) : QString());
    }
    // Opening and rejecting each dialog must write nothing to the store.
    EXPECT_TRUE(Stored().empty());
}

TEST_F(DialogTest, LeavingADialogWithoutOkChangesNothing) {
    enum class Leave { CancelButton, Escape, CloseBox, Enter };
    struct Case {
        const char* name;
        int command;
        Leave how;
    };
    const Case cases[] = {
        {"keyboard, cancel button", SystemCommand::KeyboardSettings, Leave::CancelButton},
        {"keyboard, escape", SystemCommand::KeyboardSettings, Leave::Escape},
        {"keyboard, close box", SystemCommand::KeyboardSettings, Leave::CloseBox},
        {"options, cancel button", SystemCommand::Options, Leave::CancelButton},
        {"options, escape", SystemCommand::Options, Leave::Escape},
        {"options, close box", SystemCommand::Options, Leave::CloseBox},
        {"uninstall, cancel button", SystemCommand::Uninstall, Leave::CancelButton},
        {"uninstall, escape", SystemCommand::Uninstall, Leave::Escape},
        {"uninstall, enter takes the default Cancel", SystemCommand::Uninstall, Leave::Enter},
    };
    // A stored value is seeded first, so that a dialog clearing the store on the way out would
    // show up.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin").setValue("levelNo", 7);
    const PlaySettings before = controller.View().settings;
    const auto namesBefore = skinFname;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WhenModal([&c](QDialog& dialog) {
            // Change something first, so that a dialog storing on the way out would show.
            if (auto* keyboard = qobject_cast<KeyboardDialog*>(&dialog)) {
                (void)keyboard;
                PressIn(dialog, 0, Qt::Key_Q);
            } else if (auto* options = qobject_cast<OptionsDialog*>(&dialog)) {
                static_cast<QCheckBox*>(options->Control(1035))->click();
                static_cast<QLineEdit*>(options->Control(1015))->setText("/elsewhere/b1.bmp");
            }
            // Falls back to the dialog itself when nothing inside it has focus, so the key still
            // reaches the dialog.
            QWidget* focus = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
            switch (c.how) {
            case Leave::CancelButton:
                // Clicks every button labelled Cancel.
                for (QPushButton* button : dialog.findChildren<QPushButton*>())
                    if (button->text() == "Cancel") button->click();
                break;
            case Leave::Escape:
                QTest::keyClick(focus, Qt::Key_Escape);
                break;
            case Leave::CloseBox:
                dialog.close();
                break;
            // Uninstall's default button is Cancel, so Enter must leave as Cancel does.
            case Leave::Enter:
                QTest::keyClick(focus, Qt::Key_Return);
                break;
            }
        });
        const SystemCommandOutcome outcome = Run(c.command);
        EXPECT_TRUE(outcome.handled);
        EXPECT_FALSE(outcome.settingsCleared);
        EXPECT_EQ(outcome.skins.reloadSlot, 0);
        // Only the seeded value may remain. Its text form is "7".
        EXPECT_EQ(Stored(), (Values{{"levelNo", "7"}}));
        EXPECT_TRUE(SameSettings(controller.View().settings, before));
        // The skin file names must be untouched too, even though the Options dialog had its line
        // edit changed.
        EXPECT_EQ(skinFname, namesBefore);
    }
}

TEST(AboutDialog, ShowsTheVersionLine) {
    AboutDialog dialog;
    // The version is the project's, so a new version needs no change here.
    EXPECT_EQ(static_cast<QLabel*>(dialog.Control(1007))->text().toStdString(),
              "Version " + std::string(ZelvorinVersion) + " (build " + std::to_string(ZelvorinBuild) + ")");
}

TEST(KeyName, GivesTheUnshiftedCharacter) {
    struct Case {
        int virtualKey;
        const char* name;
    };
    // The table pairs 0x30 and 0x60 both with "0", and 0x39 and 0x69 both with "9". The last seven
    // codes have no character and must give an empty string.
    const Case cases[] = {
        {0x48, "H"}, {0x5A, "Z"}, {0x30, "0"}, {0x39, "9"}, {0x60, "0"},  {0x69, "9"},  {0x6A, "*"},
        {0x6F, "/"}, {0x20, " "}, {0xBA, ";"}, {0xBC, ","}, {0xC0, "`"}, {0xDC, "\\"}, {0xDE, "'"},
        {0x25, ""},  {0x28, ""},  {0x70, ""},  {0x0D, ""},  {0x10, ""},  {0x00, ""},   {0x5B, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.virtualKey);
        EXPECT_EQ(KeyName(c.virtualKey), QString::fromLatin1(c.name));
    }
}

TEST_F(DialogTest, KeyboardCapturesKeyCodesAndShowsTheirNames) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code;
        const char* shown;
    };
    // Shift does not change the stored code: Q gives 0x51 with or without it. Keys with no
    // character bind but show nothing in the edit.
    const Case cases[] = {
        {"letter", Qt::Key_Q, Qt::NoModifier, 0x51, "Q"},
        {"letter with shift", Qt::Key_Q, Qt::ShiftModifier, 0x51, "Q"},
        {"arrow shows nothing but binds", Qt::Key_Left, Qt::NoModifier, 0x25, ""},
        {"keypad digit", Qt::Key_7, Qt::KeypadModifier, 0x67, "7"},
        {"punctuation", Qt::Key_Comma, Qt::NoModifier, 0xBC, ","},
        {"function key no command uses", Qt::Key_F13, Qt::NoModifier, 0x7C, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.ApplySettings(PlaySettings{});
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin").clear();
        QString shown;
        WhenModal([&](QDialog& dialog) {
            PressIn(dialog, 3, c.key, c.modifiers);
            shown = KeyEdit(dialog, 3)->text();
            // Focus is moved off the edit before the button with id 1 is clicked to confirm.
            static_cast<KeyboardDialog&>(dialog).Control(1)->setFocus();
            static_cast<QPushButton*>(static_cast<KeyboardDialog&>(dialog).Control(1))->click();
        });
        Run(SystemCommand::KeyboardSettings);
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        EXPECT_EQ(controller.View().settings.keyBindings[3], c.code);
        // Entry 3 is stored under kbd_South. It is the only entry written, because only it
        // changed.
        EXPECT_EQ(Stored(), (Values{{"kbd_South", QString::number(c.code)}}));
    }
}

// A key the table gives a command would take that command away, or walk as well: the edit keeps its key,
// and the dialog says whose key it is until a key is taken.
TEST_F(DialogTest, KeyboardRefusesTheKeysOfCommands) {
    const struct {
        const char* name;
        Qt::Key key;
        const char* said;
    } cases[] = {
        {"space", Qt::Key_Space, "Space is the key of: redo one group of moves"},
        {"backspace", Qt::Key_Backspace, "Backspace is the key of: undo one group of moves"},
        {"up", Qt::Key_Up, "Up is the key of: stop a walk or a replay where it is"},
        {"a skin's key", Qt::Key_F5, "F5 is the key of: built-in skin, skins 1 to 4"},
        {"the hint, said to its colon", Qt::Key_F3, "F3 is the key of: hint"},
        {"the longest of them", Qt::Key_F11, "F11 is the key of: full screen, the board zoomed to fit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller.ApplySettings(PlaySettings{});
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin").clear();
        QString shown;
        QString said;
        QString saidAfterALetter;
        WhenModal([&](QDialog& dialog) {
            auto& keyboard = static_cast<KeyboardDialog&>(dialog);
            // Entry 3 shows "N" by default. A refused key must leave it showing "N".
            PressIn(dialog, 3, c.key);
            shown = KeyEdit(dialog, 3)->text();
            auto* refusal = static_cast<QLabel*>(keyboard.Control(KeyboardDialog::RefusalId));
            said = refusal->text();
            // Within the dialog, and tall enough for the whole sentence.
            EXPECT_TRUE(dialog.rect().contains(refusal->geometry()));
            EXPECT_LE(refusal->heightForWidth(refusal->width()), refusal->height());
            // X and then U on entry 2 ends on U, that entry's own key, so nothing changes. Taking
            // a key must still clear the refusal.
            PressIn(dialog, 2, Qt::Key_X);
            PressIn(dialog, 2, Qt::Key_U);
            saidAfterALetter = static_cast<QLabel*>(keyboard.Control(KeyboardDialog::RefusalId))->text();
            static_cast<QPushButton*>(keyboard.Control(1))->click();
        });
        Run(SystemCommand::KeyboardSettings);
        EXPECT_EQ(shown, "N");
        EXPECT_EQ(said, QString::fromLatin1(c.said));
        EXPECT_EQ(saidAfterALetter, "");
        // A refused key neither binds nor stores anything.
        EXPECT_EQ(controller.View().settings.keyBindings, PlaySettings{}.keyBindings);
        EXPECT_TRUE(Stored().empty());
    }
}

TEST_F(DialogTest, KeyboardOkWritesOnlyChangedEntries) {
    struct Press {
        int entry;
        Qt::Key key;
    };
    struct Case {
        const char* name;
        std::vector<Press> presses;
        Values written;
    };
    const Case cases[] = {
        {"no change", {}, {}},
        {"the bound key again", {{0, Qt::Key_H}}, {}},
        {"changed and changed back", {{2, Qt::Key_X}, {2, Qt::Key_U}}, {}},
        {"two entries", {{5, Qt::Key_Z}, {0, Qt::Key_A}}, {{"kbd_Down", "90"}, {"kbd_Left", "65"}}},
        {"last press counts", {{4, Qt::Key_X}, {4, Qt::Key_Y}}, {{"kbd_North", "89"}}},
        {"two directions may share a key", {{1, Qt::Key_H}}, {{"kbd_Right", "72"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.ApplySettings(PlaySettings{});
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin").clear();
        std::array<QString, 6> shownAtStart;
        WhenModal([&](QDialog& dialog) {
            // The texts are read before any press, so they show the default bindings.
            for (int i = 0; i < 6; ++i) shownAtStart[static_cast<std::size_t>(i)] = KeyEdit(dialog, i)->text();
            for (const Press& press : c.presses) PressIn(dialog, press.entry, press.key);
            static_cast<QPushButton*>(static_cast<KeyboardDialog&>(dialog).Control(1))->click();
        });
        Run(SystemCommand::KeyboardSettings);
        // The default bindings show as H K U N I M, matching codes 72, 75, 85, 78, 73 and 77.
        EXPECT_EQ(shownAtStart, (std::array<QString, 6>{"H", "K", "U", "N", "I", "M"}));
        // Only entries whose final key differs from the bound one are written. Pressing Z on entry
        // 5 stores "90" under kbd_Down.
        EXPECT_EQ(Stored(), c.written);
        for (const auto& [name, value] : c.written) {
            // Maps each stored name to its entry, so the controller's binding can be checked
            // against the value written.
            static const std::map<QString, int> Entries{{"kbd_Left", 0}, {"kbd_Right", 1}, {"kbd_Up", 2},
                                                        {"kbd_South", 3}, {"kbd_North", 4}, {"kbd_Down", 5}};
            EXPECT_EQ(controller.View().settings.keyBindings[static_cast<std::size_t>(Entries.at(name))], value.toInt());
        }
    }
}

TEST_F(DialogTest, KeyboardLeavesTabEnterAndEscapeToTheDialog) {
    struct Case {
        const char* name;
        Qt::Key key;
        int result;  // -1: the dialog stays open
        int focusedEdit;
    };
    const Case cases[] = {
        {"tab moves on", Qt::Key_Tab, -1, 1},
        {"enter confirms", Qt::Key_Return, QDialog::Accepted, 0},
        {"keypad enter confirms", Qt::Key_Enter, QDialog::Accepted, 0},
        {"escape cancels", Qt::Key_Escape, QDialog::Rejected, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog is run directly through exec, without the controller or the store.
        KeyboardDialog dialog;
        dialog.keys = {72, 75, 85, 78, 73, 77};
        bool stillOpen = false;
        QWidget* focused = nullptr;
        WhenModal([&](QDialog& shown) {
            PressIn(shown, 0, c.key);
            stillOpen = shown.isVisible();
            focused = shown.focusWidget();
            // A dialog still open is rejected so that exec returns.
            if (stillOpen) shown.reject();
        });
        const int result = dialog.exec();
        EXPECT_EQ(stillOpen, c.result == -1);
        if (c.result == -1) {
            // Tab must move focus from edit 0 to edit 1 rather than bind.
            EXPECT_EQ(focused, dialog.Control(KeyboardDialog::FirstEditId + c.focusedEdit));
        } else {
            EXPECT_EQ(result, c.result);
        }
        // None of these keys may become a binding, so entry 0 keeps 72 and still shows "H".
        EXPECT_EQ(dialog.keys[0], 72);
        EXPECT_EQ(KeyEdit(dialog, 0)->text(), "H");
    }
}

TEST(Help, ListsTheDirectionKeysAsBound) {
    std::array<std::int32_t, 6> keys{72, 75, 85, 78, 73, 77};
    // The first help entry lists the six direction keys in order, separated by spaces.
    const auto first = [](const std::vector<HelpEntry>& entries) { return entries.front().keys; };
    EXPECT_EQ(first(HelpEntries(keys)), "H K U N I M");
    // Rebound in Keyboard Settings, to a digit, an arrow and a function key.
    keys[0] = 'A';
    keys[3] = '7';
    // Keys with no character are listed by name, so Vk::Up shows as "Up".
    keys[4] = Vk::Up;
    keys[5] = 0x7B;  // F12
    EXPECT_EQ(first(HelpEntries(keys)), "A K U 7 Up F12");
}

TEST(Help, ListsEveryKeyAndMouseActionOfTheWindow) {
    const std::array<std::int32_t, 6> keys{72, 75, 85, 78, 73, 77};
    QString listed;
    // The entries are joined one per line, and each name below is searched for as a substring. So
    // "F1" would also be met by "F10" or "F11".
    for (const HelpEntry& entry : HelpEntries(keys)) listed += entry.keys + '\n';
    // Each of the window's commands, named as a player would look for it.
    for (const char* key : {"Backspace", "Space", "Esc", "Enter", "Ctrl+Left", "Ctrl+Up", "Up / Down", "Ctrl+L",
                            "of N", "Ctrl+O", "Ctrl+P", "F1", "F2", "Ctrl+F2", "F3", "Ctrl+F3", "F4", "F8", "F9",
                            "F10", "Shift+F10", "Menu key", "F11", "Ctrl+Q", "Ctrl+C", "Ctrl+V", "Insert", "Tab",
                            "Alt+C", "Alt+L", "Alt+P", "Left click", "Left drag", "Middle / right button", "Wheel",
                            "Right click"}) {
        EXPECT_TRUE(listed.contains(QString::fromLatin1(key))) << key;
    }
    EXPECT_TRUE(HelpGoal().startsWith("The goal: push every box onto a target."));
    // The goal text must be a single line.
    EXPECT_FALSE(HelpGoal().contains('\n'));
}

// The long rows wrap: the help is no wider than the screen, so its buttons stay in reach.
TEST(Help, FitsTheWidthOfTheScreen) {
    const std::array<std::int32_t, 6> keys{72, 75, 85, 78, 73, 77};
    HelpDialog help(keys);
    help.show();
    // Events are processed so that the shown window has its final geometry before it is measured.
    QApplication::processEvents();
    const QRect screen = help.screen()->availableGeometry();
    // The frame geometry includes the window frame, so the whole window must fit the available
    // screen width.
    EXPECT_LE(help.frameGeometry().width(), screen.width());
    help.close();
}

#if !defined(Q_OS_WIN)
TEST(Uninstall, TheTextNamesTheSettingsFileAndThePackage) {
    const QString text = UninstallDialog::Text();
    // The text must name the settings file at the path QSettings reports for the program's store.
    EXPECT_TRUE(text.contains(QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin").fileName()));
    EXPECT_TRUE(text.contains("apt remove zelvorin"));
    EXPECT_FALSE(text.contains("registry"));
    EXPECT_FALSE(text.contains("HKEY"));
}
#endif
