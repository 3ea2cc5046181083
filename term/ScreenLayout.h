// What the terminal shows: the top line, the board in the collection's staggered layout, the status
// line, and over them the help, a message or a question.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "play/PlaySettings.h"
#include "term/GameAdapter.h"
#include "term/Screen.h"
#include "term/TermKeys.h"

enum class Overlay { None, Help, Message, ConfirmQuit, List, Input };

// What the key list needs to know of the player and the terminal: the bound direction keys, and which
// modified arrows the terminal sends.
struct HelpKeys {
    std::array<std::int32_t, 6> directions = PlaySettings().keyBindings;
    ModifiedArrows arrows;
};

// The pages of the key list for a screen of this size: the keys of every command the terminal runs, as many
// pages as the height needs, then the counters and the mouse.
std::vector<std::vector<std::string>> HelpPages(const HelpKeys& keys, int width, int height);

// A list over the board: a title, rows of which one is chosen, and the keys that work in it.
struct ListPanel {
    std::string title;
    std::vector<std::string> rows;
    std::size_t chosen = 0;
    std::string empty;  // said instead of the rows when there are none
    std::string keys;
    std::string note;   // what the last command did or why it did not
};

// A line the player types over the board.
struct InputPanel {
    std::string prompt;
    std::string text;
    std::string keys;
};

// The texts of the bars, as the window's controls hold them (single-byte texts already in UTF-8).
struct BarTexts {
    std::string collection;
    std::uint32_t levelNumber = 0;
    std::string levelCount;  // "of 34"
    std::string player;
    std::array<std::string, 5> counters;  // pushes, moves, in-line, change, steps
    std::string score;
    std::string status;  // the search's progress and answers, and what a command did
};

struct Frame {
    GameSnapshot game;
    BarTexts bars;
    Overlay overlay = Overlay::None;
    std::string message;  // the text of Overlay::Message
    int helpPage = 0;
    HelpKeys helpKeys;
    ListPanel list;
    InputPanel input;
};

// Where the board's first inner cell (column 1, row 1) lies on the screen; shown is false when the
// board is not drawn (no level, or a terminal too small for it).
struct BoardPlace {
    bool shown = false;
    int left = 0;
    int top = 0;
};

BoardPlace ComposeScreen(const Frame& frame, Screen& screen);

// The board cell under screen point (x, y); false, with col and row -1, off the drawn board.
bool CellAtPoint(const Board& board, const BoardPlace& place, int x, int y, std::int32_t& col, std::int32_t& row);

// The columns and rows the board needs, and the terminal size that shows it with both bars.
int BoardColumns(const Board& board);
int BoardRows(const Board& board);
