// zelvorin-term: the game in a terminal, through the same play controller as the window.
#include <getopt.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <chrono>
#include <filesystem>

#include "ZelvorinVersion.h"
#include "play/PlayController.h"
#include "play/Session.h"
#include "records/PlayerHome.h"
#include "term/GameAdapter.h"
#include "term/TermGame.h"
#include "term/TermWindow.h"
#include "term/Terminal.h"

namespace {

const char* const Usage =
    "usage: zelvorin-term [FILE [N]] [--player FILE]\n"
    "       zelvorin-term -h | --help | -v | --version\n"
    "  plays level N (default 1) of the collection FILE in this terminal; without FILE, the collection\n"
    "  and level played last, or the game's own levels. Records go to the player file (default\n"
    "  default.fvpr in the data folder, ~/.local/share/zelvorin). Press ? in the game for the keys.\n";

int UsageError(const std::string& why) {
    std::fprintf(stderr, "zelvorin-term: %s (zelvorin-term --help says how to start it)\n", why.c_str());
    return 2;
}

// The messages the game gave while it could not show them yet, one line each.
void PrintMessages(TermWindow& window) {
    for (const auto& m : window.messages) std::fprintf(stderr, "zelvorin-term: %s\n", m.c_str());
    window.messages.clear();
}

// The game's own levels: beside the program in a build, or in the data folder of an installed package.
std::string BundledCollection() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    for (const char* relative : {"levels/starter.fvs", "../shell/levels/starter.fvs", "../levels/starter.fvs",
                                 "../../levels/starter.fvs", "../share/zelvorin/levels/starter.fvs",
                                 "../../share/zelvorin/levels/starter.fvs"}) {
        const fs::path candidate = program.parent_path() / relative;
        if (fs::is_regular_file(candidate, error)) return fs::weakly_canonical(candidate, error).string();
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    std::string playerPath;
    enum { Help = 1000, Version, Player };
    const option options[] = {{"help", no_argument, nullptr, Help},
                              {"version", no_argument, nullptr, Version},
                              {"player", required_argument, nullptr, Player},
                              {nullptr, 0, nullptr, 0}};
    opterr = 0;
    for (;;) {
        const int c = getopt_long(argc, argv, ":hv", options, nullptr);
        if (c == -1) break;
        if (c == Help || c == 'h') {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (c == Version || c == 'v') {
            std::printf("zelvorin-term %s\n", ZelvorinVersion);
            return 0;
        }
        if (c == Player) playerPath = optarg;
        else if (c == ':') return UsageError(std::string("option ") + argv[optind - 1] + " needs a value");
        else return UsageError(std::string("unknown option ") + argv[optind - 1]);
    }
    const std::vector<std::string> positional(argv + optind, argv + argc);
    if (positional.size() > 2) return UsageError("a collection file and an optional level number expected");
    std::uint32_t level = 0;
    if (positional.size() == 2) {
        char* end = nullptr;
        const unsigned long n = std::strtoul(positional[1].c_str(), &end, 10);
        if (positional[1].empty() || *end != '\0' || positional[1][0] == '-' || n < 1 || n > INT32_MAX) {
            return UsageError("level number expected, got '" + positional[1] + "'");
        }
        level = static_cast<std::uint32_t>(n);
    }
    TermWindow window;
    GameAdapter game(window);
    // A named collection is checked before anything else, so that a refused start creates no file.
    if (!positional.empty() && !game.OpenCollection(positional[0], level == 0 ? 1 : level)) {
        PrintMessages(window);
        std::fprintf(stderr, "zelvorin-term: %s: no level %u to play\n", positional[0].c_str(), level == 0 ? 1 : level);
        return 1;
    }
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::fputs("zelvorin-term: needs a terminal on standard input and output\n", stderr);
        return 1;
    }
    // The same start as the window's: the player, collection and level remembered, each level resuming its
    // moves in progress. A player file that cannot be opened is reported in the game.
    SessionStart start;
    if (!positional.empty()) {
        start.collectionPath = positional[0];
        start.level = level == 0 ? 1 : level;
    }
    start.bundledCollection = BundledCollection();
    start.playerPath = playerPath;
    std::error_code cwdError;
    start.startFolder = std::filesystem::current_path(cwdError).string();
    start.dataFolder = UserDataFolder();
    const std::string settingsPath = start.dataFolder.empty() ? std::string() : start.dataFolder + "/zelvorin-term.conf";
    std::error_code seen;
    const bool firstStart = !settingsPath.empty() && !std::filesystem::exists(settingsPath, seen);
    SettingsFile stored(settingsPath);
    if (const std::string problem = stored.Problem(); !problem.empty()) window.ShowMessage(MessageKind::Failure, problem);
    GameSession session(game.Controller(), stored);
    if (!session.Start(window, start) && positional.empty()) {
        PrintMessages(window);
        return UsageError("no collection played before and none of the game's own levels found");
    }

    // A new player learns the goal and where the keys are, in the status line, until it has been read.
    if (firstStart) window.ShowNewsFor("Push every box onto a target; ? lists the keys", std::chrono::seconds(30));

    Terminal terminal;
    if (!terminal.Start()) {
        const char* type = std::getenv("TERM");
        if (type == nullptr || *type == '\0') {
            std::fputs("zelvorin-term: TERM is not set, so the terminal's type is unknown\n", stderr);
        } else {
            std::fprintf(stderr, "zelvorin-term: the terminal type '%s' is not known here\n", type);
        }
        return 1;
    }
    TermGame loop(terminal, window, game);
    const int code = loop.Run();
    terminal.Stop();
    // Whatever ended the game, every level's moves are kept and the next start comes back here.
    session.Close(game.Controller().View().levelNo);
    if (const FileResult saved = stored.Save(); !saved.Ok() && !start.dataFolder.empty())
        std::fprintf(stderr, "zelvorin-term: the settings were not saved: %s\n", DescribeFileResult(saved).c_str());
    return code;
}
