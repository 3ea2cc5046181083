// The main window: the board between a top bar and a status strip, run modally for the program's whole life.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "play/PlayController.h"
#include "play/PlayWindow.h"
#include "play/RecentCollections.h"
#include "play/Session.h"
#include "shell/BoardGeometry.h"
#include "shell/ControlLayout.h"
#include "shell/DialogUnits.h"
#include "shell/Settings.h"
#include "shell/SkinSlots.h"
#include "shell/SkinTileTable.h"
#include "shell/SlideTracker.h"

class EditorPane;
class FirstLookCard;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class SpinButton;

// Whether the file choices use the platform's own dialog or the toolkit's (which tests can drive).
enum class FileDialogKind { Native, Widget };

// Where the collection to open at start comes from.
struct StartOptions {
    // A collection named on the command line; empty: the remembered one.
    QString collectionPath;
    // The collection that comes with the game, opened when none is named or remembered; empty: none.
    QString bundledCollection;
    // The level to start at (--level); 0: the remembered one, or 1 in a collection not played before.
    std::uint32_t levelNo = 0;
    // A player file named on the command line; empty: the remembered player.
    QString playerPath;
    // Where the skins that come with the game lie; empty: beside the program.
    QString dataFolder;
    FileDialogKind fileDialogs = FileDialogKind::Native;
};

// The window keeps pixels and controls; the controller holds all play state and does the game's work.
class MainDialog : public QDialog, public PlayWindow, public LayoutHost {
public:
    explicit MainDialog(const StartOptions& options = {}, QWidget* parent = nullptr);
    ~MainDialog() override;

    PlayController& Controller() { return *controller; }
    const PlayController& Controller() const { return *controller; }
    const BoardGeometry& Geometry() const { return geometry; }
    // Whether the board is scaled to fill the window (the ZoomBoard option); off, it keeps the skin's size.
    bool ZoomBoard() const { return zoomBoard; }
    void SetZoomBoard(bool on);
    const BoardMargins& Margins() const { return boardMargins; }
    // Whether pieces slide from cell to cell (the SmoothMotion option); off, they jump as the game moves them.
    bool SmoothMotion() const { return smoothMotion; }
    void SetSmoothMotion(bool on) { smoothMotion = on; }
    // The milliseconds that slides are timed by; tests put a clock of their own in.
    void SetMotionClock(std::function<std::int64_t()> now) { motionClock = std::move(now); }
    // Full screen with the board zoomed to fit it, or back to the window as it was.
    void ToggleFullScreen();
    // The card that shows a new player the goal and the keys; it hides at the first key or click.
    // Another start of the game asked this one to come to the front and open collectionPath (none: only
    // come to the front) at level (0: where the player left it). Nothing in hand is replaced: with the
    // editor or a dialog open, the window only comes to the front.
    void OpenRequested(const QString& collectionPath, std::uint32_t level);
    // The system wants the game gone (a log-out, a kill): closes as the player's close does, but asks
    // nothing and leaves no dialog open over it.
    void CloseForSignal();
    void ShowFirstLook();
    bool FirstLookShown() const;
    const ControlLayout& Layout() const { return layout; }
    // The control with this dialog id, or null.
    QWidget* Control(int id) const;
    // The message the game last put in the status strip, in full; empty when none shows.
    QString StatusMessage() const { return statusMessage; }
    // 0 for the built-in skin, 1 to 4 for a user slot.
    std::int32_t CurrentSkinSlot() const { return skins.CurrentSlot(); }
    const SkinSlots& Skins() const { return skins; }
    const std::array<QString, SkinSlots::UserSlots>& SkinFiles() const { return skinFname; }
    const RecentCollections& Recent() const { return session->Recent(); }
    const GameSession& Session() const { return *session; }

    // After the settings were removed nothing may be written at close, so the key is not created again.
    void MarkSettingsCleared() { settingsCleared = true; }
    bool SettingsCleared() const { return settingsCleared; }

