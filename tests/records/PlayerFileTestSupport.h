// Helpers of the record file tests: raw bytes of the file, its fields, levels with their keys, and
// turned and mirrored copies of a level drawn as text.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LevelText.h"
#include "board/Board.h"
#include "records/MoveText.h"
#include "records/RecordCache.h"

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

inline std::uint32_t U32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b.at(at)) | static_cast<std::uint32_t>(b.at(at + 1)) << 8 |
           static_cast<std::uint32_t>(b.at(at + 2)) << 16 | static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}
inline std::uint16_t U16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}
inline void SetU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void SetU16(Bytes& b, std::size_t at, std::uint32_t v) {
    b.at(at) = static_cast<std::uint8_t>(v);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

struct Record {
    std::uint32_t left, right, parent;
    std::uint16_t width, height, player, length, solution, reserved;
};

inline Record RecordAt(const Bytes& b, std::uint32_t at) {
    return {U32(b, at),      U32(b, at + 4),  U32(b, at + 8),  U16(b, at + 12), U16(b, at + 14),
            U16(b, at + 16), U16(b, at + 18), U16(b, at + 20), U16(b, at + 22)};
}

inline std::uint32_t BucketOf(const PositionKey& k) { return static_cast<std::uint32_t>((k.width * k.height + k.length) % 256); }
inline std::uint32_t RootOf(const Bytes& file, const PositionKey& k) { return U32(file, 256 + 4 * BucketOf(k)); }

// A level as the game holds it: the Board as loaded, and its record cache with the key already made.
struct KeyedLevel {
    std::unique_ptr<Board> board;
    RecordCache record;

    explicit operator bool() const { return board != nullptr; }
    const Board& operator*() const { return *board; }
    const Board* operator->() const { return board.get(); }
};

inline KeyedLevel Keyed(const std::string& text) {
    KeyedLevel level{LevelFromText(text), {}};
    if (level.board) level.record.key = level.board->ComputeKey();
    return level;
}

// The same picture turned by 60 degrees, using cube coordinates of the hexagons; quite unlike the
// position key's own arithmetic, so that the two check each other.
inline std::string Turned(const std::string& text) {
    struct Cell {
        int q, r;
        char c;
    };
    std::vector<Cell> cells;
    std::istringstream in(text);
    int y = 0;
    int parity = -1;
    for (std::string row; std::getline(in, row); ++y) {
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            if (row[static_cast<std::size_t>(x)] == ' ') continue;
            if (parity < 0) parity = ((x - y) % 2 + 2) % 2;
            cells.push_back({(x - y - parity) / 2, y, row[static_cast<std::size_t>(x)]});
        }
    }
    int minX = 1 << 30, minY = 1 << 30, maxY = -(1 << 30);
    for (Cell& cell : cells) {
        const int q = -cell.r;
        const int r = cell.q + cell.r;
        cell.q = q;
        cell.r = r;
        minX = std::min(minX, 2 * q + r);
        minY = std::min(minY, r);
        maxY = std::max(maxY, r);
    }
    std::vector<std::string> rows(static_cast<std::size_t>(maxY - minY + 1));
    for (const Cell& cell : cells) {
        std::string& row = rows[static_cast<std::size_t>(cell.r - minY)];
        const auto x = static_cast<std::size_t>(2 * cell.q + cell.r - minX);
        if (row.size() <= x) row.resize(x + 1, ' ');
        row[x] = cell.c;
    }
    std::string out;
    for (const std::string& row : rows) out += row + "\n";
    return out;
}

inline std::string Mirrored(const std::string& text) {
    std::vector<std::string> rows;
    std::istringstream in(text);
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    std::string out;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) out += *row + "\n";
    return out;
}

inline std::string Oriented(std::string text, int turns, bool mirror) {
    if (mirror) text = Mirrored(text);
    for (int i = 0; i < turns; ++i) text = Turned(text);
    return text;
}

