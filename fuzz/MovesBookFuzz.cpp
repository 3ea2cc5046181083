// Fuzz target: the book of moves in progress, read and written back; what is written reads back the same.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "records/MovesBook.h"

namespace {

// Compares the collection, level, name and both move lists.
bool Same(const KeptMoves& a, const KeptMoves& b) {
    return a.collection == b.collection && a.level == b.level && a.name == b.name && a.history == b.history &&
           a.redo == b.redo;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MovesBook book;
    const BookRead read = book.Parse(std::string(reinterpret_cast<const char*>(data), size));
    // Parse may answer only these two outcomes for any text; any other outcome is a finding.
    Check(read == BookRead::Read || read == BookRead::Damaged, "a text is read or damaged");
    if (read != BookRead::Read) {
        // A damaged book must leave no entries from the part read before the damage was met.
        Check(book.entries.empty(), "a damaged book is empty");
        return 0;
    }
    const std::string text = book.Text();
    MovesBook again;
    Check(again.Parse(text) == BookRead::Read, "a written book reads");
    // Entries are compared by position below, so the count must match first.
    Check(again.entries.size() == book.entries.size(), "every entry reads back");
    for (std::size_t i = 0; i < book.entries.size(); ++i) {
        KeptMoves expected = book.entries[i];
        // The entry read back is expected to carry the name in its cleaned form, while every other
        // field must come back unchanged.
        expected.name = CleanSnapshotName(expected.name);
        Check(Same(again.entries[i], expected), "an entry reads back as it was written");
    }
    // After one round the text must be stable: writing the book read back gives the very same
    // bytes.
    Check(again.Text() == text, "writing a book read back gives the same text");
    return 0;
}
