// Tests of the position key: the picture operations, the coding, and keys that ignore orientation and surroundings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/PositionKey.h"
#include "LevelText.h"

using poskey::KeyShape;

// Found by GoogleTest through the key's own namespace, so it stays outside this file's anonymous one.
void PrintTo(const PositionKey& key, std::ostream* out) {
    *out << key.width << " x " << key.height << ", player " << key.player << ", transform " << key.transform
         << ", " << key.length << " bytes " << ::testing::PrintToString(key.picture);
}

namespace {

// ---------------------------------------------------------------------------------------------------------
// Pictures drawn as strings: '-' floor, '$' box, '.' target, '*' box on target, '#' WallCode, 'F' FillCode,
// 'X' outside.

std::uint8_t PictureByte(char c) {
    // Any character outside the table, '-' included, becomes 0, which is plain floor.
    switch (c) {
    case '$': return BoxBit;
    case '.': return TargetBit;
    case '*': return BoxBit | TargetBit;
    case '#': return WallCode;
    case 'F': return FillCode;
    case 'X': return OutsideCode;
    default: return 0;
    }
}

char PictureChar(std::uint8_t cell) {
    // '?' stands for any byte outside the table, so a stray code shows up plainly in a failure
    // message.
    switch (cell) {
    case 0: return '-';
    case BoxBit: return '$';
    case TargetBit: return '.';
    case BoxBit | TargetBit: return '*';
    case WallCode: return '#';
    case FillCode: return 'F';
    case OutsideCode: return 'X';
    default: return '?';
    }
}

// Builds a shape from equal-length rows. The width is taken from the first row, so rows must not
// be empty. The person's place is set after ShapeOf and is not drawn in the picture.
KeyShape Picture(const std::vector<std::string>& rows, std::int32_t personColumn = 0, std::int32_t personRow = 0) {
    std::vector<std::uint8_t> cells;
    for (const std::string& row : rows)
        for (char c : row) cells.push_back(PictureByte(c));
    KeyShape shape = poskey::ShapeOf(cells, static_cast<std::int32_t>(rows.front().size()),
                                     static_cast<std::int32_t>(rows.size()));
    shape.personColumn = personColumn;
    shape.personRow = personRow;
    return shape;
}

// Splits a flat row-major cell vector into strings of width characters. The vector's size is
// assumed to be a multiple of width.
std::vector<std::string> Rows(const std::vector<std::uint8_t>& cells, std::int32_t width) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < cells.size(); i += static_cast<std::size_t>(width)) {
        std::string row;
        for (std::int32_t x = 0; x < width; ++x) row += PictureChar(cells[i + static_cast<std::size_t>(x)]);
        rows.push_back(row);
    }
    return rows;
}

// DenseCells is expected to give the full width × height rectangle, which Rows then cuts into
// lines.
std::vector<std::string> Rows(const KeyShape& shape) { return Rows(poskey::DenseCells(shape), shape.width); }

// Treats 'F' and 'X' as '#', so two pictures compare equal whichever solid code fills a cell.
std::vector<std::string> SolidAsWall(std::vector<std::string> rows) {
    for (std::string& row : rows) std::replace_if(row.begin(), row.end(), [](char c) { return c == 'F' || c == 'X'; }, '#');
    return rows;
}

