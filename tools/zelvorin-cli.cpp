// zelvorin-cli: the command-line companion that loads, inspects and checks levels and record files.
#include <getopt.h>

#include <cstring>
#include <iterator>
#include <utility>
#include <iostream>
#include <string>
#include <vector>

#include "PlayCommand.h"
#include "ZelvorinVersion.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

namespace {

// Printed to stdout for --help and to stderr when no command word is given or the command is
// unknown, so its command list must stay in step with Commands and CommandOptions below.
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

// One dispatch entry: main matches the first non-option word against name, and run receives the
// remaining words plus whether --json was given, returning the process exit status.
struct Command {
    const char* name;
    int (*run)(const Arguments&, bool);
};

// Searched in order by main; a word with no entry here falls through to the unknown-command error,
// so a new command needs an entry here as well as a line in Usage.
constexpr Command Commands[] = {
    {"check", RunCheck},   {"show", RunShow},       {"verify", RunVerify},   {"key", RunKey},
    {"plan", RunPlan},     {"reach", RunReach},     {"boxes", RunBoxes},     {"store", RunStore},
    {"lookup", RunLookup}, {"records", RunRecords}, {"progress", RunProgress}, {"play", RunPlayCommand},
    {"solve", RunSolve},   {"repair", RunRepair},   {"generate", RunGenerate}, {"snapshots", RunSnapshots},
    {"normalize", RunNormalize},
};

// An option that belongs to one command, and travels with its words for that command to read.
struct CommandOption {
    // The long option without its dashes, as registered with getopt_long and as re-added to the
    // words.
    const char* name;
    // The only command word this option may accompany; any other command makes main stop with a
    // usage error.
    const char* command;
    // Decides both whether getopt_long requires a value (required_argument) and whether main
    // appends that value after the option word.
    bool takesValue;
};
// Each entry's index plus FirstCommandOption is the code getopt_long returns for it, which main
// subtracts to find the entry again; with FirstCommandOption at 1003, --time-limit at index 2
// comes back as 1005.
constexpr CommandOption CommandOptions[] = {
    {"lint", "check", false},      {"solve", "check", true},   {"time-limit", "solve", true},
    {"player", "play", true},      {"collection", "records", true},
};

// Reports a malformed command line on stderr and yields ExitUsage, which main returns at once
// without running any command.
int OptionError(const std::string& why) {
    std::cerr << "zelvorin-cli: " << why << " (zelvorin-cli --help lists the commands and options)\n";
    return ExitUsage;
}

}  // namespace

// Command options are parsed globally, checked against the command word, then handed back to that
// command as plain words for its own parser to read.
int main(int argc, char** argv) {
    // Starting at 1000 keeps these codes clear of the character codes 'h', 'v' and ':' that
    // getopt_long returns for short options and missing values.
    enum { JsonOption = 1000, Help, Version, FirstCommandOption };
    std::vector<option> options = {{"json", no_argument, nullptr, JsonOption},
                                   {"help", no_argument, nullptr, Help},
                                   {"version", no_argument, nullptr, Version}};
    for (int k = 0; k < static_cast<int>(std::size(CommandOptions)); ++k)
        options.push_back({CommandOptions[k].name, CommandOptions[k].takesValue ? required_argument : no_argument,
                           nullptr, FirstCommandOption + k});
    // getopt_long finds the end of the option array by a terminating entry of nulls.
    options.push_back({nullptr, 0, nullptr, 0});
    bool json = false;
    bool help = false;
    std::vector<std::pair<int, std::string>> given;  // command options in the order given, with their values
    // With opterr cleared getopt prints nothing itself, so OptionError words every complaint;
    // resetting optind starts the scan at argv[1].
    opterr = 0;
    optind = 1;
    for (;;) {
        // The leading ':' makes a missing value return ':' instead of '?', letting main tell the
        // two errors apart; by default getopt_long moves non-option words after the options, so
        // options may appear anywhere.
        const int c = getopt_long(argc, argv, ":hv", options.data(), nullptr);
        if (c == -1) break;
        if (c == JsonOption) json = true;
        else if (c == Help || c == 'h') help = true;
        else if (c == Version || c == 'v') {
            // --version answers immediately, ignoring any command or other option still unread.
            std::cout << "zelvorin-cli " << ZelvorinVersion << '\n';
            return ExitSuccess;
        } else if (c >= FirstCommandOption) given.emplace_back(c - FirstCommandOption, optarg ? optarg : "");
        else if (c == ':') return OptionError(std::string("option ") + argv[optind - 1] + " needs a value");
        else return OptionError(std::string("unknown option ") + argv[optind - 1]);
    }
    // After getopt_long has reordered argv, every non-option word sits from optind on; words[0] is
    // the command.
    std::vector<std::string> words(argv + optind, argv + argc);
    // --help wins over any command, and only "play" has its own usage text.
    if (help) {
        if (!words.empty() && words[0] == "play") std::cout << "usage: zelvorin-cli " << PlayUsage << '\n';
        else std::cout << Usage;
        return ExitSuccess;
    }
    if (words.empty()) {
        std::cerr << Usage;
        return ExitUsage;
    }
    // Each command option is re-appended to words as "--name" plus its value; for example "solve
    // lvl.txt 3 --time-limit 10" reaches RunSolve as lvl.txt, 3, --time-limit, 10.
    for (const auto& [k, value] : given) {
        const CommandOption& o = CommandOptions[k];
        if (words[0] != o.command)
            return OptionError(std::string("the option --") + o.name + " goes with the command " + o.command);
        words.push_back(std::string("--") + o.name);
        if (o.takesValue) words.push_back(value);
    }
    for (const Command& command : Commands) {
        if (words[0] != command.name) continue;
        // The command sees only the words after its own name.
        const Arguments args(words.begin() + 1, words.end());
        const int code = command.run(args, json);
        // Output that did not reach its file (a full disk, a closed pipe) is a failure, whatever the command did.
        std::cout.flush();
        // A failed write turns a success into ExitNoResult but keeps a command's own failure code.
        if (!std::cout) {
            std::cerr << "zelvorin-cli: the output could not be written\n";
            return code == ExitSuccess ? ExitNoResult : code;
        }
        return code;
    }
    // Usage follows the error so the valid command names are shown.
    std::cerr << "zelvorin-cli: unknown command " << words[0] << "\n" << Usage;
    return ExitUsage;
}
