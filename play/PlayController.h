// The game in progress: play state, action modes, the timer's work and every play command.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/MoveEngine.h"
#include "play/PlaySettings.h"
#include "play/PlayWindow.h"
#include "play/ProgressKeeper.h"
#include "play/ShownTexts.h"
#include "play/SolverTask.h"
#include "records/Collection.h"
#include "records/CollectionProgress.h"
#include "records/PlayerFile.h"

// Only SetMode changes the mode. Value 7 is not a mode; paste is accepted in values below 3.
enum class PlayMode : int {
    Idle = 0,
    PersonSelected = 1,
    BoxSelected = 2,
    BoxStuck = 3,
    RunPlan = 4,
    RunKeys = 5,
    Undoing = 6,
    Redoing = 8,
    Solved = 9,
};

// Which buttons and keys are held, as the platform reports them with a mouse message.
namespace MouseFlag {
constexpr unsigned LeftButton = 0x0001;
constexpr unsigned RightButton = 0x0002;
constexpr unsigned Shift = 0x0004;
constexpr unsigned Control = 0x0008;
constexpr unsigned MiddleButton = 0x0010;
}  // namespace MouseFlag

// The virtual-key codes the keyboard handler knows by name.
namespace Vk {
constexpr int Back = 0x08;
constexpr int Tab = 0x09;
constexpr int Return = 0x0D;
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int Prior = 0x21;  // Page Up
constexpr int Next = 0x22;   // Page Down
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Insert = 0x2D;
constexpr int Delete = 0x2E;
constexpr int C = 0x43;
constexpr int V = 0x56;
constexpr int Numpad0 = 0x60;
constexpr int Numpad9 = 0x69;
constexpr int F1 = 0x70;
constexpr int F2 = 0x71;
constexpr int F3 = 0x72;
constexpr int F4 = 0x73;
constexpr int F5 = 0x74;
constexpr int F6 = 0x75;
constexpr int F7 = 0x76;
constexpr int F8 = 0x77;
constexpr int F9 = 0x78;
}  // namespace Vk

// Where the keyboard focus is when a key arrives.
enum class KeyFocus { TopBar, LevelEdit, Other, None };

// How a replay or paste is played: at once as a run, or as a redo list split by box.
enum class PlayAs { Run, Redo };

// What a search from the current position is for: the next push (F3), or the whole solution as redo (Ctrl+F3).

// The paces of the play timer, in milliseconds.
namespace Pace {
constexpr std::int32_t TakeBack = 10;  // undo, and redo of the player's own moves
constexpr std::int32_t Run = 50;       // walks, push plans and keys
constexpr std::int32_t Replay = 75;    // a replay or paste redone box by box, slow enough to follow
constexpr std::int32_t Idle = 100;     // idle checks and the animations of selection and solve
}  // namespace Pace

// Resting ticks (at the idle pace: two seconds) after which the moves in play are written to the progress
// file, if they changed.
constexpr std::int32_t KeepMovesAfterIdleTicks = 20;

// How a level is entered: where its moves in progress left it, or at its start (a restart, a replay of the
// stored solution, its number typed again).
enum class LevelStart { Resume, Fresh };

// A read-only look at the game in progress. Its pointers and references follow the controller's state for as
// long as the controller lives; its numbers are taken when View is called. Move texts: history in playing
// order, the other three reversed (next move last).
struct PlayView {
    const Board* board;  // the played copy of the current level, null without one
    const Board* level;  // that level as loaded; null without one
    const RecordCache* record;  // what was read of that level's record; null without a level
    const Collection* collection;
    const PlayerFile* player;
    const std::string& collectionPath;  // absolute; empty without a collection
    const std::string& playerPath;      // the record file open, empty without one
    const std::string& playerName;
    const PlaySettings& settings;
    PlayMode mode;
    std::uint32_t levelNo;
    const std::string& history;
    const std::string& moveQueue;
    const std::string& redoText;
    const std::string& storedSolution;
    std::int32_t pushes;
    std::int32_t moves;
    std::int32_t change;
    std::int32_t inLine;
    std::int32_t steps;
    PushMark lastPush;
    std::int32_t selCol;  // the selected cell, -1 for none
    std::int32_t selRow;
    const CellMap& hintMap;  // empty: no hints; 0 no mark, -1 the destination, other values marked cells
    std::int32_t autoSelectCell;
    std::int32_t animPhase;  // 0 to 3, the frame of the animated tiles
    std::int32_t pace;       // the timer's interval (Pace), 0 before it started
    bool replaying;          // redoing a replay or paste at the replay pace
    bool timerRunning;
    bool recordLookedUp;
    bool mouseDisabled;
};

