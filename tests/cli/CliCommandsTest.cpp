// Black-box runs of zelvorin-cli on a small fixture collection: keys, exit codes, errors, round trips.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "CliRunner.h"

namespace {

// Level 1 is a corridor (person 20, box 21, target 24 on a 9-wide array), level 2 has no person,
// level 3 is solved by one push to the right. The collection title holds a Windows-1252 byte.
const std::string FixtureText =
    "Title: Caf\xE9 levels\r\n"
    "Author: Zelvorin \x80 tests\r\n"
    " # # # # # # #\r\n"
    "# @ $     . #\r\n"
    " # # # # # # #\r\n"
    "Title: Corridor\r\n"
    "\r\n"
    " # # #\r\n"
    "# . $ #\r\n"
    " # # #\r\n"
    "Title: Nobody\r\n"
    "\r\n"
    " # # # #\r\n"
    "# @ $ . #\r\n"
    " # # # #\r\n";

// Gives every test a fresh TempFolder holding the three-slot fixture collection. The collection
// field keeps the path that Write returned, and each test passes that path to the CLI.
class CliFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, and Google Test then skips the test body, so no test
        // runs against a folder that was never made.
        ASSERT_FALSE(folder.path.empty());
        collection = folder.Write("fixture.fvs", FixtureText);
    }
    TempFolder folder;
    std::string collection;
};

TEST_F(CliFixture, CheckReportsLevelsErrorsAndConvertedTexts) {
    // The fixture's second slot has no person, so only slots 1 and 3 load; the run must still exit
    // 0 and report the bad slot under errors as well as on standard error.
    const CliRun run = RunCli({"check", collection, "--json"});
    EXPECT_EQ(run.exitCode, 0);
    const auto j = run.Json();
    ASSERT_TRUE(j.is_object()) << run.out;
    // The Windows-1252 bytes of the header must come back as UTF-8: 0xE9 as é and 0x80 as the euro
    // sign.
    EXPECT_EQ(j["title"], "Caf\u00e9 levels");
    EXPECT_EQ(j["author"], "Zelvorin \u20ac tests");
    EXPECT_EQ(j["displayName"], "Caf\u00e9 levels");
    // slots counts every level block, the rejected one included, while levels holds only the two
    // that loaded.
    EXPECT_EQ(j["slots"], 3);
    ASSERT_EQ(j["levels"].size(), 2u);
    const auto& first = j["levels"][0];
    for (const char* key : {"number", "firstLine", "lastLine", "width", "height", "personCell", "openTargets",
                            "boxes", "targets", "mouseAllowed", "title", "author"})
        EXPECT_TRUE(first.contains(key)) << key;
    EXPECT_EQ(first["number"], 1);
    EXPECT_EQ(first["firstLine"], 3);
    EXPECT_EQ(first["lastLine"], 5);
    EXPECT_EQ(first["personCell"], 20);
    EXPECT_EQ(first["boxes"], 1);
    EXPECT_EQ(first["targets"], 1);
    // The Title line after the first grid is expected as level 1's title, while the level's author
    // comes from the collection's Author line.
    EXPECT_EQ(first["title"], "Corridor");
    EXPECT_EQ(first["author"], "Zelvorin \u20ac tests");
    EXPECT_EQ(j["levels"][1]["number"], 3);
    ASSERT_EQ(j["errors"].size(), 1u);
    EXPECT_EQ(j["errors"][0], "Invalid Favagon level 2 (lines 8 - 10) no person!");
    EXPECT_NE(run.err.find("Invalid Favagon level 2 (lines 8 - 10) no person!"), std::string::npos);

    // Without --json the same report is written as text, with the header joined as title by
    // author.
    const CliRun readable = RunCli({"check", collection});
    EXPECT_EQ(readable.exitCode, 0);
    EXPECT_NE(readable.out.find("Caf\u00e9 levels by Zelvorin \u20ac tests"), std::string::npos) << readable.out;
    EXPECT_NE(readable.out.find("Corridor"), std::string::npos);
}

// A level too large to load is named by its lines, as the loader met it, beside the levels that loaded.
TEST_F(CliFixture, CheckNamesLevelsTooLargeToLoad) {
    // The second row holds over a thousand cells, too wide to load, so this first level must be
    // dropped while the small level after the blank line still loads.
    std::string wide = " # # #\n# @ $ ";
    for (int cell = 0; cell < 1000; ++cell) wide += "- ";
    wide += ". #\n # # #\n\n";
    const std::string path = folder.Write("wide.fvs", wide + " # # # #\n# @ $ . #\n # # # #\n");
    const CliRun run = RunCli({"check", path, "--json"});
    // A dropped level does not fail the run: exit stays 0 and the level is listed under dropped,
    // not errors.
    EXPECT_EQ(run.exitCode, 0);
    const auto j = run.Json();
    ASSERT_TRUE(j.is_object()) << run.out;
    EXPECT_EQ(j["levels"].size(), 1u);
    ASSERT_EQ(j["dropped"].size(), 1u);
    EXPECT_EQ(j["dropped"][0]["firstLine"], 1);
    EXPECT_EQ(j["dropped"][0]["lastLine"], 3);
    EXPECT_NE(run.err.find("Level at lines 1 - 3 is too large and was dropped"), std::string::npos) << run.err;
}

