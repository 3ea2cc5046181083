// The author's checks of a level.
#include <gtest/gtest.h>

#include <vector>

#include "LevelText.h"
#include "editor/LevelChecks.h"

namespace {

// Each drawing is expected to give exactly the listed kinds, in order. In the fourth case the
// person stands beyond a closed wall.
TEST(LevelChecks, FindingsOfDrawnLevels) {
    struct Case {
        const char* name;
        const char* level;
        std::vector<FindingKind> kinds;
    };
    const std::vector<Case> cases = {
        {"a sound level", Corridor, {}},
        {"two boxes, one target",
         "# # # # # # #\n"
         " # @ $ $ . #\n"
         "# # # # # # #\n",
         {FindingKind::CountMismatch}},
        {"a gap in the wall",
         "# # # # #\n"
         " # @ $ .\n"
         "# # # # #\n",
         {FindingKind::MissingWall}},
        {"the person outside a closed room",
         "# # # #\n"
         " # $ . #   @\n"
         "# # # #\n",
         {FindingKind::PersonOutside}},
        {"a box in a corner it cannot leave",
         "# # # # # #\n"
         " #$ @ - - #\n"
         "# - $ . . #\n"
         " # # # # #\n",
         {FindingKind::DeadBox}},
        {"no person",
         "# # # # #\n"
         " # $ . #\n"
         "# # # # #\n",
         {FindingKind::NoPerson}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Board> level = LevelFromText(c.level);
        ASSERT_TRUE(level);
        std::vector<FindingKind> kinds;
        // Only the kinds are compared. Cells and counts are tested through their texts below.
        for (const LevelFinding& f : CheckLevel(*level)) kinds.push_back(f.kind);
        EXPECT_EQ(kinds, c.kinds);
    }
}

// The fields are kind, cell, boxes and targets. Box and target take the plural form whenever their
// count is not 1, and a dead box names its cell number.
TEST(LevelChecks, TextsOfFindings) {
    EXPECT_EQ(FindingText({FindingKind::CountMismatch, -1, 1, 2}), "1 box but 2 targets");
    EXPECT_EQ(FindingText({FindingKind::CountMismatch, -1, 3, 1}), "3 boxes but 1 target");
    EXPECT_EQ(FindingText({FindingKind::DeadBox, 17}), "the box on cell 17 starts where it can reach no target");
}

}  // namespace
