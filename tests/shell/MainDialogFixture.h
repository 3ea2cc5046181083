// Shared set-up of the main window tests: a store and a working folder of their own, and modal boxes that
// close themselves.
#pragma once

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "PlayControllerTestAccess.h"
#include "shell/MainDialog.h"

// A corridor: the person walks left twice, then pushes the box onto the target.
inline const char* const Corridor =
    "TITLE: Fixtures\n"
    "\n"
    "  # # # # # # #\n"
    " # . $     @ #\n"
    "  # # # # # # #\n"
    "\n"
    "  # # # # # #\n"
    " # . $   @ #\n"
    "  # # # # # #\n"
    "AUTHOR: Someone\n";

// Answers the next file dialog by typing this path into its name field, or cancels it when the path is empty.
// Typing, unlike selecting, also names a file that does not exist while the field has the focus.
inline std::function<void(QFileDialog&)> Choose(const QString& path) {
    return [path](QFileDialog& dialog) {
        if (path.isEmpty()) {
            dialog.reject();
            return;
        }
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        if (name) {
            name->setText(path);
        } else {
            dialog.selectFile(path);
        }
        QMetaObject::invokeMethod(&dialog, "accept");
    };
}

// Closes every modal box that opens while it lives and keeps its text; file dialogs and other dialogs go to
// their handlers, and without one they are cancelled.
class ModalCloser {
public:
    std::function<void(QFileDialog&)> onFileDialog;
    std::function<void(QDialog&)> onDialog;
    QStringList messages;
    // For each message: how far its middle lay from the middle of the window it belongs to, which was on
    // the screen; null when that window was hidden.
    QList<std::optional<QPoint>> messageOffsets;
    QStringList dialogTitles;  // of the other dialogs, in the order they opened
    int messageAnswer = QMessageBox::Ok;  // the button every message box is answered with
    std::function<bool()> mayCloseMessage;  // when set, a message box stays open until it says yes

    ModalCloser() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                if (mayCloseMessage && !mayCloseMessage()) return;
                messages << box->text();
                const QWidget* owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
                messageOffsets << (owner && owner->isVisible()
                                       ? std::optional<QPoint>(box->frameGeometry().center() - owner->frameGeometry().center())
                                       : std::nullopt);
                // A question's answer is the button clicked.
                if (QAbstractButton* button = box->button(static_cast<QMessageBox::StandardButton>(messageAnswer))) {
                    button->click();
                } else {
                    box->done(messageAnswer);
                }
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                if (onFileDialog) {
                    onFileDialog(*dialog);
                } else {
                    dialog->reject();
                }
            } else if (auto* other = qobject_cast<QDialog*>(modal)) {
                dialogTitles << other->windowTitle();
                if (onDialog) {
                    onDialog(*other);
                } else {
                    other->reject();
                }
            }
        });
        timer.start();
    }

private:
    QTimer timer;
};

class MainDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QDir(folder.path()).mkpath("config");
        // Each test starts from an empty store and a data folder of its own; the folder the game starts from
        // is another one, where nothing may be written.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath("config"));
        // The first-start card has been seen, except in the tests of the card, which start afresh.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin").setValue(Setting::FirstLookSeen.name, 1);
        previousData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", folder.filePath("data").toLocal8Bit());
        previousDir = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    void TearDown() override {
        QDir::setCurrent(previousDir);
        qputenv("XDG_DATA_HOME", previousData);
    }

    // A row of a table starts from a store and a data folder of its own, named after the row.
    void UseStore(const QString& name) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(name));
        qputenv("XDG_DATA_HOME", folder.filePath(name + "/data").toLocal8Bit());
    }

    // The game's data folder of this test, where the record files and the kept moves go.
    QString DataFile(const QString& name) const { return folder.filePath("data/zelvorin/" + name); }

    QString Write(const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QFileInfo(file).absoluteFilePath();
    }

    std::unique_ptr<MainDialog> Open(const StartOptions& options = {}) {
        StartOptions o = options;
        o.fileDialogs = FileDialogKind::Widget;
        auto dialog = std::make_unique<MainDialog>(o);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QApplication::processEvents();
        return dialog;
    }

    // A plain skin of the built-in size.
    QString SkinBitmap() {
        QImage picture(96, 196, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const QString path = folder.filePath("skin.bmp");
        EXPECT_TRUE(picture.save(path, "BMP"));
        return path;
    }

    static void Ticks(MainDialog& dialog, int n) {
        for (int i = 0; i < n; ++i) dialog.Controller().OnTimer();
    }

    static QPoint CellCentre(const MainDialog& dialog, int column, int row) {
        const PixelRect r = dialog.Geometry().CellRect(column, row);
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    QTemporaryDir folder;
    QString previousDir;
    QByteArray previousData;
    // No box may stay open and hang a test; each test looks at the texts it expects.
    ModalCloser closer;
};

inline QString Text(const MainDialog& dialog, int id) {
    QWidget* w = dialog.Control(id);
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    return {};
}

// Drops a box's list down with a click and picks the item with this text, as a user would.
inline void ChooseFromList(MainDialog& dialog, int controlId, const QString& item) {
    auto* combo = qobject_cast<QComboBox*>(dialog.Control(controlId));
    QTest::mouseClick(combo, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(combo->view()->isVisible());
    const int index = combo->findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    combo->view()->setCurrentIndex(combo->model()->index(index, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    // The choice runs queued, after the list has closed.
    QApplication::processEvents();
    QApplication::processEvents();
}

inline void ChooseFromCollectionList(MainDialog& dialog, const QString& item) {
    ChooseFromList(dialog, ControlId::CollectionCombo, item);
}

inline void ChooseFromPlayerList(MainDialog& dialog, const QString& item) { ChooseFromList(dialog, ControlId::PlayerCombo, item); }

inline const QString OtherRecordFile = QStringLiteral("Other record file\u2026");