TEST_F(CliFixture, ExitCodesAndMessages) {
    const std::string missing = folder.File("no-such.fvs");
    const std::string empty = folder.Write("words.txt", "Title: only words\nno levels here\n");
    const std::string notRecords = folder.Write("not-records.fvpr", std::string(2000, 'x'));
    const std::string fifo = folder.File("pipe.fvs");
    // A reader opening a named pipe waits until some writer opens it, so the CLI must refuse it by
    // its file type instead of reading it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Sparse, so the oversized collection costs no disk.
    const std::string oversized = folder.Write("huge.fvs", " # # # #\n# @ $ . #\n # # # #\n");
    // One byte past 64 MiB, the smallest size that must be refused as larger than 64 MB.
    std::filesystem::resize_file(oversized, (std::uintmax_t{64} << 20) + 1);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        int exitCode;
        std::string inStderr;
    };
    // Exit code 2 marks a malformed command line, such as missing words, unknown commands or
    // options, or numbers that do not parse. Exit code 1 marks a well-formed request that fails on
    // its file or contents. A missing file is expected to be named by its own path in the message.
    const Case cases[] = {
        {"no command", {}, "", 2, "usage"},
        {"unknown command", {"frobnicate"}, "", 2, "unknown command"},
        {"unknown option", {"check", collection, "--fast"}, "", 2, "unknown option"},
        {"check without file", {"check"}, "", 2, "usage"},
        {"check missing file names it", {"check", missing}, "", 1, missing},
        {"check file without levels", {"check", empty}, "", 1, "Invalid file with Favagon levels!"},
        {"show level not a number", {"show", collection, "one"}, "", 2, "level number"},
        {"show level beyond the file", {"show", collection, "9"}, "", 1, "no level 9"},
        {"show level without person", {"show", collection, "2"}, "", 1, "no person!"},
        {"show missing file names it", {"show", missing, "1"}, "", 1, missing},
        {"verify group letter", {"verify", collection, "1", "rrj"}, "", 1, "invalid move text"},
        {"verify stray character", {"verify", collection, "1", "R-R"}, "", 1, "invalid move text"},
        {"verify invalid stdin", {"verify", collection, "1"}, "RR?", 1, "invalid move text"},
        {"plan cell not a number", {"plan", collection, "1", "box", "24"}, "", 2, "cell index"},
        {"plan cell off the array", {"plan", collection, "1", "21", "999"}, "", 1, "outside the level"},
        {"reach missing argument", {"reach", collection, "1"}, "", 2, "usage"},
        {"lookup missing player file", {"lookup", missing, collection, "1"}, "", 1, missing},
        {"lookup invalid player file", {"lookup", notRecords, collection, "1"}, "", 1, "Can not open file <"},
        {"records of a non-record file", {"records", notRecords}, "", 1, "not a player record file"},
        {"records missing file", {"records", missing}, "", 1, missing},
        // Endless or waiting inputs end at once with a clear word.
        {"check a device", {"check", "/dev/zero"}, "", 1, "/dev/zero is not a regular file"},
        {"records of a device", {"records", "/dev/zero"}, "", 1, "/dev/zero is not a regular file"},
        {"check a named pipe", {"check", fifo}, "", 1, "is not a regular file"},
        {"show a folder", {"show", folder.path.string(), "1"}, "", 1, "is not a regular file"},
        {"lookup in a device", {"lookup", "/dev/zero", collection, "1"}, "", 1, "a folder or device"},
        {"check an oversized file", {"check", oversized}, "", 1, "larger than 64 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sends its input on standard input and passes when the exit code matches and
        // inStderr occurs anywhere in standard error.
        const CliRun run = RunCli(c.args, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.inStderr), std::string::npos) << run.err;
    }
}

TEST_F(CliFixture, JsonObjectsCarryTheirKeys) {
    struct Case {
        std::vector<std::string> args;
        std::vector<const char*> keys;
    };
    // Each command must succeed on the fixture and print a JSON object holding at least these
    // keys; extra keys are allowed. Cells 21 and 24 are level 1's box and target.
    const Case cases[] = {
        {{"show", collection, "1"}, {"number", "width", "height", "personCell", "openTargets", "cells"}},
        {{"verify", collection, "1", "RRR"},
         {"pushes", "moves", "change", "inLine", "steps", "legal", "firstIllegal", "solved"}},
        {{"key", collection, "3"}, {"keyWidth", "keyHeight", "keyPlayer", "keyLength", "keyTransform", "keyPicture"}},
        {{"plan", collection, "1", "21", "24"}, {"pushes", "path"}},
        {{"reach", collection, "1", "21"}, {"cells"}},
        {{"boxes", collection, "1", "24"}, {"boxes", "bestBox"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> args = c.args;
        args.push_back("--json");
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const auto j = run.Json();
        ASSERT_TRUE(j.is_object()) << run.out;
        for (const char* key : c.keys) EXPECT_TRUE(j.contains(key)) << key;
    }
}

TEST_F(CliFixture, ShowGivesLowerCaseHexCells) {
    const auto j = RunCli({"show", collection, "3", "--json"}).Json();
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["width"], 7);
    EXPECT_EQ(j["height"], 5);
    // Level 3's single row gains a wall row and a border ring on every side: 7 columns by 5 rows,
    // with the person at 2 * 7 + 2 = 16.
    EXPECT_EQ(j["personCell"], 16);
    // Row 2 of the array: border, wall, floor (person), box, target, wall, border.
    const std::string cells = j["cells"];
    // Two hex digits per cell, row after row, make 2 * 7 * 5 = 70 characters, and row 2 starts at
    // character 2 * 14 = 28.
    ASSERT_EQ(cells.size(), 2u * 7 * 5);
    EXPECT_EQ(cells.substr(2 * 14, 14), "ff0100204001ff");
}

}  // namespace
