// The recent collections: kept in order, limited in number, stored as text lines.
#include "play/RecentCollections.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <filesystem>
#include <system_error>

#include "play/ProgressKeeper.h"
#include "records/TextEncoding.h"

namespace {

// Two names of one file, however they were written, are one collection.
std::string Canonical(const std::string& path) { return CollectionKey(path); }

// A level number as the list writes it: decimal digits alone.
bool ReadLevel(const std::string& text, std::uint32_t& level) {
    // Accepts only unsigned decimal digits filling the whole text: "12" gives 12, while "12a",
    // "-3", " 7" or a number too big for 32 bits make from_chars stop early or fail, so the line
    // is rejected.
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, level);
    return !text.empty() && error == std::errc() && at == end;
}

}  // namespace

// Reading stops once Most entries are kept, so lines past that point are never looked at, even if
// some before them were skipped.
RecentCollections RecentCollections::FromText(const std::string& text) {
    RecentCollections recent;
    std::size_t start = 0;
    while (start < text.size() && recent.entries.size() < Most) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t tab = line.find('\t');
        std::uint32_t level = 0;
        // A line needs a non-empty number before its first tab and some path after it; otherwise
        // it is skipped without stopping the read.
        if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size() || !ReadLevel(line.substr(0, tab), level)) continue;
        const std::string path = Canonical(UnescapeLineText(line.substr(tab + 1)));
        // A path seen earlier in the text wins, so a repeated collection keeps its first, more
        // recent, line and level.
        if (recent.IndexOf(path) < recent.entries.size()) continue;
        // A stored level of 0 is read as 1, the level every collection starts at.
        recent.entries.push_back({path, std::max<std::uint32_t>(level, 1)});
    }
    return recent;
}

std::string RecentCollections::ToText() const {
    std::string text;
    for (const RecentCollection& entry : entries) {
        // Lines are joined with '\n' and the text has no final line end; an empty list gives empty
        // text, which FromText reads back as an empty list.
        if (!text.empty()) text += '\n';
        text += std::to_string(entry.level) + '\t' + EscapeLineText(entry.path);
    }
    return text;
}

std::size_t RecentCollections::IndexOf(const std::string& path) const {
    const std::string canonical = Canonical(path);
    std::size_t i = 0;
    while (i < entries.size() && entries[i].path != canonical) ++i;
    return i;
}

// An empty path is ignored. A path already listed moves to the front with its level; a new one
// enters at level 1. With ten entries, an eleventh pushes the oldest off.
void RecentCollections::Open(const std::string& path) {
    if (path.empty()) return;
    RecentCollection entry{Canonical(path), 1};
    if (const std::size_t i = IndexOf(path); i < entries.size()) {
        entry = entries[i];
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
    entries.insert(entries.begin(), entry);
    if (entries.size() > Most) entries.resize(Most);
}

void RecentCollections::SetLevel(const std::string& path, std::uint32_t level) {
    // Level 0 is ignored, as is a path not on the list, so SetLevel never adds an entry.
    if (const std::size_t i = IndexOf(path); i < entries.size() && level != 0) entries[i].level = level;
}

std::uint32_t RecentCollections::LevelOf(const std::string& path) const {
    const std::size_t i = IndexOf(path);
    return i < entries.size() ? entries[i].level : 1;
}

void RecentCollections::DropMissing() {
    std::erase_if(entries, [](const RecentCollection& e) {
        std::error_code error;
        // The error_code overload does not throw; an unreadable path, or one that names a folder,
        // counts as missing and is dropped.
        return !std::filesystem::is_regular_file(e.path, error);
    });
}
