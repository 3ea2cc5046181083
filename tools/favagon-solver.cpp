// favagon-solver: solves the levels of a collection with the fewest pushes, and generates new levels.
#include <getopt.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "board/Board.h"
#include "cli/CommandSupport.h"
#include "board/LevelDrawing.h"
#include "generator/LevelGenerator.h"
#include "cli/MoveReplay.h"
#include "records/Collection.h"
#include "solver/Solver.h"
#include "ZelvorinVersion.h"

namespace {

// The usage text goes to stdout for --help and to stderr when the command words are wrong.
const char* const Usage =
    "usage: favagon-solver solve FILE [N...] [--time-limit S] [--fast 0|1] [--without TECHNIQUE]\n"
    "         prints one line per level: its number and a solution, with the fewest pushes when\n"
    "         that is proven within half the time; on stderr a line of figures per level:\n"
    "         level N: solved|no solution|gave up, pushes P, proven|not proven, positions K,\n"
    "         wall S s, cpu S s, bytes B. TECHNIQUE: dead-cells, matching, freeze,\n"
    "         corrals (to measure what each gains)\n"
    "       favagon-solver generate [--seed S] [--tries T] [--keep K] [--boxes B] [--floor F]\n"
    "                               [--pillars P] [--pillar-length L] [--clustered 0|1] [--pulls P]\n"
    "                               [--outward PERCENT]\n"
    "                               [--columns C] [--rows R] [--max-states K]\n"
    "                               [--deep D] [--samples N] [--max-share PERCENT]\n"
    "         prints the K hardest of T generated levels as a collection, with their solutions;\n"
    "         with --deep, each room is searched backwards over up to D positions and the position\n"
    "         farthest from solved is taken, where no box takes more than PERCENT of the pushes\n"
    "       favagon-solver deepen FILE N [--seed S] [--deep D] [--samples N] [--max-share PERCENT]\n"
    "         the same for the walls and targets of level N of a collection\n"
    "       favagon-solver --help | --version\n";

struct Options {
    // words holds the words left after the options: the command name first, then its operands.
    std::vector<std::string> words;
    long seed = 1;
    int tries = 50;
    int keep = 3;
    // maxStates bounds only the plain generate path. The solve command is bounded by timeLimit
    // instead.
    std::size_t maxStates = 2000000;
    std::int32_t timeLimit = 60;
    bool fastOnly = false;
    SolverTechniques techniques;
    std::size_t deep = 0;
    int samples = 300;
    // maxShare is a percentage; DeepCandidate divides it by 100 before handing it on.
    int maxShare = 40;
    GeneratorOptions generator;
};

// The options that take a whole number, 0 or more, and where each one goes.
struct NumberOption {
    // name is the long option's name without the leading dashes, as getopt_long expects it.
    const char* name;
    // A captureless lambda converts to this plain function pointer, so the table below needs no
    // storage beyond itself.
    void (*set)(Options&, std::int32_t);
};
// The position of an entry fixes its getopt code: entry k is returned as FirstNumber + k. "fast"
// and "clustered" treat any nonzero value as on, and seed is widened from the parsed 32-bit value
// into a long.
const NumberOption NumberOptions[] = {
    {"seed", [](Options& o, std::int32_t v) { o.seed = v; }},
    {"tries", [](Options& o, std::int32_t v) { o.tries = v; }},
    {"keep", [](Options& o, std::int32_t v) { o.keep = v; }},
    {"max-states", [](Options& o, std::int32_t v) { o.maxStates = static_cast<std::size_t>(v); }},
    {"time-limit", [](Options& o, std::int32_t v) { o.timeLimit = v; }},
    {"fast", [](Options& o, std::int32_t v) { o.fastOnly = v != 0; }},
    {"boxes", [](Options& o, std::int32_t v) { o.generator.boxes = v; }},
    {"floor", [](Options& o, std::int32_t v) { o.generator.floorCells = v; }},
    {"pillars", [](Options& o, std::int32_t v) { o.generator.pillars = v; }},
    {"pillar-length", [](Options& o, std::int32_t v) { o.generator.pillarLength = v; }},
    {"clustered",
     [](Options& o, std::int32_t v) { o.generator.targets = v != 0 ? TargetLayout::Clustered : TargetLayout::Scattered; }},
    {"deep", [](Options& o, std::int32_t v) { o.deep = static_cast<std::size_t>(v); }},
    {"samples", [](Options& o, std::int32_t v) { o.samples = v; }},
    {"max-share", [](Options& o, std::int32_t v) { o.maxShare = v; }},
    {"pulls", [](Options& o, std::int32_t v) { o.generator.pulls = v; }},
    {"outward", [](Options& o, std::int32_t v) { o.generator.outwardPercent = v; }},
    {"columns", [](Options& o, std::int32_t v) { o.generator.columns = v; }},
    {"rows", [](Options& o, std::int32_t v) { o.generator.rows = v; }},
};

enum class Parsed { Run, Help, Version, Refused };

// Reads the command line; on a refusal why says what was wrong, in one line.
Parsed ParseOptions(int argc, char** argv, Options& options, std::string& why) {
    // The codes start at 1000 so that they never collide with the character codes getopt_long
    // returns, such as 'h', 'v', ':' and '?'.
    enum { Help = 1000, Version, Without, FirstNumber };
    std::vector<option> table = {{"help", no_argument, nullptr, Help},
                                 {"version", no_argument, nullptr, Version},
                                 {"without", required_argument, nullptr, Without}};
    // The long-option table is built at run time so that each NumberOptions entry becomes an
    // option taking a required argument.
    for (int k = 0; k < static_cast<int>(std::size(NumberOptions)); ++k)
        table.push_back({NumberOptions[k].name, required_argument, nullptr, FirstNumber + k});
    // getopt_long finds the end of the table by this all-zero entry.
    table.push_back({nullptr, 0, nullptr, 0});
    // getopt's own error messages are silenced; every refusal is reported once, through why.
    opterr = 0;
    for (;;) {
        // The leading ':' makes a missing option value come back as ':' rather than '?', which
        // lets that case get its own message.
        const int c = getopt_long(argc, argv, ":hv", table.data(), nullptr);
        if (c == -1) break;
        if (c == Help || c == 'h') return Parsed::Help;
        if (c == Version || c == 'v') return Parsed::Version;
        if (c == ':') {
            // argv[optind - 1] is the last word getopt consumed, which is quoted in the message.
            why = std::string("option ") + argv[optind - 1] + " needs a value";
            return Parsed::Refused;
        }
        if (c == Without) {
            const std::string technique = optarg;
            // --without may be repeated, and each use switches off one technique: "--without
            // freeze --without corrals" turns off both.
            if (technique == "dead-cells") options.techniques.deadCells = false;
            else if (technique == "matching") options.techniques.matching = false;
            else if (technique == "freeze") options.techniques.freeze = false;
            else if (technique == "corrals") options.techniques.corrals = false;
            else {
                why = "no technique called " + technique;
                return Parsed::Refused;
            }
            continue;
        }
        // Subtracting FirstNumber turns the code back into its index in NumberOptions, which picks
        // the setter.
        if (c >= FirstNumber) {
            const NumberOption& o = NumberOptions[c - FirstNumber];
            std::int32_t value = 0;
            // Negative values are refused, so "--tries -3" stops parsing before any setter runs.
            if (!ParseNumber(optarg, value) || value < 0) {
                why = std::string("--") + o.name + " takes a whole number, 0 or more";
                return Parsed::Refused;
            }
            o.set(options, value);
            continue;
        }
        // Everything else ends here, including the '?' that getopt_long returns for an unknown
        // option.
        why = std::string("unknown option ") + argv[optind - 1];
        return Parsed::Refused;
    }
    options.words.assign(argv + optind, argv + argc);
    // ParseOptions returns Run only when at least one word remains, so main can read words[0]
    // without a check.
    if (options.words.empty()) {
        why = "a command expected: solve, generate or deepen";
        return Parsed::Refused;
    }
    return Parsed::Run;
}

int Solve(const Options& options) {
    // words[0] is "solve" and words[1] the file; any further words are level numbers.
    if (options.words.size() < 2) {
        std::cerr << Usage;
        return ExitUsage;
    }
    const std::string& path = options.words[1];
    if (const std::string error = CannotRead(path); !error.empty()) {
        std::cerr << "favagon-solver: " << error << '\n';
        return ExitNoResult;
    }
    Collection collection;
    collection.Load(path);
    std::vector<std::int32_t> numbers;
    // A single word that is not a number refuses the whole command with the usage text.
    for (std::size_t i = 2; i < options.words.size(); ++i) {
        std::int32_t n = 0;
        if (!ParseNumber(options.words[i], n)) {
            std::cerr << Usage;
            return ExitUsage;
        }
        numbers.push_back(n);
    }
    // With no numbers given, every slot from 1 up to SlotCount() - 1 is tried.
    if (numbers.empty())
        for (std::int32_t n = 1; n < collection.SlotCount(); ++n) numbers.push_back(n);

    int failures = 0;
    for (std::int32_t n : numbers) {
        // IsLevel is checked before indexing, so a number outside the collection gives null
        // instead of a bad read.
        const Board* level = collection.IsLevel(n) ? collection.levels[static_cast<std::size_t>(n)].get() : nullptr;
        if (!level || level->personCell < 0) {
            std::cerr << "level " << n << ": no playable level\n";
            ++failures;
            continue;
        }
        SolveOptions solve;
        // --fast 1 selects Fast mode; otherwise Auto decides, as the usage text says, whether the
        // fewest pushes are proven in half the time.
        solve.mode = options.fastOnly ? SolveMode::Fast : SolveMode::Auto;
        solve.timeLimitSeconds = options.timeLimit;
        solve.techniques = options.techniques;
        const SolveResult result = Solve(*level, solve);
        const char* outcome = result.outcome == SolveOutcome::Solved       ? "solved"
                              : result.outcome == SolveOutcome::NoSolution ? "no solution"
                                                                           : "gave up";
        // snprintf cuts the line short rather than overrunning when the figures exceed 256 bytes.
        char figures[256];
        std::snprintf(figures, sizeof figures,
                      "level %d: %s, pushes %d, moves %zu, %s, positions %llu, wall %.2f s, cpu %.2f s, bytes %zu",
                      n, outcome, result.pushes, result.moves.size(), result.proven ? "proven" : "not proven",
                      static_cast<unsigned long long>(result.positions), result.seconds, result.cpuSeconds,
                      result.peakBytes);
        std::cerr << figures << (result.reason.empty() ? "" : " (" + result.reason + ")") << '\n';
        // Only solved levels reach stdout, so stdout holds nothing but "N moves" lines and every
        // figures line goes to stderr.
        if (result.outcome != SolveOutcome::Solved) {
            ++failures;
            continue;
        }
        std::cout << n << ' ' << result.moves << '\n';
    }
    // A single unplayable, unsolved or unsolvable level makes the run exit with ExitNoResult.
    return failures == 0 ? ExitSuccess : ExitNoResult;
}

// A Candidate owns its board; change counts box changes, and note becomes the level's title when
// printed.
struct Candidate {
    std::unique_ptr<Board> level;
    std::string moves;
    std::int32_t pushes = 0;
    std::int32_t change = 0;
    std::size_t effort = 0;  // positions the search looked at
    std::string note;
};

// Each candidate is printed as a collection entry: the drawn rows, a Title line, a solution line
// and a blank line between entries.
void PrintCandidates(const std::vector<Candidate>& kept) {
    for (const Candidate& c : kept) {
        // The carving area is wider than the room; the loader finds the room's own width again.
        for (const std::string& row : DrawRoom(*c.level)) std::cout << row << '\n';
        std::cout << "Title: " << c.note << ", " << c.pushes << " pushes, " << c.change << " box changes, "
                  << c.effort << " positions\n"
                  << "solution " << c.moves << "\n\n";
    }
}

// Searches the room backwards and keeps its hardest position; false when it has none worth keeping.
bool DeepCandidate(const Board& room, const Options& options, std::mt19937& random, const std::string& note,
                   Candidate& candidate) {
    // The time is measured only for the stderr report; it does not limit the search.
    const auto started = std::chrono::steady_clock::now();
    HardLevel hard;
    DeepenReport report;
    // The percentage becomes a fraction here: the default of 40 is passed as 0.4.
    const bool found = DeepenRoom(room, options.deep, options.samples, options.maxShare / 100.0, random, hard, report);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The report line is printed even when no position is found, so every room tried leaves one
    // stderr line.
    std::cerr << note << ": " << report.positions << " positions" << (report.cutShort ? " (cut short)" : "")
              << ", depth " << report.depth;
    if (found)
        std::cerr << ", picked " << hard.counts.pushes << " pushes, " << hard.counts.change << " box changes, "
                  << static_cast<int>(hard.busiestBoxShare * 100) << "% on one box";
    std::cerr << ", " << seconds << " s\n";
    if (!found) return false;
    // candidate is filled in only on success; the chosen board is moved out of hard.
    candidate.level = std::make_unique<Board>(std::move(hard.level));
    candidate.moves = std::move(hard.solution);
    candidate.pushes = hard.counts.pushes;
    candidate.change = hard.counts.change;
    candidate.effort = report.positions;
    // A search that was cut short is marked in the title, so the title claims an optimal solution
    // only for a search that finished.
    candidate.note = note + (report.cutShort ? " (search cut short)" : " (optimal)");
    return true;
}

int Generate(const Options& options) {
    // The engine is seeded from --seed, so its draws repeat for the same seed. The deep path
    // shares the engine, which makes rooms and their searches depend on each other's draws.
    std::mt19937 random(static_cast<std::mt19937::result_type>(options.seed));
    std::vector<Candidate> kept;
    for (int t = 0; t < options.tries; ++t) {
        const std::string note = "seed " + std::to_string(options.seed) + " try " + std::to_string(t);
        // With --deep, backward search replaces the forward solve and the --max-states limit.
        if (options.deep > 0) {
            auto room = GenerateRoom(options.generator, random);
            Candidate candidate;
            if (room && DeepCandidate(*room, options, random, note, candidate)) kept.push_back(std::move(candidate));
            continue;
        }
        auto level = GenerateLevel(options.generator, random);
        if (!level) continue;
        SolveOptions solve;
        solve.mode = SolveMode::FewestPushes;
        // This search is bounded by the position limit from --max-states rather than by time.
        solve.timeLimitSeconds = 0;
        solve.positionLimit = options.maxStates;
        SolveResult result = Solve(*level, solve);
        // Unsolved levels and levels with no open targets are dropped.
        if (result.outcome != SolveOutcome::Solved || level->openTargets == 0) continue;
        // The solution is replayed on a copy so the kept board stays at its starting position; the
        // replay gives the box-change count used for ranking.
        Board play = *level;
        const std::int32_t change = ReplayMoves(play, result.moves).counts.change;
        kept.push_back({std::move(level), result.moves, result.pushes, change, result.positions, note});
    }
    // Hardest first: the length of the best solution, then the box changes or the search effort.
    std::sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) {
        // Example: 30 pushes ranks above 28 whatever the box changes. With equal pushes, more
        // changes ranks first, and search effort breaks the last tie.
        if (a.pushes != b.pushes) return a.pushes > b.pushes;
        if (a.change != b.change) return a.change > b.change;
        return a.effort > b.effort;
    });
    // Only the first keep candidates are printed; --keep 0 leaves none, which exits with
    // ExitNoResult.
    if (static_cast<int>(kept.size()) > options.keep) kept.resize(static_cast<std::size_t>(options.keep));
    PrintCandidates(kept);
    return kept.empty() ? ExitNoResult : ExitSuccess;
}

