// Rebuilding a damaged record file from the records that can still be read, keeping the old file beside it.
#pragma once

#include <functional>
#include <string>

#include "records/DiskFile.h"

// Partial files of a repair are named after the record file with this tag and a few letters.
inline constexpr const char* RepairTag = ".repair.";

// Whether a repair may leave out a record that cannot be read. The game's own repair at opening may not:
// it runs without the player asking, so it leaves the file as it is instead.
enum class RepairDrops { Allowed, Refused };

struct RepairReport {
    FileCause cause = FileCause::None;  // why no new file was made; None when it was
    std::string backup;                 // the name the old file is kept under
    int kept = 0;                       // records in the new file
    int dropped = 0;                    // records of the old file that cannot be read or do not solve their level
    int merged = 0;                     // second records of a level, left out for the better one of that level
    bool headerRebuilt = false;         // the header's checked bytes were damaged and were written anew
    bool dropsRefused = false;          // nothing was done, since records would have been dropped
};

// Writes a new file at path holding every record of the old one that a lookup can read: each record's
// bytes are copied as they are, and its solution is kept when it solves its key picture. Of two records of
// one level, the better is kept. The trees are rebuilt, so records that damaged links hid are found again
// only when the header's roots still reach them. A file whose header lost its checked bytes gets them back
// when the records behind it are in the format, found by reading the file from its first record on.
// The old file is kept as path.bak (path.bak2 and on when that exists) and stays locked until the new one
// has taken its name, so that no game writes into it meanwhile. A read error leaves the file as it was.
RepairReport RepairRecordFile(const std::string& path, RepairDrops drops = RepairDrops::Allowed);

// For tests: reading is called with the old file before it is read, so faults can be injected into it;
// replacing is called while the old file is still held, just before the new one takes its name.
struct RepairHooks {
    std::function<void(DiskFile&)> reading;
    std::function<void()> replacing;
};
RepairReport RepairRecordFile(const std::string& path, RepairDrops drops, const RepairHooks& hooks);
