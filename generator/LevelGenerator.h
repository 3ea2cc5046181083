// Making new levels: a carved hexagonal room whose boxes are pulled backwards off their targets.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "board/Board.h"
#include "board/MoveEngine.h"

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
    int outwardPercent = 0;  // the chance that a pull must take a box farther from the targets, when one can
    TargetLayout targets = TargetLayout::Scattered;
};

// The generator draws its numbers from a std::mt19937, whose sequence the standard fixes, and scales them
// itself rather than through the library's distributions, which differ between libraries: a seed makes the
// same level everywhere.
int RandomBelow(std::mt19937& random, int count);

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

// Looks at up to samples positions of the layers from depth down (the deepest when depth is -1) and keeps the
// one with the most pushes and, among those, the most box changes; positions where one box takes more than
// maxShare of the pushes are passed over. False when no position qualified.
bool PickHardLevel(const PullSearch& search, int samples, double maxShare, std::mt19937& random, HardLevel& picked,
                   std::int32_t depth = -1);

// What a room's backward search found when its hardest start was picked.
struct DeepenReport {
    bool cutShort = false;       // the search stopped at its limit, so deeper positions may exist
    std::size_t positions = 0;   // positions the search stored
    std::int32_t depth = -1;     // pushes of its deepest layer
};

// Searches the room backwards over up to maxPositions positions and picks its hardest start as PickHardLevel
// does. False when the room is unsuitable or no position qualified.
bool DeepenRoom(const Board& room, std::size_t maxPositions, int samples, double maxShare, std::mt19937& random,
                HardLevel& picked, DeepenReport& report);

// The share of the pushes that move the most pushed box; boxes are followed as they travel. 1 for moves that
// do not play out.
double BusiestBoxShare(const Board& start, const std::string& moves);

// A random level for a player: its room size and how hard it should be, both in a few steps.
enum class RandomSize { Small, Medium, Large };
enum class RandomDifficulty { Gentle, Fair, Hard, Fierce };

struct RandomRequest {
    std::uint32_t seed = 1;
    RandomSize size = RandomSize::Medium;
    RandomDifficulty difficulty = RandomDifficulty::Fair;
};

struct RandomProgress {
    int room = 0;                 // rooms tried so far, the one being searched included
    std::uint64_t positions = 0;  // positions the backward search has stored in this room
    double share = 0;             // a rough share of the work done, 0 to 1
};

struct RandomControl {
    const std::atomic<bool>* stop = nullptr;  // heeded within milliseconds in every phase
    std::function<void(const RandomProgress&)> progress;  // on the generating thread, about ten times a second
};

enum class RandomOutcome { Made, Stopped, Failed };

// Makes the level of a request: the same request always gives the same level. Its pushes are the fewest
// (the backward search proves them), and its solution plays from the start to solved.
RandomOutcome GenerateRandomLevel(const RandomRequest& request, const RandomControl& control, HardLevel& made);

// Short names of the steps, for titles and command lines ("small", "fair"...); Parse* answer false for others.
const char* RandomSizeName(RandomSize size);
const char* RandomDifficultyName(RandomDifficulty difficulty);
bool ParseRandomSize(const std::string& text, RandomSize& size);
bool ParseRandomDifficulty(const std::string& text, RandomDifficulty& difficulty);
// "Random 123 (medium, fair)": the title a random level carries, which names all it needs to be made again.
std::string RandomTitle(const RandomRequest& request);