    // Opens the collection at path and goes to level levelNo; an empty path asks for the file first. True
    // when the collection was accepted and that level could be selected; false after a cancelled choice, a
    // rejected file or a missing level.
    bool OpenCollection(const QString& path, std::uint32_t levelNo);
    // Opens or creates the player file at path and makes it current under name; an empty path asks for the
    // file first, and then the name is the chosen file's name without its extension.
    void SelectPlayer(const QString& path, const QString& name);

    // The collection and player commands of the two boxes: the file dialog, then the commands above.
    void RunCollectionCommand() override;
    void RunPlayerCommand() override;

    // The level browser over the window; a level chosen in it is opened as if its number had been typed.
    void ShowLevelBrowser();
    // F12: asks a name for a snapshot of the position in play, the counters and the time offered.
    void AskSnapshotName();
    // Saves the snapshot and says so in the status strip; an empty name gets the offered one.
    void SaveSnapshotAs(const QString& name);
    // Shift+F12: the level's snapshots, to restore, rename or delete.
    void ShowSnapshots();

    // The level editor over the board: the level in play, or a new one. While a level is tested, Edit level
    // goes back to the editor instead.
    enum class EditStart { LevelInPlay, NewLevel };
    void EditLevel(EditStart start);
    EditorPane* Editor() const { return editor; }
    bool TestingLevel() const { return session->InPlay() == GameSession::Source::UnderTest; }
    // The level in play as collection text on the clipboard; a level or collection pasted there, played as a
    // collection of its own.
    void CopyLevel();
    bool OpenFromClipboard();

    // Runs one of the extra commands of the window's menu (SystemCommand numbers); others are ignored.
    void OnSysCommand(int command);
    QMenu* SystemMenu() const { return systemMenu; }
    // Opens the menu of extra commands under its button, its first item chosen (F10, Shift+F10, Menu key).
    void OpenMenuFromKeyboard();

    // PlayWindow
    void InvalidateCell(std::int32_t col, std::int32_t row) override;
    void InvalidateBoard() override;
    void InvalidateClient(bool erase) override;
    void InvalidateSolvedArea() override;
    void FitWindowToBoard(bool force) override;
    void SetControlText(int controlId, const std::string& text) override;
    void SetCaption(const std::string& text) override;
    int SetTimer(std::int32_t intervalMs) override;
    void FocusTopBar() override;
    bool ReadLevelNumber(std::uint32_t& levelNo) override;
    void WriteLevelNumber(std::uint32_t levelNo) override;
    void ShowMessage(const std::string& text) override;
    ClipboardWrite WriteClipboardText(const std::string& text) override;
    bool ReadClipboardText(std::string& text) override;
    void SelectSkin(int n) override;

    // LayoutHost
    void ClientSize(std::int32_t& width, std::int32_t& height) const override;
    bool ControlRect(std::int32_t id, LayoutRect& rect) const override;
    void MoveControl(std::int32_t id, const LayoutRect& rect) override;
    void BeginMoves() override;
    void EndMoves() override;

    void done(int result) override;

