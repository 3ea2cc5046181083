// zelvorin-cli on hostile input: odd white space and random bytes on play's standard input, inputs without
// end, and level titles that carry terminal escape sequences.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "CliRunner.h"
#include "records/MoveText.h"

namespace {

// One push to the right solves it.
const std::string OnePush =
    " # # # #\n"
    "# @ $ . #\n"
    " # # # #\n";

// An escape sequence that would set the terminal's window title, and one that would colour it.
const std::string HostileTitle = "\x1B]0;owned\x07 Evil \x1B[31mred";
// The form text output must show: each ESC and BEL byte replaced by a question mark, the printable
// rest kept.
const std::string HostileTitleShown = "?]0;owned? Evil ?[31mred";

// Splits output at newlines. getline yields no empty piece after a trailing newline, so n lines
// ending in a newline give n entries, and a last line without one still counts.
std::vector<std::string> Lines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// True for any byte below 0x20 except newline, tab included, and for DEL. Bytes from 0x80 up are
// not counted, so C1 controls encoded in UTF-8 pass unseen.
bool HasControlBytes(const std::string& text) {
    for (const char c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F) return true;
    return false;
}

// play reads one command per line from standard input and writes one output line per command
// carried out or refused; white space and comment lines write nothing. Each case is run in JSON
// and in text mode.
TEST(CliHostileInput, PlayTakesEveryLineWithoutCrashing) {
    TempFolder folder;
    const std::string file = folder.Write("play.fvs", OnePush);
    const std::string longWord(5000, 'x');
    const struct {
        const char* name;
        std::string input;
        int reports;  // lines carried out
        int errors;   // lines refused
    } cases[] = {
        {"form feed", "\f\n", 0, 0},
        {"vertical tab", "\v\n", 0, 0},
        {"two carriage returns", "\r\r\n", 0, 0},
        {"every kind of white space", " \t\f\v\r\n", 0, 0},
        {"a comment after a form feed", "\f# a note\n", 0, 0},
        {"a command after a form feed", "\fkey K\n", 1, 0},
        {"NUL", std::string("\0\n", 2), 0, 1},
        {"an escape sequence as the command", "\x1B]0;owned\x07\n", 0, 1},
        {"bytes that are not UTF-8", "\xFF\xFE key\n", 0, 1},
        {"a modifier that is not UTF-8", "key K \xFF\x1B\n", 0, 1},
        {"a very long unknown word", longWord + "\n", 0, 1},
        {"a paste of raw bytes, then copy", "paste \xFF\x1B[2J\ncopy\n", 2, 0},
        {"no line end at the end", "key K", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool json : {true, false}) {
            SCOPED_TRACE(json ? "json" : "text");
            std::vector<std::string> args{"play", file, "1"};
            if (json) args.push_back("--json");
            const CliRun run = RunCli(args, c.input);
            // Any refused line turns the exit code to 2; without one it stays 0.
            EXPECT_EQ(run.exitCode, c.errors > 0 ? 2 : 0) << run.err;
            const auto lines = Lines(run.out);
            ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.reports + c.errors)) << run.out;
            int errors = 0;
            for (const std::string& line : lines) {
                // The 5000-byte word must not come back whole: every output line stays under 300
                // bytes.
                EXPECT_LT(line.size(), 300u) << "bad input is echoed only in part";
                if (json) {
                    // With exceptions off, parse returns a discarded value on bad JSON, so one
                    // malformed report fails this assert instead of throwing.
                    const auto report = nlohmann::json::parse(line, nullptr, false);
                    ASSERT_FALSE(report.is_discarded()) << line;
                    errors += report.contains("error");
                } else {
                    // rfind from position 0 matches only at the start, so this counts lines that
                    // begin with "error: ".
                    errors += line.rfind("error: ", 0) == 0;
                }
            }
            EXPECT_EQ(errors, c.errors);
            // Whatever bytes came in, none may reach standard output as raw control bytes.
            EXPECT_FALSE(HasControlBytes(run.out)) << run.out;
        }
    }
}

