// The main window's side of the level editor and of levels as text: opening the editor over the board, testing
// a drawn level as a collection of its own and coming back, and the clipboard's levels.
#include "shell/MainDialog.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>

#include "editor/LevelDraft.h"
#include "records/PlayerHome.h"
#include "records/TextEncoding.h"
#include "shell/EditorPane.h"
#include "shell/GamePaths.h"
#include "shell/Settings.h"

void MainDialog::BuildEditor() {
    editor = new EditorPane(this, [this] {
        EditorLook look;
        if (skins.Current() != nullptr) look.skinAt = [this](std::int32_t w, std::int32_t h) -> const Skin& { return SkinAt(w, h); };
        look.tileTable = &tileTable;
        look.naturalTile = naturalTile;
        look.zoom = zoomBoard || isFullScreen();
        look.wholeSteps = skins.CurrentSlot() == 0 || (skins.Current() != nullptr && skins.Current()->design != 0);
        return look;
    });
    editor->hide();
    const std::string data = UserDataFolder();
    if (!data.empty()) editor->KeepDrawingAt(QDir(QFile::decodeName(QByteArray::fromStdString(data))).filePath(QStringLiteral("unsaved-drawing.txt")));
    editor->onClose = [this] { CloseEditor(); };
    editor->onTest = [this](const std::string& text) { TestLevel(text); };
    editor->onAuthorUsed = [this](const QString& author) {
        if (!settingsCleared) WriteSetting(Setting::EditorAuthor, author);
    };
    editor->onSaved = [this](const QString& path, std::int32_t level) {
        // The game goes on in the file as saved, so that its records and the next edit see the new level.
        OpenCollection(path, static_cast<std::uint32_t>(level));
    };
}

void MainDialog::EditLevel(EditStart start) {
    if (TestingLevel()) {
        EndTest();
        return;
    }
    // A drawing an earlier game ended without saving is offered back first.
    if (editor->HasEarlierDrawing()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Level editor"),
            QStringLiteral("A drawing was left unsaved when the game last ended. Open it?\n\"No\" gives it up."));
        if (answer == QMessageBox::Yes) {
            QString problem;
            if (editor->OpenKept(problem)) {
                ShowEditor();
                return;
            }
            QMessageBox::warning(this, QStringLiteral("Level editor"), problem);
        } else {
            editor->ForgetKept();
        }
    }
    const PlayView view = controller->View();
    EditorSource source;
    std::unique_ptr<LevelDraft> draft;
    if (start == EditStart::LevelInPlay && view.level) {
        draft = std::make_unique<LevelDraft>(*view.level);
        source.level = static_cast<std::int32_t>(view.levelNo);
    } else {
        draft = std::make_unique<LevelDraft>();
    }
    if (!view.collectionPath.empty() && view.collection) {
        source.path = QFile::decodeName(QByteArray::fromStdString(view.collectionPath));
        source.stamp = view.collection->stamp;
        // The game's own collections are not the player's to write into, even where they could be.
        const QString file = QFileInfo(source.path).absoluteFilePath();
        source.players = QFileInfo(file).isWritable() && !bundledCollections.contains(file);
        if (start != EditStart::LevelInPlay && source.players) draft->author = view.collection->author;
    } else if (!session->PastedText().empty()) {
        source.pastedText = session->PastedText();
    }
    const std::string data = UserDataFolder();
    editor->SetPlayersPlaces(data.empty() ? QString() : QDir(PathFromGame(data)).filePath(QStringLiteral("my-levels.fvs")),
                             ReadSetting(Setting::EditorAuthor));
    editor->Open(std::move(draft), source);
    ShowEditor();
}

void MainDialog::ShowEditor() {
    // A window fitted to a small level is narrower than the editor's tool strip: it grows to show every
    // tool whole.
    const QSize least = editor->minimumSizeHint();
    if (!isMaximized() && !isFullScreen() && (width() < least.width() || height() < least.height())) {
        resize(size().expandedTo(least).boundedTo(MaxClientSize()));
        KeepOnScreen();
    }
    editor->setGeometry(rect());
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
}

void MainDialog::CloseEditor() {
    editor->hide();
    FocusTopBar();
    update();
}

void MainDialog::TestLevel(const std::string& text) {
    if (!session->StartTest(text)) return;
    editor->hide();
    FocusTopBar();
    update();
}

void MainDialog::EndTest() {
    session->EndTest();
    // The drawing is as it was left: the editor kept it while the level was played.
    ShowEditor();
}

void MainDialog::CopyLevel() {
    const std::string text = session->LevelText();
    if (text.empty()) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    clipboard->setText(QString::fromStdString(text));
    ShowNews("Level " + std::to_string(controller->View().levelNo) + " copied to the clipboard as text");
}

bool MainDialog::OpenFromClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && session->OpenPasted(clipboard->text().toStdString());
}
