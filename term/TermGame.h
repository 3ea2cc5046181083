// The terminal game's main loop: timer ticks at the controller's pace, input, and drawing when needed.
#pragma once

#include <string>
#include <vector>

#include "term/GameAdapter.h"
#include "term/ScreenLayout.h"
#include "term/TermWindow.h"
#include "term/Terminal.h"

class TermGame {
public:
    TermGame(Terminal& terminal, TermWindow& window, GameAdapter& game);

    // Plays until the player quits or a signal ends the game; answers the exit code.
    int Run();

private:
    // What stands over the board and takes the keys: the key list, the quit question, one of the two lists,
    // or a line to type a snapshot's name into.
    enum class Dialog { None, Help, ConfirmQuit, Levels, Snapshots, SaveSnapshot, RenameSnapshot };

    Terminal& terminal;
    TermWindow& window;
    GameAdapter& game;
    Dialog dialog = Dialog::None;
    int helpPage = 0;
    BoardPlace place;
    bool quit = false;

    // The lists while they are open: their rows, the one chosen, and what the last command said.
    std::vector<LevelRow> levels;
    std::vector<std::size_t> shownLevels;  // indexes into levels that the filter lets through
    bool unsolvedOnly = false;
    std::vector<SnapshotRow> snapshots;
    std::size_t chosen = 0;
    std::string note;
    // The name being typed, and for a rename the snapshot's name before.
    std::string typed;
    bool typedIsOffer = false;  // typed is still the name offered, untouched
    std::string renaming;

    void Draw();
    void OnKey(int key);
    void OnMouse(const TermEvent& event);
    // A command of the table that the terminal carries out itself.
    void RunCommand(std::int32_t id);
    // The player's direction keys and the terminal's modified arrows, for the key list.
    HelpKeys CurrentHelpKeys();
    // A signal asked the game to end: answers whether it ends now (a Ctrl+C with moves to lose asks first).
    bool EndsOnSignal(int signal);

    void OpenLevels();
    void FilterLevels(std::int32_t keep);
    void OnLevelsKey(int key);
    void OpenSnapshots(std::size_t choose);
    void OnSnapshotsKey(int key);
    void StartSaveSnapshot();
    void OnTypingKey(int key);
    // Up, Down, Page keys, Home and End move the choice in a list of count rows; false for other keys.
    bool MoveChoice(int key, std::size_t count);
    ListPanel LevelsPanel() const;
    ListPanel SnapshotsPanel() const;
};