TEST(CliHostileInput, PlayTakesRandomBytes) {
    TempFolder folder;
    const std::string file = folder.Write("play.fvs", OnePush);
    // A fixed seed keeps the 65536 random bytes the same on every run, so a failure can be
    // reproduced.
    std::mt19937 random(18);
    std::string bytes(1 << 16, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
    const CliRun run = RunCli({"play", file, "1", "--json"}, bytes);
    // At least one refused line is expected among the random bytes, hence exit 2.
    EXPECT_EQ(run.exitCode, 2) << run.err;
    const auto lines = Lines(run.out);
    EXPECT_GT(lines.size(), 10u);
    // Every output line, refused or not, must still be one parseable JSON document.
    for (const std::string& line : lines) EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
}

// An input without end (/dev/zero) or a line longer than any move text worth reading ends the session at
// the bound instead of growing without limit; the commands after it are not read.
TEST(CliHostileInput, PlayEndsAtALineLongerThanAnyPaste) {
    TempFolder folder;
    const std::string file = folder.Write("play.fvs", OnePush);
    // This is 100 bytes past MaxMoveTextBytes, which also exceeds the line bound of
    // MaxMoveTextBytes + 64 named in the error.
    const auto tooLong = static_cast<std::size_t>(MaxMoveTextBytes) + 100;
    const struct {
        const char* name;
        std::string input;
    } cases[] = {
        {"NUL bytes without a line end", std::string(tooLong, '\0')},
        {"a paste longer than any solution", "paste " + std::string(tooLong, 'r') + "\nkey K\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli({"play", file, "1", "--json"}, c.input);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        const auto lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 1u) << run.out.substr(0, 300);
        const auto report = nlohmann::json::parse(lines[0], nullptr, false);
        ASSERT_TRUE(report.contains("error")) << lines[0];
        EXPECT_NE(report["error"].get<std::string>().find("line 1 is longer than " + std::to_string(MaxMoveTextBytes + 64)),
                  std::string::npos)
            << lines[0];
    }
}

TEST(CliHostileInput, MovesOnStandardInputAreBounded) {
    TempFolder folder;
    const std::string file = folder.Write("play.fvs", OnePush);
    const std::string player = folder.File("player.fvpr");
    const std::string tooLong(static_cast<std::size_t>(MaxMoveTextBytes) + 1, 'r');
    // Given no move text on the command line, verify and store read it from standard input. Both
    // must refuse a text one byte over MaxMoveTextBytes with exit 1.
    for (const auto& args : std::vector<std::vector<std::string>>{{"verify", file, "1"}, {"store", player, file, "1"}}) {
        SCOPED_TRACE(args[0]);
        const CliRun run = RunCli(args, tooLong);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("longer than " + std::to_string(MaxMoveTextBytes) + " bytes"), std::string::npos)
            << run.err;
        // Under 300 bytes, so the long text is not echoed back in the error.
        EXPECT_LT(run.err.size(), 300u);
        // The longest text a record's solution can hold, written out as exchange text, is read.
        const CliRun longest = RunCli(args, WriteExchange(std::string(static_cast<std::size_t>(MaxRecordMoves), 'r')));
        // Only the absence of the length error is checked here; this run's exit code is not
        // judged.
        EXPECT_EQ(longest.err.find("longer than"), std::string::npos) << longest.err;
    }
}

TEST(CliHostileInput, TitlesReachTheTerminalWithTheirControlCharactersEscaped) {
    TempFolder folder;
    // Title and Author lines on both sides of the level carry the hostile text, so the headers
    // each command prints hold it.
    const std::string file = folder.Write("titles.fvs", "Title: " + HostileTitle + "\n\n" + OnePush + "Title: " +
                                                            HostileTitle + "\nAuthor: " + HostileTitle + "\n");
    const std::string player = folder.File("player.fvpr");
    // Stores a one-push solution for level 1 first, so progress and records have a record to print
    // beside the title.
    ASSERT_EQ(RunCli({"store", player, file, "1", "R"}).exitCode, 0);
    const std::vector<std::vector<std::string>> commands = {
        {"check", file},
        {"show", file, "1"},
        {"progress", player, file},
        {"records", player, "--collection", file},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Each text command must print the title with its control bytes shown as question marks
        // and let no raw control byte through.
        EXPECT_NE(run.out.find(HostileTitleShown), std::string::npos) << run.out;
        EXPECT_FALSE(HasControlBytes(run.out)) << run.out;
    }
    // JSON carries the title as it is, escaped by JSON's own rules.
    const CliRun json = RunCli({"check", file, "--json"});
    ASSERT_EQ(json.exitCode, 0);
    EXPECT_EQ(json.Json()["title"], HostileTitle);
    EXPECT_EQ(json.Json()["levels"][0]["title"], HostileTitle);
    // JSON's escapes keep the raw ESC and BEL bytes out of the output even though the parsed value
    // holds them.
    EXPECT_FALSE(HasControlBytes(json.out));
}

}  // namespace

