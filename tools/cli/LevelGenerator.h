// Making new levels: a carved hexagonal room whose boxes are pulled backwards off their targets.
#pragma once

#include <cstdint>
#include <memory>
#include <random>

class Board;

struct GeneratorOptions {
    int columns = 12;     // inner cells across, walls included
    int rows = 10;        // inner rows, walls included
    int floorCells = 40;  // size of the carved room
    int pillars = 3;      // single wall cells placed inside the room
    int boxes = 3;
    int pulls = 300;      // backward moves made from the solved position
};

// A level whose every box was pulled from a target, so it is solvable by construction; null when the
// room came out too small for the boxes.
std::unique_ptr<Board> GenerateLevel(const GeneratorOptions& options, std::mt19937& random);
