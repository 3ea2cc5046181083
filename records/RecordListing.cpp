// Listing the records of a player file from the walk over all its trees, with the damage the walk found.
#include "records/RecordListing.h"

#include "records/DiskFile.h"
#include "records/MoveText.h"
#include "records/RecordMap.h"

using namespace recordfile;

// Each failure returns early with only error set, and fileSize once it has been read; every other
// field keeps its zero.
RecordListing ListRecords(const std::string& path) {
    RecordListing listing;
    DiskFile file;
    const FileCause opened = file.Open(path, DiskFile::Access::ReadOnly);
    // A name that is not a regular file gets its own message rather than the generic open failure.
    if (opened == FileCause::NotRegular) {
        listing.error = path + " is not a regular file";
        return listing;
    }
    if (opened != FileCause::None) {
        listing.error = "cannot open " + path + ": " + FileCauseText(opened);
        return listing;
    }
    // Asked before anything is read: offsets are 32 bits wide, so nothing past 4 GiB belongs to a record file.
    if (!file.Size(listing.fileSize)) {
        listing.error = "cannot read " + path;
        return listing;
    }
    if (listing.fileSize > OffsetLimit) {
        listing.error = path + " is larger than a record file can be";
        return listing;
    }
    Header header{};
    // The size is checked before reading, so a file shorter than the header is reported as not a
    // record file rather than as a read failure.
    if (listing.fileSize < static_cast<std::uint64_t>(HeaderSize) || !file.ReadAt(header.data(), header.size(), 0) ||
        !IsValidHeader(header)) {
        listing.error = path + " is not a player record file";
        return listing;
    }
    // Fields at the same offsets NewHeader writes them: version at 4 and 5, build at 6, time at 24
    // and player number at 28.
    listing.majorVersion = header[4];
    listing.minorVersion = header[5];
    listing.build = Get16(header.data() + 6);
    listing.created = Get32(header.data() + 24);
    listing.playerNumber = Get32(header.data() + 28);

    RecordMap map;
    // Only a read failure inside Build stops the listing; damaged trees still produce a listing,
    // with their damage recorded.
    if (!map.Build(file, header)) {
        listing.error = "cannot read " + path;
        return listing;
    }
    std::vector<std::uint8_t> packed;
    for (const MappedRecord& m : map.Records()) {
        const RecordHead& r = m.head;
        RecordEntry entry;
        entry.bucket = m.bucket;
        entry.offset = m.offset;
        entry.left = r.left;
        entry.right = r.right;
        entry.parent = r.parent;
        entry.keyWidth = r.width;
        entry.keyHeight = r.height;
        entry.keyPlayer = r.player;
        entry.keyLength = r.length;
        entry.solutionBytes = r.solution;
        packed.resize(r.solution);
        const std::uint64_t at = static_cast<std::uint64_t>(m.offset) + RecordHeadSize + r.length;
        // The solution is unpacked only when the record's claimed bytes lie inside the file.
        // Otherwise solution stays empty while solutionBytes still shows the claim. A record at
        // 1280 with length 10 and solution 4 ends at 1318, and its solution is read from 1290.
        if (r.End(m.offset) <= listing.fileSize && file.ReadAt(packed.data(), packed.size(), at))
            UnpackMoves(packed.data(), r.solution, 0, entry.solution);
        listing.records.push_back(std::move(entry));
    }
    for (const MapDamage& d : map.Damage()) listing.damage.push_back({d.bucket, d.offset, d.text});
    for (const MapDamage& d : map.Notes()) listing.notes.push_back({d.bucket, d.offset, d.text});
    return listing;
}
