// zelvorin-cli generate: the random level of a seed, size and difficulty, as the game makes it.
#include <iostream>

#include "board/LevelDrawing.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "generator/LevelGenerator.h"

namespace {

const char* const GenerateUsage = "generate SEED [small|medium|large [gentle|fair|hard|fierce]]";

}  // namespace

int RunGenerate(const Arguments& args, bool json) {
    // SEED is required; size and difficulty are optional in that order, and those not given keep
    // RandomRequest's defaults.
    if (args.empty() || args.size() > 3) return UsageError("generate takes a seed, a size and a difficulty", GenerateUsage);
    RandomRequest request;
    // The seed is read unsigned, so it runs from 0 to 4294967295 with no sign allowed.
    if (!ParseNumber(args[0], request.seed))
        return UsageError("the seed is a whole number from 0 to 4294967295", GenerateUsage);
    if (args.size() > 1 && !ParseRandomSize(args[1], request.size))
        return UsageError("the size is small, medium or large", GenerateUsage);
    if (args.size() > 2 && !ParseRandomDifficulty(args[2], request.difficulty))
        return UsageError("the difficulty is gentle, fair, hard or fierce", GenerateUsage);

    HardLevel made;
    // Any outcome other than Made is reported as a failure for that seed, with ExitNoResult.
    if (GenerateRandomLevel(request, RandomControl{}, made) != RandomOutcome::Made)
        return Fail("no level could be made from seed " + args[0], json);
    const std::vector<std::string> rows = DrawRoom(made.level);
    const std::string title = RandomTitle(request);
    if (json) {
        PrintJson(Json{{"seed", request.seed},
                       {"size", RandomSizeName(request.size)},
                       {"difficulty", RandomDifficultyName(request.difficulty)},
                       {"title", title},
                       {"rows", rows},
                       {"pushes", made.counts.pushes},
                       {"boxChanges", made.counts.change},
                       {"solution", made.solution}});
        return ExitSuccess;
    }
    // The level alone on standard output is a collection file of one level.
    for (const std::string& row : rows) std::cout << row << '\n';
    std::cout << "Title: " << title << '\n';
    // The push count and solution go to stderr so stdout holds only the level; one push reads "1
    // push", more read "pushes".
    std::cerr << made.counts.pushes << (made.counts.pushes == 1 ? " push" : " pushes")
              << " (the fewest): " << made.solution << '\n';
    return ExitSuccess;
}
