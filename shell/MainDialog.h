// The main window: the board between a top bar and a status strip, run modally for the program's whole life.
#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "play/PlayController.h"
#include "play/PlayWindow.h"
#include "play/RecentCollections.h"
#include "play/Session.h"
#include "shell/BoardGeometry.h"
#include "shell/BoardView.h"
#include "shell/ChoiceBoxes.h"
#include "shell/ControlLayout.h"
#include "shell/DialogUnits.h"
#include "shell/Settings.h"
#include "shell/FirstStart.h"
#include "shell/LevelDialogs.h"
#include "shell/SkinSlots.h"
#include "shell/SkinTileTable.h"
#include "shell/TopBar.h"
#include "shell/WindowFit.h"

class EditorPane;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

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
    // A part of the window, working on the session and the boxes as the window's own code does.
    friend class ChoiceBoxes;

public:
    explicit MainDialog(const StartOptions& options = {}, QWidget* parent = nullptr);
    ~MainDialog() override;

    PlayController& Controller() { return *controller; }
    const PlayController& Controller() const { return *controller; }
    const BoardGeometry& Geometry() const { return geometry; }
    // Whether the board is scaled to fill the window (the ZoomBoard option); off, it keeps the skin's size.
    bool ZoomBoard() const { return zoomBoard; }
    void SetZoomBoard(bool on) { boardView.SetZoomBoard(on); }
    const BoardMargins& Margins() const { return boardMargins; }
    // Whether pieces slide from cell to cell (the SmoothMotion option); off, they jump as the game moves them.
    bool SmoothMotion() const { return smoothMotion; }
    void SetSmoothMotion(bool on) { smoothMotion = on; }
    // The milliseconds that slides are timed by; tests put a clock of their own in.
    void SetMotionClock(std::function<std::int64_t()> now) { boardView.SetMotionClock(std::move(now)); }
    // Full screen with the board zoomed to fit it, or back to the window as it was.
    void ToggleFullScreen() { fit.ToggleFullScreen(); }
    // The card that shows a new player the goal and the keys; it hides at the first key or click.
    // Another start of the game asked this one to come to the front and open collectionPath (none: only
    // come to the front) at level (0: where the player left it). Nothing in hand is replaced: with the
    // editor or a dialog open, the window only comes to the front.
    void OpenRequested(const QString& collectionPath, std::uint32_t level);
    // The system wants the game gone (a log-out, a kill): closes as the player's close does, but asks
    // nothing and leaves no dialog open over it.
    void CloseForSignal();
    void ShowFirstLook();
    bool FirstLookShown() const { return firstStart.Shown(); }
    const ControlLayout& Layout() const { return layout; }
    // The control with this dialog id, or null.
    QWidget* Control(int id) const { return bar.Control(id); }
    // The message the game last put in the status strip, in full; empty when none shows.
    QString StatusMessage() const { return bar.StatusMessage(); }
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
    void AskSnapshotName() { levelDialogs.AskSnapshotName(); }
    // Saves the snapshot and says so in the status strip; an empty name gets the offered one.
    void SaveSnapshotAs(const QString& name) { levelDialogs.SaveSnapshotAs(name); }
    // Shift+F12: the level's snapshots, to restore, rename or delete.
    void ShowSnapshots() { levelDialogs.ShowSnapshots(); }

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
    QMenu* SystemMenu() const { return bar.SystemMenu(); }
    // Opens the menu of extra commands under its button, its first item chosen (F10, Shift+F10, Menu key).
    void OpenMenuFromKeyboard() { bar.OpenMenuFromKeyboard(); }

    // PlayWindow
    void InvalidateCell(std::int32_t col, std::int32_t row) override;
    void InvalidateBoard() override;
    void InvalidateClient(bool erase) override;
    void InvalidateSolvedArea() override;
    void FitWindowToBoard(bool force) override;
    void ShowCollection(const std::string& name, std::uint32_t levelCount) override;
    void ShowPlayer(const std::string& name) override;
    void ShowCounters(const MoveCounts& counts) override;
    void ShowScore(const std::string& text) override;
    void ShowStatus(const std::string& text) override;
    void ShowNews(const std::string& text) override;
    void SetCaption(const std::string& text) override;
    int SetTimer(std::int32_t intervalMs) override;
    void FocusTopBar() override;
    bool ReadLevelNumber(std::uint32_t& levelNo) override;
    void WriteLevelNumber(std::uint32_t levelNo) override;
    void ShowMessage(MessageKind kind, const std::string& text) override;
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
    // Builds the controls through the top bar and connects them to the game.
    void WireControls();
    void DismissFirstLook() { firstStart.Dismiss(); }
    // The open-file dialog over the window; the chosen full path, or empty when the user did not confirm.
    QString ChooseFile(const QString& caption, const QStringList& filters, const QString& folder = {});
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
    // A window command given by its key: the table of commands says which.
    void RunKeyCommand(int command);
    // The parts' work under the names that the key handling and the editor's side of the window call.
    bool HandleTopBarControlKey(QKeyEvent* event, QWidget* focused) { return bar.HandleTopBarControlKey(event, focused); }
    QWidget* NextInTabChain(QWidget* from, bool forward) const { return bar.NextInTabChain(from, forward); }
    PixelRect BoardAreaRect() const { return boardView.Area(); }
    void KeepOnScreen() { fit.KeepOnScreen(); }
    QSize MaxClientSize() const { return fit.MaxClientSize(); }
    const Skin& SkinAt(std::int32_t tileWidth, std::int32_t tileHeight) { return boardView.SkinAt(tileWidth, tileHeight); }
    bool IsOwnWidget(QObject* object) const;

    // Settings copies, skins, geometry and layout.
    FileDialogKind fileDialogs = FileDialogKind::Native;
    bool settingsCleared = false;
    bool closing = false;
    bool closingForSignal = false;  // nothing may be asked on the way out
    std::array<QString, SkinSlots::UserSlots> skinFname;
    SkinSlots skins;
    TileTable tileTable{};
    BoardGeometry geometry;
    TileSize naturalTile;  // the current skin's own tile size
    bool zoomBoard = true;
    bool smoothMotion = true;
    QStringList bundledCollections;  // the game's own collections, offered in the collection box always
    BoardMargins boardMargins;
    ControlLayout layout;
    DialogUnits units;  // sets the window's font, so it comes before the controls
    // The window's parts read the state above through the window; the top bar's come before the controls.
    TopBar bar{*this, units, layout};

    // The record file in use, or the one that failed to open when none is: the level browser reads it.
    QString playerPath;

    // The top bar's controls that the window's own code addresses, as the top bar built them.
    QLabel* topBar = nullptr;
    QComboBox* collectionCombo = nullptr;
    QLineEdit* levelEdit = nullptr;
    QComboBox* playerCombo = nullptr;
    QToolButton* menuButton = nullptr;
    EditorPane* editor = nullptr;

    // Members go in reverse order: the timers first (the play timer, then the board's frame timer), so that no
    // tick reaches a game being taken apart; then the game in progress (hints, player file, board, collection,
    // move texts); then the skins.
    std::unique_ptr<PlayController> controller;
    // What is in play and where it came from; it works the controller, so it goes first.
    StoredSessionSettings stored;
    std::unique_ptr<GameSession> session;
    BoardView boardView{*this, geometry, tileTable, naturalTile, zoomBoard};
    WindowFit fit{*this, geometry, naturalTile, boardView};
    FirstStart firstStart{*this, boardView, fit};
    LevelDialogs levelDialogs{*this, bar};
    ChoiceBoxes boxes{*this};
    QTimer playTimer;
};
