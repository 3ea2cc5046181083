// What a player's record file holds for the levels of a collection: solved marks, best counts and totals.
#pragma once

#include <cstdint>
#include <vector>

#include "records/MoveText.h"

class Collection;
class PlayerFile;
struct RecordListing;

struct LevelProgress {
    std::int32_t number = 0;
    bool solved = false;
    MoveCounts best;                 // all zero when not solved
    std::uint32_t recordOffset = 0;  // where the level's record lies in the file; 0 when it has none
};

// Looks the record of level n (a level of the collection) up exactly as the game does before a replay, so
// that turned, mirrored and person-moved copies find their record. The level's record cache is filled as a
// side effect, which the game would otherwise do on first play.
LevelProgress LookUpProgress(const PlayerFile& player, Collection& collection, std::int32_t n);

// The numbers of the playable levels of a collection in order.
std::vector<std::int32_t> LevelNumbers(const Collection& collection);

struct ProgressTotals {
    std::int32_t levels = 0;
    std::int32_t solved = 0;
    std::int64_t pushes = 0;  // sums over the best solutions of the solved levels
    std::int64_t moves = 0;
};

ProgressTotals SumProgress(const std::vector<LevelProgress>& levels);

// How many records of the listing none of the levels matched: levels of other collections.
std::int32_t RecordsOfOtherLevels(const RecordListing& listing, const std::vector<LevelProgress>& levels);