// Three bits per symbol, most significant first, zero-filled last byte.
std::vector<std::uint8_t> Packed(const std::vector<int>& symbols) {
    // The byte count rounds up: 5 symbols take 15 bits, which is (15 + 7) / 8 = 2 bytes, and the
    // last bit stays zero.
    std::vector<std::uint8_t> bytes((symbols.size() * 3 + 7) / 8, 0);
    std::size_t bit = 0;
    for (int symbol : symbols) {
        // Each symbol writes its high bit first. For example, {7, 0} gives bits 111000, which is
        // 0xE0 in one byte.
        for (int k = 2; k >= 0; --k, ++bit)
            if ((symbol >> k) & 1) bytes[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
    }
    return bytes;
}

// ---------------------------------------------------------------------------------------------------------
// Hexagonal geometry in doubled coordinates: a cell (column x, row y) of a grid whose odd rows lie half a cell
// to the right sits at (2x + y mod 2, y). Neighbours differ by (+-2, 0) or (+-1, +-1).

struct Doubled {
    // x2 is the doubled horizontal place, so x2 and y always have the same parity for a real cell.
    std::int32_t x2;
    std::int32_t y;
    bool operator==(const Doubled&) const = default;
    // The ordering lets Doubled serve as a std::map and std::set key.
    auto operator<=>(const Doubled&) const = default;
};

// Odd rows add one. Column 2 of row 3 becomes (5, 3), and column 2 of row 2 becomes (4, 2).
Doubled ToDoubled(std::int32_t column, std::int32_t row) { return {2 * column + (row & 1), row}; }

// The steps run in the order Left, Right, UpLeft, DownLeft, UpRight, DownRight. The rotation test
// indexes this table in that order.
constexpr Doubled DirectionStep[6] = {{-2, 0}, {2, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

// One turn by 60 degrees clockwise on screen (rows grow downwards), through axial coordinates.
Doubled TurnClockwise(Doubled d) {
    // Because x2 and y share parity, the division is exact. Turning Right (2, 0) gives q = 1, r =
    // 0, then turned q = 0, r = 1, which is (1, 1), DownRight.
    const std::int32_t q = (d.x2 - d.y) / 2;
    const std::int32_t r = d.y;
    const std::int32_t turnedQ = -r;
    const std::int32_t turnedR = q + r;
    return {2 * turnedQ + turnedR, turnedR};
}

// Mirror top to bottom first when the code is 8 or more, then turn (code mod 8) times.
Doubled ApplySymmetry(Doubled d, int symmetry) {
    // Negating y keeps each row's parity, so the mirrored cell still lies on the doubled grid.
    if (symmetry >= 8) d.y = -d.y;
    // Codes 0 to 5 are pure turns, and 8 to 13 are the mirror followed by 0 to 5 turns.
    for (int k = 0; k < symmetry % 8; ++k) d = TurnClockwise(d);
    return d;
}

// ---------------------------------------------------------------------------------------------------------
// Levels in the collection's text form.

// Only a level with a person has a key; other levels are null here.
std::unique_ptr<Board> LevelWithPerson(std::vector<std::string> rows) {
    // Yields null both when the text does not parse and when it parses without a person
    // (personCell below zero).
    auto board = LevelFromRows(std::move(rows));
    return board && board->personCell >= 0 ? std::move(board) : nullptr;
}

// Every solid cell prints as '#'. The person is drawn only on floor or a target, since the box
// cases ignore it.
char LevelChar(const Board& board, std::int32_t index) {
    const std::uint8_t cell = board.cells[index];
    if (cell & SolidMask) return '#';
    const bool person = index == board.personCell;
    switch (cell & (BoxBit | TargetBit)) {
    case BoxBit: return '$';
    case TargetBit: return person ? '+' : '.';
    case BoxBit | TargetBit: return '*';
    default: return person ? '@' : '-';
    }
}

// The level's inner cells written again as level text after the symmetry, independently of the key's code.
std::vector<std::string> TransformedText(const Board& board, int symmetry) {
    // Only cells inside the board's outer ring are placed. Each lands at its turned doubled place,
    // keyed in a map, so the later bounds come from the cells themselves.
    std::map<Doubled, char> placed;
    for (std::int32_t row = 1; row < board.height - 1; ++row)
        for (std::int32_t column = 1; column < board.width - 1; ++column)
            placed[ApplySymmetry(ToDoubled(column, row), symmetry)] = LevelChar(board, row * board.width + column);
    std::int32_t minX2 = INT32_MAX, maxX2 = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    for (const auto& [d, c] : placed) {
        minX2 = std::min(minX2, d.x2);
        maxX2 = std::max(maxX2, d.x2);
        minY = std::min(minY, d.y);
        maxY = std::max(maxY, d.y);
    }
    // Each cell goes to line y - minY at text column x2 - minX2. Cells therefore sit two
    // characters apart and neighbouring rows interleave, as in the level text, with spaces between
    // them.
    std::vector<std::string> rows(static_cast<std::size_t>(maxY - minY + 1),
                                  std::string(static_cast<std::size_t>(maxX2 - minX2 + 1), ' '));
    for (const auto& [d, c] : placed) rows[d.y - minY][d.x2 - minX2] = c;
    return rows;
}

// Cells the person could walk to if no box were in the way.
std::set<std::int32_t> PersonArea(const Board& board) {
    // The flood runs depth-first over the six neighbours. It stops only at cells in SolidMask, so
    // boxes do not block it.
    std::set<std::int32_t> area{board.personCell};
    std::vector<std::int32_t> open{board.personCell};
    while (!open.empty()) {
        const std::int32_t cell = open.back();
        open.pop_back();
        for (int d = 0; d < 6; ++d) {
            const std::int32_t next = board.Neighbour(cell, d);
            if ((board.cells[next] & SolidMask) == 0 && area.insert(next).second) open.push_back(next);
        }
    }
    return area;
}

// A random level of the given size in cells, walled all round, with walls, boxes and targets scattered inside.
std::vector<std::string> RandomLevelText(std::mt19937& random, int width, int height) {
    // The grid starts as all wall, so the outer ring stays wall. Interior cells get wall 22%, box
    // 10%, target 8%, box on target 4% and floor 56% of the time.
    std::vector<std::string> grid(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '#'));
    std::uniform_int_distribution<int> percent(0, 99);
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            const int p = percent(random);
            grid[y][x] = p < 22 ? '#' : p < 32 ? '$' : p < 40 ? '.' : p < 44 ? '*' : '-';
        }
    }
    std::uniform_int_distribution<int> column(1, width - 2), row(1, height - 2);
    int x, y;
    // The person is redrawn until it falls on a cell that is not a wall. That cell then becomes
    // '+' if it held a target and '@' otherwise, so any box there is dropped.
    do {
        x = column(random);
        y = row(random);
    } while (grid[y][x] == '#');
    grid[y][x] = (grid[y][x] == '.' || grid[y][x] == '*') ? '+' : '@';

    std::vector<std::string> text;
    for (int r = 0; r < height; ++r) {
        // Odd lines start with a space, and every cell is followed by a space, which gives the
        // half-cell shift of odd rows in the text form.
        std::string line(r % 2 ? " " : "");
        for (int c = 0; c < width; ++c) {
            line += grid[r][c];
            line += ' ';
        }
        text.push_back(line);
    }
    return text;
}

PositionKey KeyOf(const Board& board, std::vector<std::uint8_t>* pictureOut = nullptr) {
    // Passing pictureOut asks ComputeKey to also return the chosen picture. With the default null,
    // only the key comes back.
    return board.ComputeKey(pictureOut);
}

// Every picture operation and key must be the same on the board seen from any of the twelve sides.
constexpr int Symmetries[12] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13};

const std::vector<std::string> ThreeInARow = {
    "  # # # #",
    " # . $ @ #",
    "  # # # #",
};

const std::vector<std::string> SmallRoom = {
    "  # # # # # #",
    " # - - - - - #",
    "# - $ . - @ - #",
    " # - - - - - #",
    "  # # # # # #",
};

const std::vector<std::string> CrookedRoom = {
    "    # # # #",
    "   # - . - # # #",
    "  # - $ # - - . #",
    " # * - - $ @ # #",
    "  # - # - - #",
    "   # # # # #",
};

// The levels of every collection in folder, as their text rows.
std::vector<std::vector<std::string>> LevelsIn(const std::filesystem::path& folder) {
    std::vector<std::vector<std::string>> levels;
    std::error_code error;
    // The error_code overloads keep a missing or unreadable folder from throwing. The result is
    // then simply empty.
    if (!std::filesystem::is_directory(folder, error)) return levels;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // Only .txt and .fvs files are read, and other entries in the folder are skipped.
        if (entry.path().extension() != ".txt" && entry.path().extension() != ".fvs") continue;
        std::ifstream in(entry.path());
        std::vector<std::string> rows;
        std::string line;
        // A level is a run of consecutive lines that each hold '#'. Any line without one ends the
        // current level and starts looking for the next.
        auto flush = [&] {
            if (!rows.empty()) levels.push_back(rows);
            rows.clear();
        };
        while (std::getline(in, line)) {
            // Strips the carriage return left by CRLF line endings, so rows compare the same on
            // every platform.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.find('#') == std::string::npos) {
                flush();
                continue;
            }
            rows.push_back(line);
        }
        flush();
    }
    return levels;
}

