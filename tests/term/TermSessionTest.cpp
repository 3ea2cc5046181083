// zelvorin-term in a pseudo-terminal: what the player sees after keys and mouse, and the terminal
// given back as it was however the game ends.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <sstream>

#include "LevelText.h"
#include "TmuxPane.h"

namespace {

// Level 1: push the box right twice onto the target; the row below is room to walk. Level 2: a box
// to push up-right.
const std::string Pair =
    "Title: Test Pair\n"
    "\n"
    " # # # # # #\n"
    "# @ $   . #\n"
    " #         #\n"
    "  # # # # #\n"
    "Title: One\n"
    "\n"
    "  # # # #\n"
    " #   .   #\n"
    "#   $     #\n"
    " # @     #\n"
    "  # # # #\n"
    "Title: Two\n";

// A game in a pane. Its exit status and the terminal modes before and after it land in files of the
// folder; the pane stays open afterwards so that its terminal state can be read.
class TermSession {
public:
    explicit TermSession(const std::string& levels, int width = 80, int height = 24)
        : pane(folder, Command(folder.Write("pair.fvs", levels)), width, height) {}

    TempFolder folder;
    TmuxPane pane;

    std::string File(const std::string& name) const { return ReadFileBytes(folder.File(name)); }
    bool Ended() {
        return pane.WaitUntil([&] { return !File("modes.after").empty(); });
    }
    int ExitStatus() { return std::atoi(File("exit.status").c_str()); }
    pid_t GamePid() { return static_cast<pid_t>(std::atoi(File("term.pid").c_str())); }

private:
    static std::string Command(const std::string& levels) {
        return "stty -g > modes.before; TERM=screen sh -c 'echo $$ > term.pid; exec \"$0\" \"$@\"' " +
               ShellQuote(ZELVORIN_TERM_PATH) + " " + ShellQuote(levels) +
               " 1 --player rec.fvpr; echo $? > exit.status; stty -g > modes.after; exec sleep 600";
    }
};

// The screen's line that holds text, empty when none does.
std::string LineWith(const std::string& screen, const std::string& text) {
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line);)
        if (line.find(text) != std::string::npos) return line;
    return {};
}

TEST(TermSession, PlaysPushesUndoesSolvesAndChangesLevel) {
    TermSession game(Pair);
    auto& pane = game.pane;
    ASSERT_TRUE(pane.WaitFor("# @ $   . #")) << pane.Screen();
    const std::string screen = pane.Screen();
    EXPECT_NE(LineWith(screen, "Test Pair  |  Level 1 of 2  |  One").find(" Test Pair"), std::string::npos) << screen;
    ASSERT_TRUE(pane.WaitFor("Your score: Not solved")) << pane.Screen();
    EXPECT_NE(LineWith(pane.Screen(), "Your score:").find(" Pushes 0"), std::string::npos) << pane.Screen();
    // Walls above and below are drawn staggered, as in the file.
    EXPECT_NE(screen.find(" # # # # # #\n" + std::string(LineWith(screen, "# @ $").find('#'), ' ') + "# @ $   . #"),
              std::string::npos)
        << screen;

    pane.Keys({"k"});
    ASSERT_TRUE(pane.WaitFor("#   @ $ . #")) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor("Pushes 1")) << pane.Screen();

    pane.Keys({"BSpace"});
    ASSERT_TRUE(pane.WaitFor("# @ $   . #")) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor("Pushes 0")) << pane.Screen();

    pane.Keys({"k", "k"});
    ASSERT_TRUE(pane.WaitFor("#     @ * #")) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor("Congratulations")) << pane.Screen();
    EXPECT_NE(LineWith(pane.Screen(), "Level 1 of 2").find("Enter: next level"), std::string::npos) << pane.Screen();

    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitFor("Level 2 of 2  |  Two")) << pane.Screen();
    EXPECT_NE(pane.Screen().find("# @     #"), std::string::npos) << pane.Screen();

    // Back to the solved level: its record is shown, and F2 replays it to the solved state.
    pane.Keys({"["});
    ASSERT_TRUE(pane.WaitFor("Level 1 of 2")) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor("Your score: 2 / 2 / 1 / 1 / 1")) << pane.Screen();
    pane.Keys({"F2"});
    ASSERT_TRUE(pane.WaitFor("#     @ * #")) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor("Congratulations")) << pane.Screen();

    pane.Keys({"}"});
    ASSERT_TRUE(pane.WaitFor("Level 2 of 2")) << pane.Screen();

    pane.Keys({"q"});
    ASSERT_TRUE(game.Ended()) << pane.Screen();
    EXPECT_EQ(game.ExitStatus(), 0);
}