// What the shell sees of a run: a seed of the full 32-bit range, output that cannot be written, and
// control characters of a title in JSON.
TEST(CliOutput, SeedsOutputFailuresAndControlCharacters) {
    // 2147483648 lies past the signed 32-bit range and 4294967295 is the largest unsigned value;
    // both must be taken as seeds.
    EXPECT_EQ(RunCli({"generate", "2147483648", "--json"}).exitCode, 0);
    EXPECT_EQ(RunCli({"generate", "4294967295", "--json"}).exitCode, 0);
    // One past the unsigned range, a sign of either kind and trailing letters are each refused as
    // a usage mistake with exit 2.
    for (const char* seed : {"4294967296", "-1", "+3", "7x"}) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(RunCli({"generate", seed}).exitCode, 2);
    }

    // Every write to /dev/full fails for lack of space, so the run must notice the failed write
    // and exit 1. The shell is used for the redirections.
    const std::string full = std::string(ZELVORIN_CLI_PATH) + " generate 1 >/dev/full 2>/dev/null";
    const int status = std::system(full.c_str());
    // std::system returns a wait status; WIFEXITED confirms a normal exit before WEXITSTATUS is
    // read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);

    TempFolder folder;
    const std::string collection =
        folder.Write("c.fvs", "TITLE: A \xc2\x9b" "2J title\n # # # #\n# @ $ . #\n # # # #\n");
    const CliRun run = RunCli({"check", collection, "--json"});
    EXPECT_EQ(run.out.find("\xc2\x9b"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\\u009b"), std::string::npos) << run.out;
    // The output must still parse, as an object or an array.
    EXPECT_TRUE(run.Json().is_object() || run.Json().is_array());
}

// Options are read as a command line reader expects them: with = or apart, after --  as words, and a
// mistake in one line that points to --help.
TEST(CliOptions, ReadAsUsualAndRefusedInOneLine) {
    // solve runs on level 1 of the starter collection found under ZELVORIN_LEVELS_DIR.
    const std::string starter = std::string(ZELVORIN_LEVELS_DIR) + "/starter.fvs";
    const struct {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* says;  // on standard output for 0, on standard error otherwise
    } cases[] = {
        {"value after =", {"solve", starter, "1", "--time-limit=5"}, 0, "pushes"},
        {"value apart", {"solve", starter, "1", "--time-limit", "5"}, 0, "pushes"},
        {"short version", {"-v"}, 0, "zelvorin-cli "},
        {"words after --", {"--", "generate", "5"}, 0, "#"},
        {"unknown option", {"generate", "5", "--bogus"}, 2, "unknown option --bogus"},
        {"option of another command", {"check", starter, "--time-limit", "3"}, 2, "goes with the command solve"},
        {"value missing", {"solve", starter, "--time-limit"}, 2, "needs a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE((c.exitCode == 0 ? run.out : run.err).find(c.says), std::string::npos) << run.out << run.err;
        // Each refusal must fit on exactly one line of standard error and point to --help.
        if (c.exitCode != 0) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_NE(run.err.find("--help"), std::string::npos);
        }
    }
}
