// The Options dialog: what OK stores, how stored values outside their range are shown and written back,
// skin file changes and the file choice behind Browse.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <fstream>
#include <vector>

#include "DialogFixture.h"
#include "shell/OptionsDialog.h"

namespace {

using Values = std::map<QString, QString>;

// Assumes the dialog that WhenModal hands over is the OptionsDialog; static_cast does not check
// this, so every helper below relies on it.
OptionsDialog& Options(QDialog& dialog) { return static_cast<OptionsDialog&>(dialog); }
// Looks up a control by its id and casts it to the widget type the test expects. The id must name
// a control of that type, because the cast is not checked.
QCheckBox* Check(QDialog& dialog, int id) { return static_cast<QCheckBox*>(Options(dialog).Control(id)); }
QComboBox* List(QDialog& dialog, int id) { return static_cast<QComboBox*>(Options(dialog).Control(id)); }
QLineEdit* Edit(QDialog& dialog, int id) { return static_cast<QLineEdit*>(Options(dialog).Control(id)); }
// Control 1 is the confirming button. Clicking it accepts the dialog, so Run returns only after
// the dialog has stored its values.
void ClickOk(QDialog& dialog) { static_cast<QPushButton*>(Options(dialog).Control(1))->click(); }

// What confirming the dialog untouched writes with the default settings.
const Values DefaultOptions{
    {"loadPlayer", "1"}, {"WheelUndo", "0"},  {"WheelRedo", "0"},   {"ShowPushHints", "0"}, {"AutoSelectPushable", "1"},
    {"LeftMouse", "0"},  {"MiddleMouse", "4"}, {"RightMouse", "3"}, {"AutoSave", "0"},      {"MouseSupport", "1"},
    {"ZoomBoard", "1"}, {"SmoothMotion", "1"},
};

// Takes the base map by value and overwrites or adds each changed name. For example,
// With(DefaultOptions, {{"ShowPushHints", "1"}}) equals the defaults with only ShowPushHints set
// to "1".
Values With(Values values, const Values& changes) {
    for (const auto& [name, value] : changes) values[name] = value;
    return values;
}

}  // namespace