// Test levels of the levels folder shipped beside the project, in the collection format.
std::vector<std::vector<std::string>> PublicLevels() { return LevelsIn(ZELVORIN_PUBLIC_LEVELS_DIR); }

// Hand-drawn levels, random walled levels whose person's area is not tiny, and the public levels if present.
std::vector<std::vector<std::string>> SampleLevels() {
    // The fixed seed makes the random levels the same on every run. Sizes run from 6 to 16 cells
    // each way, and levels are drawn until there are 28 in all.
    std::vector<std::vector<std::string>> levels = {ThreeInARow, SmallRoom, CrookedRoom};
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> size(6, 16);
    while (levels.size() < 28) {
        auto text = RandomLevelText(random, size(random), size(random));
        auto board = LevelWithPerson(text);
        // Levels whose person can reach fewer than 12 cells are dropped, as are levels the parser
        // rejects.
        if (board && PersonArea(*board).size() >= 12) levels.push_back(text);
    }
    for (auto& level : PublicLevels()) levels.push_back(level);
    return levels;
}

// Used only to make readable trace text for failures.
std::string Joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& row : rows) text += row + "\n";
    return text;
}

// ---------------------------------------------------------------------------------------------------------
// The key as it was first built, on whole rectangles of cells: plain, and quadratic on a long corridor turned on
// its side. Keys are stored in players' record files, so the builder must give these bytes for every level.

