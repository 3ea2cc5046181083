// Fuzz target: the snapshots a game changes (saved, renamed, deleted) merged with the book another game
// wrote meanwhile, then written and read back. The input is the other game's book, a zero byte, this
// game's book, a zero byte, and the changes.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "play/ProgressKeeper.h"

namespace {

using Key = ProgressKeeper::EntryKey;

Key KeyOf(const KeptMoves& m) { return {m.collection, m.level, m.name}; }

bool Same(const KeptMoves& a, const KeptMoves& b) { return KeyOf(a) == KeyOf(b) && a.history == b.history && a.redo == b.redo; }

// The entries by key; false when a key is there twice (a book another program wrote), which no merge can
// keep apart.
bool ByKey(const std::vector<KeptMoves>& entries, std::map<Key, const KeptMoves*>& byKey) {
    for (const KeptMoves& m : entries)
        if (!byKey.emplace(KeyOf(m), &m).second) return false;
    return true;
}

std::string_view Next(std::string_view& input) {
    const std::size_t zero = input.find('\0');
    const std::string_view part = input.substr(0, zero);
    input.remove_prefix(zero == std::string_view::npos ? input.size() : zero + 1);
    return part;
}

// A name of up to 15 bytes from the input.
std::string Name(std::string_view& input) {
    if (input.empty()) return {};
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(input[0]) % 16, input.size() - 1);
    std::string name(input.substr(1, length));
    input.remove_prefix(1 + length);
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    MovesBook disk;
    ProgressKeeper keeper;
    if (disk.Parse(std::string(Next(input))) != BookRead::Read) return 0;
    if (keeper.snapshots.Parse(std::string(Next(input))) != BookRead::Read) return 0;
    std::map<Key, const KeptMoves*> ours, theirs, merged;
    if (!ByKey(keeper.snapshots.entries, ours) || !ByKey(disk.entries, theirs)) return 0;

    // Each change names one of this game's snapshots by a byte, and what it does by another.
    while (input.size() >= 2 && !keeper.snapshots.entries.empty()) {
        const auto what = static_cast<unsigned char>(input[0]);
        const KeptMoves chosen = keeper.snapshots.entries[static_cast<unsigned char>(input[1]) % keeper.snapshots.entries.size()];
        input.remove_prefix(2);
        switch (what % 3) {
        case 0: {
            KeptMoves saved = chosen;
            saved.name = Name(input);
            saved.history += 'r';
            keeper.PutSnapshot(saved);
            Check(keeper.snapshots.Find(saved.collection, saved.level, CleanSnapshotName(saved.name)) != nullptr,
                  "a saved snapshot is found under its name");
            break;
        }
        case 1:
            Check(keeper.RemoveSnapshot(chosen.collection, chosen.level, chosen.name), "a snapshot there is deleted");
            break;
        default: keeper.RenameSnapshot(chosen.collection, chosen.level, chosen.name, Name(input)); break;
        }
    }

    // A name is kept in memory as the file keeps it, or the merge of the next write would miss it.
    for (const KeptMoves& m : keeper.snapshots.entries) Check(m.name == CleanSnapshotName(m.name), "names are kept clean");

    ours.clear();
    Check(ByKey(keeper.snapshots.entries, ours), "a level's snapshots keep names of their own");
    const std::vector<KeptMoves> entries = MergeBooks(keeper.snapshots, keeper.SnapshotsTouched(), disk);
    Check(ByKey(entries, merged), "a merged book holds each snapshot once");
    for (const Key& key : keeper.SnapshotsTouched()) {
        const auto mine = ours.find(key);
        const auto kept = merged.find(key);
        Check((mine == ours.end()) == (kept == merged.end()), "a snapshot this game changed is as this game left it");
        if (kept != merged.end()) Check(Same(*kept->second, *mine->second), "this game's change is kept");
    }
    for (const auto& [key, other] : theirs) {
        if (keeper.SnapshotsTouched().count(key)) continue;
        const auto kept = merged.find(key);
        Check(kept != merged.end() && Same(*kept->second, *other), "the other game's snapshots are kept");
    }

    MovesBook written;
    written.entries = entries;
    MovesBook back;
    Check(back.Parse(written.Text()) == BookRead::Read && back.entries.size() == entries.size(), "the merged book reads back");
    for (std::size_t i = 0; i < entries.size(); ++i) Check(Same(back.entries[i], entries[i]), "each snapshot reads back");
    return 0;
}