// Plays a reversed move text letter by letter; true when every move is allowed and no target is left open.
inline bool ReplaySolves(const Board& level, const std::string& reversed) {
    std::vector<std::uint8_t> cells = level.cells;
    std::int32_t person = level.personCell;
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) {
        const int direction = LetterDirection(*it);
        if (direction < 0) return false;
        const std::int32_t next = level.Neighbour(person, direction);
        const std::uint8_t cell = cells[static_cast<std::size_t>(next)];
        if (cell & SolidMask) return false;
        const bool push = (*it >= 'A' && *it <= 'Z') || IsGroupLetter(*it);
        if (cell & BoxBit) {
            if (!push) return false;
            const std::int32_t behind = level.Neighbour(next, direction);
            if (cells[static_cast<std::size_t>(behind)] & BlockMask) return false;
            cells[static_cast<std::size_t>(next)] &= static_cast<std::uint8_t>(~BoxBit);
            cells[static_cast<std::size_t>(behind)] |= BoxBit;
        } else if (*it >= 'A' && *it <= 'Z') {
            return false;
        }
        person = next;
    }
    for (std::uint8_t cell : cells)
        if (cell != OutsideCode && (cell & (BoxBit | TargetBit)) == TargetBit) return false;
    return true;
}

// A room of five rows with the given middle text row.
inline std::string RoomAround(const std::string& middle) {
    return "# # # # # # # #\n"
           " # - - - - - - #\n"
           "# - - - - - - #\n"
           " # - - - - - - #\n" +
           middle + "\n" +
           " # - - - - - - #\n"
           "# # # # # # # #\n";
}

inline std::string Reversed(const std::string& text) { return std::string(text.rbegin(), text.rend()); }

// A Board drawn back as text in the collection format, with its person.
inline std::string TextOfBoard(const Board& board) {
    std::string text;
    for (std::int32_t y = 0; y < board.height; ++y) {
        std::string row(static_cast<std::size_t>(2 * board.width + 1), ' ');
        for (std::int32_t x = 0; x < board.width; ++x) {
            const std::int32_t cell = y * board.width + x;
            const std::uint8_t code = board.cells[static_cast<std::size_t>(cell)];
            char c = ' ';
            if (code == OutsideCode) c = ' ';
            else if (code & SolidMask) c = '#';
            else if (cell == board.personCell) c = (code & TargetBit) ? '+' : '@';
            else if ((code & (BoxBit | TargetBit)) == (BoxBit | TargetBit)) c = '*';
            else if (code & BoxBit) c = '$';
            else if (code & TargetBit) c = '.';
            else c = '-';
            row[static_cast<std::size_t>(2 * x + y % 2)] = c;
        }
        while (!row.empty() && row.back() == ' ') row.pop_back();
        if (!row.empty()) text += row + "\n";
    }
    return text;
}

// A box on a target fills the gap in the wall: with the person left of it or right of it, the picture is
// the same and the levels are not.
inline const std::string SharedPictureLeft =
    " # # # # # # # # # # # #\n"
    "#   .       #           #\n"
    " # @       *     $     #\n"
    "#     $     #       .   #\n"
    " #         #           #\n"
    "  # # # # # # # # # # #\n";
inline const std::string SharedPictureLeftSolution = "rrrRRllssUrrnrnrDsRllulllsUrrrrnrdLL";
inline const std::string SharedPictureRight =
    " # # # # # # # # # # # #\n"
    "#   .       #           #\n"
    " #         *   @ $     #\n"
    "#     $     #       .   #\n"
    " #         #           #\n"
    "  # # # # # # # # # # #\n";
inline const std::string SharedPictureRightSolution = "lLslsUrrnrrnDsRllululsRlsU";

// A level of a collection file, as text, with its number and a solution when one is known.
struct KnownLevel {
    std::string name;
    std::string text;
    std::string solution;  // playing order; empty when none is known
};

// Every level of the bundled collections, each with its solution from the test data, and of the public
// collections beside the project, without one.
std::vector<KnownLevel> BundledAndPublicLevels();
