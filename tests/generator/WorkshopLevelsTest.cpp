// The generated collection: every level is solved by its kept solution, fits a window, and is no turned,
// mirrored or moved copy of another level of it, of the starter collection or of the public levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "board/MoveEngine.h"
#include "board/PositionKey.h"
#include "records/Collection.h"
#include "TempFolder.h"

namespace {

// The picture codes the person's whole area, so equal pictures are one level wherever its person stands there;
// the person's cell and the symmetry that was used are left out.
std::string KeyText(const PositionKey& key) {
    return std::to_string(key.width) + "x" + std::to_string(key.height) + ":" +
           std::string(key.picture.begin(), key.picture.end());
}

const std::string Workshop = std::string(ZELVORIN_LEVELS_DIR) + "/workshop.fvs";

std::map<int, std::string> ReadSolutions(const std::string& path) {
    std::map<int, std::string> solutions;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int number = 0;
        std::string moves;
        if (line.empty() || line[0] == '#') continue;
        if (words >> number >> moves) solutions[number] = moves;
    }
    return solutions;
}

TEST(WorkshopLevels, EveryKeptSolutionSolvesItsLevel) {
    Collection collection;
    collection.Load(Workshop);
    EXPECT_EQ(collection.title, "Workshop");
    EXPECT_EQ(collection.author, "Zelvorin team");
    ASSERT_GE(collection.SlotCount() - 1, 100);
    const auto solutions = ReadSolutions(std::string(ZELVORIN_TEST_DATA_DIR) + "/workshop-solutions.txt");
    EXPECT_EQ(solutions.size(), static_cast<std::size_t>(collection.SlotCount() - 1));
    int boxesLeast = 1000, boxesMost = 0, pushesMost = 0;
    for (std::int32_t n = 1; n < collection.SlotCount(); ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        ASSERT_TRUE(collection.IsLevel(n));
        const Board& level = *collection.levels[static_cast<std::size_t>(n)];
        EXPECT_FALSE(level.title.empty());
        EXPECT_LE(level.width - 2, 20);
        EXPECT_LE(level.height - 2, 16);
        int boxes = 0, targets = 0;
        for (std::uint8_t c : level.cells) {
            if (c & SolidMask) continue;
            boxes += (c & BoxBit) ? 1 : 0;
            targets += (c & TargetBit) ? 1 : 0;
        }
        EXPECT_EQ(boxes, targets);
        boxesLeast = std::min(boxesLeast, boxes);
        boxesMost = std::max(boxesMost, boxes);

        const auto solution = solutions.find(n);
        ASSERT_NE(solution, solutions.end());
        auto play = CopyBoard(level);
        MoveEngine engine(*play);
        for (char c : solution->second) ASSERT_NE(engine.Step(c), 0) << "at a move of " << solution->second;
        EXPECT_EQ(play->openTargets, 0);
        pushesMost = std::max(pushesMost, engine.Counts().pushes);
    }
    // Rooms of a few boxes and of many; the hardest well past the starter collection's 81 pushes.
    EXPECT_LE(boxesLeast, 2);
    EXPECT_GE(boxesMost, 12);
    EXPECT_GE(pushesMost, 100);
}

// Each workshop level must be new: no turned, mirrored or moved copy of another of them or of a level of others.
void ExpectNoWorkshopLevelRepeats(const std::vector<std::string>& others) {
    std::map<std::string, std::string> seen;
    auto add = [&seen](const std::string& path, bool ownLevels) {
        Collection collection;
        collection.Load(path);
        for (std::int32_t n = 1; n < collection.SlotCount(); ++n) {
            if (!collection.IsLevel(n)) continue;
            const std::string name = std::filesystem::path(path).filename().string() + " level " + std::to_string(n);
            const PositionKey key = collection.levels[static_cast<std::size_t>(n)]->ComputeKey();
            ASSERT_FALSE(key.Empty()) << name;
            const auto [at, fresh] = seen.emplace(KeyText(key), name);
            if (ownLevels) {
                EXPECT_TRUE(fresh) << name << " repeats " << at->second;
            }
        }
    };
    for (const std::string& path : others) add(path, false);
    add(Workshop, true);
}

TEST(WorkshopLevels, NoLevelRepeatsAnotherOrAStarterLevelUnderTurnsMirrorsOrPersonMoves) {
    ExpectNoWorkshopLevelRepeats({std::string(ZELVORIN_LEVELS_DIR) + "/starter.fvs"});
}

TEST(WorkshopLevels, NoLevelRepeatsAPublicLevel) {
    // The public levels are test input beside the checkout; a clone elsewhere has none to compare with.
    std::error_code error;
    std::vector<std::string> publicLevels;
    for (const auto& entry : std::filesystem::directory_iterator(ZELVORIN_PUBLIC_LEVELS_DIR, error))
        if (entry.path().extension() == ".txt") publicLevels.push_back(entry.path().string());
    if (error || publicLevels.empty())
        GTEST_SKIP() << "the public levels are not beside the project (" << ZELVORIN_PUBLIC_LEVELS_DIR
                     << "); the workshop levels were not compared with them";
    ExpectNoWorkshopLevelRepeats(publicLevels);
}

// The key the comparison rests on: the same level turned, mirrored or with its person elsewhere in its area
// gives the same key, and a box moved gives another.
TEST(WorkshopLevels, KeysSeeThroughTurnsMirrorsAndPersonMoves) {
    TempFolder folder;
    const auto load = [&folder](const std::string& text) {
        Collection c;
        c.Load(folder.Write("level.fvs", text));
        return c.levels.size() > 1 && c.levels[1] ? KeyText(c.levels[1]->ComputeKey()) : std::string();
    };
    const std::string base = load(
        "  # # # # #\n"
        " #   .   . #\n"
        "#   $   $   #\n"
        " # @       #\n"
        "  # # # # #\n");
    ASSERT_FALSE(base.empty());
    EXPECT_EQ(load("  # # # # #\n"
                   " #   .   . #\n"
                   "#   $   $   #\n"
                   " #       @ #\n"
                   "  # # # # #\n"),
              base);  // the person elsewhere in its area
    EXPECT_EQ(load("  # # # # #\n"
                   " #       @ #\n"
                   "#   $   $   #\n"
                   " #   .   . #\n"
                   "  # # # # #\n"),
              base);  // mirrored top to bottom
    EXPECT_NE(load("  # # # # #\n"
                   " #   .   . #\n"
                   "#   $     $ #\n"
                   " # @       #\n"
                   "  # # # # #\n"),
              base);  // a box moved
}

}  // namespace
