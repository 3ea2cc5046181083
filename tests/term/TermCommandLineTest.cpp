// zelvorin-term's refusals before it takes a terminal: wrong arguments, no terminal, no level.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>

#include "TmuxPane.h"

namespace {

TEST(TermCommandLine, RefusesWithAMessageAndLeavesTheTerminalAlone) {
    TempFolder folder;
    // The first file holds a single level, while the second has a title line but no board rows, so
    // it holds no level.
    const std::string level = folder.Write("one.fvs", " # # # #\n# @ $ . #\n # # # #\n");
    const std::string empty = folder.Write("empty.fvs", "Title: nothing here\n");
    struct Case {
        const char* name;
        std::string args;
        int exitStatus;
        const char* message;
    };
    // Errors in the arguments end with status 2, and problems found after reading them end with 1.
    const Case cases[] = {
        // Without a file the game opens what was played last, which also needs a terminal.
        {"no file", "", 1, "needs a terminal"},
        {"three words", ShellQuote(level) + " 1 2", 2, "a collection file"},
        {"level not a number", ShellQuote(level) + " x", 2, "level number expected"},
        {"level zero", ShellQuote(level) + " 0", 2, "level number expected"},
        {"player without file", ShellQuote(level) + " --player", 2, "--player needs a value"},
        {"unknown option", ShellQuote(level) + " --bogus", 2, "unknown option --bogus"},
        {"missing file", "nosuch.fvs", 1, "Invalid file with Favagon levels!"},
        {"no level in the file", ShellQuote(empty), 1, "Invalid file with Favagon levels!"},
        {"level beyond the last", ShellQuote(level) + " 5", 1, "no level 5 to play"},
        {"not a terminal", ShellQuote(level), 1, "needs a terminal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same err file is written again by each case's redirect, so it only ever holds that
        // case's output.
        const std::string err = folder.File("err");
        // Running inside the temporary folder makes any player file land there, where the final
        // check looks; stdin from /dev/null means no terminal is present.
        const std::string command = "cd " + ShellQuote(folder.Path().string()) + " && " + ShellQuote(ZELVORIN_TERM_PATH) + " " +
                                    c.args + " </dev/null >/dev/null 2>" + ShellQuote(err);
        // std::system returns a wait status, and WIFEXITED rejects a run that ended by a signal
        // instead of exiting.
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitStatus);
        EXPECT_NE(ReadFileBytes(err).find(c.message), std::string::npos) << ReadFileBytes(err);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("default.fvpr"))) << "a refused start must create no player file";
}

// Options as a command line reader expects them: -v, --player=FILE, and words after -- taken as words;
// a refusal is one line that points to --help.
TEST(TermCommandLine, ReadsOptionsAsUsual) {
    TempFolder folder;
    const std::string level = folder.Write("one.fvs", " # # # #\n# @ $ . #\n # # # #\n");
    const std::string err = folder.File("err");
    const std::string out = folder.File("out");
    // The helper returns the exit code, or -1 if the program did not exit normally.
    const auto run = [&](const std::string& args) {
        const std::string command = "cd " + ShellQuote(folder.Path().string()) + " && " + ShellQuote(ZELVORIN_TERM_PATH) +
                                    " " + args + " </dev/null >" + ShellQuote(out) + " 2>" + ShellQuote(err);
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("-v"), 0);
    // rfind with position 0 only matches at the start, so this checks that the version output
    // begins with the program name.
    EXPECT_EQ(ReadFileBytes(out).rfind("zelvorin-term ", 0), 0u) << ReadFileBytes(out);
    // Accepted as far as a start without a terminal goes.
    EXPECT_EQ(run("--player=" + ShellQuote(folder.File("bob.fvpr")) + " " + ShellQuote(level)), 1);
    EXPECT_NE(ReadFileBytes(err).find("needs a terminal"), std::string::npos) << ReadFileBytes(err);
    EXPECT_EQ(run("-- " + ShellQuote(level) + " 1"), 1);
    EXPECT_NE(ReadFileBytes(err).find("needs a terminal"), std::string::npos) << ReadFileBytes(err);
    EXPECT_EQ(run("--bogus"), 2);
    const std::string refusal = ReadFileBytes(err);
    // The refusal must be exactly one line.
    EXPECT_EQ(std::count(refusal.begin(), refusal.end(), '\n'), 1) << refusal;
    EXPECT_NE(refusal.find("--help"), std::string::npos);
}

}  // namespace
