// Forgetting the loaded record of other occurrences of a level after its record changed.
#include "records/Collection.h"

void Collection::ResetTwinRecords(Board*) {}
