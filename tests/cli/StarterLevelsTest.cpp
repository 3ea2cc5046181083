// The bundled collection: loads cleanly, fits a window, and every level has a known solution.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "CliRunner.h"

namespace {

// Both paths come from macros set by the build, so the test reads the files shipped with the
// program.
const std::string Starter = std::string(ZELVORIN_LEVELS_DIR) + "/starter.fvs";
const std::string Solutions = std::string(ZELVORIN_TEST_DATA_DIR) + "/starter-solutions.txt";

TEST(StarterLevels, LoadWithTitlesAndFitAWindow) {
    const CliRun run = RunCli({"check", Starter, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto j = run.Json();
    EXPECT_FALSE(j["title"].get<std::string>().empty());
    EXPECT_EQ(j["author"], "Zelvorin team");
    EXPECT_TRUE(j["errors"].empty()) << j["errors"];
    ASSERT_GE(j["levels"].size(), 20u);
    // The number of levels equals the number of slots, so no drawn level was dropped while
    // loading.
    EXPECT_EQ(j["levels"].size(), j["slots"].get<std::size_t>());
    for (const auto& level : j["levels"]) {
        SCOPED_TRACE("level " + std::to_string(level["number"].get<int>()));
        EXPECT_FALSE(level["title"].get<std::string>().empty());
        EXPECT_EQ(level["author"], "Zelvorin team");
        // Width and height include the one-cell border ring, so the inside is held to 20 by 16.
        EXPECT_LE(level["width"].get<int>() - 2, 20);
        EXPECT_LE(level["height"].get<int>() - 2, 16);
        // At least one open target is required, and each level must have as many boxes as targets.
        EXPECT_GT(level["openTargets"].get<int>(), 0);
        EXPECT_EQ(level["boxes"], level["targets"]);
    }
}

TEST(StarterLevels, EveryKnownSolutionSolvesItsLevel) {
    std::ifstream in(Solutions);
    ASSERT_TRUE(in) << Solutions;
    std::map<int, std::string> solutions;
    std::string line;
    // Each line is a level number and then its moves. A line that does not read as both is
    // skipped, and a repeated number keeps the later moves.
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int number = 0;
        std::string moves;
        if (words >> number >> moves) solutions[number] = moves;
    }
    const auto check = RunCli({"check", Starter, "--json"}).Json();
    ASSERT_TRUE(check.is_object());
    for (const auto& level : check["levels"]) {
        const int number = level["number"];
        SCOPED_TRACE("level " + std::to_string(number));
        // The map holds each number at most once, so this requires a solution for every level the
        // check lists.
        ASSERT_EQ(solutions.count(number), 1u);
        // The moves go in as standard input rather than as an argument.
        const CliRun run = RunCli({"verify", Starter, std::to_string(number), "--json"}, solutions[number]);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.Json()["legal"], true);
        EXPECT_EQ(run.Json()["solved"], true);
    }
}

}  // namespace
