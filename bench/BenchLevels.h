// Levels the benchmarks share: the largest level of the bundled collection.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "board/Board.h"
#include "records/Collection.h"

// A copy of the bundled collection's largest level with a person, standing alone (no origin); null
// when the collection is not there.
inline std::unique_ptr<Board> LoadLargestBundledLevel() {
    const std::string path = std::string(ZELVORIN_LEVELS_DIR) + "/starter.fvs";
    if (!std::filesystem::exists(path)) return nullptr;
    Collection collection;
    collection.Load(path);
    std::int32_t best = -1;
    for (std::int32_t n = 1; n < collection.SlotCount(); ++n) {
        if (!collection.IsLevel(n)) continue;
        const Board& level = *collection.levels[static_cast<std::size_t>(n)];
        if (level.personCell >= 0 &&
            (best < 0 || level.Size() > collection.levels[static_cast<std::size_t>(best)]->Size()))
            best = n;
    }
    if (best < 0) return nullptr;
    std::unique_ptr<Board> board = collection.CopyLevel(best);
    board->origin = nullptr;  // the collection goes away with this function
    return board;
}