TEST(TermSession, KeysSentTogetherRunInTheOrderSent) {
    TermSession game(Pair);
    auto& pane = game.pane;
    ASSERT_TRUE(pane.WaitFor("# @ $   . #")) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor("Your score: Not solved")) << pane.Screen();
    // Push right, then walk back left: run the other way round, the walk would bump the wall first.
    pane.Keys({"k", "h"});
    ASSERT_TRUE(pane.WaitFor("# @   $ . #")) << pane.Screen();
}

TEST(TermSession, MouseWalksAndDragsABoxOntoATarget) {
    TermSession game(Pair);
    auto& pane = game.pane;
    ASSERT_TRUE(pane.WaitFor("# @ $   . #")) << pane.Screen();
    std::istringstream lines(pane.Screen());
    int y = 0;
    std::string line;
    while (std::getline(lines, line) && line.find("# @ $") == std::string::npos) ++y;
    const int box = static_cast<int>(line.find('$'));
    const int target = static_cast<int>(line.find('.'));
    // Reports as an X10 mouse sends them: button code, column and row, each plus 32, counted from 1.
    auto report = [&](int button, int x, int down = 0) {
        return std::string("\033[M") + static_cast<char>(32 + button) + static_cast<char>(33 + x) +
               static_cast<char>(33 + y + down);
    };
    // A press that reaches the game together with its release is a click, so a drag waits for the
    // press to show (the selected cell is drawn reversed) before it lets go.
    auto press = [&](int x, int down = 0) {
        const std::string before = pane.ScreenWithLooks();
        pane.Bytes(report(0, x, down));
        return pane.WaitUntil([&] { return pane.ScreenWithLooks() != before; });
    };
    ASSERT_TRUE(press(box));
    pane.Bytes(report(3, target + 1));  // the right half of the target's cell
    ASSERT_TRUE(pane.WaitFor("#     @ * #")) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor("Pushes 2")) << pane.Screen();

    // Undo by the right button, then a click on the person and one on a cell of the row below walks there.
    pane.Bytes(report(2, 0) + report(3, 0));
    ASSERT_TRUE(pane.WaitFor("# @ $   . #")) << pane.Screen();
    ASSERT_TRUE(press(box - 2));
    pane.Bytes(report(3, box - 2));
    pane.Bytes(report(0, target - 1, 1) + report(3, target - 1, 1));
    ASSERT_TRUE(pane.WaitFor(" #     @   #")) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor("Moves 3")) << pane.Screen();
    EXPECT_NE(pane.Screen().find("#   $   . #"), std::string::npos) << pane.Screen();
}

