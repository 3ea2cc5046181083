// Subcommands built on the solver: solve, and the checks of check --lint that help level authors.
#include <cmath>
#include <cstdio>
#include <iostream>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "editor/LevelChecks.h"
#include "generator/Difficulty.h"
#include "solver/Solver.h"

namespace {

const char* const SolveUsage = "solve FILE N [--time-limit S] [--json]";
const char* const LintUsage = "check FILE --lint [--solve S] [--json]";
constexpr std::int32_t DefaultTimeLimit = 60;

// Takes "--NAME S" out of args into seconds; false when the value is not a whole number of seconds >= 1.
bool TakeSeconds(Arguments& args, const std::string& name, std::int32_t& seconds, bool& given) {
    // given starts false so a missing option reports false. Only the first "--NAME" is taken. A
    // repeated one stays in args, where the callers' word-count checks then refuse it.
    given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        // Refused when the name is the last word, when its value does not parse, or when the value
        // is below 1; "--time-limit 0" is refused here.
        if (i + 1 >= args.size() || !ParseNumber(args[i + 1], seconds) || seconds < 1) return false;
        // Both the name and its value are removed so the caller counts only the other words: {"f",
        // "3", "--time-limit", "5"} has i = 2, and erasing positions 2 and 3 leaves {"f", "3"}.
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        given = true;
        return true;
    }
    // An absent option is not an error; seconds keeps whatever default the caller put in it.
    return true;
}

// Only the time limit is set; every other choice stays at the SolveOptions defaults.
SolveResult SolveFor(const Board& level, std::int32_t seconds) {
    SolveOptions options;
    options.timeLimitSeconds = seconds;
    return Solve(level, options);
}

// llround goes to the nearest whole millisecond, with halves away from zero: 1.2345 s gives
// 1234.5, which becomes 1235 ms.
std::int64_t Milliseconds(double seconds) { return std::llround(seconds * 1000); }

std::vector<std::string> LintLevel(const Board& level, std::int32_t solveSeconds) {
    std::vector<std::string> findings;
    for (const LevelFinding& finding : CheckLevel(level)) findings.push_back(FindingText(finding));
    // A solveSeconds of 0 turns the solver off. A level without a person cell gets only the static
    // checks.
    if (solveSeconds > 0 && level.personCell >= 0) {
        const SolveResult result = SolveFor(level, solveSeconds);
        // Only a NoSolution outcome counts as proof that the level is unsolvable. Every other
        // unsolved outcome is reported as a time-out of solveSeconds.
        if (result.outcome == SolveOutcome::NoSolution)
            findings.push_back("no solution");
        else if (result.outcome != SolveOutcome::Solved)
            findings.push_back("not solved in " + std::to_string(solveSeconds) + " s");
    }
    return findings;
}

}  // namespace

