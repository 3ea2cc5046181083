// The main window: its controls, start-up and close, input routing, painting and the window services.
#include "shell/MainDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolButton>
#include <QWheelEvent>

#include <QDir>
#include <QInputDialog>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "records/Collection.h"
#include "records/PlayerHome.h"
#include "records/TextEncoding.h"
#include "shell/BoardPainter.h"
#include "shell/BuiltinSkin.h"
#include "shell/EditorPane.h"
#include "shell/FirstLookCard.h"
#include "shell/GamePaths.h"
#include "shell/KeyMap.h"
#include "shell/LevelBrowser.h"
#include "shell/Settings.h"
#include "shell/SpinButton.h"
#include "shell/SnapshotsDialog.h"
#include "shell/SystemMenu.h"
#include "shell/WindowIcon.h"

namespace {

constexpr char AppTitle[] = "Zelvorin";

// The window's size and its controls, in dialog units, in the order they are created.
constexpr int DialogWidth = 358;
constexpr int DialogHeight = 92;

enum class Kind { Static, StaticRight, Combo, NumberEdit, Spin, Button };

struct ControlTemplate {
    int id;
    Kind kind;
    const char* text;
    int x, y, width, height;
};

// The extra commands cannot join the title bar's menu, which belongs to the desktop, so they get a button
// of their own at the right end of the top bar: its left edge and top, and its width and height.
constexpr int MenuButtonX = 344;
constexpr int MenuButtonY = 2;
constexpr int MenuButtonSize = 12;

// The caption before the score; the status strip's messages end where it begins.
constexpr int ScoreCaptionId = 1014;
// The label before the collection box, which the window addresses to give it its box as buddy.
constexpr int CollectionLabelId = 1047;

constexpr ControlTemplate ControlTable[] = {
    {ControlId::TopBar, Kind::Static, "", 0, 0, 358, 16},
    {ControlId::CollectionCombo, Kind::Combo, "", 38, 2, 116, 48},
    {ControlId::LevelEdit, Kind::NumberEdit, "", 181, 2, 32, 12},
    {ControlId::LevelSpin, Kind::Spin, "Spin1", 304, 24, 11, 14},
    {1, Kind::Button, "OK", 212, 48, 50, 14},
    {2, Kind::Button, "Cancel", 266, 48, 50, 14},
    // The labels' letters (Alt+C, Alt+L, Alt+P) take the focus to the control beside them.
    {CollectionLabelId, Kind::Static, "&Collection:", 2, 4, 34, 8},
    {1044, Kind::Static, "&Level:", 159, 4, 20, 8},
    {ControlId::StatusStrip, Kind::Static, "", 0, 80, 358, 12},
    // Empty until a collection says how many levels it has.
    {ControlId::LevelCount, Kind::Static, "", 215, 2, 30, 12},
    {ControlId::PushesText, Kind::Static, "Pushes: ", 0, 80, 46, 12},
    {ControlId::MovesText, Kind::Static, "Moves: ", 46, 80, 46, 12},
    {1045, Kind::Static, "&Player:", 252, 4, 22, 8},
    // Narrower than the template's 80 so that the menu button fits at the end of the top bar.
    {ControlId::PlayerCombo, Kind::Combo, "", 276, 2, 66, 48},
    {ControlId::ScoreText, Kind::Static, "", 270, 80, 88, 12},
    {ScoreCaptionId, Kind::StaticRight, "Your score:", 230, 82, 38, 10},
    {ControlId::InLineText, Kind::Static, "In-line:", 91, 80, 46, 12},
    {ControlId::ChangeText, Kind::Static, "Change: ", 137, 80, 46, 12},
    {ControlId::StepsText, Kind::Static, "ShStep: ", 184, 80, 46, 12},
};

// Texts from level files are single-byte: UTF-8 where valid, else Windows-1252.
QString FromGameText(const std::string& text) { return QString::fromStdString(ToUtf8(text)); }

// "*.*" matches every file only on Windows; elsewhere it would hide the names without a dot.
#if defined(Q_OS_WIN)
constexpr char AllFilesFilter[] = "All Files (*.*)";
#else
constexpr char AllFilesFilter[] = "All Files (*)";
#endif

// Three short bars, the usual mark of a menu button.
QIcon MenuGlyph(const QColor& colour) {
    QPixmap glyph(12, 12);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    for (int y : {2, 5, 8}) painter.fillRect(1, y, 10, 2, colour);
    return QIcon(glyph);
}

// How long a step's slide lasts: most of the tick, so that it ends before the next step; none at the pace
// of undo and redo, too fast to follow.
std::int32_t SlideDuration(std::int32_t pace) { return pace >= Pace::Run ? pace - pace / 8 : 0; }

// One frame of the screen the window is on.
int FrameInterval(const QScreen* screen) {
    const double rate = screen ? screen->refreshRate() : 60.0;
    return rate > 0 ? std::max(4, qRound(1000.0 / rate)) : 16;
}

QRect ToQRect(const PixelRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }


}  // namespace

MainDialog::MainDialog(const StartOptions& options, QWidget* parent)
    : QDialog(parent), fileDialogs(options.fileDialogs), units(*this), controller(std::make_unique<PlayController>(*this, ReadPlaySettings())),
      session(std::make_unique<GameSession>(*controller, stored)) {
    setWindowTitle(AppTitle);
    // The board is painted whole over its own area, so the toolkit need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QObject::connect(&playTimer, &QTimer::timeout, this, [this] { controller->OnTimer(); });
    sinceStart.start();
    motionClock = [this] { return static_cast<std::int64_t>(sinceStart.elapsed()); };
    frameTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frameTimer, &QTimer::timeout, this, [this] { OnFrame(); });
    BuildControls();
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
    frameTimer.stop();
}