class PlayController {
public:
    // Starts with the stored settings; nothing is asked of the window yet.
    explicit PlayController(PlayWindow& window, const PlaySettings& settings = {});
    PlayController(const PlayController&) = delete;
    PlayController& operator=(const PlayController&) = delete;

    // The game in progress as the painter, the front ends and the tests read it.
    PlayView View() const;

    // The window's Options and Keyboard dialogs changed the settings: takes them, shows the counters and
    // the score again when they count moves differently, and decides again whether the mouse plays.
    void ApplySettings(const PlaySettings& changed);
    // Starts the play timer at the idle pace; the window calls it once it can take timer requests.
    void StartTimer();
    // The window stopped the play timer for good (it closes).
    void TimerStopped();

    // Modes and the one step (PlayState.cpp).
    void SetMode(PlayMode newMode);
    bool PerformStep(char c);

    // The play timer (Timer.cpp).
    // One tick: the step of a run, take-back or redo, the idle checks, the animations' next frame.
    void OnTimer();
    void ExecuteTick();

    // Undo and redo (UndoRedo.cpp).
    void Undo();
    void Redo();
    void TakeBackStep();
    void RestartWithRedo();
    void GroupRedoByBox();
    int OnMouseWheel(unsigned flags, std::int32_t delta);

    // Keyboard (Keyboard.cpp). True when the key was consumed; false sends it on to the dialog.
    bool PreTranslateKey(int virtualKey, bool ctrl, bool shift, KeyFocus focus);
    // A left press on the collection box 1006 or the player box 1008 starts its command; true when consumed.
    bool OnComboPress(int controlId);
    void ReplayStoredSolution(PlayAs how);
    void ToggleHints();

    // Mouse (Mouse.cpp). Cells come from the window's CellFromPoint and may lie off the board.
    void OnLButtonDown(unsigned flags, std::int32_t col, std::int32_t row);
    void OnLButtonUp(unsigned flags, std::int32_t col, std::int32_t row);
    void ButtonDown(unsigned flags, std::int32_t col, std::int32_t row, int role);
    void ButtonUp(unsigned flags, std::int32_t col, std::int32_t row, int role);
    void OnMButtonDown(unsigned flags, std::int32_t col, std::int32_t row);
    void OnMButtonUp(unsigned flags, std::int32_t col, std::int32_t row);
    void OnRButtonDown(unsigned flags, std::int32_t col, std::int32_t row);
    void OnRButtonUp(unsigned flags, std::int32_t col, std::int32_t row);
    void SelectPerson();
    void ShowPushable(std::int32_t cell);
    void AutoSelectBox();

    // The solver in the background (Search.cpp). A second Hint while its push is marked carries it out.
    void SearchFromHere(SearchGoal goal);
    // Stops the search, if one runs, and clears its status text; play state is not touched.
    void CancelSearch();
    // Called by every tick: progress, cancellation when the position changed, and the answer when it is in.
    void PollSearch();
    bool Searching() const { return searchTask.Active(); }

    // Status line (Status.cpp).
    void ShowCounters();
    void ShowScore();

    // Clipboard (Clipboard.cpp).
    void CopyMoves();
    void PasteMoves(PlayAs how);

    // Level selection (LevelSelection.cpp).
    // Starts level n; Resume gives it back its moves in progress, as every way of going to a level does.
    std::uint32_t SetLevel(std::uint32_t n, LevelStart start = LevelStart::Fresh);
    void StepLevel(std::int32_t delta, bool skipSolved);
    void OnLevelEdit();
    // The level edit lost the focus: it shows the number of the level in play again.
    void OnLevelEditDone();
    int OnLevelSpin(std::int32_t& delta);
    void GoOnAfterSolve();
    // Level n's record in the player file, looked up as the level's own first play would look it up (the
    // level browser's marks); not solved when n names no level or no player file is open.
    LevelProgress LevelRecord(std::int32_t n);

