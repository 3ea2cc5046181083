// zelvorin-cli progress and snapshots: which levels of a collection the player has solved, with their
// counts, and the snapshots the player keeps of a level. Without a player file both use the default one.
#include <iostream>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/MoveReplay.h"
#include "play/ProgressKeeper.h"
#include "records/CollectionProgress.h"
#include "records/MovesBook.h"
#include "records/PlayerHome.h"
#include "records/PlayerFile.h"
#include "records/TextEncoding.h"

namespace {

const char* const ProgressUsage = "progress [PLAYERFILE] FILE [--json]";
const char* const SnapshotsUsage = "snapshots [PLAYERFILE] FILE N [--json]";

}  // namespace

int RunProgress(const Arguments& args, bool json) {
    // With one argument, that argument is the collection and the default player file is used; with
    // two, the first is the player file.
    if (args.size() != 1 && args.size() != 2) return UsageError("progress takes a player file and a collection file", ProgressUsage);
    Collection collection;
    // The collection opens first, so a bad collection path is reported before any player file
    // problem.
    if (const int code = OpenCollectionFile(args.back(), json, collection)) return code;
    const std::string playerPath = args.size() == 2 ? args[0] : DefaultPlayerFile();
    // An empty default path means no data folder was found.
    if (playerPath.empty()) return Fail("no data folder: name the player file", json);
    PlayerFile player;
    if (const int code = OpenPlayerForReading(playerPath, json, player)) return code;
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
    // The pushes and moves totals are printed only once at least one level is solved.
    if (totals.solved > 0) std::cout << ", best solutions " << totals.pushes << " pushes, " << totals.moves << " moves";
    std::cout << '\n';
    // One line per entry, with its number, title and either the best counts or "not solved".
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

int RunSnapshots(const Arguments& args, bool json) {
    if (args.size() != 2 && args.size() != 3)
        return UsageError("snapshots takes a player file, a collection file and a level number", SnapshotsUsage);
    const std::string playerPath = args.size() == 3 ? args[0] : DefaultPlayerFile();
    // The collection is always second to last and the level number last, with or without a player
    // file.
    const std::string& collectionPath = args[args.size() - 2];
    LevelSelection s;
    // The level is selected before the player path is checked, so a bad level number is reported
    // first.
    if (const int code = SelectLevel(collectionPath, args.back(), SnapshotsUsage, json, s)) return code;
    if (playerPath.empty()) return Fail("no data folder: name the player file", json);
    // The snapshots live beside the player's progress in the data folder, named after the record file.
    const std::string bookPath = SnapshotsFileToRead(UserDataFolder(), playerPath);
    MovesBook book;
    // Read only: a damaged or unreadable file is reported and left where the game will set it aside.
    FileResult why;
    // No snapshot path counts as a missing file, which leaves the book empty and lists no
    // snapshots.
    const BookRead read = bookPath.empty() ? BookRead::Missing : book.Read(bookPath, &why);
    if (read == BookRead::Damaged) return Fail(bookPath + ": damaged snapshot file", json);
    if (read == BookRead::Unreadable) return Fail("the snapshot file cannot be read: " + DescribeFileResult(why), json);
    // Snapshots are looked up by the collection path and the level number.
    const std::vector<KeptMoves> found = book.Of(CollectionKey(collectionPath), s.number);

    Json list = Json::array();
    if (!json) {
        std::cout << "level " << s.number << ": " << found.size() << (found.size() == 1 ? " snapshot" : " snapshots")
                  << '\n';
    }
    for (const KeptMoves& snapshot : found) {
        // A fresh copy for each snapshot makes every replay start from the level's own start
        // position.
        const std::unique_ptr<Board> board = CopyBoard(*s.level);
        const ReplayReport played = ReplayMoves(*board, snapshot.history);
        // The redo as it would be played: next move first, without the group ends.
        std::string redo;
        // The stored redo has the next move at its end, so it is read back to front.
        for (auto c = snapshot.redo.rbegin(); c != snapshot.redo.rend(); ++c)
            if (*c != ' ' && *c != '\t') redo += *c;
        if (json) {
            list.push_back(Json{{"name", ToUtf8(snapshot.name)},
                                {"pushes", played.counts.pushes},
                                {"moves", played.counts.moves},
                                {"inLine", played.counts.inLine},
                                {"change", played.counts.change},
                                {"steps", played.counts.steps},
                                {"history", snapshot.history},
                                {"redo", redo},
                                {"fits", played.legal}});
            continue;
        }
        std::cout << "  " << PrintableText(snapshot.name) << ": pushes " << played.counts.pushes << ", moves "
                  << played.counts.moves << ", moves played " << (snapshot.history.empty() ? "-" : snapshot.history);
        if (!redo.empty()) std::cout << ", redo " << redo;
        // firstIllegal is 0-based, so one is added to count moves from 1.
        if (!played.legal) std::cout << " (the level changed: moves from " << played.firstIllegal + 1 << " on do not fit)";
        std::cout << '\n';
    }
    if (json) PrintJson(Json{{"level", s.number}, {"snapshots", list}});
    return ExitSuccess;
}
