// Files of the data folder written whole and read with a bound. One writer replaces a file so that a crash,
// a full disk or a second game leaves the old file or the new one, never a mix; one reader opens only
// regular files and never reads past a size the caller names, so a pipe or a device cannot hang the game.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "records/DiskFile.h"

// How reading or writing a file whole went; cause None when it went well.
struct FileResult {
    FileCause cause = FileCause::None;
    std::string path;    // the file concerned: a symbolic link's final target when the writer followed one
    std::string system;  // the system's own words for the error, when it gave any
    bool Ok() const { return cause == FileCause::None; }
};

// The file and what went wrong, such as "/home/a/x.fvs: the file is read-only (Permission denied)", for
// a line of a message. Empty for a result that went well.
std::string DescribeFileResult(const FileResult& result);

// The writer's steps, as a fault of the tests names them.
enum class WriteStep { Create, Write, Sync, Rename };

struct WholeWriteOptions {
    // For tests: asked before each step (each write of a part of the bytes counts); a cause other than None
    // makes that step fail with it, as a full disk or a failing medium would.
    std::function<FileCause(WriteStep)> fault;
};

// Writes bytes to a partial file of a unique name beside path's final target (a symbolic link is followed
// and stays a link), flushes it to the disk, gives it the target's mode (a new file: 0666 less the umask),
// renames it over the target and flushes the folder. A target without write permission is refused and left
// as it is. On any failure the partial file is removed and the old file stands unchanged.
FileResult WriteWholeFile(const std::string& path, const std::string& bytes, const WholeWriteOptions& options = {});

// Opens a file for reading when it is a regular file of at most limit bytes: a pipe or a device is refused
// at once, without waiting for a writer. Null, with result telling why, otherwise; the caller closes it.
std::FILE* OpenRegularFile(const std::string& path, std::uint64_t limit, FileResult& result);

// Reads a whole file into bytes, through OpenRegularFile. Only a regular file is read (a pipe or a device is refused at once, without
// waiting for a writer), and one larger than limit bytes is refused as Oversized. bytes is empty on failure.
FileResult ReadWholeFile(const std::string& path, std::uint64_t limit, std::string& bytes);

// Held while a file is read, merged and written again, so that two games' merges of one file take turns
// (an exclusive lock on the lock file at lockPath, made when missing and left in place; the other game's
// lock is waited for, which lasts one write). A lock file that cannot be made, in a read-only folder, does
// not stop the merge: the write that follows reports the folder.
class WriteLock {
public:
    explicit WriteLock(const std::string& lockPath);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool Held() const { return held; }

private:
#if defined(_WIN32)
    void* handle = nullptr;
#else
    int fd = -1;
#endif
    bool held = false;
};