namespace dense {

struct Shape {
    // key receives the packed bytes from Encode. symmetry is the code of the view, counted up as
    // the shape is mirrored and turned.
    std::vector<std::uint8_t> cells;
    std::vector<std::uint8_t> key;
    std::int32_t width = 0, height = 0, personColumn = 0, personRow = 0, symmetry = 0;
};

bool Solid(std::uint8_t cell) { return (cell & SolidMask) != 0; }

// Finds the first and last open cell in row order to get the top and bottom open rows. A shape
// with no open cell is left as it is.
void Trim(Shape& s) {
    const std::int32_t w = s.width;
    const std::int32_t size = w * s.height;
    std::int32_t first = 0;
    while (first < size && Solid(s.cells[first])) ++first;
    if (first == size) return;
    std::int32_t last = size - 1;
    while (Solid(s.cells[last])) --last;
    const std::int32_t top = first / w;
    const std::int32_t rows = last / w + 1 - top;
    // Dropping an odd number of top rows would change every row's parity and so break the
    // neighbour pattern. Widening by one column restores it: the first, third and later kept rows
    // get a wall at the left and shift right, and the others get a wall at the right.
    const bool widen = top % 2 != 0;
    const std::int32_t wideWidth = w + (widen ? 1 : 0);
    auto at = [&](std::int32_t x, std::int32_t row) -> std::uint8_t {
        const std::uint8_t* line = &s.cells[static_cast<std::size_t>(top + row) * w];
        if (!widen) return line[x];
        if (row % 2 == 0) return x == 0 ? WallCode : line[x - 1];
        return x == w ? WallCode : line[x];
    };
    // left and right are the outermost open columns over all kept rows, so no column holding an
    // open cell is ever cut.
    std::int32_t left = wideWidth, right = -1;
    for (std::int32_t row = 0; row < rows; ++row)
        for (std::int32_t x = 0; x < wideWidth; ++x)
            if (!Solid(at(x, row))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    const std::int32_t newWidth = right - left + 1;
    std::vector<std::uint8_t> trimmed(static_cast<std::size_t>(newWidth) * rows);
    for (std::int32_t row = 0; row < rows; ++row)
        for (std::int32_t x = 0; x < newWidth; ++x) trimmed[static_cast<std::size_t>(row) * newWidth + x] = at(left + x, row);
    s.personRow -= top;
    // For example, with rows "###", "#-#" and "#--" the top is 1, so the shape widens. Row 0
    // becomes "##-#" and row 1 becomes "#--#", left is 1, and the result is "#-", "--". The person
    // at (1, 1) moves to row 0, then column 2, then column 1.
    if (widen && s.personRow % 2 == 0) s.personColumn += 1;
    s.personColumn -= left;
    s.cells = std::move(trimmed);
    s.width = newWidth;
    s.height = rows;
}

void Mirror(Shape& s) {
    // For an even height, a wall row is appended first. Reversing an odd number of rows maps row r
    // to height - 1 - r with the same parity, so neighbours stay neighbours.
    if (s.height % 2 == 0) {
        s.cells.insert(s.cells.end(), static_cast<std::size_t>(s.width), WallCode);
        ++s.height;
    }
    for (std::int32_t upper = 0, lower = s.height - 1; upper < lower; ++upper, --lower)
        std::swap_ranges(s.cells.begin() + upper * s.width, s.cells.begin() + (upper + 1) * s.width,
                         s.cells.begin() + lower * s.width);
    s.personRow = s.height - 1 - s.personRow;
}

// Maps a cell to its place after one clockwise turn. For example, (0, 0) goes to (1, 0) and (1, 0)
// goes to (1, 1), so the Right neighbour becomes the DownRight neighbour.
std::pair<std::int32_t, std::int32_t> TurnedCell(std::int32_t x, std::int32_t y) {
    const std::int32_t turnedY = x + (y + 1) / 2;
    return {turnedY / 2 - y + 1, turnedY};
}

void Rotate(Shape& s) {
    // The new bounds are read from the four corners: left from the bottom-left corner, top from
    // the top-left, width from the top-right and height from the bottom-right.
    const std::int32_t left = TurnedCell(0, s.height - 1).first;
    const std::int32_t top = TurnedCell(0, 0).second;
    const std::int32_t newWidth = TurnedCell(s.width - 1, 0).first - left + 1;
    const std::int32_t newHeight = TurnedCell(s.width - 1, s.height - 1).second - top + 1;
    // The new rectangle starts as FillCode, and places no old cell maps to keep it. Its size grows
    // with the old width times the old height, which makes a long corridor costly here.
    std::vector<std::uint8_t> turned(static_cast<std::size_t>(newWidth) * newHeight, FillCode);
    for (std::int32_t y = 0; y < s.height; ++y)
        for (std::int32_t x = 0; x < s.width; ++x) {
            const auto [tx, ty] = TurnedCell(x, y);
            turned[static_cast<std::size_t>(ty - top) * newWidth + (tx - left)] = s.cells[static_cast<std::size_t>(y) * s.width + x];
        }
    // The person is carried through the same mapping as the cells, then shifted by the same left
    // and top.
    const auto [px, py] = TurnedCell(s.personColumn, s.personRow);
    s.personColumn = px - left;
    s.personRow = py - top;
    s.cells = std::move(turned);
    s.width = newWidth;
    s.height = newHeight;
}

void Encode(Shape& s) {
    std::vector<int> symbols;
    // Floor is 0 and box is 1, and a target adds 2. Every solid cell counts as symbol 4, so wall,
    // filler and outside form one run.
    const auto symbolOf = [](std::uint8_t cell) { return (Solid(cell) ? 4 : (cell & BoxBit) ? 1 : 0) + ((cell & TargetBit) ? 2 : 0); };
    const std::int32_t size = s.width * s.height;
    // i walks the flat cell array, so a run goes on from the end of one row into the next.
    for (std::int32_t i = 0; i < size;) {
        const int symbol = symbolOf(s.cells[i]);
        std::int32_t end = i + 1;
        while (end < size && symbolOf(s.cells[end]) == symbol) ++end;
        std::int32_t count = end - i;
        // A floor run of 3 or more becomes 7 followed by the extra count beyond 3, which is at
        // most 7 because a symbol holds three bits. Leftovers below 3 are written as plain zeros.
        // For example, 12 floors give 7, 7 (ten cells) then 0, 0.
        if (symbol == 0 && count > 1) {
            while (count > 0) {
                if (count < 3) {
                    for (; count > 0; --count) symbols.push_back(0);
                } else {
                    const std::int32_t extra = std::min(count - 3, 7);
                    symbols.insert(symbols.end(), {7, extra});
                    count -= 3 + extra;
                }
            }
        } else if (symbol == 4 && count > 1) {
            while (count > 0) {
                if (count <= 5) {
                    constexpr int shortRuns[6][2] = {{}, {4}, {5}, {4, 5}, {5, 5}, {5, 4}};
                    // The table gives one symbol for runs of 1 and 2, and two symbols for runs of
                    // 3 to 5.
                    symbols.insert(symbols.end(), shortRuns[count], shortRuns[count] + (count <= 2 ? 1 : 2));
                    count = 0;
                } else {
                    const std::int32_t extra = std::min(count - 6, 7);
                    symbols.insert(symbols.end(), {6, extra});
                    count -= 6 + extra;
                }
            }
        } else {
            // Single floor or solid cells, and every box or target run, get one symbol per cell.
            symbols.insert(symbols.end(), count, symbol);
        }
        i = end;
    }
    s.key = Packed(symbols);
}

PositionKey Key(const Board& board, std::vector<std::uint8_t>& picture) {
    // Every cell the person cannot reach, other than the board's outer ring, becomes filler. Two
    // positions with the same area and contents then look alike whatever lies beyond.
    const std::set<std::int32_t> area = PersonArea(board);
    Shape a;
    a.cells = board.cells;
    a.width = board.width;
    a.height = board.height;
    a.personColumn = board.personCell % board.width;
    a.personRow = board.personCell / board.width;
    for (std::int32_t row = 1; row < board.height - 1; ++row)
        for (std::int32_t column = 1; column < board.width - 1; ++column)
            if (!area.contains(row * board.width + column)) a.cells[row * board.width + column] = FillCode;
    // b is the mirrored copy, so its five turns later get codes 9 to 13, and a's get 1 to 5.
    Shape b = a;
    b.symmetry = 8;
    Mirror(b);
    Trim(a);
    Trim(b);
    Shape best;
    bool haveBest = false;
    const auto offer = [&](Shape& candidate) {
        Encode(candidate);
        // The best candidate has the shortest key, then the smallest bytes compared as unsigned,
        // then the smallest person row, then the smallest column. A full tie keeps the view
        // offered first.
        if (!haveBest || std::make_tuple(candidate.key.size(), candidate.key, candidate.personRow, candidate.personColumn) <
                             std::make_tuple(best.key.size(), best.key, best.personRow, best.personColumn)) {
            best = candidate;
            haveBest = true;
        }
    };
    offer(a);
    offer(b);
    // Each of the two views is turned five times in place and re-trimmed after each turn, giving
    // twelve candidates in all.
    for (Shape* shape : {&a, &b})
        for (int turn = 0; turn < 5; ++turn) {
            Rotate(*shape);
            Trim(*shape);
            ++shape->symmetry;
            offer(*shape);
        }
    picture = best.cells;
    // The person is returned as a row-major index into the chosen picture. This is the player
    // field the tests check.
    return {best.width, best.height, best.personRow * best.width + best.personColumn,
            static_cast<std::int32_t>(best.key.size()), best.symmetry, best.key};
}

}  // namespace dense

// ---------------------------------------------------------------------------------------------------------

TEST(EncodeShape, CodesRunsOfEachKind) {
    // Each case is a one-line or two-line picture and the symbols it must encode to. The cases
    // cover run lengths at the edges of the floor and solid codes.
    const std::string floor13(13, '-'), solid19(19, '#');
    struct Case {
        std::vector<std::string> picture;
        std::vector<int> symbols;
    } cases[] = {
        {{"-"}, {0}},
        {{"--"}, {0, 0}},
        {{"---"}, {7, 0}},
        {{"----------"}, {7, 7}},
        {{"-----------"}, {7, 7, 0}},
        {{"------------"}, {7, 7, 0, 0}},
        {{floor13}, {7, 7, 7, 0}},
        {{"#"}, {4}},
        {{"##"}, {5}},
        {{"###"}, {4, 5}},
        {{"####"}, {5, 5}},
        {{"#####"}, {5, 4}},
        {{"######"}, {6, 0}},
        {{"#############"}, {6, 7}},
        {{"##############"}, {6, 7, 4}},
        {{solid19}, {6, 7, 6, 0}},
        {{std::string(26, '#')}, {6, 7, 6, 7}},
        {{std::string(31, '#')}, {6, 7, 6, 7, 5, 4}},
        {{std::string(33, '-')}, {7, 7, 7, 7, 7, 7, 7, 0}},
        {{"F#F"}, {4, 5}},  // every solid code is one kind of cell
        {{"$$.**"}, {1, 1, 2, 3, 3}},
        {{"XX#"}, {6, 6, 4}},
        {{"-$-"}, {0, 1, 0}},
        {{"#--", "--#"}, {4, 7, 1, 4}},  // runs go on from one row into the next
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.picture));
        KeyShape shape = Picture(c.picture);
        // KeyLength is asked before encoding. It must predict the exact byte count that
        // EncodeShape then produces.
        const std::size_t length = poskey::KeyLength(shape);
        poskey::EncodeShape(shape);
        EXPECT_EQ(shape.key, Packed(c.symbols));
        EXPECT_EQ(length, shape.key.size());
    }
}