int RunSolve(const Arguments& given, bool json) {
    // A copy is made because TakeSeconds removes the option words from the list it is given.
    Arguments args = given;
    std::int32_t seconds = DefaultTimeLimit;
    bool limited = false;
    if (!TakeSeconds(args, "--time-limit", seconds, limited))
        return UsageError("--time-limit needs a whole number of seconds, 1 or more", SolveUsage);
    // Checked after the option is taken out, so exactly the file and the level number must remain.
    if (args.size() != 2) return UsageError("solve takes a collection file and a level number", SolveUsage);
    LevelSelection s;
    // A nonzero code from SelectLevel is returned unchanged. Only a zero return leaves s.level
    // set.
    if (const int code = SelectLevel(args[0], args[1], SolveUsage, json, s)) return code;
    const SolveResult result = SolveFor(*s.level, seconds);
    const bool solved = result.outcome == SolveOutcome::Solved;
    const bool none = result.outcome == SolveOutcome::NoSolution;
    DifficultyFacts facts;
    const bool measured = MeasureDifficulty(*s.level, result, facts);
    // When the level was not measured, score stays 0 and is never printed.
    const double score = measured ? DifficultyScore(facts) : 0;
    if (json) {
        // pushes is forced to -1 unless the outcome is Solved, whatever the result itself holds.
        Json out{{"solved", solved},
                 {"proven", result.proven},
                 {"noSolution", none},
                 {"moves", result.moves},
                 {"pushes", solved ? result.pushes : -1},
                 {"positions", result.positions},
                 {"ms", Milliseconds(result.seconds)}};
        // Only a proven solution measures a level; without one the field is null.
        out["difficulty"] = nullptr;
        // The score is rounded to one decimal and deadShare to three: a score of 12.34 becomes
        // 123.4, then 123, then 12.3.
        if (measured)
            out["difficulty"] = Json{{"score", std::round(score * 10) / 10},
                                     {"step", DifficultyStep(score)},
                                     {"name", DifficultyStepName(DifficultyStep(score))},
                                     {"boxChanges", facts.boxChanges},
                                     {"boxes", facts.boxes},
                                     {"deadShare", std::round(facts.deadShare * 1000) / 1000}};
        PrintJson(out);
    } else if (solved) {
        // The move count is the length of the letter string, so each step and each push counts as
        // one.
        std::cout << result.pushes << (result.pushes == 1 ? " push" : " pushes")
                  << (result.proven ? " (the fewest)" : " (not proven the fewest)") << ", " << result.moves.size()
                  << (result.moves.size() == 1 ? " move: " : " moves: ") << result.moves << '\n';
    } else if (none) {
        std::cout << "No solution.\n";
    } else {
        std::cout << "Not solved in " << seconds << " s (" << result.reason << ").\n";
    }
    // A run that gave up prints no position or time figures. Those appear only when the outcome is
    // decided.
    if (!json && (solved || none))
        std::cout << result.positions << " positions, " << Milliseconds(result.seconds) << " ms\n";
    if (!json && measured)
        std::cout << "Difficulty " << std::lround(score) << " (" << DifficultyStepName(DifficultyStep(score)) << ")\n";
    // A level proven unsolvable also exits with ExitNoResult; only a solution gives success.
    return solved ? ExitSuccess : ExitNoResult;
}

int RunLint(const Arguments& given, bool json) {
    Arguments args = given;
    // Without --solve, seconds stays 0, and LintLevel then skips the solver for every level.
    std::int32_t seconds = 0;
    bool solve = false;
    if (!TakeSeconds(args, "--solve", seconds, solve))
        return UsageError("--solve needs a whole number of seconds, 1 or more", LintUsage);
    if (args.size() != 1) return UsageError("check --lint takes one collection file", LintUsage);
    const std::string& path = args[0];
    if (const std::string error = CannotRead(path); !error.empty()) return Fail(error, json);
    Collection collection;
    collection.Load(path);
    // An empty slot count is taken to mean the file did not load as a collection.
    if (collection.SlotCount() == 0) return Fail(path + ": Invalid file with Favagon levels!", json);

    Json levels = Json::array();
    bool any = false;
    // Slots are numbered from 1, and numbers that hold no level are skipped. The same bounds are
    // used by favagon-solver's solve.
    for (std::int32_t n = 1; n < collection.SlotCount(); ++n) {
        if (!collection.IsLevel(n)) continue;
        const Board& level = *collection.levels[static_cast<std::size_t>(n)];
        const std::vector<std::string> findings = LintLevel(level, solve ? seconds : 0);
        // A single finding on any level makes the whole run exit with ExitNoResult.
        any = any || !findings.empty();
        if (json) {
            levels.push_back(Json{{"number", n}, {"warnings", findings}});
        } else {
            for (const std::string& f : findings) std::cout << "level " << n << ": " << f << '\n';
        }
    }
    // In JSON mode nothing is printed per level; a single document follows once every level has
    // been checked.
    if (json) PrintJson(Json{{"file", path}, {"levels", levels}});
    return any ? ExitNoResult : ExitSuccess;
}
