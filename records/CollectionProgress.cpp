// Solved marks of a whole collection from the player's record file, through the game's own lookup.
#include "records/CollectionProgress.h"

#include <string>
#include <unordered_set>

#include "board/Board.h"
#include "records/Collection.h"
#include "records/PlayerFile.h"
#include "records/RecordListing.h"

LevelProgress LookUpProgress(const PlayerFile& player, Collection& collection, std::int32_t n) {
    LevelProgress progress;
    if (!collection.IsLevel(n)) return progress;
    const Board& level = *collection.levels[static_cast<std::size_t>(n)];
    RecordCache& record = collection.RecordOf(n);
    progress.number = level.number;
    std::string solution;
    player.Lookup(level, record, solution);
    // The game counts a level as solved when the lookup gives a solution, as the skipping of solved levels does.
    if (solution.empty()) return progress;
    progress.solved = true;
    progress.best = record.best;
    if (record.recordCmp == 0 && record.recordPos > 0) progress.recordOffset = record.recordPos;
    return progress;
}

std::vector<std::int32_t> LevelNumbers(const Collection& collection) {
    std::vector<std::int32_t> numbers;
    // A level without a person is dropped by the game when it opens the collection, so it is not counted.
    for (std::int32_t n = 1; n < collection.SlotCount(); ++n)
        if (collection.IsLevel(n) && collection.levels[static_cast<std::size_t>(n)]->personCell >= 0)
            numbers.push_back(n);
    return numbers;
}

ProgressTotals SumProgress(const std::vector<LevelProgress>& levels) {
    ProgressTotals totals;
    for (const LevelProgress& level : levels) {
        ++totals.levels;
        if (!level.solved) continue;
        ++totals.solved;
        totals.pushes += level.best.pushes;
        totals.moves += level.best.moves;
    }
    return totals;
}

std::int32_t RecordsOfOtherLevels(const RecordListing& listing, const std::vector<LevelProgress>& levels) {
    // Twins in one collection share a record, so matches are counted by record, not by level.
    std::unordered_set<std::uint32_t> matched;
    for (const LevelProgress& level : levels)
        if (level.recordOffset != 0) matched.insert(level.recordOffset);
    std::int32_t others = 0;
    for (const RecordEntry& record : listing.records)
        if (matched.count(record.offset) == 0) ++others;
    return others;
}
