// Rebuilding a damaged record file from the records that can still be read, keeping the old file beside it.
#pragma once

#include <string>

#include "records/DiskFile.h"

struct RepairReport {
    FileCause cause = FileCause::None;  // why no new file was made; None when it was
    std::string backup;                 // the name the old file is kept under
    int kept = 0;                       // records in the new file
    int dropped = 0;                    // records of the old file that could not be read or did not solve
};

// Writes a new file at path holding every record of the old one that can still be read, each solution
// replayed on its key picture and kept only if it solves it; the best of two records of one level is
// kept. The old file is kept as path.bak (path.bak2 and on when that exists). The header, with the
// player's number and the creation time, is kept. The file must not be open for writing elsewhere.
RepairReport RepairRecordFile(const std::string& path);
