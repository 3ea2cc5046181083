// The playing field of one level: cell bytes on a hexagonal grid, the person, and the searches over them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/NeighbourTable.h"

// Cell byte layout. A cell is solid when byte & SolidMask != 0 and blocked when byte & BlockMask != 0.
constexpr std::uint8_t SolidMask = 0x1F;
constexpr std::uint8_t BoxBit = 0x20;
constexpr std::uint8_t TargetBit = 0x40;
constexpr std::uint8_t BlockMask = 0x3F;
constexpr std::uint8_t WallCode = 1;
constexpr std::uint8_t MarkCode = 29;
constexpr std::uint8_t FillCode = 30;
constexpr std::uint8_t OutsideCode = 0xFF;

enum Direction : int { Left = 0, Right = 1, UpLeft = 2, DownLeft = 3, UpRight = 4, DownRight = 5 };

constexpr Direction Opposite(Direction d) {
    constexpr Direction opposite[6] = {Right, Left, DownRight, UpRight, DownLeft, UpLeft};
    return opposite[d];
}

struct PositionKey;

// A table of one signed 32-bit entry per cell; empty means "none".
using CellMap = std::vector<std::int32_t>;

class Board {
public:
    virtual ~Board() = default;

    std::int32_t firstLine = 0;
    std::int32_t lastLine = 0;
    std::int32_t number = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t personCell = -1;
    std::int32_t openTargets = 0;
    bool mouseAllowed = true;
    const Board* origin = nullptr;  // not owned: the level Board a played copy was made from
    std::string author;
    std::string title;
    std::vector<std::uint8_t> cells;  // width * height bytes; empty means the Board has no cells
    // The neighbour table of this shape, shared by the level and every copy; null on a Board put together
    // by hand, for which each search makes its own.
    std::shared_ptr<const NeighbourTable> neighbours;

    std::int32_t Size() const { return width * height; }

    std::int32_t Neighbour(std::int32_t index, int direction) const;
    // The shared neighbour table when it fits the Board's shape, otherwise one made in spare.
    const NeighbourTable& Neighbours(std::optional<NeighbourTable>& spare) const;
    void CountOpenTargets();

    // Walking search (WalkSearch.cpp).
    std::int32_t WalkDistance(std::int32_t start, std::int32_t target, bool fromBox) const;
    CellMap DistanceMap(std::int32_t start) const;
    std::int32_t WalkPath(std::int32_t start, std::int32_t target, std::string& text) const;

    // Push planning (PushPlanner.cpp).
    std::int32_t PushCount(std::int32_t box, std::int32_t target) const;
    std::int32_t PushPath(std::int32_t box, std::int32_t target, std::string& text) const;
    CellMap PushReachMap(std::int32_t box) const;
    CellMap BoxesReaching(std::int32_t target, std::int32_t& bestBox) const;

    // Position key (PositionKey.cpp, which defines PositionKey). pictureOut, when given, receives the
    // canonical picture. An empty key when the Board has no person.
    PositionKey ComputeKey(std::vector<std::uint8_t>* pictureOut = nullptr) const;

    // Follows origin to the level Board (the one without origin).
    const Board* Level() const {
        const Board* b = this;
        while (b->origin) b = b->origin;
        return b;
    }
};

// The largest level the game accepts: this many cells across and down. Larger ones are dropped, so that
// every search and the position key stay within seconds and a few hundred MB.
constexpr std::int32_t MaxLevelSide = 1000;

// Builds a level Board from its text rows; consumed rows are left empty. Null when the rows hold no level
// or more than MaxLevelSide cells across or down. shapeTable, the neighbour table of a level built before,
// is shared when it fits the new level's shape, so that a file of many levels of one size holds one table.
std::unique_ptr<Board> BuildBoard(std::vector<std::string>& rows, std::int32_t number,
                                  const std::shared_ptr<const NeighbourTable>& shapeTable = nullptr);
std::unique_ptr<Board> CopyBoard(const Board& source);