void MainDialog::BuildControls() {
    for (const ControlTemplate& item : ControlTable) {
        QRect rect = units.Rect(item.x, item.y, item.width, item.height);
        QWidget* widget = nullptr;
        switch (item.kind) {
        case Kind::Static:
        case Kind::StaticRight: {
            auto* label = new QLabel(QString::fromLatin1(item.text), this);
            // Texts in boxes as high as the edit line sit on the line's middle, level with the edit's number
            // and with the shorter labels beside them.
            const Qt::Alignment vertical = item.height >= 12 ? Qt::AlignVCenter : Qt::AlignTop;
            label->setAlignment((item.kind == Kind::StaticRight ? Qt::AlignRight : Qt::AlignLeft) | vertical);
            widget = label;
            break;
        }
        case Kind::Combo: {
            auto* combo = new QComboBox(this);
            // The game's keys arrive at the top bar: a click leaves the focus there, only Tab and the labels'
            // letters bring it to a box.
            combo->setFocusPolicy(Qt::TabFocus);
            // The template's height is that of the dropped list; the closed box is as high as its font needs.
            rect.setHeight(std::min(rect.height(), combo->sizeHint().height()));
            widget = combo;
            break;
        }
        case Kind::NumberEdit: {
            auto* edit = new QLineEdit(this);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
            widget = edit;
            break;
        }
        case Kind::Spin: {
            // The spin attaches itself to the left side of the edit before it, which gives up that room.
            const QRect edit = controls.at(ControlId::LevelEdit)->geometry();
            rect = QRect(edit.left(), edit.top(), rect.width(), edit.height());
            controls.at(ControlId::LevelEdit)->setGeometry(edit.adjusted(rect.width(), 0, 0, 0));
            widget = new SpinButton(this);
            break;
        }
        case Kind::Button: {
            auto* button = new QPushButton(QString::fromLatin1(item.text), this);
            button->setAutoDefault(false);
            button->setVisible(false);
            if (item.id == 1) button->setEnabled(false);
            widget = button;
            break;
        }
        }
        widget->setGeometry(rect);
        if (item.kind != Kind::Button) widget->show();
        controls[item.id] = widget;
    }

    topBar = static_cast<QLabel*>(controls.at(ControlId::TopBar));
    topBar->setFocusPolicy(Qt::StrongFocus);  // the game's keys arrive while the top bar has the focus
    BuildSystemMenu();
    collectionCombo = static_cast<QComboBox*>(controls.at(ControlId::CollectionCombo));
    playerCombo = static_cast<QComboBox*>(controls.at(ControlId::PlayerCombo));
    levelEdit = static_cast<QLineEdit*>(controls.at(ControlId::LevelEdit));
    levelSpin = static_cast<SpinButton*>(controls.at(ControlId::LevelSpin));
    static_cast<QLabel*>(controls.at(CollectionLabelId))->setBuddy(collectionCombo);
    static_cast<QLabel*>(controls.at(1044))->setBuddy(levelEdit);
    static_cast<QLabel*>(controls.at(1045))->setBuddy(playerCombo);
    BuildMessageBand();
    SetAccessibleNames();
    firstLook = new FirstLookCard(this);
    BuildEditor();

    // Queued, so that the list has closed before a file dialog or a message opens.
    QObject::connect(collectionCombo, &QComboBox::activated, this, [this](int index) { OnCollectionChosen(index); },
                     Qt::QueuedConnection);
    QObject::connect(playerCombo, &QComboBox::activated, this, [this](int index) { OnPlayerChosen(index); },
                     Qt::QueuedConnection);
    QObject::connect(levelEdit, &QLineEdit::textEdited, this, [this] { controller->OnLevelEdit(); });
    // A box left empty or naming no level shows the level in play again once the player moves on.
    QObject::connect(levelEdit, &QLineEdit::editingFinished, this, [this] { controller->OnLevelEditDone(); });
    SetToolTips();
    levelSpin->onSpin = [this](int delta) {
        std::int32_t change = delta;
        controller->OnLevelSpin(change);
    };

    resize(units.Size(DialogWidth, DialogHeight));
}

