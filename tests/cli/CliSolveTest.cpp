// zelvorin-cli solve and check --lint on small drawn levels, generate, and the play session's list of commands.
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

// Levels 1 to 3 of the file cover a solved level and two that are proven to have no solution. A
// solved level exits with 0. A proven dead end exits with 1 and reports pushes as -1 with empty
// moves, so the exit code alone tells a script whether a solution exists.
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
        // RunCli is given no data folder here, so each run gets a fresh one of its own and no
        // record from an earlier run can change the answer.
        const CliRun run = RunCli({"solve", file, c.level, "--time-limit", "5", "--json"});
        // This is an ASSERT so that a failed run stops the case before its output is read. Json()
        // parses without exceptions, so bad output makes the checks below fail instead of
        // throwing.
        ASSERT_EQ(run.exitCode, c.exitCode) << run.err;
        const auto j = run.Json();
        EXPECT_EQ(j["solved"], c.solved);
        EXPECT_EQ(j["proven"], c.proven);
        EXPECT_EQ(j["noSolution"], c.noSolution);
        EXPECT_EQ(j["pushes"], c.pushes);
        EXPECT_EQ(j["moves"], c.moves);
        EXPECT_TRUE(j["positions"].is_number());
        EXPECT_TRUE(j["ms"].is_number());
        // Only a proven solution measures the level.
        EXPECT_EQ(j["difficulty"].is_object(), c.solved) << j["difficulty"];
    }
    // Level 1 is solved again without a time limit to read its measure. It has one box that the
    // person changes once, and it lands on step 1, "gentle".
    const auto measured = RunCli({"solve", file, "1", "--json"}).Json()["difficulty"];
    EXPECT_EQ(measured["boxes"], 1);
    EXPECT_EQ(measured["boxChanges"], 1);
    EXPECT_EQ(measured["step"], 1);
    EXPECT_EQ(measured["name"], "gentle");
    // The moves it prints are accepted by verify.
    const CliRun check = RunCli({"verify", file, "1", "RR"});
    // Verify exits with 0 only when the moves solve the level. Its stdout is printed if it does
    // not.
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

// Usage errors exit with 2: a missing level number, a missing, zero or wordy time limit, and a
// non-numeric --solve. Level 9 is well formed but absent from a five-level file, so it fails as a
// run and exits with 1.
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
        // The last argument is usually enough to tell which case failed.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back() << "\n" << run.err;
    }
}

// Without --solve, lint only finds what the drawing shows. Level 5's blocked corridor is not
// reported, since only solving finds it, while level 3 gives two lines. Any finding makes the exit
// code 1.
TEST(CliLint, OneLinePerFinding) {
    TempFolder folder;
    const std::string file = folder.Write("lint.fvs", SolveLevels);
    const CliRun plain = RunCli({"check", file, "--lint"});
    EXPECT_EQ(plain.exitCode, 1);
    EXPECT_EQ(plain.out,
              "level 2: the box on cell 23 starts where it can reach no target\n"
              "level 3: 1 box but 2 targets\n"
              "level 3: missing wall: the person can reach the edge of the drawn rows\n");

    // With --solve 5, "no solution" joins the drawn findings, so level 2 has two warnings and
    // level 5's last warning is "no solution".
    const CliRun solved = RunCli({"check", file, "--lint", "--solve", "5", "--json"});
    EXPECT_EQ(solved.exitCode, 1);
    const auto levels = solved.Json()["levels"];
    ASSERT_EQ(levels.size(), 5u);
    EXPECT_TRUE(levels[0]["warnings"].empty());
    EXPECT_EQ(levels[1]["warnings"].size(), 2u);  // the dead box, and no solution
    EXPECT_EQ(levels[3]["warnings"].size(), 0u);
    EXPECT_EQ(levels[4]["warnings"].back(), "no solution");

    // A file whose only level is sound and solvable passes lint and solve with exit code 0.
    const std::string fine = folder.Write("fine.fvs", " # # # #\n# @ $ . #\n # # # #\n");
    EXPECT_EQ(RunCli({"check", fine, "--lint", "--solve", "5"}).exitCode, 0);
}

TEST(CliPlay, ListsItsCommands) {
    TempFolder folder;
    const std::string file = folder.Write("solve.fvs", SolveLevels);
    const CliRun help = RunCli({"play", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("tick [COUNT]"), std::string::npos) << help.out;
    // "frobnicate" arrives on stdin as a session command. The session answers with its list of
    // commands, and only that text is checked, not the exit code.
    const CliRun unknown = RunCli({"play", file, "1"}, "frobnicate\n");
    EXPECT_NE(unknown.out.find("the commands are key, click"), std::string::npos) << unknown.out;
}

// The same seed, size and difficulty make the same level, which loads and is solved by its own solution with
// the pushes it claims; bad words are usage errors.
TEST(CliGenerate, SameSeedSameLevelThatItsSolutionSolves) {
    // Seed 77 with "small" and "hard" names itself after its words. A second run must give
    // byte-identical output, and seed 78 must give different rows.
    const CliRun first = RunCli({"generate", "77", "small", "hard", "--json"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto j = first.Json();
    EXPECT_EQ(j["title"], "Random 77 (small, hard)");
    EXPECT_EQ(RunCli({"generate", "77", "small", "hard", "--json"}).out, first.out);
    EXPECT_NE(RunCli({"generate", "78", "small", "hard", "--json"}).Json()["rows"], j["rows"]);

    // Without --json the output is a level file. The solution from the JSON run verifies against
    // it with the claimed pushes, and solve proves a result with the same push count.
    const CliRun text = RunCli({"generate", "77", "small", "hard"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    TempFolder folder;
    const std::string file = folder.Write("random.fvs", text.out);
    const CliRun verify = RunCli({"verify", file, "1", j["solution"].get<std::string>(), "--json"});
    ASSERT_EQ(verify.exitCode, 0) << verify.err;
    EXPECT_EQ(verify.Json()["pushes"], j["pushes"]);
    const CliRun solve = RunCli({"solve", file, "1", "--json"});
    EXPECT_EQ(solve.Json()["pushes"], j["pushes"]);
    EXPECT_EQ(solve.Json()["proven"], true);

    // Each of these is a usage error: no seed, a seed that is not a number, a negative seed, an
    // unknown size, an unknown difficulty and an extra word.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"generate"}, {"generate", "x"}, {"generate", "-1"}, {"generate", "1", "huge"},
             {"generate", "1", "small", "deadly"}, {"generate", "1", "small", "fair", "more"}}) {
        SCOPED_TRACE(args.size() > 1 ? args[1] + (args.size() > 2 ? " " + args[2] : "") : "no seed");
        EXPECT_EQ(RunCli(args).exitCode, 2);
    }
}

}  // namespace
