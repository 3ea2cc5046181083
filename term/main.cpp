// zelvorin-term: the game in a terminal, through the same play controller as the window.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ZelvorinVersion.h"
#include "term/GameAdapter.h"
#include "term/TermGame.h"
#include "term/TermWindow.h"
#include "term/Terminal.h"

namespace {

const char* const Usage =
    "usage: zelvorin-term FILE [N] [--player FILE]\n"
    "       zelvorin-term --help | --version\n"
    "  plays level N (default 1) of the collection FILE in this terminal; records go to the player\n"
    "  file (default default.fvpr in the current folder). Press ? in the game for the keys.\n";

int UsageError(const std::string& why) {
    std::fprintf(stderr, "zelvorin-term: %s\n%s", why.c_str(), Usage);
    return 2;
}

// The messages the game gave while it could not show them yet, one line each.
void PrintMessages(TermWindow& window) {
    for (const auto& m : window.messages) std::fprintf(stderr, "zelvorin-term: %s\n", m.c_str());
    window.messages.clear();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    std::string playerPath = "default.fvpr";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("zelvorin-term %s\n", ZelvorinVersion);
            return 0;
        }
        if (arg == "--player") {
            if (i + 1 >= argc) return UsageError("--player needs a file");
            playerPath = argv[++i];
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.empty() || positional.size() > 2) return UsageError("a collection file and an optional level number expected");
    std::uint32_t level = 1;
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
    if (!game.OpenCollection(positional[0], level)) {
        PrintMessages(window);
        std::fprintf(stderr, "zelvorin-term: %s: no level %u to play\n", positional[0].c_str(), level);
        return 1;
    }
    // Checked before the player file is opened, so that a refused start creates no file.
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::fputs("zelvorin-term: needs a terminal on standard input and output\n", stderr);
        return 1;
    }
    // A player file that cannot be opened is reported in the game, which goes on without records.
    game.SelectPlayer(playerPath);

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
    return code;
}
