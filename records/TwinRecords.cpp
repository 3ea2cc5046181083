// Forgetting the loaded record of other occurrences of a level after its record changed.
#include "records/Collection.h"

void Collection::ResetTwinRecords(Board* board) {
    if (!board) return;
    const Board* stored = board->Level();
    for (auto slot = levels.rbegin(); slot != levels.rend(); ++slot) {
        Board* level = slot->get();
        if (!level || level == stored) continue;
        if (level->recordPos == 0 && level->recordCmp == 0) continue;
        // Equal pictures are the same level, wherever its person stands; its bestSolution text stays.
        if (level->keyLength != stored->keyLength || !level->HasKey() || !stored->HasKey() ||
            level->keyPicture != stored->keyPicture)
            continue;
        level->bestPushes = level->bestMoves = level->bestChange = level->bestInLine = level->bestSteps = 0;
        level->recordPos = level->recordCmp = 0;
    }
}
