// Subcommands that read or write a player record file: store, lookup, records, repair.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/MoveReplay.h"
#include "records/MoveText.h"
#include "records/PlayerFile.h"
#include "records/RecordListing.h"
#include "records/RecordRepair.h"
#include "records/TextEncoding.h"

namespace {

// Usage lines handed to UsageError together with a short message when the arguments do not fit.
const char* const StoreUsage = "store PLAYERFILE FILE N [MOVES] [--json]   (MOVES from stdin when absent)";
const char* const LookupUsage = "lookup PLAYERFILE FILE N [--json]";
const char* const RecordsUsage = "records PLAYERFILE [--collection FILE] [--json]";
const char* const RepairUsage = "repair PLAYERFILE [--json]";

// Writes the record's best figures under the same field names for store and lookup, so their JSON
// answers match.
void AddBest(Json& out, const MoveCounts& best) {
    out["bestPushes"] = best.pushes;
    out["bestMoves"] = best.moves;
    out["bestChange"] = best.change;
    out["bestInLine"] = best.inLine;
    out["bestSteps"] = best.steps;
}

// Gives the same figures as AddBest for plain output, in the order pushes, moves, in-line, change,
// steps.
std::string BestText(const MoveCounts& best) {
    return "pushes " + std::to_string(best.pushes) + ", moves " + std::to_string(best.moves) + ", in-line " +
           std::to_string(best.inLine) + ", change " + std::to_string(best.change) + ", steps " +
           std::to_string(best.steps);
}

// The calendar of the standard library rather than gmtime_r, which Windows lacks.
std::string TimeText(std::uint32_t seconds) {
    using namespace std::chrono;
    // The seconds count from the system clock's epoch; flooring to days splits them into a
    // calendar date and a time of day, so 90061 seconds give one whole day plus 01:01:01.
    const sys_seconds t{std::chrono::seconds{seconds}};
    const sys_days day = floor<days>(t);
    const year_month_day date{day};
    const hh_mm_ss time{t - day};
    // The fixed format fits well within 40 characters for four-digit years, and snprintf truncates
    // rather than writing past the buffer.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d UTC", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

}  // namespace

// Arguments are the player file, collection file, level number and optionally the moves; with
// exactly three, ReadMoves takes the moves from standard input.
int RunStore(const Arguments& args, bool json) {
    if (args.size() < 3) return UsageError("store takes a player file, a collection file, a level number and moves", StoreUsage);
    const std::string& playerPath = args[0];
    LevelSelection s;
    // A nonzero code from SelectLevel or ReadMoves has already been reported and becomes the exit
    // code.
    if (const int code = SelectLevel(args[1], args[2], StoreUsage, json, s)) return code;
    std::string moves;
    if (const int code = ReadMoves(args, 3, json, moves)) return code;
    // The moves are checked before the record file is touched, so a wrong solution writes nothing.
    const auto copy = CopyBoard(*s.level);
    // Replayed on a copy so the selected level stays as loaded.
    const ReplayReport report = ReplayMoves(*copy, moves);
    if (!report.legal)
        return Fail("move " + std::to_string(report.firstIllegal + 1) + " is not allowed on level " + args[2], json);
    if (!report.solved) return Fail("the moves do not solve level " + args[2], json);

    PlayerFile player;
    int opened = player.Open(playerPath);
    // A result of 1 from Open leads to creating the file; any other nonzero result from either
    // call is reported as unopenable.
    if (opened == 1) opened = player.Create(playerPath);
    if (opened != 0) return Fail(CannotOpenPlayer(playerPath, player), json);
    RecordCache& record = s.Record();
    // record is the level's cached best, which both outputs show afterwards.
    const bool stored = player.Store(*s.level, record, moves);
    // A store that failed is told apart from one that was not better, and one the disk did not confirm
    // from both: its record is linked, but may not have reached the disk.
    const bool failed = !stored && player.Cause() != FileCause::None;
    const bool unconfirmed = stored && player.Cause() == FileCause::Unconfirmed;
    // Plain output stops here on failure; JSON continues so the answer still carries the counts
    // and the record.
    if (failed && !json) return Fail("Not stored: " + std::string(FileCauseText(player.Cause())) + ".", json);
    if (json) {
        // confirmed is false both when nothing was stored and when the write was not confirmed.
        Json out{{"stored", stored}, {"confirmed", stored && !unconfirmed}};
        if (failed) out["error"] = std::string("Not stored: ") + FileCauseText(player.Cause()) + ".";
        // failed needs stored false and unconfirmed needs stored true, so at most one error
        // message is ever set.
        if (unconfirmed) out["error"] = "Stored as the new record, but not confirmed on disk.";
        out.update(Json{{"pushes", report.counts.pushes},
                        {"moves", report.counts.moves},
                        {"change", report.counts.change},
                        {"inLine", report.counts.inLine},
                        {"steps", report.counts.steps}});
        AddBest(out, record.best);
        PrintJson(out);
        // A store that was simply not better still succeeds; only a failure or an unconfirmed
        // write gives ExitNoResult.
        return failed || unconfirmed ? ExitNoResult : ExitSuccess;
    }
    std::cout << (unconfirmed ? "Stored as the new record, but not confirmed on disk."
                  : stored    ? "Stored as the new record."
                              : "Not stored: the record is as good or better.")
              << '\n'
              << "record: " << BestText(record.best) << '\n';
    return unconfirmed ? ExitNoResult : ExitSuccess;
}

int RunLookup(const Arguments& args, bool json) {
    if (args.size() != 3) return UsageError("lookup takes a player file, a collection file and a level number", LookupUsage);
    const std::string& playerPath = args[0];
    LevelSelection s;
    if (const int code = SelectLevel(args[1], args[2], LookupUsage, json, s)) return code;
    PlayerFile player;
    if (const int code = OpenPlayerForReading(playerPath, json, player)) return code;
    std::string reversed;
    RecordCache& record = s.Record();
    // The string Lookup fills is turned end to end before use, and both the found test and the
    // output use the turned copy.
    player.Lookup(*s.level, record, reversed);
    const std::string solution(reversed.rbegin(), reversed.rend());
    // An empty solution is taken to mean the level has no record.
    const bool found = !solution.empty();
    if (json) {
        Json out{{"found", found}, {"solution", solution}};
        AddBest(out, record.best);
        PrintJson(out);
    } else if (!found) {
        std::cout << "No record for level " << args[2] << ".\n";
    } else {
        std::cout << "record: " << BestText(record.best) << '\n' << WriteExchange(solution);
        // The extra newline is printed only when the length is not a multiple of 40: 85 moves get
        // one, 80 do not.
        if (solution.size() % 40 != 0) std::cout << '\n';
    }
    // A missing record prints a message rather than an error, but the exit code is ExitNoResult.
    return found ? ExitSuccess : ExitNoResult;
}

int RunRecords(const Arguments& args, bool json) {
    // Exactly one argument is accepted, or three with --collection second; anything else is a
    // usage error.
    const bool withCollection = args.size() == 3 && args[1] == "--collection";
    if (args.size() != 1 && !withCollection)
        return UsageError("records takes one player file, optionally with --collection and a collection file",
                          RecordsUsage);
    // Listing comes first, so a file that cannot be listed fails before any collection is opened.
    const RecordListing listing = ListRecords(args[0]);
    if (!listing.error.empty()) return Fail(listing.error, json);
    // The levels of the collection that each record belongs to, by the record's offset.
    std::map<std::uint32_t, std::vector<std::int32_t>> owners;
    Collection collection;
    if (withCollection) {
        if (const int code = OpenCollectionFile(args[2], json, collection)) return code;
        PlayerFile player;
        if (const int code = OpenPlayerForReading(args[0], json, player)) return code;
        // A recordOffset of 0 means the level has no record; several levels can share one offset,
        // so each offset keeps a list.
        for (const LevelProgress& p : CollectionProgress(player, collection))
            if (p.recordOffset != 0) owners[p.recordOffset].push_back(p.number);
    }
    // Without --collection the collection stays default-built and owners stays empty, so no level
    // lines are printed and levelTitle is never called.
    const std::string collectionName = ToUtf8(collection.DisplayName());
    // The level number is used directly as the index into collection.levels.
    auto levelTitle = [&](std::int32_t n) { return ToUtf8(collection.levels[static_cast<std::size_t>(n)]->title); };
    // Damage makes the exit code ExitNoResult even though the listing is printed in full; notes
    // leave it at success.
    const int code = listing.damage.empty() ? ExitSuccess : ExitNoResult;
    // Damage and notes go to standard error in both modes, so the JSON on standard output stays
    // clean to parse.
    for (const auto& d : listing.damage) std::cerr << args[0] << ": " << d.text << '\n';
    for (const auto& d : listing.notes)
        std::cerr << args[0] << ": note: " << d.text
                  << " (left by an interrupted store; harmless, and set right the next time the game opens the file)\n";
    if (json) {
        Json records = Json::array();
        for (const auto& r : listing.records) {
            records.push_back(Json{{"bucket", r.bucket},
                                   {"offset", r.offset},
                                   {"left", r.left},
                                   {"right", r.right},
                                   {"parent", r.parent},
                                   {"keyWidth", r.keyWidth},
                                   {"keyHeight", r.keyHeight},
                                   {"keyPlayer", r.keyPlayer},
                                   {"keyLength", r.keyLength},
                                   {"solutionBytes", r.solutionBytes},
                                   {"solutionLength", r.solution.size()},
                                   {"solution", r.solution}});
            // Level lists appear only with --collection; without it the levels field is absent
            // rather than empty.
            if (!withCollection) continue;
            Json levels = Json::array();
            for (const std::int32_t n : owners[r.offset])
                levels.push_back(Json{{"collection", collectionName}, {"number", n}, {"title", levelTitle(n)}});
            // records.back() is the entry just pushed for r.
            records.back()["levels"] = levels;
        }
        Json damage = Json::array();
        for (const auto& d : listing.damage)
            damage.push_back(Json{{"bucket", d.bucket}, {"offset", d.offset}, {"text", d.text}});
        Json notes = Json::array();
        for (const auto& d : listing.notes)
            notes.push_back(Json{{"bucket", d.bucket}, {"offset", d.offset}, {"text", d.text}});
        PrintJson(Json{{"file", args[0]},
                       {"size", listing.fileSize},
                       {"version", std::to_string(listing.majorVersion) + "." + std::to_string(listing.minorVersion)},
                       {"build", listing.build},
                       {"created", listing.created},
                       {"playerNumber", listing.playerNumber},
                       {"records", records},
                       {"damage", damage},
                       {"notes", notes}});
        return code;
    }
    // The creation time is shown as UTC calendar text; the JSON answer gives the raw seconds
    // instead.
    std::cout << args[0] << ": version " << listing.majorVersion << '.' << listing.minorVersion << ", build "
              << listing.build << ", created " << TimeText(listing.created) << ", player " << listing.playerNumber
              << ", " << listing.fileSize << " bytes\n";
    std::cout << listing.records.size() << (listing.records.size() == 1 ? " record" : " records") << '\n';
    for (const auto& r : listing.records) {
        std::cout << "  bucket " << r.bucket << " at " << r.offset << ": key " << r.keyWidth << " x " << r.keyHeight
                  << ", person " << r.keyPlayer << ", " << r.keyLength << " key bytes; solution " << r.solution.size()
                  << " moves in " << r.solutionBytes << " bytes\n";
        for (const std::int32_t n : owners[r.offset])
            std::cout << "    " << PrintableText(collectionName) << ", level " << n << ": " << PrintableText(levelTitle(n))
                      << '\n';
    }
    return code;
}

int RunRepair(const Arguments& args, bool json) {
    if (args.size() != 1) return UsageError("repair takes one player file", RepairUsage);
    const RepairReport report = RepairRecordFile(args[0]);
    // Any cause other than None means there is no repair result to report.
    if (report.cause != FileCause::None)
        return Fail("Not repaired: " + args[0] + ": " + FileCauseText(report.cause) + ".", json);
    if (json) {
        PrintJson(Json{{"file", args[0]},
                       {"backup", report.backup},
                       {"kept", report.kept},
                       {"dropped", report.dropped},
                       {"merged", report.merged},
                       {"headerRebuilt", report.headerRebuilt}});
        return ExitSuccess;
    }
    if (report.headerRebuilt)
        std::cout << args[0] << ": the header was damaged; it was written anew from the records that follow it\n";
    std::cout << args[0] << ": " << report.kept << (report.kept == 1 ? " record" : " records") << " kept, "
              << report.dropped << " dropped";
    if (report.merged > 0)
        std::cout << ", " << report.merged << " left out for a better record of the same level";
    // The backup name comes from the report, so the user can find the file as it was before the
    // repair.
    std::cout << "; the old file is kept as " << report.backup << '\n';
    return ExitSuccess;
}
