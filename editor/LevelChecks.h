// What an author should look at in a level before anybody plays it: the checks that need no search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Board;

enum class FindingKind {
    NoPerson,        // the level has no person and cannot be played
    CountMismatch,   // boxes and targets differ in number
    MissingWall,     // the person can walk off the drawn rows
    PersonOutside,   // the person stands outside the walls that hold every box and target
    DeadBox,         // a box starts where no pushes bring it onto a target
};

struct LevelFinding {
    FindingKind kind = FindingKind::NoPerson;
    std::int32_t cell = -1;  // the Board cell it concerns (DeadBox), else -1
    std::int32_t boxes = 0;  // CountMismatch: the two counts
    std::int32_t targets = 0;
};

// The findings of a level Board, the person's first, then the counts, the walls and the boxes.
std::vector<LevelFinding> CheckLevel(const Board& level);
// One line in words, as check --lint prints it.
std::string FindingText(const LevelFinding& finding);
