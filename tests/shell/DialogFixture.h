// Shared set-up of the dialog tests: a settings store of their own, a controller on the recording window,
// and a way to act on a modal dialog once it shows, with a guard that closes any dialog left open.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>

#include "PlayControllerTestAccess.h"
#include "play/PlayController.h"
#include "play/RecordingWindow.h"
#include "shell/SystemMenu.h"

class DialogTest : public ::testing::Test {
protected:
    QTemporaryDir configDir;
    QString defaultConfigPath;
    RecordingWindow window;
    PlayController controller{window};
    std::array<QString, 4> skinFname{"/skins/a1.bmp", "/skins/a2.bmp", "/skins/a3.bmp", "/skins/a4.bmp"};
    QTimer guard;

    void SetUp() override {
        ASSERT_TRUE(configDir.isValid());
        defaultConfigPath = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configDir.path());
        ASSERT_TRUE(StoreFileName().startsWith(configDir.path()));

        // A dialog that a test failed to close would wait for the user for ever.
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "dialog left open: " << dialog->windowTitle().toStdString();
                dialog->reject();
            }
        });
        guard.start(5000);
    }

    void TearDown() override {
        guard.stop();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, defaultConfigPath);
    }

    static QString StoreFileName() {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin").fileName();
    }

    // Every value in the program's store, as text.
    static std::map<QString, QString> Stored() {
        std::map<QString, QString> values;
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin");
        for (const QString& key : store.allKeys()) values[key] = store.value(key).toString();
        return values;
    }

    // Runs action on the modal dialog that opens next, once its own event loop runs.
    static void WhenModal(std::function<void(QDialog&)> action) {
        QTimer::singleShot(0, qApp, [action] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no modal dialog is showing";
                return;
            }
            action(*dialog);
        });
    }

    SystemCommandOutcome Run(int command, std::int32_t currentSkinSlot = 1) {
        const SystemCommandContext context{nullptr, controller, skinFname, currentSkinSlot,
                                           QFileDialog::DontUseNativeDialog};
        return RunSystemCommand(command, context);
    }
};