// Without a data folder (the pane has no home) moves cannot be kept, so q and Ctrl+C ask; a second Ctrl+C
// quits at once.
TEST(TermSession, QuitAsksOnlyWhenMovesWouldBeLost) {
    const struct {
        const char* name;
        std::vector<std::string> ask;
        std::vector<std::string> answer;
        int exitStatus;
    } cases[] = {
        {"q, then y", {"q"}, {"y"}, 0},
        {"Ctrl+C, then y", {"C-c"}, {"y"}, 0},
        {"Ctrl+C twice", {"C-c"}, {"C-c"}, 128 + SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TermSession game(Pair);
        auto& pane = game.pane;
        ASSERT_TRUE(pane.WaitFor("# @ $   . #")) << pane.Screen();
        pane.Keys({"k"});
        ASSERT_TRUE(pane.WaitFor("Pushes 1")) << pane.Screen();
        pane.Keys(c.ask);
        ASSERT_TRUE(pane.WaitFor("Quit? The moves made in this level will be lost.")) << pane.Screen();
        pane.Keys({"n"});
        ASSERT_TRUE(pane.WaitUntil([&] { return pane.Screen().find("Quit?") == std::string::npos; })) << pane.Screen();
        pane.Keys(c.ask);
        ASSERT_TRUE(pane.WaitFor("Quit?")) << pane.Screen();
        pane.Keys(c.answer);
        ASSERT_TRUE(game.Ended()) << pane.Screen();
        EXPECT_EQ(game.ExitStatus(), c.exitStatus);
        EXPECT_EQ(game.File("modes.after"), game.File("modes.before"));
    }
}

TEST(TermSession, SaysWhenTheTerminalIsTooSmallAndRedrawsWhenResized) {
    TermSession game(Pair);
    auto& pane = game.pane;
    ASSERT_TRUE(pane.WaitFor("# @ $   . #")) << pane.Screen();
    pane.Resize(60, 5);
    ASSERT_TRUE(pane.WaitFor("Terminal too small: this level needs 13 x 6")) << pane.Screen();
    EXPECT_EQ(pane.Screen().find("# @ $"), std::string::npos) << pane.Screen();
    pane.Resize(60, 12);
    ASSERT_TRUE(pane.WaitFor("# @ $   . #")) << pane.Screen();
    EXPECT_EQ(pane.Screen().find("Terminal too small"), std::string::npos) << pane.Screen();
}

TEST(TermSession, GivesTheTerminalBackHoweverTheGameEnds) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;  // empty: the signal ends it
        int signal;
        int exitStatus;
    };
    const Case cases[] = {
        {"q", {"q"}, 0, 0},
        {"Ctrl+C", {"C-c"}, 0, 128 + SIGINT},
        {"hang-up", {}, SIGHUP, 128 + SIGHUP},
        {"crash", {}, SIGSEGV, 128 + SIGSEGV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TermSession game(Pair);
        auto& pane = game.pane;
        ASSERT_TRUE(pane.WaitFor("# @ $   . #")) << pane.Screen();
        ASSERT_EQ(pane.Flag("alternate_on"), "1");
        ASSERT_EQ(pane.Flag("mouse_any_flag"), "1");
        if (c.keys.empty()) {
            ASSERT_EQ(::kill(game.GamePid(), c.signal), 0);
        } else {
            pane.Keys(c.keys);
        }
        ASSERT_TRUE(game.Ended()) << pane.Screen();
        EXPECT_EQ(game.ExitStatus(), c.exitStatus);
        EXPECT_EQ(game.File("modes.after"), game.File("modes.before"));
        EXPECT_EQ(pane.Flag("alternate_on"), "0");
        EXPECT_EQ(pane.Flag("cursor_flag"), "1");
        EXPECT_EQ(pane.Flag("mouse_any_flag"), "0");
        EXPECT_EQ(pane.Flag("keypad_cursor_flag"), "0");
    }
}

}  // namespace

namespace {

// Moves survive going to another level and back, and quitting and starting again with no arguments.
// A book of the record file rec.fvpr in the data folder: named after its stem and a mark of its folder.
bool HasBook(const std::string& data, const std::string& extension) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(data, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("rec-", 0) == 0 && entry.path().extension() == extension) return true;
    }
    return false;
}

