// The walking search: breadth-first over the cells, in scratch storage the search object owns and reuses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/NeighbourTable.h"

// One search object serves any number of searches, one at a time; two objects may search at once.
// Where a search takes cells, they replace the Board's own cells (same size); the Board gives the shape.
class WalkSearch {
public:
    // Steps from start to target, -1 when there is no walk or either end is unfit. Without a target
    // (negative) the number of cells reached. fromBox lets the walk start on a box of the Board's cells.
    // distances, when given, receives 1 + the steps to every cell reached and is left alone elsewhere.
    std::int32_t Distance(const Board& board, std::int32_t start, std::int32_t target, bool fromBox,
                          const std::uint8_t* cells = nullptr, std::int32_t* distances = nullptr);

    // 1 + the steps from start to every cell reached, 0 elsewhere; empty when start is unfit.
    CellMap DistanceMap(const Board& board, std::int32_t start, const std::uint8_t* cells = nullptr);

    // The walk as reversed step letters (its first step last); returns its length, or -1.
    std::int32_t Path(const Board& board, std::int32_t start, std::int32_t target, std::string& text,
                      const std::uint8_t* cells = nullptr);

    // Marks with MarkCode every cell reachable from start in work (cells of the Board's shape whose border
    // ring is blocked). start itself must already be marked by the caller.
    void Flood(const Board& board, std::vector<std::uint8_t>& work, std::int32_t start);

private:
    std::int32_t Search(const NeighbourTable& table, std::uint8_t* cells, std::int32_t start, std::int32_t target,
                        std::int32_t* distances);

    std::vector<std::int32_t> queue;  // the breadth-first layers, one growing from each end
    std::vector<std::uint8_t> work;   // cells in which the search marks where it has been
    std::optional<NeighbourTable> ownTable;
};