void MainDialog::BuildMessageBand() {
    // The strip's own field lies under the counters. Its messages (search progress, hints) cover the
    // counters while they show, as a status bar's passing message does, and leave the score in view; no
    // move happens while one shows, since a move clears it.
    messageBand = new QLabel(this);
    messageBand->setObjectName("statusMessage");
    messageBand->setAutoFillBackground(true);
    messageBand->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The counters' texts begin with a space; the messages over them keep the same margin.
    messageBand->setIndent(messageBand->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    messageBand->hide();
}

void MainDialog::PlaceMessageBand() {
    if (statusMessage.isEmpty()) {
        messageBand->hide();
        return;
    }
    const QRect strip = controls.at(ControlId::StatusStrip)->geometry();
    const int scoreLeft = controls.at(ScoreCaptionId)->geometry().left();
    messageBand->setGeometry(strip.left(), strip.top(), std::max(scoreLeft - strip.left(), 0), strip.height());
    // A narrow window shortens the message rather than cutting it off mid-letter.
    const int room = messageBand->contentsRect().width() - 2 * messageBand->margin() - messageBand->indent();
    messageBand->setText(messageBand->fontMetrics().elidedText(statusMessage, Qt::ElideRight, room));
    messageBand->setToolTip(statusMessage);
    messageBand->show();
    messageBand->raise();
}

namespace {
const char* const ScoreTip = "Your best solution of this level: pushes / moves / in-line / change / steps.\n"
                             "Fewer pushes is better; on a tie the next number decides.";
}  // namespace

void MainDialog::PlaceScore() {
    auto* label = qobject_cast<QLabel*>(controls.at(ControlId::ScoreText));
    if (!label) return;
    // A note after a solve (a new best, or why it was not saved) can be longer than the field. It takes the
    // room it needs to the left, over the caption and the counters, as the strip's messages do; only where
    // even the whole strip is too narrow is it shortened, and then the tooltip tells it whole.
    QRect home = label->geometry();
    for (const LayoutEntry& entry : layout.Entries()) {
        const LayoutRect& r = entry.reference;
        if (entry.id != ControlId::ScoreText || layout.referenceWidth == 0 || r.right <= r.left) continue;
        const LayoutRect placed = layout.Place(entry);
        home = QRect(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top);
    }
    const int need = label->fontMetrics().horizontalAdvance(scoreText) + 2 * label->margin() + 2;
    const int stripLeft = controls.at(ControlId::StatusStrip)->geometry().left();
    QRect field = home;
    if (need > home.width()) field.setLeft(std::max(stripLeft, home.right() + 1 - need));
    label->setGeometry(field);
    label->setAutoFillBackground(field != home);
    if (field != home) label->raise();
    const int room = label->contentsRect().width() - 2 * label->margin();
    const QString shown = label->fontMetrics().elidedText(scoreText, Qt::ElideRight, room);
    label->setText(shown);
    label->setToolTip(shown == scoreText ? QString::fromLatin1(ScoreTip)
                                         : scoreText.trimmed() + "\n\n" + QString::fromLatin1(ScoreTip));
}

void MainDialog::SetToolTips() {
    const struct {
        int id;
        const char* tip;
    } tips[] = {
        {ControlId::PushesText, "Pushes: how many times a box was moved one cell"},
        {ControlId::MovesText, "Moves: steps of the person; pushes count too while \"Count push as push + move\" "
                               "is on in Options"},
        {ControlId::InLineText, "In-line: pushes that start a new straight line: another box, or the same box "
                                "in another direction"},
        {ControlId::ChangeText, "Change: pushes of another box than the one pushed before"},
        {ControlId::StepsText, "Steps: runs of pushes, each begun after the person walked"},
        {ControlId::ScoreText, ScoreTip},
        {1014, "Your best solution of this level: pushes / moves / in-line / change / steps"},
        {ControlId::LevelEdit, "Type a level number; Enter returns to the board"},
        {ControlId::LevelCount, "Levels in this collection"},
        {ControlId::CollectionCombo, "The collection in play: choose a recent one, or open another file"},
        {ControlId::PlayerCombo, "The player whose best solutions are kept: choose or create a record file"},
    };
    for (const auto& t : tips) {
        if (QWidget* widget = Control(t.id)) widget->setToolTip(QString::fromLatin1(t.tip));
    }
}

void MainDialog::SetAccessibleNames() {
    // What a screen reader says for each control; the labels say their own text.
    const struct {
        int id;
        const char* name;
    } names[] = {
        {ControlId::TopBar, "Board"},
        {ControlId::CollectionCombo, "Collection"},
        {ControlId::LevelEdit, "Level number"},
        {ControlId::LevelSpin, "Previous or next level"},
        {ControlId::LevelCount, "Levels in the collection; opens the level browser"},
        {ControlId::PlayerCombo, "Player"},
        {ControlId::StatusStrip, "Status"},
        {ControlId::PushesText, "Pushes"},
        {ControlId::MovesText, "Moves"},
        {ControlId::InLineText, "In-line pushes"},
        {ControlId::ChangeText, "Box changes"},
        {ControlId::StepsText, "Steps"},
        {ControlId::ScoreText, "Your score"},
        {SystemMenuButtonId, "Menu"},
        {1, "OK"},
        {2, "Cancel"},
    };
    for (const auto& n : names) {
        if (QWidget* widget = Control(n.id)) widget->setAccessibleName(QString::fromLatin1(n.name));
    }
    messageBand->setAccessibleName(QStringLiteral("Message"));
    topBar->setAccessibleDescription(QStringLiteral("The game's keys work while this has the focus; F1 lists them"));
}

void MainDialog::BuildSystemMenu() {
    systemMenu = new QMenu(this);
    // The window's own commands; its key filter runs their keys, the items only show them.
    const struct {
        const char* text;
        int command;
        QKeyCombination key;
    } own[] = {
        {"Open &collection...", SystemCommand::OpenCollection, Qt::CTRL | Qt::Key_O},
        {"Choose &player...", SystemCommand::ChoosePlayer, Qt::CTRL | Qt::Key_P},
        {"&Level Browser...", SystemCommand::LevelBrowser, Qt::CTRL | Qt::Key_L},
        {"Sa&ve snapshot...", SystemCommand::SaveSnapshot, QKeyCombination(Qt::Key_F12)},
        {"S&napshots...", SystemCommand::Snapshots, Qt::SHIFT | Qt::Key_F12},
        {"&Edit level", SystemCommand::EditLevel, Qt::CTRL | Qt::Key_E},
        {"Ne&w level", SystemCommand::NewLevel, {}},
        {"Cop&y level", SystemCommand::CopyLevel, {}},
        {"Open from clip&board", SystemCommand::OpenFromClipboard, {}},
    };
    for (const auto& item : own) {
        QAction* action = systemMenu->addAction(QString::fromLatin1(item.text));
        action->setData(item.command);
        action->setShortcut(QKeySequence(item.key));
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    AppendSystemMenuItems(*systemMenu);
    // Queued, so that the menu has closed before a command's dialog opens.
    QObject::connect(systemMenu, &QMenu::triggered, this,
                     [this](QAction* action) { OnSysCommand(action->data().toInt()); }, Qt::QueuedConnection);

    menuButton = new QToolButton(this);
    menuButton->setMenu(systemMenu);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setIcon(MenuGlyph(palette().color(QPalette::ButtonText)));
    // Its three bars say what it opens; the toolkit's extra drop-down arrow would make it look like a list.
    menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    menuButton->setToolTip(QStringLiteral("Menu (F10)"));
    // A click must not take the focus from the top bar, where the game's keys arrive; Tab reaches it.
    menuButton->setFocusPolicy(Qt::TabFocus);
    menuButton->setGeometry(units.Rect(MenuButtonX, MenuButtonY, MenuButtonSize, MenuButtonSize));
    menuButton->show();
    controls[SystemMenuButtonId] = menuButton;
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
        RunPlayerCommand();
        FocusTopBar();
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

    minTrackWidth = width();
    minTrackHeight = height();
    setMinimumSize(minTrackWidth, minTrackHeight);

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
    minBoardWidth = topBar->width();
    const std::int32_t h = geometry.tileHeight;
    if (h > 0) geometry.boardRowOffset = ((3 * h / 4 + boardMargins.top) * 4 - 4) / (3 * h);
    boardMargins.bottom = controls.at(ControlId::StatusStrip)->height();

    RegisterMainControls(layout);
    layout.Register(SystemMenuButtonId, LeftFull | RightFull);
    layout.Resize(0, 0, this);

    controller->StartTimer();
    // The counters read 0 from the start rather than showing bare labels.
    controller->ShowCounters();
    // The game's own collections lie together: every one beside the bundled collection is offered.
    if (!options.bundledCollection.isEmpty()) {
        const QDir levels = QFileInfo(options.bundledCollection).absoluteDir();
        for (const QFileInfo& file : levels.entryInfoList({QStringLiteral("*.fvs")}, QDir::Files, QDir::Name))
            bundledCollections << file.absoluteFilePath();
    }
    FillCollectionList(QString());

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
    FillPlayerList(QString());
    if (!ReadSetting(Setting::FirstLookSeen)) ShowFirstLook();
    if (editor->HasEarlierDrawing())
        SetControlText(ControlId::StatusStrip, "A drawing left unsaved in the level editor is kept: Ctrl+E offers it back");
}

void MainDialog::ShowFirstLook() {
    firstLook->SetKeys(controller->View().settings.keyBindings);
    // With more than one collection of its own, the game lets a new player choose where to begin.
    if (bundledCollections.size() >= 2 && !firstChoice) {
        firstChoice = new QWidget(this);
        firstChoice->setObjectName(QStringLiteral("firstChoice"));
        auto* row = new QHBoxLayout(firstChoice);
        row->setContentsMargins(0, 0, 0, 0);
        for (const QString& path : bundledCollections) {
            Collection levels;
            levels.Load(PathToGame(path));
            const QString name = levels.DisplayName().empty() ? QFileInfo(path).completeBaseName() : FromGameText(levels.DisplayName());
            auto* button = new QPushButton(name, firstChoice);
            button->setFocusPolicy(Qt::NoFocus);
            QObject::connect(button, &QPushButton::clicked, this, [this, path] {
                DismissFirstLook();
                if (path != CollectionInPlay()) OpenCollection(path, 0);
                FocusTopBar();
            });
            row->addWidget(button);
        }
    }
    MakeRoomForFirstLook();
    firstLook->PlaceIn(ToQRect(BoardAreaRect()), rect());
    firstLook->show();
    firstLook->raise();
    if (!firstChoice) return;
    PlaceFirstChoice();
    firstChoice->show();
    firstChoice->raise();
}

void MainDialog::MakeRoomForFirstLook() {
    // The first levels are small, and a window fitted to them would squeeze the card past reading and put
    // the choice over it: the window grows to hold both whole. A zoomed board fills what it gained.
    if (isMaximized() || isFullScreen()) return;
    const QSize card = FirstLookCard::NaturalSize();
    const int below = firstChoice ? firstChoice->sizeHint().height() + 6 : 0;
    const QRect area = ToQRect(BoardAreaRect());
    const QSize wanted(std::max(width(), card.width() + 16),
                       height() + std::max(0, card.height() + below + 12 - area.height()));
    if (wanted == size()) return;
    resize(wanted.boundedTo(MaxClientSize()));
    KeepOnScreen();
    ApplyZoom();
}

void MainDialog::PlaceFirstChoice() {
    // Just under the card, or over its foot when the window has no room below it.
    const QSize size = firstChoice->sizeHint();
    const QRect card = firstLook->geometry();
    const int left = std::clamp(card.center().x() - size.width() / 2, 0, std::max(0, width() - size.width()));
    const int top = std::min(card.bottom() + 6, height() - size.height() - 4);
    firstChoice->setGeometry(left, top, size.width(), size.height());
}

bool MainDialog::FirstLookShown() const { return firstLook->isVisible(); }

void MainDialog::DismissFirstLook() {
    firstLook->hide();
    if (firstChoice) firstChoice->hide();
    if (!settingsCleared) WriteSetting(Setting::FirstLookSeen, true);
}

void MainDialog::ToggleFullScreen() {
    if (isFullScreen()) {
        showNormal();
        // Unzoomed, the board goes back to the skin's own size and the window to the board's.
        if (!zoomBoard) FitWindowToBoard(true);
    } else {
        showFullScreen();
    }
    ApplyZoom();
    update();
}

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
    session->Close(level);
}

QWidget* MainDialog::Control(int id) const {
    auto it = controls.find(id);
    return it == controls.end() ? nullptr : it->second;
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
    const QEvent::Type type = event->type();
    // A click on a collection's button under the card is that button's to handle.
    const bool onChoice =
        firstChoice && (watched == firstChoice || firstChoice->isAncestorOf(static_cast<QWidget*>(watched)));
    if (firstLook->isVisible() && !onChoice &&
        (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick))
        DismissFirstLook();
    switch (event->type()) {
    case QEvent::KeyPress:
        return HandleKey(static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == topBar && mouse->button() == Qt::RightButton) {
            // The right button on the top bar opens the menu of extra commands; it is not a game click.
            if (event->type() == QEvent::MouseButtonPress) systemMenu->popup(mouse->globalPosition().toPoint());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease || mouse->button() != Qt::LeftButton) return false;
        if (widget == Control(ControlId::LevelCount)) {
            ShowLevelBrowser();
            return true;
        }
        // The collection box drops down its list of recent collections, whose last item opens a file.
        if (widget == collectionCombo || collectionCombo->isAncestorOf(widget)) return false;
        // The player box drops down the players of the data folder, then "New player..." and "Other record file...".
        if (widget == playerCombo || playerCombo->isAncestorOf(widget)) return false;
        return false;
    }
    case QEvent::Wheel: {
        // The wheel belongs to the game wherever the pointer is over the window.
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        if (delta == 0) return false;
        controller->OnMouseWheel(MouseFlags(wheel->buttons(), wheel->modifiers()), delta);
        return true;
    }
    default:
        return false;
    }
}

