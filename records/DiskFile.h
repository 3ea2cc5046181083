// The record file's one way to the disk: exclusive or read-only open, positioned reads and writes, flush,
// and creation that leaves either no file or a whole one. One form for POSIX, one for Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Why a record file could not be opened, created or written; None when nothing went wrong.
enum class FileCause {
    None,
    Missing,         // no such file
    Locked,          // another running game holds the file open for writing
    ReadOnlyFile,    // the file may be read but not written
    ReadOnlyFolder,  // the folder refuses a new file
    NotRegular,      // a folder, device or pipe rather than a file
    NotRecordFile,   // a file, but not a player record file
    DiskFull,
    Damaged,         // the record file's links or records are broken where the level's record belongs
    TooLarge,        // the level or its solution does not fit the record's 16-bit fields
    Unconfirmed,     // written, but the disk did not confirm the last flush
    NotASolution,    // the moves offered do not solve the level
    Oversized,       // larger than any file of its kind can be
    Failed,          // any other refusal or error of the system
};

// A short text for the second line of a message, such as "locked by another running game".
const char* FileCauseText(FileCause cause);

class DiskFile {
public:
    enum class Access { ReadWrite, ReadOnly };

    DiskFile() = default;
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;
    ~DiskFile();

    // ReadWrite denies writing to every other opener (a second game); ReadOnly takes no lock, so it can
    // read a file another game is writing. Replaces the file held only on success.
    FileCause Open(const std::string& path, Access access);
    // Opens bytes the caller holds as the file, with no lock and no disk (fuzzing and tests run millions of
    // files this way); writes grow and change bytes, which must outlive the open file.
    void OpenInMemory(std::vector<std::uint8_t>& bytes, Access access);
    // Writes bytes to a temporary file beside path, flushes it and moves it to path, so that an interruption
    // leaves no file or the whole one. Only an absent or empty file is replaced; a file with content that
    // appeared meanwhile is left as it is (answering None), for the caller's open to judge. Does not open it.
    static FileCause Place(const std::string& path, const void* bytes, std::size_t count);
    // Removes the temporary files beside path that a Place cut off by a kill left; those a running Place
    // still holds are left alone.
    static void RemoveLeftovers(const std::string& path);
    // The same for the partial files that CreateBeside made with tag.
    static void RemoveLeftovers(const std::string& path, const std::string& tag);
    // Creates a new, uniquely named file beside path (its name path + tag and a few letters) and holds it
    // open for writing, so that RemoveLeftovers with the same tag leaves it alone while it is held. made
    // receives its name. Replaces the file held only on success.
    FileCause CreateBeside(const std::string& path, const std::string& tag, std::string& made);
    // Flushes the folder of path, so that a name just linked or renamed there survives a power cut.
    static void FlushFolder(const std::string& path);
    void Close();

    bool IsOpen() const;
    bool Writable() const { return IsOpen() && writable; }
    // False when the size cannot be learned.
    bool Size(std::uint64_t& size) const;
    // Reads exactly count bytes; false on an error or the end of the file.
    bool ReadAt(void* buffer, std::size_t count, std::uint64_t offset) const;
    // Writes exactly count bytes; false, with WriteCause telling why, otherwise.
    bool WriteAt(const void* buffer, std::size_t count, std::uint64_t offset);
    // Waits until everything written has reached the disk.
    bool Flush();
    FileCause WriteCause() const { return writeCause; }

    // For tests: the n-th write or flush from now (0 the next one) fails, and so does every later one, as
    // when the program is killed there; a failing write still puts down the first half of its bytes.
    // -1 turns the fault off. Writes and flushes are counted either way.
    void FailFrom(int n) {
        failAt = n < 0 ? -1 : operations + n;
    }
    int Operations() const { return operations; }
    // For tests: the n-th read from now (0 the next one) fails, and so does every later one; -1 turns it off.
    void FailReadsFrom(int n) { failReadAt = n < 0 ? -1 : reads + n; }

private:
    bool Injected(const void* buffer, std::size_t count, std::uint64_t offset);
    bool ReadInjected() const { return failReadAt >= 0 && reads++ >= failReadAt; }
    bool RawWriteAt(const void* buffer, std::size_t count, std::uint64_t offset);
    // The same for the system's file, in DiskFilePosix.cpp or DiskFileWindows.cpp.
    void SystemClose();
    bool SystemIsOpen() const;
    bool SystemSize(std::uint64_t& size) const;
    bool SystemReadAt(void* buffer, std::size_t count, std::uint64_t offset) const;
    bool SystemRawWriteAt(const void* buffer, std::size_t count, std::uint64_t offset);
    bool SystemFlush();

    std::vector<std::uint8_t>* memory = nullptr;

#if defined(_WIN32)
    void* handle = nullptr;
#else
    int fd = -1;
#endif
    bool writable = false;
    FileCause writeCause = FileCause::None;
    int operations = 0;
    int failAt = -1;
    mutable int reads = 0;
    int failReadAt = -1;
};
