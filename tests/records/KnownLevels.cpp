// The bundled and public levels that the record file tests key, store and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include "PlayerFileTestSupport.h"
#include "records/Collection.h"

namespace {

std::map<int, std::string> Solutions(const std::string& file) {
    // Each kept line reads as a level number and a move string; for example, "3 rrL" maps 3 to
    // "rrL".
    std::map<int, std::string> solutions;
    // A missing file gives a stream whose first getline fails, so the map stays empty.
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // Empty lines and lines starting with '#' are comments and are skipped.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int n = 0;
        std::string moves;
        // Lines that do not start with a number and a word are skipped. A later line for the same
        // number replaces the earlier one.
        if (fields >> n >> moves) solutions[n] = moves;
    }
    return solutions;
}

void Add(std::vector<KnownLevel>& levels, const std::string& path, const std::map<int, std::string>& solutions) {
    Collection collection;
    collection.Load(path);
    for (std::int32_t n = 1; n < collection.SlotCount(); ++n) {
        const auto& level = collection.levels[static_cast<std::size_t>(n)];
        // Empty slots and levels without a person are skipped, because they cannot be played.
        if (!level || level->personCell < 0) continue;
        const auto solution = solutions.find(n);
        // A name such as "starter.fvs 3" is the file name, a space and the slot number. Levels
        // without a listed solution get an empty string.
        levels.push_back({std::filesystem::path(path).filename().string() + " " + std::to_string(n), TextOfBoard(*level),
                          solution == solutions.end() ? std::string() : solution->second});
    }
}

}  // namespace

std::vector<KnownLevel> BundledAndPublicLevels() {
    std::vector<KnownLevel> levels;
    const std::string data = ZELVORIN_TEST_DATA_DIR;
    Add(levels, std::string(ZELVORIN_LEVELS_DIR) + "/starter.fvs", Solutions(data + "/starter-solutions.txt"));
    Add(levels, std::string(ZELVORIN_LEVELS_DIR) + "/workshop.fvs", Solutions(data + "/workshop-solutions.txt"));
    std::error_code error;
    // The error_code form leaves a missing folder with no entries and error set, instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(ZELVORIN_PUBLIC_LEVELS_DIR, error))
        if (entry.path().extension() == ".txt") Add(levels, entry.path().string(), {});
    // A checkout without the public levels beside it tests the bundled ones alone, and says so.
    if (error) {
        std::cerr << "note: the public levels are not beside the project (" << ZELVORIN_PUBLIC_LEVELS_DIR
                  << "); only the bundled levels are tested\n";
        // The property marks the test's output so that a run without the public levels can be told
        // apart.
        testing::Test::RecordProperty("publicLevels", "missing");
    }
    return levels;
}
