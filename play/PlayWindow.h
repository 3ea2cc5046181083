// The one interface through which the play controller asks the window for anything.
#pragma once

#include <cstdint>
#include <string>

#include "board/MoveEngine.h"

// The ids of the main window's controls. The controller does not address them; the window lays itself out
// by them, and the recording window keeps what it was told to show under the control that shows it.
namespace ControlId {
constexpr int TopBar = 1003;           // focus holder of the game
constexpr int LevelEdit = 1004;        // level number, unsigned decimal
constexpr int LevelSpin = 1005;        // spin button beside the level edit
constexpr int CollectionCombo = 1006;  // shows the collection's display name
constexpr int StatusStrip = 1007;
constexpr int PlayerCombo = 1008;      // shows the player's name
constexpr int LevelCount = 1009;       // "of %d"
constexpr int PushesText = 1010;
constexpr int MovesText = 1011;
constexpr int ScoreText = 1012;
constexpr int InLineText = 1015;
constexpr int ChangeText = 1016;
constexpr int StepsText = 1017;
// The counters' controls, in the order of the counters (pushes, moves, in-line, change, steps).
inline constexpr int Counters[] = {PushesText, MovesText, InLineText, ChangeText, StepsText};
}  // namespace ControlId

// How writing text to the clipboard ended; each failure has its own message box.
enum class ClipboardWrite {
    Done,         // text handed over, or the clipboard emptied when the text was empty
    CannotOpen,   // the clipboard could not be opened; nothing changed
    CannotEmpty,  // it opened but could not be emptied; it is closed again
    CannotSet,    // it was emptied but refused the text; it is closed again
};

// What a message is: news the player may like to hear, or a failure that needs their attention.
enum class MessageKind { Notice, Failure };

// Implemented by the real window and by the recording null window. Every call is a request that
// changes no game state; the controller never reads pixels and the window never changes play state.
class PlayWindow {
public:
    virtual ~PlayWindow() = default;

    // Repaint, without erasing, the tile of board cell (col, row); any column and row may arrive.
    virtual void InvalidateCell(std::int32_t col, std::int32_t row) = 0;
    // Repaint, without erasing, the rectangle of the whole board (hint marks changed).
    virtual void InvalidateBoard() = 0;
    // Repaint the whole client area, erasing the background first when erase is set.
    virtual void InvalidateClient(bool erase) = 0;
    // Repaint, without erasing, the board rectangle that the solved animation redraws each tick.
    virtual void InvalidateSolvedArea() = 0;
    // Recompute the board's offsets and grow the window where the board needs more room; force: a new level
    // or look, so the offsets are worked out afresh even when the board fits.
    virtual void FitWindowToBoard(bool force) = 0;
    // The collection in play: its display name and its number of levels ("of %d").
    virtual void ShowCollection(const std::string& name, std::uint32_t levelCount) = 0;
    // The player whose records are kept; empty when play is not saved to any record file.
    virtual void ShowPlayer(const std::string& name) = 0;
    // The five counters of the level in play; moves already count the pushes when the settings say so.
    virtual void ShowCounters(const MoveCounts& counts) = 0;
    // The player's score for the level, or what became of the solve, as the status line words it.
    virtual void ShowScore(const std::string& text) = 0;
    // Words in the status strip that hold for the game as it stands (a search's progress, a hint, a solve),
    // until the controller replaces them; empty clears them.
    virtual void ShowStatus(const std::string& text) = 0;
    // A passing word about something done (an attempt kept as a snapshot): shown in the status strip for a
    // short while, and no longer than the level, collection and player in play.
    virtual void ShowNews(const std::string& text) = 0;
    // Set the window caption.
    virtual void SetCaption(const std::string& text) = 0;
    // (Re)start the play timer with this interval in milliseconds; answers the timer id, 0 on failure.
    virtual int SetTimer(std::int32_t intervalMs) = 0;
    // Move the keyboard focus to the top bar, control 1003.
    virtual void FocusTopBar() = 0;
    // Read edit 1004 into levelNo; false, with levelNo unchanged, when it holds no unsigned number.
    virtual bool ReadLevelNumber(std::uint32_t& levelNo) = 0;
    // Write levelNo into edit 1004 as an unsigned decimal number.
    virtual void WriteLevelNumber(std::uint32_t levelNo) = 0;
    // Show a message box with this text and an OK button; the window adds the application's caption. The
    // controller calls it only between its operations, never half way through a change.
    virtual void ShowMessage(MessageKind kind, const std::string& text) = 0;
    // Open the clipboard, empty it and, unless text is empty, put text on it as plain text.
    virtual ClipboardWrite WriteClipboardText(const std::string& text) = 0;
    // Read the clipboard's plain text into text (empty when it holds none); false when it cannot be opened.
    virtual bool ReadClipboardText(std::string& text) = 0;
    // Make skin n current: 0 the built-in skin, 1 to 4 the user slots (keys F4 to F8).
    virtual void SelectSkin(int n) = 0;
    // The user pressed the collection box 1006: show the file dialog and open the chosen collection.
    virtual void RunCollectionCommand() = 0;
    // The user pressed the player box 1008: show the file dialog and select the chosen player.
    virtual void RunPlayerCommand() = 0;
};
