// The main window's frame: start-up and close, input routing, the window services, and the wiring of its parts.
#include "shell/MainDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

#include <QDir>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "records/PlayerHome.h"
#include "shell/EditorPane.h"
#include "play/Commands.h"
#include "shell/GamePaths.h"
#include "shell/GameText.h"
#include "shell/KeyMap.h"
#include "shell/Settings.h"
#include "shell/SpinButton.h"
#include "shell/SystemMenu.h"
#include "shell/WindowIcon.h"

namespace {

constexpr char AppTitle[] = "Zelvorin";

// The window's size in dialog units; the controls' own table lies with the top bar.
constexpr int DialogWidth = 358;
constexpr int DialogHeight = 92;

// "*.*" matches every file only on Windows; elsewhere it would hide the names without a dot.
#if defined(Q_OS_WIN)
constexpr char AllFilesFilter[] = "All Files (*.*)";
#else
constexpr char AllFilesFilter[] = "All Files (*)";
#endif

}  // namespace

MainDialog::MainDialog(const StartOptions& options, QWidget* parent)
    : QDialog(parent), fileDialogs(options.fileDialogs), units(*this), controller(std::make_unique<PlayController>(*this, ReadPlaySettings())),
      session(std::make_unique<GameSession>(*controller, stored)) {
    setWindowTitle(AppTitle);
    // The board is painted whole over its own area, so the toolkit need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QObject::connect(&playTimer, &QTimer::timeout, this, [this] { controller->OnTimer(); });
    WireControls();
    // One filter sees every key before the focused control does, as the game's key commands must.
    qApp->installEventFilter(this);
    InitDialog(options);
}

MainDialog::~MainDialog() {
    qApp->removeEventFilter(this);
    // The edit loses its focus while the children go, after the controller its handlers call is gone.
    QObject::disconnect(levelEdit, nullptr, this, nullptr);
    QObject::disconnect(collectionCombo, nullptr, this, nullptr);
    playTimer.stop();
    boardView.StopFrames();
}

void MainDialog::WireControls() {
    bar.BuildControls();
    topBar = bar.Bar();
    collectionCombo = bar.CollectionCombo();
    levelEdit = bar.LevelEdit();
    playerCombo = bar.PlayerCombo();
    menuButton = bar.MenuButton();
    firstStart.Build();
    firstStart.onCollection = [this](const QString& path) {
        if (path != CollectionInPlay()) OpenCollection(path, 0);
        FocusTopBar();
    };
    BuildEditor();

    boxes.Attach(collectionCombo, playerCombo);
    QObject::connect(levelEdit, &QLineEdit::textEdited, this, [this] { controller->OnLevelEdit(); });
    // A box left empty or naming no level shows the level in play again once the player moves on.
    QObject::connect(levelEdit, &QLineEdit::editingFinished, this, [this] { controller->OnLevelEditDone(); });
    bar.SetToolTips();
    bar.LevelSpin()->onSpin = [this](int delta) {
        std::int32_t change = delta;
        controller->OnLevelSpin(change);
    };

    resize(units.Size(DialogWidth, DialogHeight));
}