TEST(TermSession, MovesInProgressComeBackAfterALevelChangeAndARestart) {
    TempFolder folder;
    const std::string levels = folder.Write("pair.fvs", Pair);
    const std::string run = "XDG_DATA_HOME=\"$PWD/data\" TERM=screen " + ShellQuote(ZELVORIN_TERM_PATH);
    TmuxPane pane(folder, run + " " + ShellQuote(levels) + " 1 --player rec.fvpr; echo $? > first.status; " + run +
                              "; echo $? > exit.status; exec sleep 600");
    ASSERT_TRUE(pane.WaitFor("# @ $   . #")) << pane.Screen();
    pane.Keys({"k"});
    ASSERT_TRUE(pane.WaitFor("#   @ $ . #")) << pane.Screen();
    pane.Keys({"]"});
    ASSERT_TRUE(pane.WaitFor("Level 2 of 2")) << pane.Screen();
    pane.Keys({"["});
    ASSERT_TRUE(pane.WaitFor("Level 1 of 2")) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor("#   @ $ . #")) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor("Pushes 1")) << pane.Screen();

    // Quitting with moves on the board needs no question: they are kept.
    pane.Keys({"q"});
    ASSERT_TRUE(pane.WaitUntil([&] { return !ReadFileBytes(folder.File("first.status")).empty(); })) << pane.Screen();
    // Started again with no arguments: the same collection, level and position, with the player's record file.
    ASSERT_TRUE(pane.WaitFor("Level 1 of 2")) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor("#   @ $ . #")) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor("Pushes 1")) << pane.Screen();
    EXPECT_TRUE(HasBook(folder.File("data/zelvorin"), ".progress"));
    EXPECT_TRUE(std::filesystem::exists(folder.File("data/zelvorin/zelvorin-term.conf")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("default.fvpr")));
    pane.Keys({"C-c"});
    EXPECT_TRUE(pane.WaitUntil([&] { return !ReadFileBytes(folder.File("exit.status")).empty(); })) << pane.Screen();
}

// The escape sequences tmux writes just before the first glyph of a captured line: the glyph's look.
std::string LookAt(const std::string& line, char glyph) {
    std::string pending;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\033') {
            const std::size_t end = line.find_first_of("ABCDHJKmsu", i + 1);
            if (end == std::string::npos) break;
            pending += line.substr(i, end + 1 - i);
            i = end;
        } else if (line[i] == glyph) {
            return pending;
        } else {
            pending.clear();
        }
    }
    return {};
}

// Whether one of the sequences sets this parameter ("7": reversed).
bool HasParameter(const std::string& looks, const std::string& parameter) {
    std::istringstream sequences(looks);
    for (std::string sequence; std::getline(sequences, sequence, '\033');) {
        if (sequence.size() < 2 || sequence[0] != '[' || sequence.back() != 'm') continue;
        std::istringstream parameters(sequence.substr(1, sequence.size() - 2));
        for (std::string p; std::getline(parameters, p, ';');)
            if (p == parameter) return true;
    }
    return false;
}

// A game in a pane with a data folder of its own, so that snapshots and moves can be kept.
class KeptSession {
public:
    explicit KeptSession(const std::string& levels)
        : pane(folder, "XDG_DATA_HOME=\"$PWD/data\" TERM=screen " + ShellQuote(ZELVORIN_TERM_PATH) + " " +
                           ShellQuote(folder.Write("pair.fvs", levels)) + " 1 --player rec.fvpr; exec sleep 600") {}
    TempFolder folder;
    TmuxPane pane;
};

TEST(TermSession, HintAndSolveRunWhilePlayGoesOn) {
    KeptSession game(Pair);
    auto& pane = game.pane;
    ASSERT_TRUE(pane.WaitFor("# @ $   . #")) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor("Your score: Not solved")) << pane.Screen();
    pane.Keys({"F3"});
    ASSERT_TRUE(pane.WaitFor("Hint: push the marked box")) << pane.Screen();
    pane.Keys({"/"});  // the hint's key again carries the push out
    ASSERT_TRUE(pane.WaitFor("#   @ $ . #")) << pane.Screen();
    // The counters are shown when the run has ended; a search asked for during a run is not started.
    ASSERT_TRUE(pane.WaitFor("Pushes 1")) << pane.Screen();
    pane.Keys({"!"});
    ASSERT_TRUE(pane.WaitFor("Solution: 1 push, the fewest")) << pane.Screen();
    EXPECT_NE(pane.Screen().find("#   @ $ . #"), std::string::npos) << "the solution waits as redo\n" << pane.Screen();
    pane.Keys({"Space"});
    ASSERT_TRUE(pane.WaitFor("Congratulations")) << pane.Screen();
}

