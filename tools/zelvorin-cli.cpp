// zelvorin-cli: the command-line companion that loads, inspects and checks levels and record files.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "PlayCommand.h"
#include "ZelvorinVersion.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

namespace {

const char* const Usage =
    "usage: zelvorin-cli COMMAND ARGUMENTS [--json]\n"
    "       zelvorin-cli --help | --version\n"
    "\n"
    "  check FILE                      levels of a collection, with its errors\n"
    "  check FILE --lint [--solve S]   one line per finding that an author should look at: box and\n"
    "                                  target counts, a missing wall, boxes on dead cells, and with\n"
    "                                  --solve, levels without a solution or not solved in S seconds\n"
    "  show FILE N                     level N drawn as collection text (--json: its cells)\n"
    "  normalize FILE [N]              every level (or level N) with the floor around it trimmed,\n"
    "                                  written as the level editor saves it\n"
    "  verify FILE N [MOVES]           play moves from the start of level N\n"
    "  key FILE N                      the position key of level N\n"
    "  plan FILE N BOX TARGET          fewest pushes that bring a box to a cell\n"
    "  reach FILE N BOX                cells a box can be brought to\n"
    "  boxes FILE N TARGET             boxes that can be brought onto a cell\n"
    "  store PLAYERFILE FILE N [MOVES] keep a solution in a player record file\n"
    "  lookup PLAYERFILE FILE N        the stored best solution of level N\n"
    "  records PLAYERFILE [--collection FILE]\n"
    "                                  every record of a player record file, with the levels of\n"
    "                                  the collection each one belongs to\n"
    "  repair PLAYERFILE               a new record file holding every record that can still be\n"
    "                                  read and solves its level; the old file is kept as\n"
    "                                  PLAYERFILE.bak\n"
    "  progress [PLAYERFILE] FILE      which levels of a collection the player has solved\n"
    "  snapshots [PLAYERFILE] FILE N   the player's snapshots of level N: name, counters, moves\n"
    "  solve FILE N [--time-limit S]   a solution of level N, with the fewest pushes when proven\n"
    "                                  (default limit 60 s)\n"
    "  play FILE N [--player FILE]     play level N with commands read from standard input\n"
    "                                  (play --help lists its commands)\n"
    "  generate SEED [SIZE [DIFFICULTY]]\n"
    "                                  the game's random level of a seed as collection text, its\n"
    "                                  fewest pushes and solution on stderr; SIZE small, medium\n"
    "                                  (default) or large, DIFFICULTY gentle, fair (default), hard\n"
    "                                  or fierce\n"
    "\n"
    "PLAYERFILE, where it is optional, is default.fvpr in the data folder ($XDG_DATA_HOME/zelvorin,\n"
    "else ~/.local/share/zelvorin).\n"
    "MOVES are plain move letters (lrusnd, LRUSND for pushes), optionally with counts; they are read\n"
    "from standard input when absent. Cells are array indexes (row x width + column).\n"
    "Exit status: 0 success, 1 no level, invalid input or no result (verify: a move not allowed or\n"
    "the level not solved at the end; solve: not solved; check --lint: any finding), 2 usage error.\n";

struct Command {
    const char* name;
    int (*run)(const Arguments&, bool);
};

constexpr Command Commands[] = {
    {"check", RunCheck},   {"show", RunShow},       {"verify", RunVerify},   {"key", RunKey},
    {"plan", RunPlan},     {"reach", RunReach},     {"boxes", RunBoxes},     {"store", RunStore},
    {"lookup", RunLookup}, {"records", RunRecords}, {"progress", RunProgress}, {"play", RunPlayCommand},
    {"solve", RunSolve},   {"repair", RunRepair},   {"generate", RunGenerate}, {"snapshots", RunSnapshots},
    {"normalize", RunNormalize},
};

}  // namespace

int main(int argc, char** argv) {
    bool json = false;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--json") {
            json = true;
        } else if ((arg == "--help" || arg == "-h") && !words.empty() && words[0] == "play") {
            std::cout << "usage: zelvorin-cli " << PlayUsage << '\n';
            return ExitSuccess;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return ExitSuccess;
        } else if (arg == "--version") {
            std::cout << "zelvorin-cli " << ZelvorinVersion << '\n';
            return ExitSuccess;
        } else if (arg == "--lint" && !words.empty() && words[0] == "check") {
            words.push_back(arg);
        } else if ((arg == "--time-limit" && !words.empty() && words[0] == "solve") ||
                   (arg == "--solve" && !words.empty() && words[0] == "check")) {
            // Options with a value travel with the subcommand's words, which check them.
            words.push_back(arg);
            if (i + 1 < argc) words.push_back(argv[++i]);
        } else if (arg == "--player" && !words.empty() && words[0] == "play") {
            // The play session's record file travels with its own words.
            words.push_back(arg);
            if (i + 1 < argc) words.push_back(argv[++i]);
        } else if (arg == "--collection" && !words.empty() && words[0] == "records") {
            words.push_back(arg);
            if (i + 1 < argc) words.push_back(argv[++i]);
        } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            std::cerr << "zelvorin-cli: unknown option " << arg << "\n" << Usage;
            return ExitUsage;
        } else {
            words.push_back(arg);
        }
    }
    if (words.empty()) {
        std::cerr << Usage;
        return ExitUsage;
    }
    for (const Command& command : Commands) {
        if (words[0] != command.name) continue;
        const Arguments args(words.begin() + 1, words.end());
        const int code = command.run(args, json);
        // Output that did not reach its file (a full disk, a closed pipe) is a failure, whatever the command did.
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "zelvorin-cli: the output could not be written\n";
            return code == ExitSuccess ? ExitNoResult : code;
        }
        return code;
    }
    std::cerr << "zelvorin-cli: unknown command " << words[0] << "\n" << Usage;
    return ExitUsage;
}
