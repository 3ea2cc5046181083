// Removing the settings: the program's own store always, the vendor folder only when nothing else is in it.
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include "DialogFixture.h"
#include "shell/Settings.h"
#include "shell/Uninstall.h"
#include "shell/UninstallDialog.h"

TEST_F(DialogTest, UninstallRemovesOnlyWhatIsTheProgramsOwn) {
    struct Case {
        const char* name;
        bool programStored;
        bool otherProgramStored;
    };
    const Case cases[] = {
        {"alone under the vendor", true, false},
        {"beside another program of the vendor", true, true},
        {"nothing stored yet", false, false},
        {"only another program stored", false, true},
    };
    // The vendor folder holds this program's store and any other program's stored under the same
    // organization name.
    const QString vendorFolder = QDir(configDir.path()).filePath("Qor");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is cleared first, so each case starts with nothing left from the previous
        // one.
        QDir(vendorFolder).removeRecursively();
        if (c.programStored) {
            WriteProfileInt("levelNo", 12);
            WriteProfileString("user", "someone");
        }
        if (c.otherProgramStored) {
            // Another application under the same organization writes its own value beside this
            // program's store.
            QSettings other(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Other");
            other.setValue("level", 3);
        }

        // Removing succeeds even when nothing was stored.
        EXPECT_TRUE(RemoveSettings());

        EXPECT_FALSE(QFileInfo::exists(StoreFileName()));
        // The vendor folder survives only when another program's settings are still in it.
        EXPECT_EQ(QFileInfo::exists(vendorFolder), c.otherProgramStored);
        // The program's values read as their defaults again, within this same process.
        EXPECT_EQ(GetProfileInt("levelNo", 1), 1);
        EXPECT_EQ(GetProfileString("user", "default"), "default");
        if (c.otherProgramStored) {
            EXPECT_EQ(QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Other").value("level").toInt(), 3);
        }
    }
}

TEST_F(DialogTest, UninstallConfirmedClearsTheSettingsAndEndsTheProgram) {
    WriteProfileInt("levelNo", 12);
    // The uninstall dialog is answered by clicking its control 1. The outcome checked below shows
    // the settings cleared.
    WhenModal([](QDialog& dialog) {
        static_cast<QPushButton*>(static_cast<UninstallDialog&>(dialog).Control(1))->click();
    });
    const SystemCommandOutcome outcome = Run(SystemCommand::Uninstall);
    EXPECT_TRUE(outcome.handled);
    EXPECT_TRUE(outcome.settingsCleared);
    // Nothing else was stored under the vendor, so the store file and the vendor folder are both
    // gone.
    EXPECT_FALSE(QFileInfo::exists(StoreFileName()));
    EXPECT_FALSE(QFileInfo::exists(QDir(configDir.path()).filePath("Qor")));
}
