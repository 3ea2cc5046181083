// Moves kept outside the record file, a line per level or snapshot: the moves in progress of every level a
// player touched, and the player's snapshots. The format is described in docs/progress.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/WholeFile.h"

struct KeptMoves {
    std::string collection;  // the collection's absolute path
    std::int32_t level = 0;
    std::string name;     // a snapshot's name; empty for the moves in progress
    std::string history;  // move letters in playing order
    std::string redo;     // as the play controller keeps it: reversed, with ' ' and '\t' ending groups
};

// How reading a book went. A damaged file is renamed to its name plus ".damaged" so that the next save
// does not overwrite what a person may still want to look at; so is one that cannot be read at all (no
// permission, a pipe, a read error, far too large), which would otherwise be replaced by the first save.
enum class BookRead { Read, Missing, Damaged, Unreadable };

// The most a book's file may hold: far more than the moves of every level a player could keep.
constexpr std::uint64_t MaxBookBytes = std::uint64_t{64} << 20;

class MovesBook {
public:
    std::vector<KeptMoves> entries;

    // Reads the whole file; on anything but Read the book is empty. why, if given, gets what the reader
    // said of an unreadable file.
    BookRead Load(const std::string& path, FileResult* why = nullptr);
    // As Load, but a damaged or unreadable file stays where it is (a tool that only looks).
    BookRead Read(const std::string& path, FileResult* why = nullptr);
    // The text of a book's file: Damaged when it is not one, and the book is then empty.
    BookRead Parse(const std::string& bytes);
    std::string Text() const;
    // Writes the whole book through the one whole-file writer, so that a crash leaves either the old file
    // or the new one.
    FileResult Save(const std::string& path, const WholeWriteOptions& options = {}) const;

    const KeptMoves* Find(const std::string& collection, std::int32_t level, const std::string& name) const;
    // Adds the entry or replaces the one with its collection, level and name.
    void Put(const KeptMoves& moves);
    bool Remove(const std::string& collection, std::int32_t level, const std::string& name);
    // The entries of one level, in the order they were added.
    std::vector<KeptMoves> Of(const std::string& collection, std::int32_t level) const;
};

// A snapshot name as the book keeps it: tabs, line ends and other control characters become spaces.
std::string CleanSnapshotName(const std::string& name);
