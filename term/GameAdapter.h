// The terminal's one door to the play controller: what it reads of the game and the commands it gives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <optional>
#include <vector>

#include "board/Board.h"
#include "records/MovesBook.h"

class PlayController;
class PlayWindow;

// Which mouse button a terminal reported.
enum class MouseButton { Left, Middle, Right };

// What the screen shows of the game in progress; pointers stay valid until the next command.
struct GameSnapshot {
    const Board* board = nullptr;  // the played copy; null without a level
    std::int32_t selectedCell = -1;  // the blinking selection of the window, -1 when nothing is selected
    bool stuck = false;              // the selected box cannot be pushed anywhere
    bool solved = false;
    bool hasNextLevel = false;       // Enter after a solve goes on to it
    bool running = false;            // moves, an undo or a redo are being carried out
    const CellMap* hints = nullptr;  // null or empty: no hint marks
    std::int32_t animPhase = 0;
    std::string levelTitle;          // the level's own title, as stored in the file
};

// A line of the level list.
struct LevelRow {
    std::int32_t number = 0;
    std::string title;  // UTF-8
    bool solved = false;
    std::int32_t pushes = 0;  // of the best solution, when solved
    std::int32_t moves = 0;   // as the status line counts them
    bool inProgress = false;  // moves played and kept
    std::int32_t snapshots = 0;
};

// A snapshot of the level in play, as the list shows it.
struct SnapshotRow {
    std::string name;
    std::size_t played = 0;  // moves in its history
    std::size_t redo = 0;    // moves to redo
};

class GameAdapter {
public:
    explicit GameAdapter(PlayWindow& window);
    ~GameAdapter();
    GameAdapter(const GameAdapter&) = delete;
    GameAdapter& operator=(const GameAdapter&) = delete;

    // Start-up. Both report their failures through the window's messages.
    bool SelectPlayer(const std::string& path);
    bool OpenCollection(const std::string& path, std::uint32_t level);

    GameSnapshot Snapshot() const;
    // Moves made in this level that quitting now would throw away: only when there is no data folder to
    // keep them in.
    bool HasMovesToLose() const;

    void Tick();
    // A key as the window's keyboard handler knows it (a virtual-key code).
    void Key(int virtualKey, bool ctrl, bool shift);
    void ButtonDown(MouseButton button, std::int32_t col, std::int32_t row);
    void ButtonUp(MouseButton button, std::int32_t col, std::int32_t row);
    void Wheel(std::int32_t delta);

    // The levels of the collection with their records and kept moves; the level in play's number.
    std::vector<LevelRow> Levels();
    std::uint32_t LevelInPlay() const;
    // Goes to level n where its moves were left; the level in play stays as it is.
    void OpenLevel(std::int32_t n);
    // The level in play's snapshots, oldest first, and their commands (the controller's).
    std::vector<SnapshotRow> Snapshots() const;
    std::string DefaultSnapshotName() const;
    std::string SaveSnapshot(const std::string& name);
    bool RestoreSnapshot(const std::string& name);
    bool DeleteSnapshot(const std::string& name);
    // Gives back the snapshot deleted last, until another level is played; false when there is none or its
    // name is taken now.
    bool UndoDeleteSnapshot();
    bool RenameSnapshot(const std::string& from, const std::string& to);
    // Whether there are moves to keep in a snapshot.
    bool HasMovesToKeep() const;

    // Start-up and close go through the session rules the window follows too.
    PlayController& Controller() { return *play; }

private:
    std::unique_ptr<PlayController> play;
    std::optional<KeptMoves> deleted;  // the snapshot deleted last, for an undo
};