    // What SetTimer answers: the one play timer's id.
    static constexpr int PlayTimerId = 357;
    // The button at the right end of the top bar that opens the menu of extra commands.
    static constexpr int SystemMenuButtonId = 1046;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void BuildControls();
    void BuildSystemMenu();
    void SetToolTips();
    void BuildMessageBand();
    // Over the bottom edge of the board area, centred; hidden while there is no message.
    void PlaceMessageBand();
    // The score field shows scoreText, shortened to fit with the whole of it in the tooltip.
    void PlaceScore();
    void DismissFirstLook();
    void PlaceFirstChoice();
    void MakeRoomForFirstLook();
    // Every pixel the sliding pieces cross: what each frame of a slide repaints.
    PixelRect SlideArea() const;
    void OnFrame();
    // The open-file dialog over the window; the chosen full path, or empty when the user did not confirm.
    QString ChooseFile(const QString& caption, const QStringList& filters, const QString& folder = {});
    // The collection box's list: the collection in play, the recent ones, and "Open collection...".
    void FillCollectionList(const QString& currentName);
    // The player box: the player in play, the other players of the data folder, a new player, another file.
    void FillPlayerList(const QString& currentName);
    void OnPlayerChosen(int index);
    void NewPlayer();
    void OnCollectionChosen(int index);
    void InitDialog(const StartOptions& options);
    void BuildEditor();
    // The collection in play is a level under test or a pasted text, not a file.
    bool InTextCollection() const { return session->InTextCollection(); }
    // The collection file in play, absolute; empty while a text is played.
    QString CollectionInPlay() const;
    void ShowEditor();
    void CloseEditor();
    void TestLevel(const std::string& text);
    void EndTest();
    void SaveAtClose();
    bool HandleKey(QKeyEvent* event);
    // Keys for a box or the menu button of the top bar while it has the focus; true when consumed.
    bool HandleTopBarControlKey(QKeyEvent* event, QWidget* focused);
    // Where Tab (forward) or Shift+Tab goes from the focused control: the board and the top bar in a ring.
    QWidget* NextInTabChain(QWidget* from, bool forward) const;
    void SetAccessibleNames();
    void HandleButtonDown(QMouseEvent* event);
    CellPoint CellAt(const QPoint& point) const;
    unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const;
    PixelRect BoardAreaRect() const;
    // Scales the board to the board area when zooming is on.
    void ApplyZoom();
    // Shrinks the window to the screen's available area and moves it back onto it where it stands out.
    void KeepOnScreen();
    // The largest client size whose window fits the screen's available area.
    QSize MaxClientSize() const;
    // The current skin with tiles of this size, drawn or scaled once and kept until the size changes.
    const Skin& SkinAt(std::int32_t tileWidth, std::int32_t tileHeight);
    void Repaint(const PixelRect& rect);
    bool IsOwnWidget(QObject* object) const;

    // Settings copies, skins, geometry and layout.
    FileDialogKind fileDialogs = FileDialogKind::Native;
    bool settingsCleared = false;
    bool closing = false;
    bool closingForSignal = false;  // nothing may be asked on the way out
    bool eraseNext = false;
    std::array<QString, SkinSlots::UserSlots> skinFname;
    SkinSlots skins;
    TileTable tileTable{};
    BoardGeometry geometry;
    TileSize naturalTile;  // the current skin's own tile size
    bool zoomBoard = true;
    bool smoothMotion = true;
    SlideTracker slides;
    QElapsedTimer sinceStart;
    std::function<std::int64_t()> motionClock;
    QStringList bundledCollections;  // the game's own collections, offered in the collection box always
    struct {
        qint64 source = 0;  // cache key of the picture it was made from
        std::int32_t tileWidth = 0;
        std::int32_t tileHeight = 0;
        Skin skin;
    } sizedSkin;
    BoardMargins boardMargins;
    std::int32_t minBoardWidth = 0;
    std::int32_t minTrackWidth = 0;
    std::int32_t minTrackHeight = 0;
    ControlLayout layout;
    DialogUnits units;  // sets the window's font, so it comes before the controls

    // The record file in use, or the one that failed to open when none is: the level browser reads it.
    QString playerPath;

    std::map<int, QWidget*> controls;
    QLabel* topBar = nullptr;
    QComboBox* collectionCombo = nullptr;
    QLineEdit* levelEdit = nullptr;
    SpinButton* levelSpin = nullptr;
    QComboBox* playerCombo = nullptr;
    QMenu* systemMenu = nullptr;
    QToolButton* menuButton = nullptr;
    QLabel* messageBand = nullptr;  // shows what the game puts in the status strip
    FirstLookCard* firstLook = nullptr;
    // Under the card at a first start: a button for each collection that comes with the game.
    QWidget* firstChoice = nullptr;
    EditorPane* editor = nullptr;
    QString statusMessage;
    QString scoreText;

    // Members go in reverse order: the timer first, so that no tick reaches a game being taken apart; then
    // the game in progress (hints, player file, board, collection, move texts); then the skins.
    std::unique_ptr<PlayController> controller;
    // What is in play and where it came from; it works the controller, so it goes first.
    StoredSessionSettings stored;
    std::unique_ptr<GameSession> session;
    QTimer frameTimer;  // repaints sliding pieces at the display's pace while they move
    QTimer playTimer;
};