void MainDialog::OnSysCommand(int command) {
    // A command still queued when the window is closing finds nothing left to work on.
    if (closing) return;
    switch (command & ~0xF) {
    case SystemCommand::LevelBrowser: ShowLevelBrowser(); return;
    case SystemCommand::OpenCollection:
        RunCollectionCommand();
        FocusTopBar();
        return;
    case SystemCommand::ChoosePlayer:
        // The list keeps the focus until a choice is made; the choice gives the board its focus back.
        RunPlayerCommand();
        return;
    case SystemCommand::SaveSnapshot:
        AskSnapshotName();
        FocusTopBar();
        return;
    case SystemCommand::Snapshots:
        ShowSnapshots();
        FocusTopBar();
        return;
    case SystemCommand::FullScreen: ToggleFullScreen(); return;
    case SystemCommand::Quit: close(); return;
    case SystemCommand::EditLevel: EditLevel(EditStart::LevelInPlay); return;
    case SystemCommand::NewLevel: EditLevel(EditStart::NewLevel); return;
    case SystemCommand::CopyLevel: CopyLevel(); return;
    case SystemCommand::OpenFromClipboard: OpenFromClipboard(); return;
    default: break;
    }
    const QFileDialog::Options fileOptions =
        fileDialogs == FileDialogKind::Widget ? QFileDialog::DontUseNativeDialog : QFileDialog::Options{};
    const SystemCommandContext context{
        this, *controller, skinFname, skins.CurrentSlot(), fileOptions, zoomBoard, smoothMotion, UserDataFolder()};
    const SystemCommandOutcome outcome = RunSystemCommand(command, context);
    if (!outcome.handled) return;
    if (outcome.zoomBoard >= 0) SetZoomBoard(outcome.zoomBoard != 0);
    if (outcome.smoothMotion >= 0) SetSmoothMotion(outcome.smoothMotion != 0);
    if (outcome.showFirstLook) ShowFirstLook();
    if (!outcome.openCollection.isEmpty()) {
        OpenCollection(outcome.openCollection, outcome.openLevel);
        FocusTopBar();
    }
    for (int k = 1; k <= SkinSlots::UserSlots; ++k) {
        if (outcome.skins.forget[static_cast<std::size_t>(k - 1)]) skins.Forget(k);
    }
    if (outcome.skins.reloadSlot != 0) SelectSkin(-outcome.skins.reloadSlot);
    if (outcome.settingsCleared) {
        MarkSettingsCleared();
        done(QDialog::Accepted);
    }
}

void MainDialog::InitDialog(const StartOptions& options) {
    // The first exchange towards the controls shows level 1.
    WriteLevelNumber(controller->View().levelNo);

    fit.KeepMinimumTrack();

    // Skin files default to the game's data folder: beside the program in a build, share/zelvorin installed.
    QString skinDir = options.dataFolder.isEmpty() ? QCoreApplication::applicationDirPath() : options.dataFolder;
    if (!skinDir.isEmpty() && !skinDir.endsWith('/')) skinDir += '/';
    for (int k = 1; k <= SkinSlots::UserSlots; ++k) {
        const TextSetting& setting = Setting::SkinFiles[static_cast<std::size_t>(k - 1)];
        skinFname[k - 1] = GetProfileString(QString::fromLatin1(setting.name), skinDir + QString::fromLatin1(setting.byDefault));
    }
    const std::int32_t skin = ReadSetting(Setting::Skin);

    setWindowIcon(WindowIcon());

    // A hand-edited value beyond a byte wraps: -1 to -4 reload that slot, anything else odd is the built-in skin.
    SelectSkin(static_cast<std::int8_t>(skin));
    tileTable = MakeTileTable();

    boardMargins = {};
    boardMargins.top = topBar->height();
    fit.SetMinBoardWidth(topBar->width());
    const std::int32_t h = geometry.tileHeight;
    if (h > 0) geometry.boardRowOffset = ((3 * h / 4 + boardMargins.top) * 4 - 4) / (3 * h);
    boardMargins.bottom = Control(ControlId::StatusStrip)->height();

    RegisterMainControls(layout);
    layout.Register(SystemMenuButtonId, LeftFull | RightFull);
    layout.Resize(0, 0, this);
    // Placed once the controls follow the window's size, so the bars move with it.
    fit.PlaceAtStart(ReadSetting(Setting::WindowPlace));

    controller->StartTimer();
    // The counters read 0 from the start rather than showing bare labels.
    controller->ShowCounters();
    // The game's own collections lie together: every one beside the bundled collection is offered.
    if (!options.bundledCollection.isEmpty()) {
        const QDir levels = QFileInfo(options.bundledCollection).absoluteDir();
        for (const QFileInfo& file : levels.entryInfoList({QStringLiteral("*.fvs")}, QDir::Files, QDir::Name))
            bundledCollections << file.absoluteFilePath();
    }
    boxes.FillCollectionList(QString());

    zoomBoard = ReadSetting(Setting::ZoomBoard);
    smoothMotion = ReadSetting(Setting::SmoothMotion);
    // Which player, collection and level open, and the moves they resume, is the session's rule.
    SessionStart start;
    start.collectionPath = PathToGame(options.collectionPath);
    start.level = options.levelNo;
    start.playerPath = PathToGame(options.playerPath);
    start.bundledCollection = PathToGame(options.bundledCollection);
    start.startFolder = PathToGame(QDir::currentPath());
    start.dataFolder = UserDataFolder();
    session->Start(*this, start);
    // A record file that could not be opened is still the one the level browser speaks of.
    const std::string player = controller->View().playerPath.empty() ? PlayerFileFromSetting(stored.Read(Setting::PlayerFile))
                                                                     : controller->View().playerPath;
    playerPath = PathFromGame(player);
    if (!playerPath.isEmpty()) playerPath = QFileInfo(playerPath).absoluteFilePath();
    boxes.FillPlayerList(QString());
    if (!ReadSetting(Setting::FirstLookSeen)) ShowFirstLook();
    if (editor->HasEarlierDrawing())
        ShowNews("A drawing left unsaved in the level editor is kept: Ctrl+E offers it back");
}

