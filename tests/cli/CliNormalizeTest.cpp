// zelvorin-cli normalize: levels trimmed and written as the editor saves them.
#include <gtest/gtest.h>

#include "CliRunner.h"

namespace {

// 1: floor around the walls on every side and an odd row first; 2: an even row first, with a title and its own
// author; 3: no floor to trim.
const std::string Padded =
    "Author: Ann\n"
    "\n"
    "      # # # #  -\n"
    "     # @ $ . #\n"
    "      # # # #\n"
    "\n"
    "   # # # #\n"
    "  # . $ @ #\n"
    "   # # # #\n"
    "Title: Two\n"
    "Author: Bob\n"
    "\n"
    "# # # #\n"
    " # @ * #\n"
    "# # # #\n";

TEST(CliNormalize, PrintsTrimmedLevelsThatLoadBackAlike) {
    TempFolder folder;
    const std::string file = folder.Write("padded.fvs", Padded);
    const CliRun all = RunCli({"normalize", file});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    EXPECT_EQ(all.out,
              " # # # #\n"
              "# @ $ . #\n"
              " # # # #\n"
              "\n"
              " # # # #\n"
              "# . $ @ #\n"
              " # # # #\n"
              "Title: Two\n"
              "Author: Bob\n"
              "\n"
              "# # # #\n"
              " # @ * #\n"
              "# # # #\n");
    // What it prints is itself a collection; the levels without floor to trim are the same as the file's.
    const std::string normal = folder.Write("normal.fvs", all.out);
    for (const char* n : {"2", "3"}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(RunCli({"show", normal, n, "--json"}).Json()["cells"], RunCli({"show", file, n, "--json"}).Json()["cells"]);
    }
    // Normalizing twice changes nothing.
    EXPECT_EQ(RunCli({"normalize", normal}).out, all.out);

    const CliRun one = RunCli({"normalize", file, "2", "--json"});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const auto j = one.Json();
    ASSERT_EQ(j["levels"].size(), 1u);
    EXPECT_EQ(j["levels"][0]["number"], 2);
    EXPECT_EQ(j["levels"][0]["rows"][1], "# . $ @ #");
    EXPECT_EQ(j["levels"][0]["title"], "Two");
    EXPECT_EQ(j["levels"][0]["author"], "Bob");
}

TEST(CliNormalize, ErrorsAndUsage) {
    TempFolder folder;
    const std::string file = folder.Write("padded.fvs", Padded);
    const struct {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{"normalize"}, 2},
        {{"normalize", file, "1", "2"}, 2},
        {{"normalize", file, "x"}, 2},
        {{"normalize", file, "9"}, 1},
        {{"normalize", folder.File("missing.fvs")}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size());
        EXPECT_EQ(RunCli(c.args).exitCode, c.exitCode);
    }
}

}  // namespace
