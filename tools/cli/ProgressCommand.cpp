// zelvorin-cli progress: which levels of a collection the player's record file has solved, with their counts.
#include <iostream>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "records/CollectionProgress.h"
#include "records/PlayerFile.h"
#include "records/TextEncoding.h"

namespace {

const char* const ProgressUsage = "progress PLAYERFILE FILE [--json]";

}  // namespace

int RunProgress(const Arguments& args, bool json) {
    if (args.size() != 2) return UsageError("progress takes a player file and a collection file", ProgressUsage);
    Collection collection;
    if (const int code = OpenCollectionFile(args[1], json, collection)) return code;
    PlayerFile player;
    if (const int code = OpenPlayerForReading(args[0], json, player)) return code;
    const std::vector<LevelProgress> levels = CollectionProgress(player, collection);
    const ProgressTotals totals = SumProgress(levels);
    const std::string name = ToUtf8(collection.DisplayName());
    if (json) {
        Json list = Json::array();
        for (const LevelProgress& p : levels)
            list.push_back(Json{{"number", p.number},
                                {"title", ToUtf8(collection.levels[static_cast<std::size_t>(p.number)]->title)},
                                {"solved", p.solved},
                                {"pushes", p.best.pushes},
                                {"moves", p.best.moves},
                                {"inLine", p.best.inLine},
                                {"change", p.best.change},
                                {"steps", p.best.steps}});
        PrintJson(Json{{"collection", name}, {"levels", list}, {"solved", totals.solved}, {"total", totals.levels}});
        return ExitSuccess;
    }
    std::cout << PrintableText(name) << ": " << totals.solved << " of " << totals.levels << " solved";
    if (totals.solved > 0) std::cout << ", best solutions " << totals.pushes << " pushes, " << totals.moves << " moves";
    std::cout << '\n';
    for (const LevelProgress& p : levels) {
        std::cout << "  " << p.number << ' ' << PrintableText(collection.levels[static_cast<std::size_t>(p.number)]->title);
        if (p.solved) {
            std::cout << ": solved, pushes " << p.best.pushes << ", moves " << p.best.moves << ", in-line "
                      << p.best.inLine << ", change " << p.best.change << ", steps " << p.best.steps << '\n';
        } else {
            std::cout << ": not solved\n";
        }
    }
    return ExitSuccess;
}