void MainDialog::OpenMenuFromKeyboard() {
    // Under the menu button, with its first item chosen, so the arrows and the items' letters work at once.
    systemMenu->popup(menuButton->mapToGlobal(QPoint(0, menuButton->height())));
    if (!systemMenu->actions().isEmpty()) systemMenu->setActiveAction(systemMenu->actions().constFirst());
}

QWidget* MainDialog::NextInTabChain(QWidget* from, bool forward) const {
    // The board (the top bar, where the game's keys arrive), then the top bar's controls left to right.
    const std::array<QWidget*, 5> chain = {topBar, collectionCombo, levelEdit, playerCombo, menuButton};
    const auto at = std::find(chain.begin(), chain.end(), from);
    const std::size_t i = at == chain.end() ? 0 : static_cast<std::size_t>(at - chain.begin());
    return chain[(i + (forward ? 1 : chain.size() - 1)) % chain.size()];
}

bool MainDialog::HandleTopBarControlKey(QKeyEvent* event, QWidget* focused) {
    // A box or the menu button with the focus opens on Enter, Space or the arrows; Esc goes back to the board.
    const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       event->key() == Qt::Key_Space || event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    if (event->key() == Qt::Key_Escape) {
        FocusTopBar();
        return true;
    }
    if (!opens || (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) return false;
    if (focused == collectionCombo) {
        collectionCombo->showPopup();
    } else if (focused == playerCombo) {
        QMetaObject::invokeMethod(this, [this] { OnSysCommand(SystemCommand::ChoosePlayer); }, Qt::QueuedConnection);
    } else {
        OpenMenuFromKeyboard();
    }
    return true;
}

bool MainDialog::HandleKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    QWidget* focusedNow = QApplication::focusWidget();
    // The window's own keys, whatever has the focus: the menu, and the files the two boxes choose.
    if ((event->key() == Qt::Key_F10 && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) ||
        (event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)) {
        OpenMenuFromKeyboard();
        return true;
    }
    if (modifiers == Qt::ControlModifier && (event->key() == Qt::Key_O || event->key() == Qt::Key_P)) {
        // Queued like the menu's commands, so that the key's own handling is over when the file dialog opens.
        const int command = event->key() == Qt::Key_O ? SystemCommand::OpenCollection : SystemCommand::ChoosePlayer;
        QMetaObject::invokeMethod(this, [this, command] { OnSysCommand(command); }, Qt::QueuedConnection);
        return true;
    }
    if (modifiers == Qt::ControlModifier && event->key() == Qt::Key_F12) {
        QMetaObject::invokeMethod(this, [this] { OnSysCommand(SystemCommand::RandomLevel); }, Qt::QueuedConnection);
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
    const int key = VirtualKeyFromQt(event->key(), event->modifiers());
    if (key == 0) return false;
    if (key == Vk::F1 && !event->modifiers().testFlag(Qt::ControlModifier)) {
        // Queued like the menu's commands, so that the key's own handling is over when the help opens.
        QMetaObject::invokeMethod(this, [this] { OnSysCommand(SystemCommand::Help); }, Qt::QueuedConnection);
        return true;
    }
    KeyFocus focus = KeyFocus::None;
    QWidget* focused = QApplication::focusWidget();
    if (focused == topBar) {
        focus = KeyFocus::TopBar;
    } else if (focused == levelEdit) {
        focus = KeyFocus::LevelEdit;
    } else if (focused && focused->window() == this) {
        focus = KeyFocus::Other;
    }
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    if (ctrl && !shift && event->key() == Qt::Key_L) {
        ShowLevelBrowser();
        return true;
    }
    if (!ctrl && event->key() == Qt::Key_F12) {
        // Queued like the menu's commands, so that the key's own handling is over when the dialog opens.
        const int command = shift ? SystemCommand::Snapshots : SystemCommand::SaveSnapshot;
        QMetaObject::invokeMethod(this, [this, command] { OnSysCommand(command); }, Qt::QueuedConnection);
        return true;
    }
    if (ctrl && !shift && event->key() == Qt::Key_E) {
        EditLevel(EditStart::LevelInPlay);
        return true;
    }
    if (!ctrl && !shift && event->key() == Qt::Key_F11) {
        ToggleFullScreen();
        return true;
    }
    if (ctrl && !shift && event->key() == Qt::Key_Q) {
        // Queued, so that the key's handling is over before the window closes.
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return true;
    }
    return controller->PreTranslateKey(key, ctrl, shift, focus);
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

unsigned MainDialog::MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const {
    unsigned flags = 0;
    if (buttons & Qt::LeftButton) flags |= MouseFlag::LeftButton;
    if (buttons & Qt::RightButton) flags |= MouseFlag::RightButton;
    if (buttons & Qt::MiddleButton) flags |= MouseFlag::MiddleButton;
    if (modifiers & Qt::ShiftModifier) flags |= MouseFlag::Shift;
    if (modifiers & Qt::ControlModifier) flags |= MouseFlag::Control;
    return flags;
}

CellPoint MainDialog::CellAt(const QPoint& point) const {
    // The toolkit keeps sending to the window a button pressed in it after the pointer has left; such a
    // point is off the board.
    if (!rect().contains(point)) return {-1, -1};
    return geometry.CellFromPoint(point.x(), point.y());
}

void MainDialog::HandleButtonDown(QMouseEvent* event) {
    const CellPoint cell = CellAt(event->position().toPoint());
    const unsigned flags = MouseFlags(event->buttons(), event->modifiers());
    switch (event->button()) {
    case Qt::LeftButton: controller->OnLButtonDown(flags, cell.column, cell.row); break;
    case Qt::MiddleButton: controller->OnMButtonDown(flags, cell.column, cell.row); break;
    case Qt::RightButton: controller->OnRButtonDown(flags, cell.column, cell.row); break;
    default: break;
    }
}

void MainDialog::mousePressEvent(QMouseEvent* event) { HandleButtonDown(event); }

void MainDialog::mouseDoubleClickEvent(QMouseEvent* event) { HandleButtonDown(event); }

void MainDialog::mouseReleaseEvent(QMouseEvent* event) {
    const CellPoint cell = CellAt(event->position().toPoint());
    const unsigned flags = MouseFlags(event->buttons(), event->modifiers());
    switch (event->button()) {
    case Qt::LeftButton: controller->OnLButtonUp(flags, cell.column, cell.row); break;
    case Qt::MiddleButton: controller->OnMButtonUp(flags, cell.column, cell.row); break;
    case Qt::RightButton: controller->OnRButtonUp(flags, cell.column, cell.row); break;
    default: break;
    }
}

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
    ApplyZoom();
    PlaceMessageBand();
    PlaceScore();
    if (firstLook->isVisible()) firstLook->PlaceIn(ToQRect(BoardAreaRect()), rect());
    if (firstChoice && firstChoice->isVisible()) PlaceFirstChoice();
    // The status fields share the new width; their strip is drawn again.
    update(0, height() - boardMargins.bottom - 2, width(), boardMargins.bottom + 2);
}

PixelRect MainDialog::BoardAreaRect() const { return BoardArea(width(), height(), boardMargins); }

void MainDialog::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const PlayView view = controller->View();
    const Board* board = view.board;
    const QRect area = ToQRect(BoardAreaRect());
    const bool erase = eraseNext || board == nullptr;
    eraseNext = false;

    // Under the bars, and everywhere when asked or without a board, the window shows its own background.
    QRegion background = event->region();
    if (!erase) background -= area;
    for (const QRect& r : background) painter.fillRect(r, palette().window());
    // The controller moved the pieces already; the window only draws the way between the cells it showed.
    const std::int64_t now = motionClock();
    slides.Observe(board, view.history.size(), now, smoothMotion ? SlideDuration(view.pace) : 0);
    if (board == nullptr) return;

    const QRect clip = event->region().boundingRect() & area;
    if (clip.isEmpty() || skins.Current() == nullptr) return;
    // On a screen of two device pixels per pixel the tiles are made at twice the size, so they stay sharp.
    const std::int32_t factor = std::max(1, qRound(devicePixelRatioF()));
    const BoardGeometry paintGeometry = geometry.Scaled(factor);
    const Skin& skin = SkinAt(paintGeometry.tileWidth, paintGeometry.tileHeight);
    PaintState state;
    state.board = board;
    state.mode = view.mode;
    state.hintMap = &view.hintMap;
    state.selCol = view.selCol;
    state.selRow = view.selRow;
    state.animPhase = view.animPhase;
    if (slides.Sliding(now)) {
        state.slides = slides.Pieces();
        state.slideProgress = slides.Progress(now);
        if (!frameTimer.isActive()) frameTimer.start(FrameInterval(screen()));
    }
    QImage picture;
    const PixelRect clipRect{clip.left() * factor, clip.top() * factor, (clip.right() + 1) * factor,
                             (clip.bottom() + 1) * factor};
    PaintBoard(paintGeometry, skin, tileTable, state, clipRect, picture);
    if (picture.isNull()) return;
    picture.setDevicePixelRatio(factor);
    painter.drawImage(clip.topLeft(), picture);
}