// A search far too large to end soon runs while the game answers keys, and Esc stops it.
TEST(TermSession, EscStopsALongSearchAndPlayNeverWaitsForIt) {
    KeptSession game(OpenRoomText(24, 12, 8) + "Title: Big\n");
    auto& pane = game.pane;
    ASSERT_TRUE(pane.WaitFor("Level 1 of 1")) << pane.Screen();
    pane.Keys({"!"});
    ASSERT_TRUE(pane.WaitFor("Searching...")) << pane.Screen();
    pane.Keys({"?"});
    ASSERT_TRUE(pane.WaitFor("Keys (1 of 2)")) << "the keys wait for the search\n" << pane.Screen();
    pane.Keys({"x", "x"});
    ASSERT_TRUE(pane.WaitUntil([&] { return pane.Screen().find("Keys (") == std::string::npos; })) << pane.Screen();
    ASSERT_NE(pane.Screen().find("Searching..."), std::string::npos) << pane.Screen();
    pane.Keys({"Escape"});
    ASSERT_TRUE(pane.WaitUntil([&] { return pane.Screen().find("Searching") == std::string::npos; })) << pane.Screen();
    pane.Keys({"k"});
    ASSERT_TRUE(pane.WaitFor("Moves 1")) << pane.Screen();
}

TEST(TermSession, TheLevelListMarksSolvedLevelsFiltersAndOpens) {
    KeptSession game(Pair);
    auto& pane = game.pane;
    ASSERT_TRUE(pane.WaitFor("# @ $   . #")) << pane.Screen();
    pane.Keys({"k", "k"});
    ASSERT_TRUE(pane.WaitFor("Congratulations")) << pane.Screen();
    pane.Keys({"Tab"});
    ASSERT_TRUE(pane.WaitFor("Levels: 1 of 2 solved")) << pane.Screen();
    const std::string list = pane.Screen();
    EXPECT_NE(LineWith(list, "solved One").find("2 pushes, 2 moves"), std::string::npos) << list;
    const std::string second = LineWith(list, "   Two");
    ASSERT_NE(second, "") << list;
    EXPECT_EQ(second.find("solved"), std::string::npos) << list;
    pane.Keys({"u"});
    ASSERT_TRUE(pane.WaitFor("unsolved only (on)")) << pane.Screen();
    EXPECT_EQ(pane.Screen().find("solved One"), std::string::npos) << pane.Screen();
    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitFor("Level 2 of 2  |  Two")) << pane.Screen();
    EXPECT_EQ(pane.Screen().find("Levels:"), std::string::npos) << pane.Screen();
}

