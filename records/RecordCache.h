// What the game has read of one level's record in the player's file, kept beside the level it belongs to.
#pragma once

#include <cstdint>
#include <string>

#include "board/MoveEngine.h"
#include "board/PositionKey.h"

// The level Board stays as loaded; the lookup and the store write here instead. One cache serves one level
// and one player file: a new player file starts from Forget.
struct RecordCache {
    PositionKey key;        // the level's position key, made on the first lookup or store
    MoveCounts best;        // the counts of bestSolution; all zero while there is none
    std::string bestSolution;  // reversed move text
    // Where the last walk down the file's tree ended: the last record compared, and how the level's key
    // compared with it (0: that record is the level's own). Both 0 until the level has been looked up.
    std::uint32_t recordPos = 0;  // a file offset: records lie anywhere in the first 4 GB
    std::int32_t recordCmp = 0;

    bool LookedUp() const { return recordPos != 0 || recordCmp != 0; }
    // The record is read again on the next lookup; the key, which the player file does not change, stays.
    void Forget() {
        best = MoveCounts{};
        bestSolution.clear();
        recordPos = recordCmp = 0;
    }
};
