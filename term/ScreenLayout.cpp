// Composing the terminal screen. A cell takes two columns and odd rows start one column further right,
// as in the collection files, so each cell touches two cells above, two below and one on either side:
// the six neighbours of the hexagonal grid.
#include "term/ScreenLayout.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "play/Commands.h"
#include "records/TextEncoding.h"

namespace {

constexpr int BarRows = 2;  // the top line and the status line

// The counters and the mouse, after the keys.
const char* const CounterLines[] = {
    "",
    "Pushes     boxes pushed, one cell each",
    "Moves      steps of the person, pushes included",
    "In-line    pushes that do not go on in a straight line:",
    "           another box, or the same box another way",
    "Change     pushes of another box than the push before",
    "Steps      runs of pushes: a push after a walk",
    "Your score the best solution kept for the level, as",
    "           pushes / moves / in-line / change / steps",
    "",
    "Level list: a solved level shows its best pushes and",
    "moves; > marks moves in progress, and the snapshots",
    "of a level are counted.",
    "",
    "mouse      click the person, then a cell to walk; drag",
    "           a box onto a cell to push it there",
    "",
    "Any key: back to the game.",
};

// The widest key list: wider rows are harder to follow across.
constexpr int HelpColumns = 76;
// The column of the keys; longer key texts go on to a second line within it.
constexpr std::size_t KeyColumn = 16;

// The cells the person could walk to if no box stood in the way: the inside of the level. The other
// inner cells of the rectangle are blank, as in the collection file.
std::vector<bool> Inside(const Board& board) {
    std::vector<bool> inside(static_cast<std::size_t>(board.Size()), false);
    if (board.personCell < 0 || board.personCell >= board.Size()) return inside;
    std::vector<std::int32_t> pending{board.personCell};
    inside[static_cast<std::size_t>(board.personCell)] = true;
    while (!pending.empty()) {
        const std::int32_t cell = pending.back();
        pending.pop_back();
        for (int d = 0; d < 6; ++d) {
            const std::int32_t next = board.Neighbour(cell, d);
            if (next < 0 || next >= board.Size() || inside[static_cast<std::size_t>(next)]) continue;
            if (board.cells[static_cast<std::size_t>(next)] & SolidMask) continue;  // walls and the outside ring
            inside[static_cast<std::size_t>(next)] = true;
            pending.push_back(next);
        }
    }
    return inside;
}

ScreenCell BoardCell(const Board& board, std::int32_t index, bool inside) {
    const std::uint8_t v = board.cells[static_cast<std::size_t>(index)];
    const bool target = (v & TargetBit) != 0;
    if (index == board.personCell) return {target ? "+" : "@", target ? Look::PersonOnTarget : Look::Person, 0};
    if (v & SolidMask) return {"#", Look::Wall, 0};
    if (v & BoxBit) return {target ? "*" : "$", target ? Look::BoxOnTarget : Look::Box, 0};
    if (target) return {".", Look::Target, 0};
    return {" ", inside ? Look::Floor : Look::Plain, 0};
}

std::uint8_t Marks(const GameSnapshot& game, std::int32_t index) {
    std::uint8_t marks = 0;
    if (index == game.selectedCell) marks |= game.stuck ? CellMark::Stuck : CellMark::Selected;
    if (game.hints && game.hints->size() == game.board->cells.size()) {
        const std::int32_t entry = (*game.hints)[static_cast<std::size_t>(index)];
        if (entry == -1) {
            marks |= CellMark::Destination;
        } else if (entry != 0) {
            marks |= CellMark::Reachable;
        }
    }
    if (game.solved && (game.animPhase & 2) && (game.board->cells[static_cast<std::size_t>(index)] & BoxBit)) {
        marks |= CellMark::Flash;
    }
    return marks;
}

void DrawBoard(const GameSnapshot& game, const BoardPlace& place, Screen& screen) {
    const Board& board = *game.board;
    const std::vector<bool> inside = Inside(board);
    for (std::int32_t row = 1; row < board.height - 1; ++row) {
        for (std::int32_t col = 1; col < board.width - 1; ++col) {
            const std::int32_t index = row * board.width + col;
            ScreenCell cell = BoardCell(board, index, inside[static_cast<std::size_t>(index)]);
            cell.marks = Marks(game, index);
            const int x = place.left + 2 * (col - 1) + (row & 1);
            const int y = place.top + row - 1;
            screen.Set(x, y, cell);
            cell.glyph = " ";
            screen.Set(x + 1, y, cell);
        }
    }
}

// Left text and right text on one bar. The right text is given in pieces, most important last; when the
// bar is too narrow for all of them, the first pieces give way.
void DrawBar(Screen& screen, int y, const std::string& left, const std::vector<std::string>& rightParts) {
    screen.Fill(y, Look::Bar);
    const int used = screen.Put(0, y, left, Look::Bar);
    for (std::size_t first = 0; first < rightParts.size(); ++first) {
        std::string right;
        for (std::size_t i = first; i < rightParts.size(); ++i) right += rightParts[i];
        const int rightColumns = screen.Columns(right);
        if (used + 2 + rightColumns <= screen.Width()) {
            screen.Put(screen.Width() - rightColumns, y, right, Look::Bar);
            return;
        }
    }
}

std::vector<std::string> WrapWords(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string line;
    for (std::string word; words >> word;) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// A framed panel in the middle of the screen holding these lines; the line numbered chosen, if any, is
// drawn reversed. Answers the panel's top row.
int DrawPanel(Screen& screen, const std::vector<std::string>& lines, int chosen = -1) {
    int inner = 0;
    for (const auto& line : lines) inner = std::max(inner, screen.Columns(line));
    inner = std::min(inner, std::max(0, screen.Width() - 4));
    const int panelWidth = inner + 4;
    const int panelHeight = static_cast<int>(lines.size()) + 2;
    const int left = std::max(0, (screen.Width() - panelWidth) / 2);
    const int top = std::max(0, (screen.Height() - panelHeight) / 2);
    for (int y = 0; y < panelHeight; ++y) {
        const bool edge = y == 0 || y == panelHeight - 1;
        for (int x = 0; x < panelWidth; ++x) {
            const bool side = x == 0 || x == panelWidth - 1;
            const char* glyph = edge && side ? "+" : edge ? "-" : side ? "|" : " ";
            screen.Set(left + x, top + y, ScreenCell{glyph, Look::Panel, 0});
        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y = top + 1 + static_cast<int>(i);
        if (static_cast<int>(i) == chosen) {
            // The panel is reversed already, so the chosen line is drawn the terminal's own way round.
            for (int x = 1; x < panelWidth - 1; ++x) screen.Set(left + x, y, ScreenCell{" ", Look::Plain, 0});
            screen.Put(left + 2, y, lines[i], Look::Plain, inner);
        } else {
            screen.Put(left + 2, y, lines[i], Look::Panel, inner);
        }
    }
    return top;
}

// A list panel: as many rows as the screen has room for, scrolled so that the chosen one is in view.
void DrawList(Screen& screen, const ListPanel& list) {
    std::vector<std::string> lines{list.title, ""};
    int chosen = -1;
    // Title, blank, blank, note, keys and the frame take seven rows.
    const std::size_t room = static_cast<std::size_t>(std::max(1, screen.Height() - 7));
    if (list.rows.empty()) {
        lines.push_back(list.empty);
    } else {
        const std::size_t shown = std::min(room, list.rows.size());
        std::size_t first = list.chosen >= shown / 2 ? list.chosen - shown / 2 : 0;
        first = std::min(first, list.rows.size() - shown);
        for (std::size_t i = first; i < first + shown; ++i) {
            if (i == list.chosen) chosen = static_cast<int>(lines.size());
            const bool more = (i == first && first > 0) || (i + 1 == first + shown && i + 1 < list.rows.size());
            lines.push_back((more ? ": " : "  ") + list.rows[i]);
        }
    }
    lines.push_back("");
    lines.push_back(list.note);
    lines.push_back(list.keys);
    DrawPanel(screen, lines, chosen);
}

std::string TopLine(const Frame& frame) {
    std::string text = " " + frame.bars.collection;
    if (frame.game.board) {
        text += "  |  Level " + std::to_string(frame.bars.levelNumber) + " " + frame.bars.levelCount;
        if (!frame.game.levelTitle.empty()) text += "  |  " + ToUtf8(frame.game.levelTitle);
    }
    return text;
}

// The counters on the left and the score on the right, closer together and then without the score's
// label when the terminal is narrow; the score is the last to give way.
void DrawStatusBar(const Frame& frame, Screen& screen, int y) {
    std::string wide;
    std::string tight;
    for (const auto& counter : frame.bars.counters) {
        wide += counter + " ";
        tight += counter;
    }
    const std::string labelled = "Your score:" + frame.bars.score + " ";
    const std::size_t first = frame.bars.score.find_first_not_of(' ');
    const std::string bare = (first == std::string::npos ? std::string() : frame.bars.score.substr(first)) + " ";
    const std::pair<const std::string*, const std::string*> choices[] = {{&wide, &labelled}, {&tight, &labelled}, {&tight, &bare}};
    screen.Fill(y, Look::Bar);
    for (const auto& [left, right] : choices) {
        const int rightColumns = screen.Columns(*right);
        const bool last = right == &bare;
        if (last || screen.Columns(*left) + 2 + rightColumns <= screen.Width()) {
            screen.Put(0, y, *left, Look::Bar, std::max(0, screen.Width() - rightColumns - 1));
            screen.Put(std::max(0, screen.Width() - rightColumns), y, *right, Look::Bar);
            return;
        }
    }
}

}  // namespace

namespace {

// The terminal's keys of a command: those of its keys a terminal sends, and its own characters.
std::string TermKeysText(const CommandEntry& command, const ModifiedArrows& arrows) {
    std::string text;
    for (const KeyChord& key : command.keys) {
        if (!TerminalSends(key, arrows)) continue;
        text += (text.empty() ? "" : " / ") + KeyChordName(key);
    }
    std::string characters;
    for (const TermKey& key : command.termKeys) characters += (characters.empty() ? "" : " ") + TermKeyName(key.character);
    if (text.empty()) return characters;
    return characters.empty() ? text : text + " or " + characters;
}

// One entry of the key list: the keys wrapped in their column and the words beside them.
std::vector<std::string> KeyRow(const std::string& keys, const std::string& help, std::size_t width) {
    const std::size_t helpWidth = width > KeyColumn + 2 + 8 ? width - KeyColumn - 2 : 8;
    const std::vector<std::string> left = WrapWords(keys, KeyColumn);
    const std::vector<std::string> right = WrapWords(help, helpWidth);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        std::string line = i < left.size() ? left[i] : "";
        if (i < right.size()) line += std::string(KeyColumn + 2 - std::min(line.size(), KeyColumn + 1), ' ') + right[i];
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::vector<std::vector<std::string>> HelpPages(const HelpKeys& keys, int width, int height) {
    const std::size_t columns = static_cast<std::size_t>(std::clamp(width - 4, 20, HelpColumns));
    std::string directions;
    for (const std::int32_t key : keys.directions) directions += (directions.empty() ? "" : " ") + KeyChordName({key, false, false});
    std::vector<std::vector<std::string>> rows = {
        KeyRow(directions,
               "walk or push left, right, up-left, down-left, up-right, down-right (also Left, Right, Home, End, "
               "PgUp, PgDn)",
               columns),
    };
    for (const CommandEntry& command : Commands()) {
        if (command.inTerminal == InTerminal::No) continue;
        rows.push_back(KeyRow(TermKeysText(command, keys.arrows), command.help, columns));
    }

    // The caption and the line that says what a key does next, with a blank line after and before them when
    // the keys fit on one page that way.
    const std::size_t room = static_cast<std::size_t>(std::max(height - 2, 3));
    std::size_t lines = 0;
    for (const auto& row : rows) lines += row.size();
    const bool spaced = lines + 4 <= room;
    const std::size_t perPage = room - (spaced ? 4 : 2);
    std::vector<std::vector<std::string>> pages(1);
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            // A row starts on a new page rather than being split, unless it is longer than a page.
            const bool fits = pages.back().size() + (i == 0 ? row.size() : 1) <= perPage;
            if (!fits && !pages.back().empty() && (i == 0 || row.size() > perPage)) pages.emplace_back();
            pages.back().push_back(row[i]);
        }
    }
    const std::size_t count = pages.size() + 1;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        std::vector<std::string>& page = pages[i];
        page.insert(page.begin(), "Keys (" + std::to_string(i + 1) + " of " + std::to_string(count) + ")");
        if (spaced) page.insert(page.begin() + 1, "");
        if (spaced) page.push_back("");
        page.push_back(i + 2 == count ? "Any key: the counters and the mouse." : "Any key: more keys.");
    }
    std::vector<std::string> counters = {"Counters (" + std::to_string(count) + " of " + std::to_string(count) + ")"};
    counters.insert(counters.end(), std::begin(CounterLines), std::end(CounterLines));
    pages.push_back(counters);
    return pages;
}

int BoardColumns(const Board& board) { return 2 * (board.width - 2) + (board.height > 3 ? 1 : 0); }

int BoardRows(const Board& board) { return board.height - 2; }

BoardPlace ComposeScreen(const Frame& frame, Screen& screen) {
    BoardPlace place;
    const std::string player = frame.bars.player.empty() ? "" : "Player: " + ToUtf8(frame.bars.player) + "  ";
    // A solved level says how to go on; the key list is always one key away.
    const std::string next = frame.game.solved && frame.game.hasNextLevel ? "Enter: next level  " : "";
    DrawBar(screen, 0, TopLine(frame), {player, next, "? keys "});
    if (screen.Height() > 1) DrawStatusBar(frame, screen, screen.Height() - 1);

    if (frame.game.board && frame.game.board->width > 2 && frame.game.board->height > 2) {
        const Board& board = *frame.game.board;
        const int needWidth = BoardColumns(board);
        const int needHeight = BoardRows(board) + BarRows;
        if (needWidth <= screen.Width() && needHeight <= screen.Height()) {
            place.shown = true;
            place.left = (screen.Width() - needWidth) / 2;
            place.top = 1 + (screen.Height() - needHeight) / 2;
            DrawBoard(frame.game, place, screen);
        } else {
            const std::string why = "Terminal too small: this level needs " + std::to_string(needWidth) +
                                    " x " + std::to_string(needHeight) + " characters, it has " +
                                    std::to_string(screen.Width()) + " x " + std::to_string(screen.Height()) +
                                    ". Enlarge it, or press q to quit.";
            const std::vector<std::string> lines = WrapWords(why, static_cast<std::size_t>(std::min(screen.Width(), 44)));
            const int top = std::max(1, (screen.Height() - static_cast<int>(lines.size())) / 2);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const int columns = screen.Columns(lines[i]);
                screen.Put(std::max(0, (screen.Width() - columns) / 2), top + static_cast<int>(i), lines[i], Look::Plain);
            }
        }
    }

