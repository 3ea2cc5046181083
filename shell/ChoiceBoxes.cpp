// The collection and player boxes of the top bar: what they list, and what choosing an item does.
#include "shell/ChoiceBoxes.h"

#include <QComboBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>

#include <filesystem>

#include "records/PlayerHome.h"
#include "shell/GamePaths.h"
#include "shell/GameText.h"
#include "shell/MainDialog.h"

void ChoiceBoxes::Attach(QComboBox* collections, QComboBox* players) {
    collectionCombo = collections;
    playerCombo = players;
    // Queued, so that the list has closed before a file dialog or a message opens.
    QObject::connect(collectionCombo, &QComboBox::activated, &window, [this](int index) { OnCollectionChosen(index); },
                     Qt::QueuedConnection);
    QObject::connect(playerCombo, &QComboBox::activated, &window, [this](int index) { OnPlayerChosen(index); },
                     Qt::QueuedConnection);
}

void ChoiceBoxes::FillCollectionList(const QString& currentName) {
    const QSignalBlocker quiet(collectionCombo);
    collectionCombo->clear();
    // The collection in play first, under its own name; then the others opened lately, newest first.
    // Before any collection the box offers the file choice alone.
    const QString inPlay = window.CollectionInPlay();
    if (window.controller->View().collection) collectionCombo->addItem(currentName, inPlay);
    for (const RecentCollection& entry : window.session->Recent().Entries()) {
        const QString path = PathFromGame(entry.path);
        if (path == inPlay) continue;
        collectionCombo->addItem(QFileInfo(path).fileName(), path);
        collectionCombo->setItemData(collectionCombo->count() - 1, path, Qt::ToolTipRole);
    }
    // The game's own collections stay on offer, played or not.
    for (const QString& path : window.bundledCollections) {
        if (path == inPlay || collectionCombo->findData(path) >= 0) continue;
        collectionCombo->addItem(QFileInfo(path).fileName(), path);
        collectionCombo->setItemData(collectionCombo->count() - 1, path, Qt::ToolTipRole);
    }
    if (collectionCombo->count() > 0) collectionCombo->insertSeparator(collectionCombo->count());
    collectionCombo->addItem(QStringLiteral("Open collection..."));
    collectionCombo->setCurrentIndex(0);
}

void ChoiceBoxes::OnCollectionChosen(int index) {
    const QString path = collectionCombo->itemData(index).toString();
    collectionCombo->setCurrentIndex(0);
    if (window.closing || (!path.isEmpty() && path == window.CollectionInPlay())) return;
    // A collection that came from no file is already in play.
    if (index == 0 && window.InTextCollection()) return;
    if (path.isEmpty()) {
        window.RunCollectionCommand();
    } else if (!window.OpenCollection(path, 0) && !QFileInfo(path).isFile()) {
        // A collection that is gone leaves the list; its failure was reported.
        window.session->ForgetMissing();
        FillCollectionList(collectionCombo->itemText(0));
    }
    window.FocusTopBar();
}

void ChoiceBoxes::FillPlayerList(const QString& currentName) {
    const QSignalBlocker quiet(playerCombo);
    playerCombo->clear();
    // The player in play first, even when its record file lies elsewhere; then the others of the data folder.
    // Without a record file the box says play is not saved, rather than showing its first command.
    const QString shown = currentName.isEmpty() ? FromGameText(PlayerText(window.controller->View().playerName)) : currentName;
    if (!shown.isEmpty()) playerCombo->addItem(shown, window.playerPath);
    for (const PlayerEntry& entry : PlayersIn(UserDataFolder())) {
        const QString path = QFileInfo(PathFromGame(entry.path)).absoluteFilePath();
        if (path == window.playerPath) continue;
        playerCombo->addItem(FromGameText(entry.name), path);
        playerCombo->setItemData(playerCombo->count() - 1, path, Qt::ToolTipRole);
    }
    if (playerCombo->count() > 0) playerCombo->insertSeparator(playerCombo->count());
    playerCombo->addItem(QStringLiteral("New player\u2026"), QStringLiteral("new"));
    playerCombo->addItem(QStringLiteral("Other record file\u2026"), QStringLiteral("other"));
    playerCombo->setCurrentIndex(0);
}

void ChoiceBoxes::OnPlayerChosen(int index) {
    const QString choice = playerCombo->itemData(index).toString();
    const QString name = playerCombo->itemText(index);
    playerCombo->setCurrentIndex(0);
    if (window.closing || index == 0 || choice.isEmpty()) {
        window.FocusTopBar();
        return;
    }
    if (choice == QStringLiteral("other")) {
        window.SelectPlayer(QString(), QString());
    } else if (choice == QStringLiteral("new")) {
        NewPlayer();
    } else {
        window.SelectPlayer(choice, name);
    }
    FillPlayerList(FromGameText(window.controller->View().playerName));
    window.FocusTopBar();
}

void ChoiceBoxes::OpenPlayerList() {
    FillPlayerList(FromGameText(window.controller->View().playerName));
    playerCombo->setFocus(Qt::ShortcutFocusReason);
    playerCombo->showPopup();
}

void ChoiceBoxes::NewPlayer() {
    bool ok = false;
    const QString typed = QInputDialog::getText(&window, QStringLiteral("New player"), QStringLiteral("Name of the new player:"),
                                                QLineEdit::Normal, QString(), &ok);
    if (!ok) return;
    const std::string file = PlayerFileName(typed.trimmed().toStdString());
    const std::string folder = UserDataFolder();
    if (file.empty() || folder.empty()) {
        window.ShowMessage(MessageKind::Failure, file.empty() ? "A player needs a name." : "There is no data folder to keep the record file in.");
        return;
    }
    MakeFolder(folder);
    const std::string path = (std::filesystem::path(folder) / file).string();
    std::string chosen = path;
    std::string name;
    PlayController::PlayerFromChosenFile(chosen, name);
    window.SelectPlayer(PathFromGame(path), FromGameText(name));
}
