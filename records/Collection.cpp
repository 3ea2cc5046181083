// Loading a collection file into level Boards.
#include "records/Collection.h"

bool ReadTextLine(std::FILE*, std::string& line) {
    line.clear();
    return false;
}

Collection::~Collection() {
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) it->reset();
    levels.clear();
    ReleaseRotationTable();
}

void Collection::Load(const std::string&) {}

bool Collection::IsLevel(std::int32_t n) const {
    return n >= 0 && n < SlotCount() && levels[static_cast<std::size_t>(n)] != nullptr;
}

std::unique_ptr<Board> Collection::CopyLevel(std::int32_t n) const {
    if (!IsLevel(n)) return nullptr;
    return CopyBoard(*levels[static_cast<std::size_t>(n)]);
}

void Collection::ResetRecords() {}
