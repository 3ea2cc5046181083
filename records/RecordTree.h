// The walk down a bucket's tree of the record file: comparing the level's key with each record on the way,
// and reading the solution of the record found.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/MoveEngine.h"
#include "board/PositionKey.h"
#include "records/DiskFile.h"
#include "records/RecordFormat.h"

class Board;
struct RecordCache;

namespace recordfile {

// The open file as one walk sees it: the file and its size, which bound every read. Heads are read through
// one block, so that records lying one after another cost one read between them.
struct FileView {
    FileView(const DiskFile& disk, std::uint64_t size) : disk(disk), size(size) {}

    const DiskFile& disk;
    std::uint64_t size = 0;

    bool Holds(std::uint64_t offset, std::uint64_t count) const {
        return offset >= static_cast<std::uint64_t>(HeaderSize) && offset <= size && count <= size - offset;
    }
    bool ReadHead(std::uint32_t offset, RecordHead& r) const;
    // More records than the file could hold means the tree loops back on itself.
    std::uint64_t MaxRecords() const {
        return size > static_cast<std::uint64_t>(HeaderSize) ? (size - HeaderSize) / RecordHeadSize : 0;
    }

private:
    static constexpr std::size_t BlockSize = 4096;
    mutable std::vector<std::uint8_t> block;
    mutable std::uint64_t blockStart = 0;
};

// The key picture laid out as a Board, so that the walking search can tell whether two person cells of
// one picture share an area. Built on first need and kept until the walk ends.
class KeyScratch {
public:
    KeyScratch(const Board& level, const PositionKey& key);
    ~KeyScratch();

    // Null when the picture could not be made.
    Board* Get();
    // Array index in the scratch Board of a person cell of the key picture, or -1 when it lies outside.
    std::int32_t IndexOf(std::int32_t keyCell) const;

private:
    void Build();

    const Board& level;
    const PositionKey& key;
    bool tried = false;
    std::unique_ptr<Board> board;
};

enum class Walk { Found, NotFound, Damaged };

// Whether a solution of counts n is better than the record's of counts best (all zero: no record): fewer
// pushes, then moves, in-line moves, changes of direction and steps. Equal counts are not better.
bool Better(const MoveCounts& n, const MoveCounts& best);

// A record the walk read: where its head starts and where the bytes a lookup can read of it end. A key or
// solution that runs past the end of the file is never read, so only the bytes before it count.
struct Visit {
    std::uint32_t offset = 0;
    std::uint64_t end = 0;
};

// What the walk down a bucket's tree learned besides the record's recordPos and recordCmp.
struct TreePath {
    RecordHead found;                  // the record whose key is the level's, when the walk found one
    std::uint32_t parent = 0;          // the record whose child link leads to it; 0 when a bucket root does
    int side = 0;                      // which link of parent: -1 left, +1 right
    std::vector<Visit> visited;        // every record visited, the found one last
    // Records whose parent field names another record than the one the tree hangs them below, with the
    // true parent: what an interrupted store can leave. The tree's child links are the truth.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> staleParents;
};

// Reads the level's record into its cache, walking its bucket's tree from the root; out receives the
// solution when one was found, in the level's orientation and reversed.
Walk LookupLevel(const Board& level, RecordCache& record, const DiskFile& disk, const Header& header,
                 std::string& out, TreePath& path);

}  // namespace recordfile
