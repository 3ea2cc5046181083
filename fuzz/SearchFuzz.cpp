// Fuzz target: every search on every level of a loaded collection (the loader alone has a faster target).
#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "board/Board.h"
#include "records/Collection.h"
#include "records/MoveText.h"

namespace {

// Searches per level are capped so that one input stays fast (push plans on large levels took most of the
// time); which boxes and targets are tried varies with the level, so the fuzzer still reaches every one.
constexpr int MaxSearchedCells = 3;

void SearchLevel(const Board& level) {
    level.ComputeKey();
    if (level.personCell < 0) return;
    std::vector<std::int32_t> boxes;
    std::vector<std::int32_t> targets;
    for (std::int32_t i = 0; i < level.Size(); ++i) {
        const std::uint8_t cell = level.cells[static_cast<std::size_t>(i)];
        if (cell == OutsideCode) continue;
        if ((cell & BoxBit) && boxes.size() < MaxSearchedCells) boxes.push_back(i);
        if ((cell & TargetBit) && targets.size() < MaxSearchedCells) targets.push_back(i);
    }
    const CellMap distances = level.DistanceMap(level.personCell);
    std::string path;
    for (std::int32_t t : targets) {
        level.WalkPath(level.personCell, t, path);
        level.WalkDistance(level.personCell, t, false);
        std::int32_t best = -1;
        level.BoxesReaching(t, best);
        for (std::int32_t b : boxes) {
            level.PushCount(b, t);
            level.PushPath(b, t, path);
        }
    }
    for (std::int32_t b : boxes) level.PushReachMap(b);
    // Replaying what the searches planned must never fail their own rules.
    MeasureMoves(level, path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file("collection");
    if (!file.Set(data, size)) return 0;
    Collection collection;
    collection.Load(file.Path());
    for (auto& level : collection.levels)
        if (level) SearchLevel(*level);
    return 0;
}
