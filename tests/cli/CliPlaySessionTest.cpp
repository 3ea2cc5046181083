// zelvorin-cli play: the controller driven line by line from standard input, one JSON report a line.
#include <gtest/gtest.h>

#include <sstream>

#include "CliRunner.h"

namespace {

// Person (3,3), box (4,3), target (6,3): two pushes to the right solve it.
const std::string Corridor =
    " # # # # # # #\n"
    "# - - - - - - #\n"
    " # - @ $ - . #\n"
    "# - - - - - - #\n"
    " # # # # # # #\n";

std::vector<nlohmann::json> Reports(const std::string& out) {
    std::vector<nlohmann::json> reports;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) reports.push_back(nlohmann::json::parse(line, nullptr, false));
    return reports;
}

// Each input line yields exactly one JSON report, in order: key, tick, run, key, run, paste, run,
// copy, click and the unknown command, so report i answers line i.
TEST(CliPlaySession, PlaysKeysClicksPasteAndCopy) {
    TempFolder folder;
    const std::string file = folder.Write("play.fvs", Corridor);
    // The key and paste lines only start a mode; the following tick or run lines advance it, which
    // is why history and counters are checked one or more reports later.
    const CliRun run = RunCli({"play", file, "1", "--json"},
                              "key K\n"
                              "tick\n"
                              "run\n"
                              "key 8\n"
                              "run\n"
                              "paste 1R\n"
                              "run\n"
                              "copy\n"
                              "click 2 2\n"
                              "bogus\n");
    // An unknown command still gets a report, but it makes the whole session end with exit code 2,
    // the same code as for bad arguments.
    ASSERT_EQ(run.exitCode, 2) << run.err;  // the bogus line is reported
    const auto reports = Reports(run.out);
    ASSERT_EQ(reports.size(), 10u) << run.out;

    EXPECT_EQ(reports[0]["mode"], "RunKeys");
    EXPECT_EQ(reports[0]["history"], "");
    EXPECT_EQ(reports[1]["history"], "K");
    // After the key the person already stands on its new cell, while the pushes counter in status
    // field 1010 only changes at a later tick.
    EXPECT_EQ(reports[1]["personCell"], 34);
    EXPECT_EQ(reports[1]["status"]["1010"], " Pushes 0");  // shown at the tick after the step
    EXPECT_EQ(reports[2]["mode"], "Idle");
    EXPECT_EQ(reports[2]["status"]["1010"], " Pushes 1");
    EXPECT_EQ(reports[3]["mode"], "Undoing");  // virtual key 8 is Backspace
    // The run after Backspace finishes the undo, so the single push K is gone from the history
    // again.
    EXPECT_EQ(reports[4]["history"], "");
    EXPECT_EQ(reports[5]["mode"], "RunPlan");
    EXPECT_EQ(reports[6]["history"], "R");
    EXPECT_EQ(reports[7]["clipboard"], "R");
    // A click on a cell also starts a planned run, reported with the same mode as a pasted plan.
    EXPECT_EQ(reports[8]["mode"], "RunPlan");
    EXPECT_TRUE(reports[9].contains("error"));
    // The last report is the error for the unknown line and has no caption or status, so the loop
    // stops one report short.
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) {
        EXPECT_EQ(reports[i]["caption"], "Zelvorin");
        EXPECT_EQ(reports[i]["status"]["1012"], "");  // no player file
    }
}

// The first paste of RR solves the corridor; the second paste asks for an enormous count of plain
// steps and must be refused, not played.
TEST(CliPlaySession, RunEndsWithTheSolve) {
    TempFolder folder;
    const std::string file = folder.Write("play.fvs", Corridor);
    const CliRun run = RunCli({"play", file, "1", "--json"}, "paste RR\nrun\npaste 100000000r\nrun\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto reports = Reports(run.out);
    ASSERT_EQ(reports.size(), 4u) << run.out;
    EXPECT_EQ(reports[1]["mode"], "Solved");
    EXPECT_EQ(reports[1]["status"]["1012"], " Solved, but not saved: no record file");  // no player file
    // Moves count plain steps only: the two pushes RR give moves 0 and pushes 2.
    EXPECT_EQ(reports[1]["moves"], 0);
    EXPECT_EQ(reports[1]["pushes"], 2);
    EXPECT_EQ(reports[2]["mode"], "Solved");  // a paste is refused once the level is solved
}

TEST(CliPlaySession, RejectsWhatItCannotPlay) {
    TempFolder folder;
    // The appended level 2 has a box and a target but no person, so it exists yet cannot be
    // played, unlike level 3 which does not exist.
    const std::string file = folder.Write("play.fvs", Corridor + "\n # # #\n# $ . #\n # # #\n");
    const struct {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {"no level number", {"play", file, "--json"}, 2},
        {"no such level", {"play", file, "3", "--json"}, 1},
        {"a level without person", {"play", file, "2", "--json"}, 1},
        {"missing file", {"play", folder.File("missing.fvs"), "1", "--json"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    }
}

}  // namespace
