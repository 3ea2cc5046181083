// Breadth-first search backwards from the solved position: the fewest pushes that every position needs.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"

class PositionTable;
class SolverLevel;

struct PullProgress {
    std::uint64_t positions = 0;  // positions stored so far
    std::int32_t depth = 0;       // the layer being filled
};

struct PullOptions {
    std::size_t maxPositions = 2000000;               // positions stored before the search is cut short
    std::size_t memoryLimit = std::size_t{1} << 30;   // bytes the tables may take
    // Raised by the caller to stop at once; looked at every few tens of microseconds of work.
    const std::atomic<bool>* stop = nullptr;
    // Called on the searching thread about ten times a second.
    std::function<void(const PullProgress&)> progress;
};

// Pulling a box is a push played backwards, so a search that starts from every solved position and
// only pulls reaches exactly the positions that can be solved, each first at its fewest pushes. A search
// cut short keeps exact layers: every position it stored needs exactly its layer's pushes.
class PullSearch {
public:
    enum class Outcome { Finished, StateLimit, Stopped, Unsuitable };

    PullSearch();
    ~PullSearch();
    PullSearch(const PullSearch&) = delete;
    PullSearch& operator=(const PullSearch&) = delete;

    // The room is the Board's walls and targets; its boxes and person are ignored, and its floor is what
    // the targets connect to. StateLimit when the search reached maxPositions or the memory limit.
    // Unsuitable when the room has no targets or no floor left for the person once every target holds a box.
    Outcome Run(const Board& room, const PullOptions& options);
    Outcome Run(const Board& room, std::size_t maxPositions);

    std::size_t StateCount() const;
    // Pushes needed by the positions of the deepest layer reached.
    std::int32_t Depth() const { return layerStarts.empty() ? -1 : static_cast<std::int32_t>(layerStarts.size()) - 1; }
    // Positions that need exactly pushes pushes; the deepest layer is partial after StateLimit.
    std::vector<std::uint32_t> Layer(std::int32_t pushes) const;
    std::size_t LayerSize(std::int32_t pushes) const;

    // The position as a level: the room with its boxes, the person on the first cell of its area.
    Board Position(std::uint32_t state) const;
    // A solution with the fewest pushes, playing order, lower-case steps and upper-case pushes.
    std::string Solution(std::uint32_t state) const;

private:
    void Decode(std::uint32_t state, std::vector<std::uint16_t>& boxes, std::uint16_t& person) const;
    void Encode(const std::vector<std::uint16_t>& boxes, std::uint16_t person);

    Board room;
    std::unique_ptr<SolverLevel> level;
    std::unique_ptr<PositionTable> table;
    std::size_t boxCount = 0;
    std::size_t keyBytes = 0;  // sorted box cells, then the area's smallest cell; one byte each when they fit
    std::vector<std::uint8_t> key;
    std::vector<std::size_t> layerStarts;
};