// Each case starts from an empty store and default settings, then optionally turns hints on as F9
// would. It records what the hints box (1032) showed and confirms. Afterwards the store must hold
// exactly the expected map, no skin slot may be reloaded or forgotten, and no status text may be
// set.
TEST_F(DialogTest, OptionsOkWithoutChangesWritesLoadPlayerAndTheNineOptions) {
    struct Case {
        const char* name;
        bool hintsToggledInPlay;
        Values written;
    };
    const Case cases[] = {
        {"defaults", false, DefaultOptions},
        // A hint toggle made with F9 lives only in the field until the dialog is confirmed.
        {"hints toggled during play", true, With(DefaultOptions, {{"ShowPushHints", "1"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the same user-scope store that Stored() reads, so values from an earlier case
        // cannot leak into this one.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin").clear();
        controller.ApplySettings(PlaySettings{});
        ChangeSettings(controller, [&](PlaySettings& s) { s.showPushHints = c.hintsToggledInPlay; });
        // Starts as the opposite of the expected value, so the check fails if the modal callback
        // never ran.
        bool hintsShown = !c.hintsToggledInPlay;
        WhenModal([&](QDialog& dialog) {
            hintsShown = Check(dialog, 1032)->isChecked();
            ClickOk(dialog);
        });
        // Run opens the dialog modally. The callback registered above runs while it is shown.
        const SystemCommandOutcome outcome = Run(SystemCommand::Options);
        EXPECT_EQ(hintsShown, c.hintsToggledInPlay);
        EXPECT_EQ(Stored(), c.written);
        // A reloadSlot of 0 means no slot is reloaded, and an all-false forget array means no slot
        // is dropped.
        EXPECT_EQ(outcome.skins.reloadSlot, 0);
        EXPECT_EQ(outcome.skins.forget, (std::array<bool, 4>{}));
        EXPECT_TRUE(window.texts.empty());  // nothing asked the status line to change
    }
}

// Each case stores one value outside what its control can show, confirms without touching
// anything, and then reads back that single name. The results differ by control. A list with no
// matching entry stores -1, an in-range value survives unchanged, autosave 2 survives as the
// in-between state, other autosave values become 0, and a stored loadPlayer other than 0 or 1
// becomes 0.
TEST_F(DialogTest, OptionsOutOfRangeValuesShowNoChoiceAndAreWrittenBack) {
    struct Case {
        const char* name;
        std::function<void(PlaySettings&)> setup;
        // -1 is a sentinel meaning "store no loadPlayer". Any other value is written before the
        // dialog opens.
        int storedLoadPlayer;  // -1: none stored
        const char* valueName;
        const char* written;
    };
    const Case cases[] = {
        {"left button beyond its three roles", [](PlaySettings& s) { s.leftMouse = 3; }, -1, "LeftMouse", "-1"},
        {"right button beyond five roles", [](PlaySettings& s) { s.rightMouse = 5; }, -1, "RightMouse", "-1"},
        {"middle button negative", [](PlaySettings& s) { s.middleMouse = -7; }, -1, "MiddleMouse", "-1"},
        {"middle button in range", [](PlaySettings& s) { s.middleMouse = 2; }, -1, "MiddleMouse", "2"},
        {"autoselect beyond its buttons", [](PlaySettings& s) { s.autoSelectPushable = 3; }, -1, "AutoSelectPushable", "-1"},
        {"autoselect always", [](PlaySettings& s) { s.autoSelectPushable = 2; }, -1, "AutoSelectPushable", "2"},
        {"autosave 2 is neither checked nor unchecked", [](PlaySettings& s) { s.autoSave = 2; }, -1, "AutoSave", "2"},
        {"autosave 7 is unchecked", [](PlaySettings& s) { s.autoSave = 7; }, -1, "AutoSave", "0"},
        {"autosave -1 is unchecked", [](PlaySettings& s) { s.autoSave = -1; }, -1, "AutoSave", "0"},
        {"load player 5 is unchecked", [](PlaySettings&) {}, 5, "loadPlayer", "0"},
        {"load player 0 stays", [](PlaySettings&) {}, 0, "loadPlayer", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin").clear();
        // Writes loadPlayer straight into the store, because the dialog reads this value from
        // there rather than from PlaySettings.
        if (c.storedLoadPlayer != -1)
            QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin").setValue("loadPlayer", c.storedLoadPlayer);
        PlaySettings settings;
        c.setup(settings);
        controller.ApplySettings(settings);
        WhenModal([](QDialog& dialog) { ClickOk(dialog); });
        Run(SystemCommand::Options);
        // Only the named value is compared, so the other defaults written alongside it do not
        // matter here.
        EXPECT_EQ(Stored()[c.valueName], c.written);
    }
}

// Opens the dialog with values its controls cannot show and checks that nothing is selected. It
// then changes every kind of control and confirms. Both the live settings and the store must then
// hold the new choices.
TEST_F(DialogTest, OptionsShowStoredChoicesAndCopyBackTheNewOnes) {
    ChangeSettings(controller, [](PlaySettings& s) {
        s.leftMouse = 3;  // outside the left button's list
        s.autoSelectPushable = 9;
        s.autoSave = 2;
    });
    // All three start opposite to what the test expects, so an unrun callback cannot pass.
    int leftShown = 0;
    bool anyRadioChecked = true;
    Qt::CheckState autoSaveShown = Qt::Unchecked;
    WhenModal([&](QDialog& dialog) {
        leftShown = List(dialog, 1006)->currentIndex();
        // Reset before OR-ing in the three autoselect radio buttons, so that it ends true only if
        // one of them is checked.
        anyRadioChecked = false;
        for (int id : {1029, 1030, 1031}) anyRadioChecked |= static_cast<QRadioButton*>(Options(dialog).Control(id))->isChecked();
        autoSaveShown = Check(dialog, 1033)->checkState();

        Check(dialog, 1033)->click();  // from the in-between state a click checks it
        // Together these four clicks flip wheel undo, wheel redo, mouse support (1037) and load
        // player away from their defaults, as the expected values below show.
        Check(dialog, 1035)->click();
        Check(dialog, 1036)->click();
        Check(dialog, 1037)->click();
        Check(dialog, 1023)->click();
        // The third radio button corresponds to autoSelectPushable 2.
        static_cast<QRadioButton*>(Options(dialog).Control(1031))->click();
        // The list index is stored as the value itself. Here index 2 on the left list gives
        // leftMouse 2, index 4 on the right list gives 4, and index 0 on the middle list gives 0.
        List(dialog, 1006)->setCurrentIndex(2);
        List(dialog, 1007)->setCurrentIndex(4);
        List(dialog, 1008)->setCurrentIndex(0);
        ClickOk(dialog);
    });
    Run(SystemCommand::Options);

    EXPECT_EQ(leftShown, -1);
    EXPECT_FALSE(anyRadioChecked);
    EXPECT_EQ(autoSaveShown, Qt::PartiallyChecked);
    const PlaySettings& s = controller.View().settings;
    EXPECT_EQ(s.autoSave, 1);
    EXPECT_TRUE(s.wheelUndo);
    EXPECT_TRUE(s.wheelRedo);
    EXPECT_FALSE(s.mouseSupport);
    // Switching mouse support off also disables the mouse in the live view, not just in the stored
    // settings.
    EXPECT_TRUE(controller.View().mouseDisabled);
    EXPECT_EQ(s.autoSelectPushable, 2);
    EXPECT_EQ(s.leftMouse, 2);
    EXPECT_EQ(s.rightMouse, 4);
    EXPECT_EQ(s.middleMouse, 0);
    // Names that were not changed, such as ShowPushHints, keep their default strings.
    EXPECT_EQ(Stored(), With(DefaultOptions, {{"loadPlayer", "0"}, {"WheelUndo", "1"}, {"WheelRedo", "1"},
                                              {"MouseSupport", "0"}, {"AutoSave", "1"}, {"AutoSelectPushable", "2"},
                                              {"LeftMouse", "2"}, {"RightMouse", "4"}, {"MiddleMouse", "0"}}));
}

// pushAddsMove starts true. It is stored only when its box (1034) ends up different from how it
// opened, so two clicks count as no change.
TEST_F(DialogTest, OptionsPushAddsMoveIsWrittenOnlyWhenChanged) {
    struct Case {
        const char* name;
        int clicks;
        bool written;
    };
    const Case cases[] = {{"untouched", 0, false}, {"changed", 1, true}, {"changed and changed back", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin").clear();
        controller.ApplySettings(PlaySettings{});
        // Clears the log and the status texts so that the counts below reflect only this run.
        window.ClearLog();
        window.texts.clear();
        WhenModal([&c](QDialog& dialog) {
            for (int i = 0; i < c.clicks; ++i) Check(dialog, 1034)->click();
            ClickOk(dialog);
        });
        Run(SystemCommand::Options);
        const Values stored = Stored();
        EXPECT_EQ(stored.count("pushAddsMove"), c.written ? 1u : 0u);
        // The live setting ends false exactly in the case where the value was written.
        EXPECT_EQ(controller.View().settings.pushAddsMove, !c.written);
        if (c.written) {
            EXPECT_EQ(stored.at("pushAddsMove"), "0");
        }
        // The counters and the score are shown again exactly when the way of counting changed.
        EXPECT_EQ(window.texts.count(ControlId::MovesText), c.written ? 1u : 0u);
        EXPECT_EQ(window.texts.count(ControlId::ScoreText), c.written ? 1u : 0u);
    }
}

// Covers how editing the four skin names affects storage. A changed name is stored. If the changed
// slot is the current slot, it is reloaded. Any other changed slot is marked to be forgotten. A
// name edited back to its original, as in the first case, counts as no change.
TEST_F(DialogTest, OptionsSkinFileChanges) {
    struct SkinEdit {
        int slot;
        const char* text;
    };
    struct Case {
        const char* name;
        // Passed to Run as the active slot. The slots are numbered from 1 to 4.
        std::int32_t currentSlot;
        std::vector<SkinEdit> edits;
        Values written;
        // A reloadSlot of 0 means no reload. forget[i] refers to slot i + 1.
        std::int32_t reloadSlot;
        std::array<bool, 4> forget;
    };
    const Case cases[] = {
        {"changed and changed back", 2, {{2, "/x/other.bmp"}, {2, "/skins/a2.bmp"}}, {}, 0, {}},
        {"current slot reloads", 3, {{3, "/new/3.bmp"}}, {{"skinFname3", "/new/3.bmp"}}, 3, {}},
        {"other slots are dropped", 0, {{1, "/new/1.bmp"}, {4, "/new/4.bmp"}},
         {{"skinFname1", "/new/1.bmp"}, {"skinFname4", "/new/4.bmp"}}, 0, {true, false, false, true}},
        {"current and other", 4, {{4, "/new/4.bmp"}, {2, "/new/2.bmp"}},
         {{"skinFname4", "/new/4.bmp"}, {"skinFname2", "/new/2.bmp"}}, 4, {false, true, false, false}},
        {"case alone is a change", 1, {{1, "/skins/A1.bmp"}}, {{"skinFname1", "/skins/A1.bmp"}}, 1, {}},
        {"an emptied name is stored", 1, {{4, ""}}, {{"skinFname4", ""}}, 0, {false, false, false, true}},
    };
    // skinFname is shared state that the dialog writes. Each case restores it so that earlier
    // cases cannot change what is shown.
    const std::array<QString, 4> original = skinFname;
    // Slot n's text field is EditIds[n - 1].
    constexpr int EditIds[4] = {1015, 1017, 1019, 1021};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin").clear();
        skinFname = original;
        std::array<QString, 4> shown;
        WhenModal([&](QDialog& dialog) {
            for (int k = 0; k < 4; ++k) shown[static_cast<std::size_t>(k)] = Edit(dialog, EditIds[k])->text();
            for (const auto& e : c.edits) Edit(dialog, EditIds[e.slot - 1])->setText(QString::fromLatin1(e.text));
            ClickOk(dialog);
        });
        const SystemCommandOutcome outcome = Run(SystemCommand::Options, c.currentSlot);
        // On opening, the fields must show the in-memory names, not anything from the cleared
        // store.
        EXPECT_EQ(shown, original);
        Values skins;
        // Keeps only the skin entries, so the other options written on OK stay out of the
        // comparison.
        for (const auto& [name, value] : Stored())
            if (name.startsWith("skinFname")) skins[name] = value;
        EXPECT_EQ(skins, c.written);
        // Maps a key's last digit to an array index, for example "skinFname3" to 3 - 1 = 2. This
        // checks that the in-memory names match what was stored.
        for (const auto& [name, value] : c.written) EXPECT_EQ(skinFname[static_cast<std::size_t>(name.back().digitValue() - 1)], value);
        EXPECT_EQ(outcome.skins.reloadSlot, c.reloadSlot);
        EXPECT_EQ(outcome.skins.forget, c.forget);
    }
}

TEST_F(DialogTest, OptionsBrowseChoosesASkinFile) {
    const QString chosen = configDir.filePath("chosen.bmp");
    // Creates the file so that chosen names a file that actually exists for the file dialog to
    // select.
    std::ofstream(chosen.toStdString()) << "BM";
    struct Case {
        const char* name;
        bool confirmFile;
        bool confirmOptions;
        QString slot2;
    };
    const Case cases[] = {
        {"chosen and confirmed", true, true, chosen},
        {"file choice cancelled", false, true, "/skins/a2.bmp"},
        {"options cancelled after the choice", true, false, "/skins/a2.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin").clear();
        // Fixed names, so slot 2 opens as "/skins/a2.bmp" in every case.
        skinFname = {"/skins/a1.bmp", "/skins/a2.bmp", "/skins/a3.bmp", "/skins/a4.bmp"};
        QString caption, initialName, edit2, edit1;
        WhenModal([&](QDialog& options) {
            // Typed but not yet confirmed: the choice must not undo it.
            Edit(options, 1015)->setText("/typed/1.bmp");
            // Registered before Browse is clicked, so this nested handler takes the file dialog
            // that the click opens on top of the options.
            WhenModal([&](QDialog& fileDialog) {
                caption = fileDialog.windowTitle();
                auto& files = static_cast<QFileDialog&>(fileDialog);
                // The file dialog's first selection is derived from slot 2's current name.
                initialName = files.selectedFiles().value(0);
                if (!c.confirmFile) {
                    files.reject();
                    return;
                }
                files.selectFile(chosen);
                fileDialog.accept();
            });
            // 1018 is the Browse button for slot 2, whose field is 1017.
            static_cast<QPushButton*>(Options(options).Control(1018))->click();
            edit2 = Edit(options, 1017)->text();
            edit1 = Edit(options, 1015)->text();
            if (c.confirmOptions)
                ClickOk(options);
            else
                options.reject();
        });
        Run(SystemCommand::Options);
        EXPECT_EQ(caption, "Select skin for F6");
        EXPECT_TRUE(initialName.endsWith("a2.bmp")) << initialName.toStdString();
        // The choice fills field 2 at once. skinFname changes only when the options are confirmed,
        // so cancelling either dialog leaves it unchanged.
        EXPECT_EQ(edit2, c.confirmFile ? chosen : QString("/skins/a2.bmp"));
        EXPECT_EQ(edit1, "/typed/1.bmp");
        EXPECT_EQ(skinFname[1], c.slot2);
        const Values stored = Stored();
        // A stored entry appears only when a file was chosen and the options were then confirmed.
        EXPECT_EQ(stored.count("skinFname2"), c.confirmFile && c.confirmOptions ? 1u : 0u);
    }
}

TEST_F(DialogTest, OptionsMouseSupportAndTheLevelsMouseFlag) {
    const QString levels = configDir.filePath("levels.fvs");
    // Writes two levels, with a MOUSE: OFF line after the first one only. Level 1 therefore turns
    // the mouse off, while level 2 does not.
    std::ofstream(levels.toStdString()) << " # # # # # # #\n"
                                           "# - - - - - - #\n"
                                           " # - @ $ - . #\n"
                                           "# - - - - - - #\n"
                                           " # # # # # # #\n"
                                           "MOUSE: OFF\n"
                                           "\n"
                                           " # # # # # # #\n"
                                           "# - - - - - - #\n"
                                           " # - @ $ - . #\n"
                                           "# - - - - - - #\n"
                                           " # # # # # # #\n";
    struct Case {
        const char* name;
        // Level numbers start at 1.
        std::uint32_t level;  // 0: no level loaded
        bool toggleSupport;   // support starts on
        bool disabled;
    };
    const Case cases[] = {
        {"no level, support on", 0, false, false},
        {"no level, support off", 0, true, true},
        {"level with mouse, support on", 2, false, false},
        {"level with mouse, support off", 2, true, true},
        {"level without mouse, support on", 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.ApplySettings(PlaySettings{});
        if (c.level != 0) {
            // ASSERT stops this test if the collection cannot be opened, because the later checks
            // would mean nothing without it.
            ASSERT_TRUE(controller.OpenCollection(levels.toStdString(), c.level));
        }
        // Presets the flag to the opposite of the expected result, so the check shows that
        // confirming the dialog recomputed it. Here the mouse is disabled if support is off or the
        // loaded level turns it off.
        Internals::MouseDisabled(controller) = !c.disabled;
        WhenModal([&c](QDialog& dialog) {
            if (c.toggleSupport) Check(dialog, 1037)->click();
            ClickOk(dialog);
        });
        Run(SystemCommand::Options);
        EXPECT_EQ(controller.View().mouseDisabled, c.disabled);
    }
}

// The two options whose names say less than they do now explain themselves: hints are not F3's hint, and the
// moves of every level are kept whether autosave is on or off.
TEST_F(DialogTest, OptionsSayWhatHintsAndAutosaveDo) {
    // The tooltips are read and the dialog is then rejected, so nothing is stored.
    QString hints;
    QString autoSave;
    WhenModal([&](QDialog& dialog) {
        hints = Check(dialog, 1032)->toolTip();
        autoSave = Check(dialog, 1033)->toolTip();
        dialog.reject();
    });
    Run(SystemCommand::Options);
    EXPECT_TRUE(hints.contains("F3")) << hints.toStdString();
    EXPECT_TRUE(autoSave.contains("whether this is on or off")) << autoSave.toStdString();
}