int Deepen(const Options& options) {
    std::int32_t n = 0;
    // deepen needs exactly "deepen FILE N" plus a --deep above 0, because with depth 0 there would
    // be no search at all.
    if (options.words.size() != 3 || !ParseNumber(options.words[2], n) || options.deep == 0) {
        std::cerr << Usage;
        return ExitUsage;
    }
    const std::string& path = options.words[1];
    if (const std::string error = CannotRead(path); !error.empty()) {
        std::cerr << "favagon-solver: " << error << '\n';
        return ExitNoResult;
    }
    Collection collection;
    collection.Load(path);
    if (!collection.IsLevel(n)) {
        std::cerr << "level " << n << ": no playable level\n";
        return ExitNoResult;
    }
    std::mt19937 random(static_cast<std::mt19937::result_type>(options.seed));
    // A one-element vector lets the single result go through the same PrintCandidates as generate.
    std::vector<Candidate> kept(1);
    if (!DeepCandidate(*collection.levels[static_cast<std::size_t>(n)], options, random,
                       "level " + std::to_string(n), kept[0]))
        return ExitNoResult;
    PrintCandidates(kept);
    return ExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string why;
    switch (ParseOptions(argc, argv, options, why)) {
    case Parsed::Help: std::cout << Usage; return ExitSuccess;
    case Parsed::Version: std::cout << "favagon-solver " << ZelvorinVersion << '\n'; return ExitSuccess;
    case Parsed::Refused:
        std::cerr << "favagon-solver: " << why << " (favagon-solver --help lists the commands and options)\n";
        return ExitUsage;
    case Parsed::Run: break;
    }
    // Command names are matched exactly and case-sensitively. Anything else gets the message below
    // and ExitUsage.
    if (options.words[0] == "solve") return Solve(options);
    if (options.words[0] == "generate") return Generate(options);
    if (options.words[0] == "deepen") return Deepen(options);
    std::cerr << "favagon-solver: unknown command " << options.words[0]
              << " (favagon-solver --help lists the commands and options)\n";
    return ExitUsage;
}
