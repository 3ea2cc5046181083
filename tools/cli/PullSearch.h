// Breadth-first search backwards from the solved position: the fewest pushes that every position needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"

// Pulling a box is a push played backwards, so a search that starts from every solved position and
// only pulls reaches exactly the positions that can be solved, each first at its fewest pushes.
class PullSearch {
public:
    enum class Outcome { Finished, StateLimit, Unsuitable };

    // The room is the Board's walls and targets; its boxes and person are ignored, and its floor is what
    // the targets connect to. Unsuitable when the room has no targets, more than 254 floor cells, or no
    // floor left for the person once every target holds a box.
    Outcome Run(const Board& room, std::size_t maxStates);

    std::size_t StateCount() const { return parents.size(); }
    // Pushes needed by the positions of the deepest layer reached.
    std::int32_t Depth() const { return layerStarts.empty() ? -1 : static_cast<std::int32_t>(layerStarts.size()) - 1; }
    // Positions that need exactly pushes pushes; the deepest layer is partial after StateLimit.
    std::vector<std::uint32_t> Layer(std::int32_t pushes) const;

    // The position as a level: the room with its boxes, the person on the first cell of its area.
    Board Position(std::uint32_t state) const;
    // A solution with the fewest pushes, playing order, lower-case steps and upper-case pushes.
    std::string Solution(std::uint32_t state) const;

private:
    // Adds the position unless it is known; true when it was new.
    bool Insert(const std::uint8_t* key, std::uint32_t parent, std::uint8_t to, std::uint8_t direction);
    void Grow();
    std::size_t Hash(const std::uint8_t* key) const;
    // Marks the person's area from start among free floor and returns its smallest floor index.
    std::uint8_t Area(std::uint8_t start);

    Board room;
    std::vector<std::int32_t> floorCells;       // floor index -> cell
    std::vector<std::uint8_t> neighbours;       // 6 per floor index, NoFloor when not floor
    std::int32_t boxCount = 0;
    std::size_t keyLength = 0;                  // sorted box floor indexes, then the area's smallest index
    std::vector<std::uint8_t> keys;
    std::vector<std::uint32_t> parents;
    std::vector<std::uint8_t> pulledTo;         // the floor index the box was pulled onto
    std::vector<std::uint8_t> pullDirection;    // the direction the box moves when pushed back again
    std::vector<std::size_t> layerStarts;
    std::vector<std::uint32_t> slots;           // open addressing; 0 empty, else state + 1
    std::vector<std::uint8_t> occupied;         // per floor index
    std::vector<std::uint32_t> seen;            // per floor index, stamped
    std::uint32_t stamp = 0;
    std::vector<std::uint8_t> queue;

    static constexpr std::uint8_t NoFloor = 0xFF;
};