    if (!frame.bars.status.empty() && screen.Height() > 2) {
        const std::string status = ToUtf8(frame.bars.status);
        const int columns = std::min(screen.Columns(status), screen.Width());
        const bool below = !place.shown || place.top + BoardRows(*frame.game.board) <= screen.Height() - 2;
        const int y = below ? screen.Height() - 2 : 0;
        if (!below) screen.Fill(0, Look::Bar);
        screen.Put(std::max(0, (screen.Width() - columns) / 2), y, status, below ? Look::Plain : Look::Bar);
    }

    switch (frame.overlay) {
    case Overlay::None: break;
    case Overlay::Help: {
        const auto pages = HelpPages(frame.helpKeys, screen.Width(), screen.Height());
        DrawPanel(screen, pages[static_cast<std::size_t>(std::clamp(frame.helpPage, 0, static_cast<int>(pages.size()) - 1))]);
        break;
    }
    case Overlay::List: DrawList(screen, frame.list); break;
    case Overlay::Input:
        DrawPanel(screen, {frame.input.prompt, "", "> " + frame.input.text + "_", "", frame.input.keys});
        break;
    case Overlay::Message: {
        std::vector<std::string> lines = WrapWords(ToUtf8(frame.message), static_cast<std::size_t>(std::clamp(screen.Width() - 4, 8, 56)));
        lines.push_back("");
        lines.push_back("Press Enter.");
        DrawPanel(screen, lines);
        break;
    }
    case Overlay::ConfirmQuit:
        DrawPanel(screen, {"Quit? The moves made in this level will be lost.", "",
                           "y: quit    n: go on playing    Ctrl+C again: quit"});
        break;
    }
    return place;
}

bool CellAtPoint(const Board& board, const BoardPlace& place, int x, int y, std::int32_t& col, std::int32_t& row) {
    col = row = -1;
    if (!place.shown) return false;
    const std::int32_t r = y - place.top + 1;
    if (r < 1 || r > board.height - 2) return false;
    const int offset = x - place.left - (r & 1);
    if (offset < 0) return false;
    const std::int32_t c = offset / 2 + 1;
    if (c > board.width - 2) return false;
    col = c;
    row = r;
    return true;
}