void MainDialog::ShowFirstLook() { firstStart.Show(controller->View().settings.keyBindings, bundledCollections); }

void MainDialog::OpenRequested(const QString& path, std::uint32_t level) {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    const bool busy = (editor && editor->isVisible()) || TestingLevel() ||
                      (QApplication::activeModalWidget() && QApplication::activeModalWidget() != this);
    if (path.isEmpty() || busy) return;
    if (FirstLookShown()) DismissFirstLook();
    OpenCollection(path, level);
}

void MainDialog::CloseForSignal() {
    closingForSignal = true;
    // Each menu and dialog open over the window goes as Esc would take it; one that refuses stays, and the
    // window closes under it all the same.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        if (popup->isVisible()) break;
    }
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == this) break;
        modal->close();
        if (modal->isVisible()) break;
    }
    done(QDialog::Rejected);
}

void MainDialog::done(int result) {
    // Moves in play are kept at close, and so is an unsaved drawing, for the next start; only a drawing that
    // cannot be kept needs the player's word to be lost.
    if (!closing && editor && editor->Changed() && (editor->isVisible() || TestingLevel()) && !editor->KeepNow() &&
        !closingForSignal) {
        const auto answer = QMessageBox::question(
            this, AppTitle, QStringLiteral("Quit? What was drawn in the level editor since the last save is lost."));
        if (answer != QMessageBox::Yes) return;
    }
    if (!closing) {
        closing = true;
        SaveAtClose();
        playTimer.stop();
        controller->TimerStopped();
    }
    QDialog::done(result);
}

void MainDialog::SaveAtClose() {
    // The number in the edit counts, even when the player typed it without changing level.
    std::uint32_t level = controller->View().levelNo;
    ReadLevelNumber(level);
    if (settingsCleared) {
        // The store was emptied on purpose; the moves of each level are kept all the same.
        controller->KeepProgress();
        return;
    }
    WriteSetting(Setting::Skin, std::max(0, skins.CurrentSlot()));
    WriteSetting(Setting::WindowPlace, fit.PlaceToKeep());
    session->Close(level);
}

// ---- Input ----

bool MainDialog::IsOwnWidget(QObject* object) const {
    if (!object || !object->isWidgetType()) return false;
    return static_cast<QWidget*>(object)->window() == this;
}