    // Collection and player, after the shell's file dialog (Files.cpp).
    bool OpenCollection(const std::string& path, std::uint32_t level);
    // A collection that comes from no file (a pasted text, a level under test), shown under name. It is played
    // like any other, but it is not remembered as the collection in play and its moves are not kept.
    bool OpenCollectionText(const std::string& text, const std::string& name, std::uint32_t level);
    bool SelectPlayer(const std::string& path, const std::string& name);
    // A name chosen in the player dialog: ".fvpr" is added to a path without extension, and the
    // player's name is the file name without its extension.
    static void PlayerFromChosenFile(std::string& path, std::string& name);
    // Start-up: replays the moves saved at the last exit (playing order).
    void ReplaySavedMoves(const std::string& saved);
    // Close: the moves to save when auto-save asks for it; false when nothing is to be written.
    bool MovesToSave(std::string& text) const;

    // Moves in progress and snapshots (Progress.cpp). Every level keeps its moves and their redo when it
    // is left, and gets them back when it is entered again; the keeper writes them to the data folder.
    // The folder for the player's progress and snapshot files; empty keeps them in memory only.
    void KeepProgressIn(const std::string& folder);
    // Writes the moves of the level in play and every changed book to disk (the game closes).
    void KeepProgress();
    const ProgressKeeper& Keeper() const { return keeper; }
    // Whether level n of the collection in play has moves played and not solved: the level in play's own,
    // or those kept for it. A level kept only with moves to redo (a solved one, or one started again) has none.
    bool HasProgress(std::int32_t n) const;
    std::int32_t SnapshotCount(std::int32_t n) const;
    // Snapshots of the level in play, oldest first.
    std::vector<KeptMoves> Snapshots() const;
    // Saves the position in play (its history and redo) under name, and answers the name it was saved
    // under; empty without a level or without moves to keep. A name in use is replaced; an empty name
    // gets the counters and the time `when` (local time), made unique when a snapshot has it already.
    std::string SaveSnapshot(const std::string& name, std::time_t when);
    std::string SaveSnapshot(const std::string& name) { return SaveSnapshot(name, std::time(nullptr)); }
    // Starts the level afresh and replays the snapshot's moves at once, with its redo. The attempt it
    // replaces is kept as an automatic snapshot first.
    bool RestoreSnapshot(const std::string& name);
    bool DeleteSnapshot(const std::string& name);
    // Gives back a snapshot of the level in play that was deleted (an undo); false when its name is taken now.
    bool PutBackSnapshot(const KeptMoves& snapshot);
    // False when from is missing, or to is empty or names another snapshot of the level.
    bool RenameSnapshot(const std::string& from, const std::string& to);
    // The counters of the position in play as a snapshot's name: "Kept: 3 pushes, 12 moves".
    std::string SnapshotName(const char* prefix) const;
    // The name an unnamed snapshot saved now gets: the counters and the time (local), unique in the level.
    std::string DefaultSnapshotName(std::time_t when) const;

    // The window's redraw requests with the play state's own rules.
    void InvalidateCell();
    void InvalidateBoard();

    bool IsInnerCell(std::int32_t col, std::int32_t row) const;
    std::int32_t PersonCol() const;
    std::int32_t PersonRow() const;

private:
    // Tests arrange states that no command reaches quickly (a history that does not fit the board).
    friend struct PlayControllerTestAccess;

    PlayWindow& window;

    // Messages told while an operation runs reach the window once the outermost operation has ended: a
    // message box runs an event loop of its own, where the play timer ticks, and no tick may find the
    // controller half way through a change. Every operation that may tell holds one; told outside any
    // operation, a message goes to the window at once.
    class Operation {
    public:
        explicit Operation(PlayController& controller) : controller(controller) { ++controller.operationDepth; }
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;
        ~Operation();

    private:
        PlayController& controller;
    };
    void Tell(MessageKind kind, std::string text);
    void DeliverNews();
    std::vector<std::pair<MessageKind, std::string>> news;
    int operationDepth = 0;

    // Owned objects; any of them may be absent.
    std::unique_ptr<Collection> collection;
    std::unique_ptr<Board> board;  // the played copy of the current level
    std::unique_ptr<PlayerFile> player;

    PlaySettings settings;

