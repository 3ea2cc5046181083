// zelvorin-cli progress and records --collection on a player file made by storing some solutions.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "play/PlayController.h"
#include "play/ProgressKeeper.h"
#include "play/RecordingWindow.h"

namespace {

// Level 1 and its copies: 2 mirrored, 3 with the person moved within its area, 4 with the person behind
// the box (another area, so another level); 5 is a longer corridor.
const std::string Twins =
    "Title: Twins\n"
    "\n"
    " # # # # # # # #\n"
    "# @   $     . #\n"
    " # # # # # # # #\n"
    "Title: Original\n"
    "\n"
    " # # # # # # # #\n"
    "# .     $   @ #\n"
    " # # # # # # # #\n"
    "Title: Mirrored\n"
    "\n"
    " # # # # # # # #\n"
    "#   @ $     . #\n"
    " # # # # # # # #\n"
    "Title: Person moved\n"
    "\n"
    " # # # # # # # #\n"
    "#     $ @   . #\n"
    " # # # # # # # #\n"
    "Title: Behind the box\n"
    "\n"
    " # # # # # # # # #\n"
    "# @ $         . #\n"
    " # # # # # # # # #\n"
    "Title: Long corridor\n";

const std::string Elsewhere =
    " # # # # #\n"
    "# @ $ . #\n"
    " # # # # #\n";

class CliProgress : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path.empty());
        levels = folder.Write("twins.fvs", Twins);
        player = folder.File("player.fvpr");
        ASSERT_EQ(RunCli({"store", player, levels, "1", "rRRR"}).exitCode, 0);
        ASSERT_EQ(RunCli({"store", player, levels, "5", "RRRRR"}).exitCode, 0);
        // A record of a level that is in no level of the collection.
        ASSERT_EQ(RunCli({"store", player, folder.Write("elsewhere.fvs", Elsewhere), "1", "R"}).exitCode, 0);
    }
    TempFolder folder;
    std::string levels;
    std::string player;
};

TEST_F(CliProgress, AnswersEveryLevelWithItsBestCounts) {
    const CliRun run = RunCli({"progress", player, levels, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto j = run.Json();
    EXPECT_EQ(j["collection"], "Twins");
    EXPECT_EQ(j["solved"], 4);
    EXPECT_EQ(j["total"], 5);
    ASSERT_EQ(j["levels"].size(), 5u);
    const bool solved[] = {true, true, true, false, true};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        const auto& level = j["levels"][static_cast<std::size_t>(i)];
        EXPECT_EQ(level["number"], i + 1);
        EXPECT_EQ(level["solved"], solved[i]);
        for (const char* key : {"title", "pushes", "moves", "inLine", "change", "steps"})
            EXPECT_TRUE(level.contains(key)) << key;
    }
    EXPECT_EQ(j["levels"][1]["title"], "Mirrored");
    EXPECT_EQ(j["levels"][0]["pushes"], 3);
    EXPECT_EQ(j["levels"][1]["pushes"], 3);
    // From its own cell the moved person needs no step before the first push.
    EXPECT_EQ(j["levels"][2]["pushes"], 3);
    EXPECT_EQ(j["levels"][3]["pushes"], 0);
    EXPECT_EQ(j["levels"][4]["pushes"], 5);

    const CliRun text = RunCli({"progress", player, levels});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out.substr(0, text.out.find(',')), "Twins: 4 of 5 solved");
    EXPECT_NE(text.out.find("4 Behind the box: not solved"), std::string::npos) << text.out;
}

