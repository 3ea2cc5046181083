// The dialogs over the main window about the collection's levels: the level browser and the snapshots.
#include "shell/LevelDialogs.h"

#include <QInputDialog>

#include <algorithm>
#include <ctime>

#include "shell/LevelBrowser.h"
#include "shell/MainDialog.h"
#include "shell/SnapshotsDialog.h"
#include "shell/TopBar.h"

LevelDialogs::LevelDialogs(MainDialog& window, TopBar& bar) : window(window), bar(bar) {}

void LevelDialogs::ShowLevelBrowser(const QString& playerPath) {
    const PlayView view = window.Controller().View();
    BrowserSource source;
    source.collection = view.collection;
    if (view.player) source.lookUp = [this](std::int32_t n) { return window.Controller().LevelRecord(n); };
    source.kept = [this](std::int32_t n) {
        return KeptMarks{window.Controller().HasProgress(n), window.Controller().SnapshotCount(n)};
    };
    source.playerPath = playerPath;
    source.currentLevel = view.levelNo;
    source.pushAddsMove = view.settings.pushAddsMove;
    source.skin = window.Skins().Current();
    LevelBrowser browser(source, &window);
    if (browser.exec() != QDialog::Accepted || browser.ChosenLevel() == 0) return;
    // Choosing the level in play goes back to it as it is; any other level starts as when its number is typed.
    const PlayView now = window.Controller().View();
    if (browser.ChosenLevel() != now.levelNo || !now.board) {
        window.WriteLevelNumber(browser.ChosenLevel());
        window.Controller().OnLevelEdit();
    }
    window.FocusTopBar();
}

void LevelDialogs::AskSnapshotName() {
    const PlayView view = window.Controller().View();
    if (!view.board || (view.history.empty() && view.redoText.empty())) {
        window.ShowNews("No moves to keep in a snapshot yet");
        return;
    }
    QInputDialog ask(&window);
    ask.setWindowTitle(QStringLiteral("Save snapshot"));
    ask.setLabelText(QStringLiteral("Keep the position of level %1 under the name:").arg(view.levelNo));
    const QString offered = QString::fromStdString(window.Controller().DefaultSnapshotName(std::time(nullptr)));
    ask.setTextValue(offered);
    // Wide enough that the offered name shows whole, with room to add to it.
    ask.resize(std::max(ask.sizeHint().width(), ask.fontMetrics().horizontalAdvance(offered + QStringLiteral("MMMMMMMM"))),
               ask.sizeHint().height());
    if (ask.exec() != QDialog::Accepted) return;
    SaveSnapshotAs(ask.textValue());
}

void LevelDialogs::SaveSnapshotAs(const QString& name) {
    const std::string saved = window.Controller().SaveSnapshot(name.toStdString());
    if (saved.empty()) return;
    // Snapshot names are UTF-8, unlike the single-byte texts of level files that ShowStatus takes.
    bar.ShowPassingMessage(QStringLiteral("Snapshot \"%1\" saved; Shift+F12 lists them").arg(QString::fromStdString(saved)));
}

void LevelDialogs::ShowSnapshots() {
    SnapshotsDialog dialog(window.Controller(), &window);
    dialog.exec();
}
