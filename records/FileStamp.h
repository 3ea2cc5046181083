// What a file looked like on disk when it was read: enough to notice that somebody changed it since.
#pragma once

#include <cstdint>
#include <string>

struct FileStamp {
    std::int64_t size = -1;      // -1: the file did not exist (or could not be looked at)
    std::int64_t modified = 0;   // the time of the last write, in the file system's own units

    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path);