// The marks of progress are the game's own: the score the status line shows once a level is looked up.
TEST_F(CliProgress, AgreesWithTheGamesSolvedMarks) {
    const CliRun run = RunCli({"progress", player, levels, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto j = run.Json();

    RecordingWindow window;
    PlayController play(window);
    ASSERT_TRUE(play.SelectPlayer(player, "player"));
    play.StartTimer();
    ASSERT_TRUE(play.OpenCollection(levels, 1));
    for (const auto& level : j["levels"]) {
        SCOPED_TRACE(level["number"].get<int>());
        play.SetLevel(level["number"].get<std::uint32_t>());
        play.OnTimer();
        std::string expected = " Not solved";
        if (level["solved"].get<bool>()) {
            const int moves = level["moves"].get<int>() + level["pushes"].get<int>();  // pushes add a move
            expected = " " + std::to_string(level["pushes"].get<int>()) + " / " + std::to_string(moves) + " / " +
                       std::to_string(level["inLine"].get<int>()) + " / " + std::to_string(level["change"].get<int>()) +
                       " / " + std::to_string(level["steps"].get<int>());
        }
        EXPECT_EQ(window.Text(ControlId::ScoreText), expected);
    }
}

TEST_F(CliProgress, RecordsNameTheLevelsTheyBelongTo) {
    const CliRun run = RunCli({"records", player, "--collection", levels, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto records = run.Json()["records"];
    ASSERT_EQ(records.size(), 3u);
    std::vector<std::vector<int>> owners;
    for (const auto& record : records) {
        std::vector<int> numbers;
        for (const auto& level : record["levels"]) {
            EXPECT_EQ(level["collection"], "Twins");
            numbers.push_back(level["number"].get<int>());
        }
        owners.push_back(numbers);
    }
    std::sort(owners.begin(), owners.end());
    EXPECT_EQ(owners, (std::vector<std::vector<int>>{{}, {1, 2, 3}, {5}}));

    const CliRun text = RunCli({"records", player, "--collection", levels});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("    Twins, level 2: Mirrored\n"), std::string::npos) << text.out;
    // Without the collection the listing is as before.
    EXPECT_FALSE(RunCli({"records", player, "--json"}).Json()["records"][0].contains("levels"));
}

TEST_F(CliProgress, ReportsFilesItCannotUse) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"no player file", {"progress", folder.File("none.fvpr"), levels}, 1, "no such file"},
        {"not a player file", {"progress", levels, levels}, 1, "Can not open file"},
        {"no collection", {"progress", player, folder.File("none.fvs")}, 1, "cannot open"},
        {"not a collection", {"progress", player, folder.Write("empty.fvs", "nothing\n")}, 1, "Invalid file"},
        {"missing argument", {"progress"}, 2, "usage"},
        {"no default player file", {"progress", levels}, 1, "no such file"},
        {"snapshots without a level", {"snapshots", player, levels}, 2, "usage"},
        {"snapshots of no level", {"snapshots", player, levels, "9"}, 1, "no level 9"},
        {"collection without file", {"records", player, "--collection"}, 2, "--collection needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // A failed look never creates the player file it was pointed at.
    EXPECT_FALSE(std::filesystem::exists(folder.File("none.fvpr")));
}

// Snapshots made in the game, listed by the tool from the same data folder; the default player's too.
TEST_F(CliProgress, ListsTheSnapshotsOfALevel) {
    const std::string dataHome = folder.File("data");
    for (const std::string& record : {player, folder.File("data/zelvorin/default.fvpr")}) {
        RecordingWindow window;
        PlayController play(window);
        play.KeepProgressIn(dataHome + "/zelvorin");
        ASSERT_TRUE(play.SelectPlayer(record, PlayerKey(record)));
        play.StartTimer();
        ASSERT_TRUE(play.OpenCollection(levels, 1));
        // A walk and a push to the right, the push taken back: "k" played, "K" to redo.
        for (int step = 0; step < 2; ++step) {
            play.PreTranslateKey(Vk::Right, false, false, KeyFocus::TopBar);
            for (int i = 0; i < 100 && play.View().mode != PlayMode::Idle; ++i) play.OnTimer();
        }
        play.PreTranslateKey(Vk::Back, false, false, KeyFocus::TopBar);
        for (int i = 0; i < 100 && play.View().mode != PlayMode::Idle; ++i) play.OnTimer();
        ASSERT_EQ(play.SaveSnapshot("first try"), "first try");
        play.SetLevel(2);  // level 2 has none
    }

    const CliRun run = RunCli({"snapshots", player, levels, "1", "--json"}, "", dataHome);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto j = run.Json();
    ASSERT_EQ(j["snapshots"].size(), 1u) << run.out;
    const auto& s = j["snapshots"][0];
    EXPECT_EQ(s["name"], "first try");
    EXPECT_EQ(s["history"], "k");
    EXPECT_EQ(s["redo"], "K");
    EXPECT_EQ(s["pushes"], 0);
    EXPECT_EQ(s["moves"], 1);

    const CliRun text = RunCli({"snapshots", levels, "1"}, "", dataHome);
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, "level 1: 1 snapshot\n  first try: pushes 0, moves 1, moves played k, redo K\n");
    EXPECT_EQ(RunCli({"snapshots", player, levels, "2"}, "", dataHome).out, "level 2: 0 snapshots\n");

    // A damaged file is reported and left as it is, for the game to set aside.
    const std::string book = SnapshotsFileOf(dataHome + "/zelvorin", player);
    std::ofstream(book, std::ios::binary) << "damaged\n";
    const CliRun damaged = RunCli({"snapshots", player, levels, "1"}, "", dataHome);
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_NE(damaged.err.find("damaged snapshot file"), std::string::npos) << damaged.err;
    EXPECT_EQ(ReadFileBytes(book), "damaged\n");
}

}  // namespace
