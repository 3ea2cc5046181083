// Forgetting the loaded record of other occurrences of a level after its record changed.
#include "records/Collection.h"

void Collection::ResetTwinRecords(std::int32_t n) {
    if (!IsLevel(n)) return;
    const PositionKey& stored = RecordOf(n).key;
    for (std::int32_t other = SlotCount() - 1; other >= 0; --other) {
        if (other == n || !IsLevel(other)) continue;
        RecordCache& record = RecordOf(other);
        if (!record.LookedUp()) continue;
        // Equal pictures are the same level, wherever its person stands; its bestSolution text stays.
        if (record.key.length != stored.length || record.key.Empty() || stored.Empty() ||
            record.key.picture != stored.picture)
            continue;
        record.best = MoveCounts{};
        record.recordPos = record.recordCmp = 0;
    }
}