PixelRect MainDialog::SlideArea() const {
    const Board* board = controller->View().board;
    PixelRect area;
    if (!board) return area;
    for (const SlidingPiece& piece : slides.Pieces()) {
        for (const std::int32_t cell : {piece.from, piece.to}) {
            if (cell < 0 || piece.to < 0) continue;
            const PixelRect r = geometry.CellRect(cell % board->width, cell / board->width);
            area = area.Empty() ? r
                                : PixelRect{std::min(area.left, r.left), std::min(area.top, r.top),
                                            std::max(area.right, r.right), std::max(area.bottom, r.bottom)};
        }
    }
    return area;
}

void MainDialog::OnFrame() {
    Repaint(SlideArea());
    // The last frame, drawn at rest, is the one already asked for.
    if (!slides.Sliding(motionClock())) frameTimer.stop();
}

const Skin& MainDialog::SkinAt(std::int32_t tileWidth, std::int32_t tileHeight) {
    const Skin& current = *skins.Current();
    if (tileWidth == naturalTile.width && tileHeight == naturalTile.height) return current;
    if (sizedSkin.source != current.picture.cacheKey() || sizedSkin.tileWidth != tileWidth ||
        sizedSkin.tileHeight != tileHeight) {
        sizedSkin.source = current.picture.cacheKey();
        sizedSkin.tileWidth = tileWidth;
        sizedSkin.tileHeight = tileHeight;
        sizedSkin.skin = current;
        sizedSkin.skin.picture = skins.CurrentSlot() == 0 ? BuiltinSkinAt(tileWidth, tileHeight)
                                                          : SkinPictureAt(current, tileWidth, tileHeight);
    }
    return sizedSkin.skin;
}

