// Making new levels: a carved hexagonal room whose boxes are pulled backwards off their targets.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "board/Board.h"
#include "records/MoveText.h"

class PullSearch;

enum class TargetLayout { Scattered, Clustered };

struct GeneratorOptions {
    int columns = 12;     // inner cells across, walls included
    int rows = 10;        // inner rows, walls included
    int floorCells = 40;  // size of the carved room
    int pillars = 3;      // wall pieces placed inside the room
    int pillarLength = 1; // cells of the longest wall piece
    int boxes = 3;
    int pulls = 300;      // backward moves made from the solved position
    TargetLayout targets = TargetLayout::Scattered;
};

// A carved room with a box on every target and the person on free floor; null when the room came
// out too small for the boxes.
std::unique_ptr<Board> GenerateRoom(const GeneratorOptions& options, std::mt19937& random);

// A level whose every box was pulled from a target, so it is solvable by construction; null when the
// room came out too small for the boxes.
std::unique_ptr<Board> GenerateLevel(const GeneratorOptions& options, std::mt19937& random);

// A position found by a finished or stopped pull search, with a solution of the fewest pushes.
struct HardLevel {
    Board level;
    std::string solution;      // playing order
    MoveCounts counts;
    double busiestBoxShare = 0;  // the share of the pushes that fall on the most pushed box
};

// Looks at up to samples positions of the deepest layers of a search and keeps the one with the most
// pushes and, among those, the most box changes; positions where one box takes more than maxShare of
// the pushes are passed over. False when no position qualified.
bool PickHardLevel(const PullSearch& search, int samples, double maxShare, std::mt19937& random, HardLevel& picked);
