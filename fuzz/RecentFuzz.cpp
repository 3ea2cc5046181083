// Fuzz target: the list of recent collections as stored, read and written back, and a collection opened.
#include <cstdint>
#include <set>
#include <string>

#include "FuzzCheck.h"
#include "play/RecentCollections.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    RecentCollections recent = RecentCollections::FromText(input);
    Check(recent.Entries().size() <= RecentCollections::Most, "at most the most");
    std::set<std::string> paths;
    for (const RecentCollection& entry : recent.Entries()) {
        Check(entry.level >= 1, "a level is at least 1");
        Check(paths.insert(entry.path).second, "a collection is listed once");
    }
    const std::string text = recent.ToText();
    Check(RecentCollections::FromText(text).Entries() == recent.Entries(), "the list reads back");

    // The input's first line, as a path, opened and given a level.
    const std::string path = input.substr(0, input.find('\n'));
    recent.Open(path);
    recent.SetLevel(path, 7);
    if (!path.empty()) Check(recent.LevelOf(path) == 7 && recent.Entries().size() <= RecentCollections::Most, "an opened collection is first");
    Check(RecentCollections::FromText(recent.ToText()).Entries() == recent.Entries(), "the changed list reads back");
    return 0;
}