void MainDialog::SetZoomBoard(bool on) {
    if (on == zoomBoard) return;
    zoomBoard = on;
    if (on) {
        ApplyZoom();  // the window keeps the size the player gave it
    } else {
        // The board goes back to the skin's own size, placed as a level change places it.
        FitWindowToBoard(true);
    }
    update();
}

void MainDialog::ApplyZoom() {
    const Board* board = controller->View().board;
    // Full screen always zooms: the board at the skin's own size would sit small in a corner.
    if (!(zoomBoard || isFullScreen()) || !board || naturalTile.width <= 0) return;
    ZoomRequest request;
    request.boardWidth = board->width;
    request.boardHeight = board->height;
    request.naturalTileWidth = naturalTile.width;
    request.naturalTileHeight = naturalTile.height;
    request.area = BoardAreaRect();
    // Our own skins and the built-in one are drawn or scaled so that their tiles meet on whole pixels.
    request.wholeSteps = skins.CurrentSlot() == 0 || (skins.Current() != nullptr && skins.Current()->design != 0);
    if (geometry.ZoomToArea(request)) update();
}

QSize MainDialog::MaxClientSize() const {
    const QScreen* shown = screen();
    if (!shown) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(0, 0);
    return shown->availableGeometry().size() - frame;
}

void MainDialog::KeepOnScreen() {
    if (isMaximized() || isFullScreen()) return;
    const QSize most = MaxClientSize();
    const QSize capped = size().boundedTo(most).expandedTo(minimumSize());
    if (capped != size()) resize(capped);
    if (!isVisible() || !screen()) return;
    // A window grown to the right or downwards is moved back so that its frame is whole on the screen.
    const QRect available = screen()->availableGeometry();
    QRect frame = frameGeometry();
    if (frame.right() > available.right()) frame.moveRight(available.right());
    if (frame.bottom() > available.bottom()) frame.moveBottom(available.bottom());
    if (frame.left() < available.left()) frame.moveLeft(available.left());
    if (frame.top() < available.top()) frame.moveTop(available.top());
    if (frame.topLeft() != frameGeometry().topLeft()) move(frame.topLeft());
}