// Each case gives a picture, a person place, and the trimmed picture and place expected.
TEST(TrimShape, DropsSolidMarginsAndKeepsRowsInPlace) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        std::int32_t personColumn, personRow;
        std::vector<std::string> trimmed;
        std::int32_t trimmedColumn, trimmedRow;
    } cases[] = {
        {"nothing to drop", {"--", "-$"}, 1, 0, {"--", "-$"}, 1, 0},
        {"solid rows below go", {"-.", "F#", "##"}, 0, 0, {"-."}, 0, 0},
        {"even count of rows above", {"###", "FFF", "#-#", "F--"}, 1, 3, {"-#", "--"}, 0, 1},
        {"odd count widens with alternating walls", {"###", "#-#", "#--"}, 1, 1, {"#-", "--"}, 1, 0},
        {"odd count, person in the odd row", {"FF", "F-", "-."}, 0, 2, {"#F-", "-.#"}, 0, 1},
        {"columns at both sides", {"F-FF", "##.F"}, 2, 1, {"-F", "#."}, 1, 1},
        {"outside cells can stay after widening", {"XXX", "X-X", "X--"}, 1, 1, {"X-", "--"}, 1, 0},
    };
    // For example, in "even count of rows above" two solid rows go, which keeps parity with no
    // widening. The person at (1, 3) moves to row 1, and dropping the left column puts it at
    // column 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyShape shape = Picture(c.picture, c.personColumn, c.personRow);
        poskey::TrimShape(shape);
        EXPECT_EQ(Rows(shape), c.trimmed);
        EXPECT_EQ(shape.height, static_cast<std::int32_t>(c.trimmed.size()));
        EXPECT_EQ(shape.personColumn, c.trimmedColumn);
        EXPECT_EQ(shape.personRow, c.trimmedRow);
    }
}

// In the second case the height is 2, so a wall row is added below and then the rows are reversed.
// The person's row 1 stays row 1.
TEST(MirrorShape, ReversesRowsAndKeepsTheirParity) {
    struct Case {
        std::vector<std::string> picture;
        std::int32_t personRow;
        std::vector<std::string> mirrored;
        std::int32_t mirroredRow;
    } cases[] = {
        {{"-$", ".-", "*-"}, 0, {"*-", ".-", "-$"}, 2},
        {{"-$", ".-"}, 1, {"##", ".-", "-$"}, 1},
        {{"-"}, 0, {"-"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.picture));
        KeyShape shape = Picture(c.picture, 0, c.personRow);
        poskey::MirrorShape(shape);
        EXPECT_EQ(Rows(shape), c.mirrored);
        EXPECT_EQ(shape.personRow, c.mirroredRow);
        EXPECT_EQ(shape.personColumn, 0);
    }
}

// Turning moves every cell one place forward in the turn order of directions, for pictures of many sizes taken
// in an order that makes the cached coordinates grow in width and in height separately.
TEST(RotateShape, TurnsNeighboursClockwiseAndFitsThePicture) {
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 2}, {2, 5}, {7, 3}, {4, 4}, {9, 1}, {1, 9}, {6, 11}, {12, 6}, {5, 5}};
    // Left, Right, UpLeft, DownLeft, UpRight, DownRight become UpLeft, DownRight, UpRight, Left, Right, DownLeft.
    constexpr int turnedDirection[6] = {UpLeft, DownRight, UpRight, Left, Right, DownLeft};
    // For each size, a box and the person are put in one cell at a time, and the shape is turned.
    // The person's new place shows where that cell went.
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        std::map<Doubled, Doubled> turned;  // old place -> new place, followed through the person
        std::int32_t newWidth = 0, newHeight = 0;
        for (std::int32_t y = 0; y < h; ++y) {
            for (std::int32_t x = 0; x < w; ++x) {
                std::vector<std::string> rows(h, std::string(w, '-'));
                rows[y][x] = '$';
                KeyShape shape = Picture(rows, x, y);
                poskey::RotateShape(shape);
                newWidth = shape.width;
                newHeight = shape.height;
                const std::vector<std::uint8_t> cells = poskey::DenseCells(shape);
                ASSERT_LT(shape.personColumn, newWidth);
                ASSERT_LT(shape.personRow, newHeight);
                // The box went where the person went, and nothing else holds it.
                EXPECT_EQ(std::count(cells.begin(), cells.end(), BoxBit), 1);
                EXPECT_EQ(cells[shape.personRow * newWidth + shape.personColumn], BoxBit);
                // Filler must fill exactly the new cells that no old cell reached, so no old cell
                // is lost or doubled.
                EXPECT_EQ(std::count(cells.begin(), cells.end(), FillCode), newWidth * newHeight - w * h);
                // Kept cells stay in row order, which the coding relies on.
                EXPECT_TRUE(std::is_sorted(shape.cells.begin(), shape.cells.end(), [](const auto& p, const auto& q) {
                    return std::pair(p.y, p.x) < std::pair(q.y, q.x);
                }));
                turned[ToDoubled(x, y)] = ToDoubled(shape.personColumn, shape.personRow);
            }
        }
        std::set<std::int32_t> usedRows, usedColumns;
        for (const auto& [from, to] : turned) {
            usedRows.insert(to.y);
            usedColumns.insert((to.x2 - (to.y & 1)) / 2);
            // Every pair of old neighbours in direction d must end up as neighbours in the turned
            // direction.
            for (int d = 0; d < 6; ++d) {
                const Doubled next{from.x2 + DirectionStep[d].x2, from.y + DirectionStep[d].y};
                auto it = turned.find(next);
                if (it == turned.end()) continue;
                const Doubled step = DirectionStep[turnedDirection[d]];
                EXPECT_EQ(it->second, (Doubled{to.x2 + step.x2, to.y + step.y})) << "direction " << d;
            }
        }
        // The new rectangle is no larger than the turned cells need.
        EXPECT_TRUE(usedRows.contains(0) && usedRows.contains(newHeight - 1));
        EXPECT_TRUE(usedColumns.contains(0) && usedColumns.contains(newWidth - 1));
    }
}