bool MainDialog::eventFilter(QObject* watched, QEvent* event) {
    if (closing || !IsOwnWidget(watched) || QApplication::activePopupWidget()) return false;
    // The editor over the board takes its own keys and clicks.
    if (editor && editor->isVisible()) return false;
    // The first key or click takes the card away and then does what it always does.
    firstStart.DismissOnInput(watched, event->type());
    switch (event->type()) {
    case QEvent::KeyPress:
        return HandleKey(static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return bar.HandleClick(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
    case QEvent::Wheel:
        return boardView.HandleWheel(static_cast<QWheelEvent*>(event));
    default:
        return false;
    }
}

bool MainDialog::HandleKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    QWidget* focusedNow = QApplication::focusWidget();
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const int key = event->key() == Qt::Key_Menu ? MenuKeyCode : VirtualKeyFromQt(event->key(), event->modifiers());
    // The window's commands come from the one table, which the menu and the help show; the game's own keys
    // go on to the controller.
    const CommandEntry* command = key != 0 ? CommandForKey({key, ctrl, shift}) : nullptr;
    if (command && command->runner != CommandRunner::FrontEnd) command = nullptr;
    // These work whatever has the focus: the menu, and the files the two boxes choose.
    const bool anywhere = command && (command->id == CommandNo::Menu || command->id == CommandNo::OpenCollection ||
                                      command->id == CommandNo::ChoosePlayer || command->id == CommandNo::RandomLevel);
    if (anywhere && !modifiers.testFlag(Qt::AltModifier)) {
        RunKeyCommand(command->id);
        return true;
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) return false;
        const bool forward = event->key() == Qt::Key_Tab && !modifiers.testFlag(Qt::ShiftModifier);
        QWidget* next = NextInTabChain(focusedNow, forward);
        if (next == topBar) {
            FocusTopBar();
        } else {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
        return true;
    }
    const bool onTopBarControl = focusedNow == collectionCombo || focusedNow == playerCombo || focusedNow == menuButton;
    // Shift or Ctrl pressed on its way to Shift+Tab or Ctrl+O must not take the focus back to the board.
    const bool modifierAlone = event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control ||
                               event->key() == Qt::Key_Alt || event->key() == Qt::Key_Meta;
    if (modifierAlone && (onTopBarControl || focusedNow == levelEdit)) return false;
    if (onTopBarControl && HandleTopBarControlKey(event, focusedNow)) return true;
    if (key == 0) return false;
    if (command && !anywhere) {
        RunKeyCommand(command->id);
        return true;
    }
    KeyFocus focus = KeyFocus::None;
    if (focusedNow == topBar) {
        focus = KeyFocus::TopBar;
    } else if (focusedNow == levelEdit) {
        focus = KeyFocus::LevelEdit;
    } else if (focusedNow && focusedNow->window() == this) {
        focus = KeyFocus::Other;
    }
    return controller->PreTranslateKey(key, ctrl, shift, focus);
}

void MainDialog::RunKeyCommand(int command) {
    switch (command) {
    // What opens over the board at once, as it always has.
    case CommandNo::Menu: OpenMenuFromKeyboard(); return;
    case CommandNo::LevelBrowser: ShowLevelBrowser(); return;
    case CommandNo::EditLevel: EditLevel(EditStart::LevelInPlay); return;
    case CommandNo::FullScreen: ToggleFullScreen(); return;
    default: break;
    }
    // Queued like the menu's commands, so that the key's own handling is over when a dialog opens or the
    // window closes.
    QMetaObject::invokeMethod(this, [this, command] { OnSysCommand(command); }, Qt::QueuedConnection);
}

void MainDialog::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc are game keys; they never close the window.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void MainDialog::mousePressEvent(QMouseEvent* event) { boardView.HandleButtonDown(event); }

void MainDialog::mouseDoubleClickEvent(QMouseEvent* event) { boardView.HandleButtonDown(event); }

void MainDialog::mouseReleaseEvent(QMouseEvent* event) { boardView.HandleButtonUp(event); }

// ---- Layout and painting ----

void MainDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a shown window knows its frame, which must fit on the screen too.
    KeepOnScreen();
    FocusTopBar();
}

void MainDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layout.Resize(width(), height(), this);
    if (editor && editor->isVisible()) editor->setGeometry(rect());
    boardView.ApplyZoom();
    bar.PlaceMessageBand();
    bar.PlaceScore();
    firstStart.Place();
    // The status fields share the new width; their strip is drawn again.
    update(0, height() - boardMargins.bottom - 2, width(), boardMargins.bottom + 2);
}

void MainDialog::paintEvent(QPaintEvent* event) { boardView.Paint(event); }

void MainDialog::ClientSize(std::int32_t& w, std::int32_t& h) const {
    w = width();
    h = height();
}

bool MainDialog::ControlRect(std::int32_t id, LayoutRect& rect) const {
    const QWidget* widget = Control(id);
    if (!widget) return false;
    const QRect g = widget->geometry();
    rect = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    return true;
}

void MainDialog::MoveControl(std::int32_t id, const LayoutRect& rect) {
    if (QWidget* widget = Control(id)) widget->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void MainDialog::BeginMoves() { setUpdatesEnabled(false); }

void MainDialog::EndMoves() { setUpdatesEnabled(true); }

// ---- PlayWindow ----

void MainDialog::InvalidateCell(std::int32_t col, std::int32_t row) { boardView.InvalidateCell(col, row); }

void MainDialog::InvalidateBoard() { boardView.InvalidateBoard(); }

void MainDialog::InvalidateClient(bool erase) { boardView.InvalidateClient(erase); }

void MainDialog::InvalidateSolvedArea() {
    // Every tile of the board, staggered rows and the first row's top included, so that no frame is torn.
    InvalidateBoard();
}

void MainDialog::FitWindowToBoard(bool force) { fit.FitWindowToBoard(force); }

void MainDialog::ShowCollection(const std::string& name, std::uint32_t levelCount) {
    bar.EndPassingMessage();
    if (auto* label = qobject_cast<QLabel*>(Control(ControlId::LevelCount)))
        label->setText(FromGameText(LevelCountText(levelCount)));
    boxes.FillCollectionList(FromGameText(name));
}

void MainDialog::ShowPlayer(const std::string& name) {
    bar.EndPassingMessage();
    boxes.FillPlayerList(FromGameText(PlayerText(name)));
}

void MainDialog::ShowCounters(const MoveCounts& counts) {
    for (std::size_t i = 0; i < std::size(ControlId::Counters); ++i)
        if (auto* label = qobject_cast<QLabel*>(Control(ControlId::Counters[i])))
            label->setText(FromGameText(CounterText(AllCounters[i], counts)));
}

void MainDialog::ShowScore(const std::string& text) { bar.ShowScore(FromGameText(text)); }

void MainDialog::ShowStatus(const std::string& text) { bar.ShowStatusMessage(FromGameText(text)); }

void MainDialog::ShowNews(const std::string& text) { bar.ShowPassingMessage(FromGameText(text)); }

void MainDialog::SetCaption(const std::string& text) { setWindowTitle(FromGameText(text)); }

int MainDialog::SetTimer(std::int32_t intervalMs) {
    playTimer.start(std::max<std::int32_t>(intervalMs, 0));
    return PlayTimerId;
}

void MainDialog::FocusTopBar() { bar.FocusTopBar(); }

bool MainDialog::ReadLevelNumber(std::uint32_t& levelNo) { return bar.ReadLevelNumber(levelNo); }

void MainDialog::WriteLevelNumber(std::uint32_t levelNo) {
    std::uint32_t shown = 0;
    if (!bar.ReadLevelNumber(shown) || shown != levelNo) bar.EndPassingMessage();
    bar.WriteLevelNumber(levelNo);
}

void MainDialog::ShowMessage(MessageKind, const std::string& text) {
    // After a stop signal no one is there to answer a box, and the window is gone or going: the words go
    // to the error stream, where a session's log keeps them.
    if (closingForSignal) {
        std::fprintf(stderr, "zelvorin: %s\n", ToUtf8(text).c_str());
        return;
    }
    // A box is centred over its window only when the window is on the screen; at start-up it is not yet.
    if (!isVisible() && !closing) show();
    QMessageBox box(QMessageBox::NoIcon, AppTitle, FromGameText(text), QMessageBox::Ok, this);
    box.exec();
}

ClipboardWrite MainDialog::WriteClipboardText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return ClipboardWrite::CannotOpen;
    if (text.empty()) {
        clipboard->clear();
    } else {
        clipboard->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    }
    return ClipboardWrite::Done;
}