void MainDialog::Repaint(const PixelRect& rect) {
    if (!rect.Empty()) update(ToQRect(rect));
}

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

void MainDialog::InvalidateCell(std::int32_t col, std::int32_t row) { Repaint(geometry.CellRect(col, row)); }

void MainDialog::InvalidateBoard() {
    if (const Board* board = controller->View().board) Repaint(geometry.BoardRect(board->width, board->height));
}

void MainDialog::InvalidateClient(bool erase) {
    eraseNext = eraseNext || erase;
    update();
}

void MainDialog::InvalidateSolvedArea() {
    // Every tile of the board, staggered rows and the first row's top included, so that no frame is torn.
    InvalidateBoard();
}

void MainDialog::FitWindowToBoard(bool force) {
    const Board* board = controller->View().board;
    if (!board || naturalTile.width == 0) return;
    // The window is fitted to the board at the skin's own size; a zoom then scales it to what it got.
    geometry.tileWidth = naturalTile.width;
    geometry.tileHeight = naturalTile.height;
    FitRequest request;
    request.boardWidth = board->width;
    request.boardHeight = board->height;
    request.clientWidth = width();
    request.clientHeight = height();
    const QSize outer = isVisible() ? frameGeometry().size() : size();
    request.windowWidth = outer.width();
    request.windowHeight = outer.height();
    request.margins = boardMargins;
    request.minBoardWidth = minBoardWidth;
    // Zoomed, every level gets its own natural size, so a small level no longer sits in a big window; the
    // player's maximised window stays as it is.
    request.mode = force || zoomBoard ? FitMode::Force : FitMode::GrowOnly;
    const FitResult result = geometry.FitWindowToBoard(request);
    if (result.resize && !(isFullScreen() || (zoomBoard && isMaximized()))) {
        const QSize wanted(result.clientWidth, result.clientHeight);
        resize(wanted.boundedTo(MaxClientSize()).expandedTo(minimumSize()));
        KeepOnScreen();
    }
    ApplyZoom();
}

void MainDialog::SetControlText(int controlId, const std::string& text) {
    QWidget* widget = Control(controlId);
    const QString value = FromGameText(text);
    if (controlId == ControlId::StatusStrip) {
        statusMessage = value;
        PlaceMessageBand();
    } else if (controlId == ControlId::ScoreText) {
        scoreText = value;
        PlaceScore();
    } else if (widget == collectionCombo) {
        FillCollectionList(value);
    } else if (widget == playerCombo) {
        FillPlayerList(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->clear();
        combo->addItem(value);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value);
    }
}

void MainDialog::SetCaption(const std::string& text) { setWindowTitle(FromGameText(text)); }

int MainDialog::SetTimer(std::int32_t intervalMs) {
    playTimer.start(std::max<std::int32_t>(intervalMs, 0));
    return PlayTimerId;
}

void MainDialog::FocusTopBar() {
    // The key that moves the focus away from the level edit still reaches it, so a digit typed over a
    // selected number must find the selection where the player left it; losing the focus would clear it.
    const bool fromEdit = levelEdit->hasFocus() && levelEdit->hasSelectedText();
    const int start = levelEdit->selectionStart();
    const int length = levelEdit->selectionLength();
    const bool caretAtStart = levelEdit->cursorPosition() == start;
    topBar->setFocus(Qt::OtherFocusReason);
    if (fromEdit) {
        if (caretAtStart) {
            levelEdit->setSelection(start + length, -length);
        } else {
            levelEdit->setSelection(start, length);
        }
    }
}

bool MainDialog::ReadLevelNumber(std::uint32_t& levelNo) {
    bool ok = false;
    const qulonglong value = levelEdit->text().toULongLong(&ok);
    // An empty box or one being typed into is no error worth a box in the player's way: the number in
    // play stays, and the box shows it again when the player moves on.
    if (!ok || value > std::numeric_limits<std::uint32_t>::max()) return false;
    levelNo = static_cast<std::uint32_t>(value);
    return true;
}

void MainDialog::WriteLevelNumber(std::uint32_t levelNo) {
    const QString text = QString::number(levelNo);
    // Rewriting the same text would move the caret while the user types.
    if (levelEdit->text() != text) levelEdit->setText(text);
}