TEST(RotateShape, SixTurnsGiveTheTrimmedPictureBack) {
    const std::vector<std::vector<std::string>> pictures = {
        {"-$.", "*--"},
        {"#-F", "--.", "$-#", "-F-"},
        {"-", "-", "$", "-", "."},
        {"--------$"},
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(Joined(picture));
        // The person starts at column 1, or at 0 when the picture is one cell wide.
        KeyShape original = Picture(picture, 1 % static_cast<std::int32_t>(picture[0].size()), 0);
        poskey::TrimShape(original);
        KeyShape shape = original;
        for (int turn = 0; turn < 6; ++turn) {
            poskey::RotateShape(shape);
            poskey::TrimShape(shape);
        }
        // Solid cells at the corners may come back as another solid code.
        EXPECT_EQ(SolidAsWall(Rows(shape)), SolidAsWall(Rows(original)));
        EXPECT_EQ(shape.personColumn, original.personColumn);
        EXPECT_EQ(shape.personRow, original.personRow);
    }
}

// CompareKeys returns 1 when the candidate should replace the best, -1 when the best stays, and 0
// when they are equal.
TEST(CompareKeys, ShorterThenSmallerBytesWin) {
    struct Case {
        std::vector<std::uint8_t> best, candidate;
        int expected;
    } cases[] = {
        {{0x01, 0x00}, {0xFF}, 1},
        {{0xFF}, {0x01, 0x00}, -1},
        {{0x12, 0x34}, {0x12, 0x34}, 0},
        {{0x12, 0x80}, {0x12, 0x7F}, 1},  // bytes compare unsigned
        {{0x11, 0xFF}, {0x12, 0x00}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.best) + " vs " + ::testing::PrintToString(c.candidate));
        KeyShape best, candidate;
        best.key = c.best;
        candidate.key = c.candidate;
        EXPECT_EQ(poskey::CompareKeys(best, candidate), c.expected);
    }
}

// ---------------------------------------------------------------------------------------------------------