    std::string collectionPath;  // absolute, the key of the kept moves
    std::string playerPath;
    std::string playerName;
    ProgressKeeper keeper;
    // Messages of the keeper that wait for the window: damaged files found on opening a player.
    void ReportKeeperProblems(const std::string& problems);
    // The moves in progress are written at every rest; a failure is told once, and so is the recovery.
    void ReportProgressWrite(const FileResult& written);
    bool progressUnwritten = false;
    // A change of the snapshots the player asked for: a failed write is told at once.
    void ReportSnapshotsWrite();
    // Each level without a person is reported and its slot emptied.
    void DropLevelsWithoutPerson(Collection& fresh);
    // Makes a loaded collection the one in play and goes to level; key names it for the moves kept, empty for
    // none.
    bool UseCollection(std::unique_ptr<Collection> fresh, const std::string& key, std::uint32_t level);
    // The level in play's moves go into the progress book (on leaving it, at close, and when play pauses).
    void KeepLevelMoves();
    // Resting ticks since the moves in play were last kept.
    std::int32_t idleTicksUnkept = 0;
    // The moves kept for the level just set are played at once, and their redo restored.
    void ResumeLevelMoves();
    void ReplayAtOnce(const KeptMoves& moves);
    // Keeps the attempt as a snapshot before something replaces it; nothing when it has no moves or an
    // identical snapshot exists.
    void KeepAttempt();
    // base, or base with " (2)", " (3)" ... when a snapshot of the level in play has that name already.
    std::string UnusedSnapshotName(const std::string& base) const;

    // Move texts: history in playing order, the other three reversed (next move last).
    std::string history;
    std::string moveQueue;
    std::string redoText;
    std::string storedSolution;

    PlayMode mode = PlayMode::Idle;
    // Direction keys typed during this key run that still wait at the end of moveQueue: a new key goes in
    // ahead of them, so keys typed quickly run in the order they were typed.
    std::size_t typedKeys = 0;
    MoveEngine engine;  // plays history on board; its counters are the ones shown

    // The selection starts on a border cell, not on none: an Idle release with no selection is read as
    // the end of a press that found no pushable box, and the first click of the game must still walk.
    std::int32_t selCol = 0;
    std::int32_t selRow = 0;
    std::int32_t hitCol = -1;
    std::int32_t hitRow = -1;
    CellMap hintMap;  // empty: no hints; 0 no mark, -1 the destination, other values marked cells
    std::int32_t autoSelectCell = -1;
    std::int32_t animPhase = 0;
    std::int32_t timerInterval = 0;
    int timerId = 0;
    bool replaying = false;  // the timer runs at the replay pace, which undo keeps as a tab in the redo text
    bool recordLookedUp = false;
    bool mouseDisabled = false;
    std::uint32_t levelNo = 1;
    // What the score line adds to a solve: a beaten record, or that the solution was not kept.
    std::string solveNote;
    // The next slot whose record the check for a completed collection looks at; 0 when no check runs.
    std::int32_t completionCheck = 0;

    // A pace of the timer (Pace); the replay pace has its own call, since undo and redo ask which one runs.
    void SetTimerInterval(std::int32_t ms);
    void SetReplayPace();

    // The solver in the background (Search.cpp).
    SolverTask searchTask;
    SearchGoal searchGoal = SearchGoal::Hint;
    std::string searchHistory;  // the history when the search started
    // Counts the positions put in play (a level chosen, a collection replaced): an answer holds for the
    // position it was asked for, which a new one at the same address must not pass for.
    std::uint64_t boardGeneration = 0;
    std::uint64_t searchGeneration = 0;
    bool answerShown = false;   // the status strip shows words that hold for one position
    // Shows text in the status strip until the position changes.
    void ShowPositionStatus(const std::string& text);
    // The hint's walk and push (playing order) while its marks are shown, and the history it applies to.
    std::string hintMoves;
    std::string hintHistory;
    void UseSearchResult(const SolveResult& result);
    void Select(std::int32_t cell);
    void ReadControls();
    void WriteControls();
    void IdleTick();
    // The slot of the level in play, -1 without one; and that level's record cache, null without one.
    std::int32_t LevelSlot() const;
    RecordCache* CurrentRecord();
    // Looks the stored record of this level up unless that was done since the level was set.
    void LookUpRecordOnce();
    // After a level was solved for the first time: a few more levels per tick are looked up, and when
    // every level of the collection has a record the player is told.
    void CheckCollectionComplete();
    bool IsPushable(std::int32_t cell) const;
    std::int32_t HintAt(std::int32_t col, std::int32_t row) const;
    bool AutoSelected() const;
};
