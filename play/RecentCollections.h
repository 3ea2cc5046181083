// The collections opened last, most recent first, each with the level the player was at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct RecentCollection {
    std::string path;  // absolute, without "." or ".."
    std::uint32_t level = 1;

    bool operator==(const RecentCollection&) const = default;
};

class RecentCollections {
public:
    static constexpr std::size_t Most = 10;

    // The stored form: one line per collection, its level, a tab and its full path by the line-text rule.
    // Lines that do not read so are skipped.
    static RecentCollections FromText(const std::string& text);
    std::string ToText() const;

    // path becomes the most recent; it keeps the level remembered for it, or starts at level 1.
    void Open(const std::string& path);
    // Remembers the level in play of a collection on the list.
    void SetLevel(const std::string& path, std::uint32_t level);
    // The level remembered for path; 1 when it is not on the list.
    std::uint32_t LevelOf(const std::string& path) const;
    // Drops the collections whose file is gone.
    void DropMissing();

    const std::vector<RecentCollection>& Entries() const { return entries; }

private:
    // The place of path on the list; the list's size when it is not there.
    std::size_t IndexOf(const std::string& path) const;
    std::vector<RecentCollection> entries;
};