bool MainDialog::ReadClipboardText(std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    text = clipboard->text().toStdString();
    return true;
}

void MainDialog::SelectSkin(int n) {
    const bool changed = skins.Select(n, skinFname, geometry);
    if (!skins.Refusal().isEmpty()) {
        const QString kept = changed ? QStringLiteral("The built-in skin is used.") : QStringLiteral("The skin in use stays.");
        QMessageBox box(QMessageBox::NoIcon, AppTitle, skins.Refusal() + QLatin1Char('\n') + kept, QMessageBox::Ok, this);
        box.exec();
    }
    if (!changed) return;
    naturalTile = {geometry.tileWidth, geometry.tileHeight};
    FitWindowToBoard(true);
    update();
}

QString MainDialog::ChooseFile(const QString& caption, const QStringList& filters, const QString& folder) {
    QFileDialog dialog(this, caption, folder);
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Any name may be typed: the collection command reports a missing file itself, and a new player is made
    // by typing a name that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (fileDialogs == FileDialogKind::Widget) dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}

bool MainDialog::OpenCollection(const QString& path, std::uint32_t levelNo) {
    QString chosen = path;
    if (chosen.isEmpty()) {
        // Every file the loader reads comes first, in the folder the last collection came from.
        const QString folder = CollectionInPlay().isEmpty() ? QString() : QFileInfo(CollectionInPlay()).absolutePath();
        chosen = ChooseFile(QStringLiteral("Select collection"),
                            {QStringLiteral("Favagon levels (*.fvs *.hsb *.txt)"),
                             QStringLiteral("Favagon collections (*.fvs)"), QStringLiteral("Text files (*.txt)"),
                             QString::fromLatin1(AllFilesFilter)},
                            folder);
        if (chosen.isEmpty()) return false;
    }
    return session->OpenCollection(PathToGame(chosen), levelNo);
}

void MainDialog::SelectPlayer(const QString& path, const QString& name) {
    std::string file = PathToGame(path);
    std::string player = name.toStdString();
    if (file.empty()) {
        // In the data folder, where a name typed here makes the new player's record file.
        MakeFolder(UserDataFolder());
        const QString chosen = ChooseFile(QStringLiteral("Select a player"), {QStringLiteral("Player description files (*.fvpr)")},
                                          PathFromGame(UserDataFolder()));
        if (chosen.isEmpty()) return;
        file = PathToGame(chosen);
        PlayController::PlayerFromChosenFile(file, player);
    }
    if (session->SelectPlayer(file, player) || !controller->View().player) playerPath = QFileInfo(PathFromGame(file)).absoluteFilePath();
}

void MainDialog::ShowLevelBrowser() { levelDialogs.ShowLevelBrowser(playerPath); }

void MainDialog::RunCollectionCommand() { OpenCollection(QString(), 1); }

// Every way of choosing a player goes through the player box's list: the players of the data folder first.
void MainDialog::RunPlayerCommand() { boxes.OpenPlayerList(); }

// The controller's, which is set before it names the collection in the box.
QString MainDialog::CollectionInPlay() const { return PathFromGame(controller->View().collectionPath); }