TEST(TermSession, SnapshotsAreSavedListedRestoredRenamedAndDeleted) {
    KeptSession game(Pair);
    auto& pane = game.pane;
    ASSERT_TRUE(pane.WaitFor("# @ $   . #")) << pane.Screen();
    // A first start says the goal; without moves, F12 and + both say there is nothing to keep.
    EXPECT_TRUE(pane.WaitFor("Push every box onto a target; ? lists the keys")) << pane.Screen();
    for (const char* key : {"F12", "+"}) {
        pane.Keys({key});
        EXPECT_TRUE(pane.WaitFor("No moves to keep in a snapshot yet")) << key << "\n" << pane.Screen();
        EXPECT_EQ(pane.Screen().find("Save a snapshot"), std::string::npos) << key << "\n" << pane.Screen();
    }
    pane.Keys({"k"});
    ASSERT_TRUE(pane.WaitFor("#   @ $ . #")) << pane.Screen();
    // The name offered is the counters and the time; typing replaces it whole.
    pane.Keys({"F12"});
    ASSERT_TRUE(pane.WaitFor("> 1 push, 1 move, 2")) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor("typing replaces the name")) << pane.Screen();
    pane.Keys({"-l", "near the end"});
    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitFor("Snapshot \"near the end\" saved")) << pane.Screen();
    pane.Keys({"Escape"});
    ASSERT_TRUE(pane.WaitFor("# @ $   . #")) << pane.Screen();

    pane.Keys({"="});
    ASSERT_TRUE(pane.WaitFor("Snapshots of level 1")) << pane.Screen();
    EXPECT_NE(pane.Screen().find("near the end  (1 move)"), std::string::npos) << pane.Screen();
    pane.Keys({"r"});
    ASSERT_TRUE(pane.WaitFor("Rename the snapshot to:")) << pane.Screen();
    pane.Keys({"-l", "the end"});
    pane.Keys({"BSpace"});
    pane.Keys({"-l", "d!"});
    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitFor("the end!  (1 move)")) << pane.Screen();
    EXPECT_EQ(pane.Screen().find("near the end  ("), std::string::npos) << pane.Screen();
    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitFor("#   @ $ . #")) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor("Pushes 1")) << pane.Screen();

    // Restoring kept nothing new: the position was the snapshot's own. Deleting empties the list.
    pane.Keys({"="});
    ASSERT_TRUE(pane.WaitFor("the end!")) << pane.Screen();
    pane.Keys({"d"});
    ASSERT_TRUE(pane.WaitFor("Deleted \"the end!\". u: undo")) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor("None yet")) << pane.Screen();
    pane.Keys({"u"});
    ASSERT_TRUE(pane.WaitFor("The snapshot is back.")) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor("the end!  (1 move)")) << pane.Screen();
    pane.Keys({"d"});
    ASSERT_TRUE(pane.WaitFor("None yet")) << pane.Screen();
    EXPECT_TRUE(HasBook(game.folder.File("data/zelvorin"), ".snapshots"));
}

TEST(TermSession, TargetsStandOutAndTheKeyListExplainsTheCounters) {
    KeptSession game(Pair);
    auto& pane = game.pane;
    ASSERT_TRUE(pane.WaitFor("# @ $   . #")) << pane.Screen();
    // The target is drawn reversed, whatever the terminal's colours; a box on it looks unlike a box elsewhere.
    const std::string target = LookAt(LineWith(pane.ScreenWithLooks(), "."), '.');
    EXPECT_TRUE(HasParameter(target, "7")) << target;
    pane.Keys({"k", "k"});
    ASSERT_TRUE(pane.WaitFor("#     @ * #")) << pane.Screen();
    const std::string boxOnTarget = LookAt(LineWith(pane.ScreenWithLooks(), "*"), '*');
    pane.Keys({"Escape"});
    ASSERT_TRUE(pane.WaitFor("# @ $   . #")) << pane.Screen();
    const std::string box = LookAt(LineWith(pane.ScreenWithLooks(), "$"), '$');
    EXPECT_NE(box, boxOnTarget);

    pane.Keys({"?"});
    ASSERT_TRUE(pane.WaitFor("Keys (1 of 2)")) << pane.Screen();
    EXPECT_NE(pane.Screen().find("Shift+F12 or ="), std::string::npos) << pane.Screen();
    pane.Keys({"x"});
    ASSERT_TRUE(pane.WaitFor("Counters (2 of 2)")) << pane.Screen();
    EXPECT_NE(pane.Screen().find("In-line    pushes that do not go on in a straight line"), std::string::npos) << pane.Screen();
    pane.Keys({"x"});
    ASSERT_TRUE(pane.WaitUntil([&] { return pane.Screen().find("Counters") == std::string::npos; })) << pane.Screen();
}

}  // namespace
