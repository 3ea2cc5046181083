// zelvorin-cli verify, plan, reach and boxes on small drawn levels, and the show round trip.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRunner.h"

namespace {

// Level 1: a corridor, person 20, box 21, target 24, walls from 25 on (array width 9).
// Level 2: one push to the right solves it.
const std::string PlayLevels =
    " # # # # # # #\n"
    "# @ $     . #\n"
    " # # # # # # #\n"
    "\n"
    " # # # #\n"
    "# @ $ . #\n"
    " # # # #\n";

// Expected counters as verify prints them in its JSON, kept together so each case lists them in
// one brace list.
struct Counts {
    int pushes, moves, change, inLine, steps;
};

TEST(CliVerify, PlaysMovesByTheStepRules) {
    TempFolder folder;
    const std::string file = folder.Write("play.fvs", PlayLevels);
    struct Case {
        const char* name;
        const char* level;
        std::string moves;
        bool legal;
        int firstIllegal;
        bool solved;
        Counts counts;
    };
    // In each case the counts are those reached up to the first illegal move, so a text that
    // solves and then pushes into a wall still reports the solve. For example, " 3R\r\n" ignores
    // spaces and the line end and repeats R three times, moving the box from 21 to 24 in level 1.
    // In "RRlrR" the steps l and r add 2 moves, and the three pushes reach the target.
    const Case cases[] = {
        {"one push solves", "2", "R", true, -1, true, {1, 0, 1, 1, 1}},
        {"plain step never pushes", "2", "r", false, 0, false, {0, 0, 0, 0, 0}},
        {"push into a wall stops after the solve", "2", "RR", false, 1, true, {1, 0, 1, 1, 1}},
        {"step into a wall", "2", "l", false, 0, false, {0, 0, 0, 0, 0}},
        {"push towards free floor", "1", "lR", false, 0, false, {0, 0, 0, 0, 0}},
        {"empty text", "2", " ", true, -1, false, {0, 0, 0, 0, 0}},
        {"counts and spaces", "1", " 3R\r\n", true, -1, true, {3, 0, 1, 1, 1}},
        {"step back and push again", "1", "RRlrR", true, -1, true, {3, 2, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The level number and the move text are plain positional arguments after the file; the
        // moves go in as one argument even when they contain spaces or line ends.
        const CliRun run = RunCli({"verify", file, c.level, c.moves, "--json"});
        // Only a legal text that ends solved is a success.
        ASSERT_EQ(run.exitCode, c.legal && c.solved ? 0 : 1) << run.err;
        const auto j = run.Json();
        EXPECT_EQ(j["legal"], c.legal);
        EXPECT_EQ(j["firstIllegal"], c.firstIllegal);
        EXPECT_EQ(j["solved"], c.solved);
        EXPECT_EQ(j["pushes"], c.counts.pushes);
        EXPECT_EQ(j["moves"], c.counts.moves);
        EXPECT_EQ(j["change"], c.counts.change);
        EXPECT_EQ(j["inLine"], c.counts.inLine);
        EXPECT_EQ(j["steps"], c.counts.steps);
    }
}

TEST(CliVerify, ReadsMovesFromStandardInput) {
    TempFolder folder;
    const std::string file = folder.Write("play.fvs", PlayLevels);
    // Without a move argument, verify reads the moves from standard input across all its lines:
    // "RR" and "R" together give three pushes. The --json flag is accepted before the file as well
    // as after it.
    const CliRun run = RunCli({"verify", "--json", file, "1"}, "RR\nR\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Json()["solved"], true);
    EXPECT_EQ(run.Json()["pushes"], 3);
}

TEST(CliPushPlanning, PlanReachAndBoxesInACorridor) {
    TempFolder folder;
    const std::string file = folder.Write("play.fvs", PlayLevels);

    // Arguments are the box cell and the goal cell; in level 1 the cells along the corridor are
    // consecutive numbers, so 21 to 24 takes three pushes to the right.
    const CliRun plan = RunCli({"plan", file, "1", "21", "24", "--json"});
    EXPECT_EQ(plan.exitCode, 0) << plan.err;
    EXPECT_EQ(plan.Json()["pushes"], 3);
    EXPECT_EQ(plan.Json()["path"], "RRR");

    // The person can never get round the box, so it cannot come back left.
    const CliRun impossible = RunCli({"plan", file, "1", "23", "22", "--json"});
    // An impossible plan exits 1 and still prints JSON, with pushes -1 and an empty path.
    EXPECT_EQ(impossible.exitCode, 1);
    EXPECT_EQ(impossible.Json()["pushes"], -1);
    EXPECT_EQ(impossible.Json()["path"], "");

    const CliRun reach = RunCli({"reach", file, "1", "21", "--json"});
    EXPECT_EQ(reach.exitCode, 0) << reach.err;
    // Cells the box at 21 can be pushed to, including its own cell; nothing lies to its left
    // because the person starts there and can never pass the box.
    EXPECT_EQ(reach.Json()["cells"], nlohmann::json({21, 22, 23, 24}));

    const CliRun boxes = RunCli({"boxes", file, "1", "24", "--json"});
    EXPECT_EQ(boxes.exitCode, 0) << boxes.err;
    // Boxes are keyed by their cell as a string, each with the pushes it needs to reach target 24.
    EXPECT_EQ(boxes.Json()["boxes"], nlohmann::json({{"21", 3}}));
    EXPECT_EQ(boxes.Json()["bestBox"], 21);

    const CliRun none = RunCli({"boxes", file, "1", "20", "--json"});
    // Cell 20 is the person's start and left of the box, so no box can reach it: exit 1 and
    // bestBox -1.
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.Json()["bestBox"], -1);
}

TEST(CliKey, PrintsTheKeyInLowerCaseHex) {
    // Target, box and person in one row: the turned-over picture wins.
    TempFolder folder;
    const std::string file = folder.Write("key.fvs",
                                          "  # # # #\n"
                                          " # . $ @ #\n"
                                          "  # # # #\n");
    // The expected key fields are checked as printed; the picture is compared only as the exact
    // lowercase hex text.
    const CliRun run = RunCli({"key", file, "1", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto j = run.Json();
    EXPECT_EQ(j["keyWidth"], 3);
    EXPECT_EQ(j["keyHeight"], 1);
    EXPECT_EQ(j["keyPlayer"], 0);
    EXPECT_EQ(j["keyLength"], 2);
    EXPECT_EQ(j["keyTransform"], 3);
    EXPECT_EQ(j["keyPicture"], "0500");
}

// Drawing a level and loading the drawing must give back the same cells, size and person.
void ExpectShowRoundTrip(const std::string& file, int number, const TempFolder& folder) {
    SCOPED_TRACE(file + " level " + std::to_string(number));
    const CliRun original = RunCli({"show", file, std::to_string(number), "--json"});
    ASSERT_EQ(original.exitCode, 0) << original.err;
    const CliRun drawn = RunCli({"show", file, std::to_string(number)});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    // Every call writes to the same drawn.fvs, overwriting the previous level's drawing, so the
    // calls must run one after another.
    const std::string copy = folder.Write("drawn.fvs", drawn.out);
    const CliRun reloaded = RunCli({"show", copy, "1", "--json"});
    ASSERT_EQ(reloaded.exitCode, 0) << reloaded.err << drawn.out;
    auto a = original.Json();
    auto b = reloaded.Json();
    a.erase("number");
    b.erase("number");
    EXPECT_EQ(a, b) << drawn.out;
}

TEST(CliShow, DrawingLoadsBackToTheSameBoard) {
    TempFolder folder;
    // Rows chosen to reach every case of the width rule: leftmost wall in an even array row, only in odd
    // rows, a floor-only last column, the person on a target, boxes on targets, floor outside the walls.
    const std::string file = folder.Write("shapes.fvs",
                                          " # # # # # # #\n"
                                          "# @ $     . #\n"
                                          " # # # # # # #\n"
                                          "\n"
                                          "# # # #\n"
                                          " # + * #\n"
                                          "# # # #\n"
                                          "\n"
                                          "    # # #\n"
                                          "   #     #\n"
                                          "  # $ * . # -\n"
                                          " # @   # #\n"
                                          "  # # #\n"
                                          "\n"
                                          "# @ -\n"
                                          "\n"
                                          "# -\n"
                                          "  # @\n");
    // One round trip per level of the five drawn above, so a failure names the level through the
    // trace.
    for (int n = 1; n <= 5; ++n) ExpectShowRoundTrip(file, n, folder);
}

TEST(CliShow, PublicLevelsDrawAndLoadBack) {
    const std::string file = std::string(ZELVORIN_PUBLIC_LEVELS_DIR) + "/dwshex.txt";
    // The public collection is optional; without it the test is skipped rather than failed.
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "public levels not present";
    TempFolder folder;
    // check lists the collection's levels with their numbers, which drive one round trip each.
    const auto check = RunCli({"check", file, "--json"}).Json();
    ASSERT_TRUE(check.is_object());
    for (const auto& level : check["levels"]) ExpectShowRoundTrip(file, level["number"].get<int>(), folder);
}

}  // namespace
