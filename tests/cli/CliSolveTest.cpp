// zelvorin-cli solve and check --lint on small drawn levels, and the play session's list of commands.
#include <gtest/gtest.h>

#include "CliRunner.h"

namespace {

// 1: two pushes; 2: a box stuck in a corner; 3: more targets than boxes and a gap in the wall;
// 4: fine; 5: two boxes in a corridor that block each other.
const std::string SolveLevels =
    " # # # # # #\n"
    "# @ $   . #\n"
    " # # # # # #\n"
    "\n"
    " # # # # #\n"
    "#   @ . #\n"
    " # $ # # #\n"
    "  # #\n"
    "\n"
    " # # # # # #\n"
    "# @ $ . .  \n"
    " # # # # # #\n"
    "\n"
    " # # # #\n"
    "# @ $ . #\n"
    " # # # #\n"
    "\n"
    " # # # # # # #\n"
    "# @ $ $ . . #\n"
    " # # # # # # #\n";

TEST(CliSolve, AnswersAsJsonWithExitCodes) {
    TempFolder folder;
    const std::string file = folder.Write("solve.fvs", SolveLevels);
    const struct {
        const char* level;
        int exitCode;
        bool solved, proven, noSolution;
        int pushes;
        const char* moves;
    } cases[] = {
        {"1", 0, true, true, false, 2, "RR"},
        {"2", 1, false, true, true, -1, ""},
        {"3", 1, false, true, true, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("level ") + c.level);
        const CliRun run = RunCli({"solve", file, c.level, "--time-limit", "5", "--json"});
        ASSERT_EQ(run.exitCode, c.exitCode) << run.err;
        const auto j = run.Json();
        EXPECT_EQ(j["solved"], c.solved);
        EXPECT_EQ(j["proven"], c.proven);
        EXPECT_EQ(j["noSolution"], c.noSolution);
        EXPECT_EQ(j["pushes"], c.pushes);
        EXPECT_EQ(j["moves"], c.moves);
        EXPECT_TRUE(j["positions"].is_number());
        EXPECT_TRUE(j["ms"].is_number());
    }
    // The moves it prints are accepted by verify.
    const CliRun check = RunCli({"verify", file, "1", "RR"});
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

TEST(CliSolve, RefusesBadArguments) {
    TempFolder folder;
    const std::string file = folder.Write("solve.fvs", SolveLevels);
    const struct {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{"solve", file}, 2},
        {{"solve", file, "1", "--time-limit"}, 2},
        {{"solve", file, "1", "--time-limit", "0"}, 2},
        {{"solve", file, "1", "--time-limit", "soon"}, 2},
        {{"solve", file, "9"}, 1},
        {{"check", file, "--lint", "--solve", "x"}, 2},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back() << "\n" << run.err;
    }
}

TEST(CliLint, OneLinePerFinding) {
    TempFolder folder;
    const std::string file = folder.Write("lint.fvs", SolveLevels);
    const CliRun plain = RunCli({"check", file, "--lint"});
    EXPECT_EQ(plain.exitCode, 1);
    EXPECT_EQ(plain.out,
              "level 2: the box on cell 23 starts where it can reach no target\n"
              "level 3: 1 box but 2 targets\n"
              "level 3: missing wall: the person can reach the edge of the drawn rows\n");

    const CliRun solved = RunCli({"check", file, "--lint", "--solve", "5", "--json"});
    EXPECT_EQ(solved.exitCode, 1);
    const auto levels = solved.Json()["levels"];
    ASSERT_EQ(levels.size(), 5u);
    EXPECT_TRUE(levels[0]["warnings"].empty());
    EXPECT_EQ(levels[1]["warnings"].size(), 2u);  // the dead box, and no solution
    EXPECT_EQ(levels[3]["warnings"].size(), 0u);
    EXPECT_EQ(levels[4]["warnings"].back(), "no solution");

    const std::string fine = folder.Write("fine.fvs", " # # # #\n# @ $ . #\n # # # #\n");
    EXPECT_EQ(RunCli({"check", fine, "--lint", "--solve", "5"}).exitCode, 0);
}

TEST(CliPlay, ListsItsCommands) {
    TempFolder folder;
    const std::string file = folder.Write("solve.fvs", SolveLevels);
    const CliRun help = RunCli({"play", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("tick [COUNT]"), std::string::npos) << help.out;
    const CliRun unknown = RunCli({"play", file, "1"}, "frobnicate\n");
    EXPECT_NE(unknown.out.find("the commands are key, click"), std::string::npos) << unknown.out;
}

}  // namespace