TEST(ComputeKey, KnownLevels) {
    // Expected fields run width, height, player, length, transform, bytes. In the row case, the
    // view turned three times reads person, box, target as symbols 0, 1, 2, which is bits
    // 000001010 and bytes 0x05, 0x00. The unturned view would give 0x44, 0x00.
    struct Case {
        const char* name;
        std::vector<std::string> level;
        PositionKey expected;
    } cases[] = {
        {"target, box and person in a row", ThreeInARow, {3, 1, 0, 2, 3, {0x05, 0x00}}},
        {"small room", SmallRoom, {6, 3, 10, 4, 0, {0x9D, 0x95, 0xC4, 0xE8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = LevelWithPerson(c.level);
        ASSERT_TRUE(board);
        const PositionKey key = board->ComputeKey();
        ASSERT_FALSE(key.Empty());
        EXPECT_EQ(key.width, c.expected.width);
        EXPECT_EQ(key.height, c.expected.height);
        EXPECT_EQ(key.player, c.expected.player);
        EXPECT_EQ(key.length, c.expected.length);
        EXPECT_EQ(key.transform, c.expected.transform);
        EXPECT_EQ(key.picture, c.expected.picture);
    }
}

// Keys are stored in players' record files: every level must key as the dense builder keys it, seen from every
// side and with the person at a few places of its area.
TEST(ComputeKey, SameAsTheDenseBuilder) {
    std::vector<std::vector<std::string>> texts = SampleLevels();
    // Levels from the project's level folder are added to the samples.
    for (auto& level : LevelsIn(ZELVORIN_LEVELS_DIR)) texts.push_back(level);
    for (const auto& text : texts) {
        auto level = LevelWithPerson(text);
        if (!level) continue;
        // Every level is checked from all twelve sides.
        for (int symmetry : Symmetries) {
            auto turned = LevelWithPerson(TransformedText(*level, symmetry));
            ASSERT_TRUE(turned);
            const std::set<std::int32_t> area = PersonArea(*turned);
            // The stride keeps about four or five person places per side, spread through the area.
            // Those places may include cells that hold boxes.
            const std::size_t stride = area.size() / 4 + 1;
            std::size_t n = 0;
            for (std::int32_t cell : area) {
                if (n++ % stride != 0) continue;
                auto moved = CopyBoard(*turned);
                moved->personCell = cell;
                SCOPED_TRACE("symmetry " + std::to_string(symmetry) + ", person at " + std::to_string(cell) + "\n" +
                             Joined(TransformedText(*level, symmetry)));
                std::vector<std::uint8_t> picture, densePicture;
                const PositionKey key = KeyOf(*moved, &picture);
                const PositionKey expected = dense::Key(*moved, densePicture);
                // The whole key and the returned picture must both match the dense builder, byte
                // for byte.
                EXPECT_EQ(key, expected);
                EXPECT_EQ(picture, densePicture);
            }
        }
    }
}

// A corridor far longer than a level may be keys in the time and memory of its cells, though turned on its
// side it would stand in a rectangle of some 20 billion cells.
TEST(ComputeKey, LongCorridorCostsItsCells) {
    constexpr std::int32_t Length = 200000;
    Board corridor;
    corridor.width = Length + 2;
    corridor.height = 3;
    corridor.cells.assign(static_cast<std::size_t>(corridor.width) * 3, WallCode);
    // The middle row is floor from column 1 to Length, with the person at its left end, a box
    // beside it and a target at the far end.
    for (std::int32_t x = 1; x <= Length; ++x) corridor.cells[static_cast<std::size_t>(corridor.width + x)] = 0;
    corridor.cells[static_cast<std::size_t>(corridor.width + 2)] = BoxBit;
    corridor.cells[static_cast<std::size_t>(corridor.width + Length)] = TargetBit;
    corridor.personCell = corridor.width + 1;
    std::vector<std::uint8_t> picture;
    const PositionKey key = KeyOf(corridor, &picture);
    EXPECT_EQ(key.width, Length);
    EXPECT_EQ(key.height, 1);
    // The picture must hold just the corridor's cells, one row of Length cells.
    ASSERT_EQ(picture.size(), static_cast<std::size_t>(Length));
    EXPECT_EQ(picture[static_cast<std::size_t>(key.player)], 0);
    EXPECT_EQ(std::count(picture.begin(), picture.end(), BoxBit), 1);
    EXPECT_EQ(std::count(picture.begin(), picture.end(), TargetBit), 1);
}

TEST(ComputeKey, SameKeyFromEverySide) {
    for (const auto& text : SampleLevels()) {
        SCOPED_TRACE(Joined(text));
        auto level = LevelWithPerson(text);
        ASSERT_TRUE(level);
        std::vector<std::uint8_t> picture;
        const PositionKey key = KeyOf(*level, &picture);
        // Width, height, player, length and bytes must not depend on the side the level was drawn
        // from. The transform does depend on it, so it is not compared.
        for (int symmetry : Symmetries) {
            SCOPED_TRACE("symmetry " + std::to_string(symmetry) + "\n" + Joined(TransformedText(*level, symmetry)));
            auto turned = LevelWithPerson(TransformedText(*level, symmetry));
            ASSERT_TRUE(turned);
            std::vector<std::uint8_t> turnedPicture;
            const PositionKey turnedKey = KeyOf(*turned, &turnedPicture);
            EXPECT_EQ(turnedKey.width, key.width);
            EXPECT_EQ(turnedKey.height, key.height);
            EXPECT_EQ(turnedKey.player, key.player);
            EXPECT_EQ(turnedKey.length, key.length);
            EXPECT_EQ(turnedKey.picture, key.picture);
            // Filler may be FillCode or WallCode depending on the side the level was drawn from.
            EXPECT_EQ(SolidAsWall(Rows(turnedPicture, key.width)), SolidAsWall(Rows(picture, key.width)));
        }
    }
}

// The returned picture is the level seen through keyTransform, cut down to the person's area: each open cell of
// the picture lies on the matching cell of the area, with the same box and target, and the person on the person.
TEST(ComputeKey, PictureIsTheLevelThroughItsTransform) {
    for (const auto& text : SampleLevels()) {
        SCOPED_TRACE(Joined(text));
        auto level = LevelWithPerson(text);
        ASSERT_TRUE(level);
        std::vector<std::uint8_t> picture;
        const PositionKey key = KeyOf(*level, &picture);
        ASSERT_EQ(picture.size(), static_cast<std::size_t>(key.width * key.height));
        SCOPED_TRACE("keyTransform " + std::to_string(key.transform) + "\n" + Joined(Rows(picture, key.width)));

        // Redrawing the level through the key's transform should reproduce the chosen view, up to
        // a shift.
        auto seen = LevelWithPerson(TransformedText(*level, key.transform));
        ASSERT_TRUE(seen);
        const std::set<std::int32_t> area = PersonArea(*seen);
        const Doubled personInPicture = ToDoubled(key.player % key.width, key.player / key.width);
        const Doubled personInLevel = ToDoubled(seen->personCell % seen->width, seen->personCell / seen->width);
        // The shift is taken from the person's place in both grids.
        const std::int32_t shiftX2 = personInLevel.x2 - personInPicture.x2;
        const std::int32_t shiftY = personInLevel.y - personInPicture.y;
        // A shift with unequal parity would not be a translation of the doubled grid, so the
        // comparison below would be meaningless.
        ASSERT_EQ(shiftX2 % 2 != 0, shiftY % 2 != 0);

        std::size_t openCells = 0;
        for (std::int32_t y = 0; y < key.height; ++y) {
            for (std::int32_t x = 0; x < key.width; ++x) {
                const std::uint8_t cell = picture[y * key.width + x];
                const Doubled d = ToDoubled(x, y);
                const std::int32_t row = d.y + shiftY;
                const std::int32_t x2 = d.x2 + shiftX2;
                const std::int32_t column = (x2 - (row & 1)) / 2;
                const std::int32_t index = row * seen->width + column;
                // x2 - (row & 1) is checked before the division is trusted, because integer
                // division would turn -1 / 2 into column 0.
                const bool inArea = row >= 0 && row < seen->height && x2 - (row & 1) >= 0 &&
                                    column < seen->width && area.contains(index);
                if (cell & SolidMask) {
                    EXPECT_FALSE(inArea) << "solid picture cell " << x << "," << y << " covers the area";
                    continue;
                }
                ++openCells;
                ASSERT_TRUE(inArea) << "open picture cell " << x << "," << y << " lies off the area";
                EXPECT_EQ(cell, seen->cells[index]) << "picture cell " << x << "," << y;
            }
        }
        // Every area cell is covered by exactly one open picture cell, since the counts match and
        // each open cell maps into the area.
        EXPECT_EQ(openCells, area.size());

        // Trimmed: the first and last row and column each hold an open cell.
        auto open = [&](std::int32_t x, std::int32_t y) { return (picture[y * key.width + x] & SolidMask) == 0; };
        bool top = false, bottom = false, left = false, right = false;
        for (std::int32_t x = 0; x < key.width; ++x) {
            top = top || open(x, 0);
            bottom = bottom || open(x, key.height - 1);
        }
        for (std::int32_t y = 0; y < key.height; ++y) {
            left = left || open(0, y);
            right = right || open(key.width - 1, y);
        }
        EXPECT_TRUE(top && bottom && left && right);
    }
}

TEST(ComputeKey, CellsBeyondTheAreaDoNotMatter) {
    struct Case {
        const char* name;
        std::vector<std::string> level;
    } cases[] = {
        {"boxes and targets outside the walls",
         {
             "  # # # # # #   $ .",
             " # - - - - - #",
             "# - $ . - @ - #   *",
             " # - - - - - #",
             "  # # # # # #",
         }},
        {"a second closed room beside it",
         {
             "  # # # # # # # # #",
             " # - - - - - # . $ #",
             "# - $ . - @ - # - - #",
             " # - - - - - # # # #",
             "  # # # # # #",
         }},
        {"walls doubled and floor around them",
         {
             "- - # # # # # # - -",
             " - # # # # # # # -",
             "- # - - - - - # # -",
             " # - $ . - @ - # -",
             "- # - - - - - # # -",
             " - # # # # # # # -",
         }},
    };
    // The plain small room gives the reference key. Each case surrounds the same room with things
    // the person cannot reach.
    auto plain = LevelWithPerson(SmallRoom);
    ASSERT_TRUE(plain);
    const PositionKey expected = KeyOf(*plain);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = LevelWithPerson(c.level);
        ASSERT_TRUE(board);
        EXPECT_EQ(KeyOf(*board), expected);
    }
}

// The crooked room has no symmetry, so one orientation is chosen wherever the person stands and each place in the
// area gives its own person field over the same picture.
TEST(ComputeKey, PersonPlaceChangesOnlyThePersonField) {
    auto level = LevelWithPerson(CrookedRoom);
    ASSERT_TRUE(level);
    std::vector<std::uint8_t> picture;
    const PositionKey key = KeyOf(*level, &picture);
    std::set<std::int32_t> players;
    // The person is placed on every cell of the area except those with a box.
    for (std::int32_t cell : PersonArea(*level)) {
        if (level->cells[cell] & BoxBit) continue;
        SCOPED_TRACE("person at " + std::to_string(cell));
        auto moved = CopyBoard(*level);
        moved->personCell = cell;
        std::vector<std::uint8_t> movedPicture;
        const PositionKey movedKey = KeyOf(*moved, &movedPicture);
        EXPECT_EQ(movedKey.width, key.width);
        EXPECT_EQ(movedKey.height, key.height);
        EXPECT_EQ(movedKey.length, key.length);
        EXPECT_EQ(movedKey.picture, key.picture);
        EXPECT_EQ(movedPicture, picture);
        EXPECT_EQ(movedKey.transform, key.transform);
        ASSERT_GE(movedKey.player, 0);
        ASSERT_LT(movedKey.player, key.width * key.height);
        // The person's picture cell must be neither solid nor a box.
        EXPECT_EQ(movedPicture[movedKey.player] & (SolidMask | BoxBit), 0);
        players.insert(movedKey.player);
    }
    // Each distinct place gives a distinct player field, because the picture and transform stay
    // fixed.
    EXPECT_EQ(players.size(), PersonArea(*level).size() - 3);  // every place but the three boxes
}

// Between equal pictures the person decides, higher first, then further left: rooms that look the same from
// several sides key the same wherever their person stands on a corner that a symmetry maps to another.
TEST(ComputeKey, PersonBreaksTiesBetweenEqualPictures) {
    // Each case gives the expected player index and transform. Each room looks the same from
    // several sides, so only the person's place decides.
    struct Case {
        const char* name;
        std::vector<std::string> level;
        std::int32_t player, transform;
    } cases[] = {
        {"row, person at the left", {"  # # # #", " # @ - - #", "  # # # #"}, 0, 0},
        {"row, person at the right", {"  # # # #", " # - - @ #", "  # # # #"}, 0, 3},
        {"hexagon, person top left", {"   # # #", "  # @ - #", " # - - - #", "  # - - #", "   # # #"}, 1, 0},
        {"hexagon, person bottom right", {"   # # #", "  # - - #", " # - - - #", "  # - @ #", "   # # #"}, 1, 3},
        {"hexagon, person at the left", {"   # # #", "  # - - #", " # @ - - #", "  # - - #", "   # # #"}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = LevelWithPerson(c.level);
        ASSERT_TRUE(board);
        const PositionKey key = KeyOf(*board);
        EXPECT_EQ(key.player, c.player);
        EXPECT_EQ(key.transform, c.transform);
    }
}

TEST(ComputeKey, BoardWithoutPersonGetsNoKey) {
    auto board = LevelFromRows({"  # # #", " # - . #", "  # # #"});
    ASSERT_TRUE(board);
    // The parser accepts the level but sets personCell to -1 when there is no person, and
    // ComputeKey then returns an empty key.
    ASSERT_EQ(board->personCell, -1);
    EXPECT_TRUE(board->ComputeKey().Empty());
}

// A builder keeps its scratch from key to key; what the last, smaller room left there changes nothing.
TEST(ComputeKey, AReusedBuilderGivesTheKeysOfAFreshOne) {
    auto small = LevelWithPerson(SmallRoom);
    auto crooked = LevelWithPerson(CrookedRoom);
    ASSERT_TRUE(small && crooked);
    const PositionKey fresh = KeyOf(*crooked);
    PositionKeyBuilder builder;
    // The crooked room is keyed first, then the smaller room, then the crooked room again. Its
    // third key must equal a fresh builder's key in the fields compared.
    builder.Compute(*crooked);
    builder.Compute(*small);
    const PositionKey again = builder.Compute(*crooked);
    EXPECT_EQ(again.picture, fresh.picture);
    EXPECT_EQ(again.player, fresh.player);
    EXPECT_EQ(again.transform, fresh.transform);
    EXPECT_EQ(again.width, fresh.width);
}

}  // namespace
