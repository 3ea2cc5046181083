// favagon-solver: solves the levels of a collection with the fewest pushes, and generates new levels.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "board/Board.h"
#include "cli/CommandSupport.h"
#include "cli/LevelDrawing.h"
#include "cli/LevelGenerator.h"
#include "cli/Solver.h"
#include "records/Collection.h"

namespace {

const char* const Usage =
    "usage: favagon-solver solve FILE [N...] [--max-states K]\n"
    "         prints one line per level: its number and a solution with the fewest pushes\n"
    "       favagon-solver generate [--seed S] [--tries T] [--keep K] [--boxes B] [--floor F]\n"
    "                               [--pillars P] [--pulls P] [--columns C] [--rows R] [--max-states K]\n"
    "         prints the K hardest of T generated levels as a collection, with their solutions\n";

struct Options {
    std::vector<std::string> words;
    long seed = 1;
    int tries = 50;
    int keep = 3;
    std::size_t maxStates = 2000000;
    GeneratorOptions generator;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.compare(0, 2, "--") != 0) {
            options.words.push_back(arg);
            continue;
        }
        std::int32_t value = 0;
        if (i + 1 >= argc || !ParseNumber(argv[i + 1], value) || value < 0) return false;
        ++i;
        if (arg == "--seed") options.seed = value;
        else if (arg == "--tries") options.tries = value;
        else if (arg == "--keep") options.keep = value;
        else if (arg == "--max-states") options.maxStates = static_cast<std::size_t>(value);
        else if (arg == "--boxes") options.generator.boxes = value;
        else if (arg == "--floor") options.generator.floorCells = value;
        else if (arg == "--pillars") options.generator.pillars = value;
        else if (arg == "--pulls") options.generator.pulls = value;
        else if (arg == "--columns") options.generator.columns = value;
        else if (arg == "--rows") options.generator.rows = value;
        else return false;
    }
    return !options.words.empty();
}

int Solve(const Options& options) {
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
    for (std::size_t i = 2; i < options.words.size(); ++i) {
        std::int32_t n = 0;
        if (!ParseNumber(options.words[i], n)) {
            std::cerr << Usage;
            return ExitUsage;
        }
        numbers.push_back(n);
    }
    if (numbers.empty())
        for (std::int32_t n = 1; n < collection.SlotCount(); ++n) numbers.push_back(n);

    int failures = 0;
    for (std::int32_t n : numbers) {
        const Board* level = collection.IsLevel(n) ? collection.levels[static_cast<std::size_t>(n)].get() : nullptr;
        if (!level || level->personCell < 0) {
            std::cerr << "level " << n << ": no playable level\n";
            ++failures;
            continue;
        }
        const SolveResult result = SolveLevel(*level, SolverLimits{options.maxStates});
        if (!result.solved) {
            std::cerr << "level " << n << ": " << (result.exhausted ? "no solution" : "gave up") << " after "
                      << result.statesSeen << " positions\n";
            ++failures;
            continue;
        }
        std::cout << n << ' ' << result.moves << '\n';
        std::cerr << "level " << n << ": " << result.pushes << " pushes, " << result.moves.size() << " moves, "
                  << result.statesSeen << " positions\n";
    }
    return failures == 0 ? ExitSuccess : ExitNoResult;
}

struct Candidate {
    std::unique_ptr<Board> level;
    SolveResult result;
};

int Generate(const Options& options) {
    std::mt19937 random(static_cast<std::mt19937::result_type>(options.seed));
    std::vector<Candidate> kept;
    for (int t = 0; t < options.tries; ++t) {
        auto level = GenerateLevel(options.generator, random);
        if (!level) continue;
        SolveResult result = SolveLevel(*level, SolverLimits{options.maxStates});
        if (!result.solved || level->openTargets == 0) continue;
        kept.push_back({std::move(level), std::move(result)});
    }
    // Hardest first: the search effort a position needs, then the length of its best solution.
    std::sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) {
        if (a.result.statesSeen != b.result.statesSeen) return a.result.statesSeen > b.result.statesSeen;
        return a.result.pushes > b.result.pushes;
    });
    if (static_cast<int>(kept.size()) > options.keep) kept.resize(static_cast<std::size_t>(options.keep));
    for (const Candidate& c : kept) {
        // The carving area is wider than the room; the loader finds the room's own width again.
        for (std::string row : DrawLevel(*c.level)) {
            std::replace(row.begin(), row.end(), '-', ' ');
            row.erase(row.find_last_not_of(' ') + 1);
            std::cout << row << '\n';
        }
        std::cout << "Title: seed " << options.seed << ", " << c.result.pushes << " pushes, "
                  << c.result.statesSeen << " positions\n"
                  << "solution " << c.result.moves << "\n\n";
    }
    return kept.empty() ? ExitNoResult : ExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << Usage;
        return ExitUsage;
    }
    if (options.words[0] == "solve") return Solve(options);
    if (options.words[0] == "generate") return Generate(options);
    std::cerr << Usage;
    return ExitUsage;
}
