// Every record reachable from the 256 roots of a record file, the bytes each one claims, and what is wrong
// with the trees: the view of the whole file that every write into it is checked against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/DiskFile.h"
#include "records/RecordFormat.h"

namespace recordfile {

struct MappedRecord {
    std::uint32_t offset = 0;
    std::uint32_t treeParent = 0;  // the record whose link first led here; 0 when a bucket root did
    int bucket = 0;                // the tree it was first reached in
    RecordHead head;
};

struct MapDamage {
    int bucket = 0;
    std::uint32_t offset = 0;  // the record or link concerned
    std::string text;
};

class RecordMap {
public:
    // Walks the 256 trees of the open file. Every offset is visited once, so loops and records shared by
    // two links are reported rather than followed again; false when the file cannot be read.
    bool Build(const DiskFile& disk, const Header& header);

    // In the order the walk reached them: tree by tree, each depth first, left before right.
    const std::vector<MappedRecord>& Records() const { return records; }
    const std::vector<MapDamage>& Damage() const { return damage; }
    // What an interrupted store leaves and changes no lookup: parent fields naming another record than
    // the one the tree hangs them below. The next open for writing sets them right.
    const std::vector<MapDamage>& Notes() const { return notes; }

    // True when count bytes from at lie inside no record the trees reach other than owner's (0: no
    // owner, as for the roots in the header). A map that could not be made clears nothing.
    bool Clear(std::uint32_t owner, std::uint64_t at, std::uint64_t count) const;
    // A record appended at the end of the file, whose bytes end at end.
    void Add(std::uint32_t offset, std::uint64_t end);

private:
    struct Span {
        std::uint32_t start;
        std::uint64_t end;
    };
    // The two spans reaching furthest among the first ones by start: what may cover a byte after them.
    struct Reach {
        Span first{0, 0};
        Span second{0, 0};
    };
    void Index();
    void Extend(const Span& span);

    bool complete = false;
    std::vector<MappedRecord> records;
    std::vector<MapDamage> damage;
    std::vector<MapDamage> notes;
    std::vector<Span> spans;    // by start, each start once
    std::vector<Reach> reach;   // reach[i]: over spans[0..i]
};

}  // namespace recordfile