void MainDialog::ShowMessage(const std::string& text) {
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

void MainDialog::FillCollectionList(const QString& currentName) {
    const QSignalBlocker quiet(collectionCombo);
    collectionCombo->clear();
    // The collection in play first, under its own name; then the others opened lately, newest first.
    // Before any collection the box offers the file choice alone.
    const QString inPlay = CollectionInPlay();
    if (controller->View().collection) collectionCombo->addItem(currentName, inPlay);
    for (const RecentCollection& entry : session->Recent().Entries()) {
        const QString path = PathFromGame(entry.path);
        if (path == inPlay) continue;
        collectionCombo->addItem(QFileInfo(path).fileName(), path);
        collectionCombo->setItemData(collectionCombo->count() - 1, path, Qt::ToolTipRole);
    }
    // The game's own collections stay on offer, played or not.
    for (const QString& path : bundledCollections) {
        if (path == inPlay || collectionCombo->findData(path) >= 0) continue;
        collectionCombo->addItem(QFileInfo(path).fileName(), path);
        collectionCombo->setItemData(collectionCombo->count() - 1, path, Qt::ToolTipRole);
    }
    if (collectionCombo->count() > 0) collectionCombo->insertSeparator(collectionCombo->count());
    collectionCombo->addItem(QStringLiteral("Open collection..."));
    collectionCombo->setCurrentIndex(0);
}

void MainDialog::OnCollectionChosen(int index) {
    const QString path = collectionCombo->itemData(index).toString();
    collectionCombo->setCurrentIndex(0);
    if (closing || (!path.isEmpty() && path == CollectionInPlay())) return;
    // A collection that came from no file is already in play.
    if (index == 0 && InTextCollection()) return;
    if (path.isEmpty()) {
        RunCollectionCommand();
    } else if (!OpenCollection(path, 0) && !QFileInfo(path).isFile()) {
        // A collection that is gone leaves the list; its failure was reported.
        session->ForgetMissing();
        FillCollectionList(collectionCombo->itemText(0));
    }
    FocusTopBar();
}

void MainDialog::FillPlayerList(const QString& currentName) {
    const QSignalBlocker quiet(playerCombo);
    playerCombo->clear();
    // The player in play first, even when its record file lies elsewhere; then the others of the data folder.
    const QString shown = currentName.isEmpty() ? FromGameText(controller->View().playerName) : currentName;
    if (!shown.isEmpty()) playerCombo->addItem(shown, playerPath);
    for (const PlayerEntry& entry : PlayersIn(UserDataFolder())) {
        const QString path = QFileInfo(PathFromGame(entry.path)).absoluteFilePath();
        if (path == playerPath) continue;
        playerCombo->addItem(FromGameText(entry.name), path);
        playerCombo->setItemData(playerCombo->count() - 1, path, Qt::ToolTipRole);
    }
    if (playerCombo->count() > 0) playerCombo->insertSeparator(playerCombo->count());
    playerCombo->addItem(QStringLiteral("New player\u2026"), QStringLiteral("new"));
    playerCombo->addItem(QStringLiteral("Other record file\u2026"), QStringLiteral("other"));
    playerCombo->setCurrentIndex(0);
}

void MainDialog::OnPlayerChosen(int index) {
    const QString choice = playerCombo->itemData(index).toString();
    const QString name = playerCombo->itemText(index);
    playerCombo->setCurrentIndex(0);
    if (closing || index == 0 || choice.isEmpty()) {
        FocusTopBar();
        return;
    }
    if (choice == QStringLiteral("other")) {
        RunPlayerCommand();
    } else if (choice == QStringLiteral("new")) {
        NewPlayer();
    } else {
        SelectPlayer(choice, name);
    }
    FillPlayerList(FromGameText(controller->View().playerName));
    FocusTopBar();
}

void MainDialog::NewPlayer() {
    bool ok = false;
    const QString typed = QInputDialog::getText(this, QStringLiteral("New player"), QStringLiteral("Name of the new player:"),
                                                QLineEdit::Normal, QString(), &ok);
    if (!ok) return;
    const std::string file = PlayerFileName(typed.trimmed().toStdString());
    const std::string folder = UserDataFolder();
    if (file.empty() || folder.empty()) {
        ShowMessage(file.empty() ? "A player needs a name." : "There is no data folder to keep the record file in.");
        return;
    }
    MakeFolder(folder);
    const std::string path = (std::filesystem::path(folder) / file).string();
    std::string chosen = path;
    std::string name;
    PlayController::PlayerFromChosenFile(chosen, name);
    SelectPlayer(PathFromGame(path), FromGameText(name));
}

void MainDialog::SelectPlayer(const QString& path, const QString& name) {
    std::string file = PathToGame(path);
    std::string player = name.toStdString();
    if (file.empty()) {
        const QString chosen = ChooseFile(QStringLiteral("Select a player"), {QStringLiteral("Player description files (*.fvpr)")});
        if (chosen.isEmpty()) return;
        file = PathToGame(chosen);
        PlayController::PlayerFromChosenFile(file, player);
    }
    if (session->SelectPlayer(file, player) || !controller->View().player) playerPath = QFileInfo(PathFromGame(file)).absoluteFilePath();
}

void MainDialog::ShowLevelBrowser() {
    const PlayView view = controller->View();
    BrowserSource source;
    source.collection = view.collection;
    if (view.player) source.lookUp = [this](std::int32_t n) { return controller->LevelRecord(n); };
    source.kept = [this](std::int32_t n) { return KeptMarks{controller->HasProgress(n), controller->SnapshotCount(n)}; };
    source.playerPath = playerPath;
    source.currentLevel = view.levelNo;
    source.pushAddsMove = view.settings.pushAddsMove;
    source.skin = skins.Current();
    LevelBrowser browser(source, this);
    if (browser.exec() != QDialog::Accepted || browser.ChosenLevel() == 0) return;
    // Choosing the level in play goes back to it as it is; any other level starts as when its number is typed.
    const PlayView now = controller->View();
    if (browser.ChosenLevel() != now.levelNo || !now.board) {
        WriteLevelNumber(browser.ChosenLevel());
        controller->OnLevelEdit();
    }
    FocusTopBar();
}

void MainDialog::AskSnapshotName() {
    const PlayView view = controller->View();
    if (!view.board || (view.history.empty() && view.redoText.empty())) {
        SetControlText(ControlId::StatusStrip, "No moves to keep in a snapshot yet");
        return;
    }
    QInputDialog ask(this);
    ask.setWindowTitle(QStringLiteral("Save snapshot"));
    ask.setLabelText(QStringLiteral("Keep the position of level %1 under the name:").arg(view.levelNo));
    const QString offered = QString::fromStdString(controller->DefaultSnapshotName(std::time(nullptr)));
    ask.setTextValue(offered);
    // Wide enough that the offered name shows whole, with room to add to it.
    ask.resize(std::max(ask.sizeHint().width(), ask.fontMetrics().horizontalAdvance(offered + QStringLiteral("MMMMMMMM"))),
               ask.sizeHint().height());
    if (ask.exec() != QDialog::Accepted) return;
    SaveSnapshotAs(ask.textValue());
}

void MainDialog::SaveSnapshotAs(const QString& name) {
    const std::string saved = controller->SaveSnapshot(name.toStdString());
    if (saved.empty()) return;
    // Snapshot names are UTF-8, unlike the single-byte texts of level files that SetControlText takes.
    statusMessage = QStringLiteral("Snapshot \"%1\" saved; Shift+F12 lists them").arg(QString::fromStdString(saved));
    PlaceMessageBand();
}

void MainDialog::ShowSnapshots() {
    SnapshotsDialog dialog(*controller, this);
    dialog.exec();
}

void MainDialog::RunCollectionCommand() { OpenCollection(QString(), 1); }

void MainDialog::RunPlayerCommand() { SelectPlayer(QString(), QString()); }

// The controller's, which is set before it names the collection in the box.
QString MainDialog::CollectionInPlay() const { return PathFromGame(controller->View().collectionPath); }
