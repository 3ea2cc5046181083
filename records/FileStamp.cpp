// File stamps from the file system's size and time of last write.
#include "records/FileStamp.h"

#include <filesystem>
#include <system_error>

FileStamp StampOf(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    FileStamp stamp;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) return stamp;
    const fs::file_time_type time = fs::last_write_time(path, error);
    if (error) return stamp;
    stamp.size = static_cast<std::int64_t>(size);
    stamp.modified = static_cast<std::int64_t>(time.time_since_epoch().count());
    return stamp;
}
