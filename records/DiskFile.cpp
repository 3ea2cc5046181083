// What both forms of the file layer share: the cause texts, the fault injection of the tests and the file
// held in memory.
#include "records/DiskFile.h"

#include <cstring>

// Turns a cause into the words shown after a failed file operation. None gives an empty text, and
// Failed falls to the general system-error text after the switch.
const char* FileCauseText(FileCause cause) {
    switch (cause) {
    case FileCause::None: return "";
    case FileCause::Missing: return "the file does not exist";
    case FileCause::Locked: return "it is locked by another running game";
    case FileCause::ReadOnlyFile: return "the file is read-only";
    case FileCause::ReadOnlyFolder: return "the folder is read-only";
    case FileCause::NotRegular: return "it is a folder or device, not a file";
    case FileCause::NotRecordFile: return "it is not a player record file";
    case FileCause::DiskFull: return "the disk is full";
    case FileCause::Damaged: return "the record file is damaged where this level's record belongs";
    case FileCause::TooLarge: return "the level or its solution is too large for a record";
    case FileCause::NotASolution: return "the moves do not solve the level";
    case FileCause::Oversized: return "the file is larger than any such file can be";
    case FileCause::Unconfirmed: return "stored, but not confirmed on disk";
    case FileCause::Failed: break;
    }
    return "the system reported an error reading or writing it";
}

DiskFile::~DiskFile() { Close(); }

// Counts every write and flush in operations. Once the count reaches failAt (a negative failAt
// means never), each call reports Failed. For example, with failAt 2, calls 0 and 1 pass, call 2
// writes half its bytes and then fails, and call 3 and later fail without writing.
bool DiskFile::Injected(const void* buffer, std::size_t count, std::uint64_t offset) {
    const int n = operations++;
    if (failAt < 0 || n < failAt) return false;
    // Only the first failing write is torn; after it the program counts as gone.
    if (buffer && n == failAt && count > 1) RawWriteAt(buffer, count / 2, offset);
    writeCause = FileCause::Failed;
    return true;
}

bool DiskFile::WriteAt(const void* buffer, std::size_t count, std::uint64_t offset) {
    // The read-only check comes before Injected, so a refused write does not move the injection
    // count.
    if (!Writable()) {
        writeCause = FileCause::ReadOnlyFile;
        return false;
    }
    if (Injected(buffer, count, offset)) return false;
    return RawWriteAt(buffer, count, offset);
}

void DiskFile::OpenInMemory(std::vector<std::uint8_t>& bytes, Access access) {
    Close();
    // Only a pointer is kept: the vector belongs to the caller and must outlive the open file.
    memory = &bytes;
    writable = access == Access::ReadWrite;
    writeCause = FileCause::None;
}

void DiskFile::Close() {
    // An in-memory file is only detached, leaving its vector with its owner, and the system handle
    // is not touched.
    if (memory) {
        memory = nullptr;
        writable = false;
        return;
    }
    SystemClose();
}

bool DiskFile::IsOpen() const { return memory || SystemIsOpen(); }

bool DiskFile::Size(std::uint64_t& size) const {
    if (!memory) return SystemSize(size);
    size = memory->size();
    return true;
}

bool DiskFile::ReadAt(void* buffer, std::size_t count, std::uint64_t offset) const {
    if (ReadInjected()) return false;
    if (!memory) return SystemReadAt(buffer, count, offset);
    // The offset is checked against the size first, so size minus offset cannot wrap. A read
    // reaching past the end fails rather than returning fewer bytes.
    if (offset > memory->size() || count > memory->size() - offset) return false;
    if (count > 0) std::memcpy(buffer, memory->data() + offset, count);
    return true;
}

bool DiskFile::RawWriteAt(const void* buffer, std::size_t count, std::uint64_t offset) {
    if (!memory) return SystemRawWriteAt(buffer, count, offset);
    // Tests that offset plus count fits in max_size without forming the sum, which could wrap.
    // Growing the vector fills any gap before offset with zero bytes.
    if (offset > memory->max_size() - count) {
        writeCause = FileCause::DiskFull;
        return false;
    }
    const auto end = static_cast<std::size_t>(offset) + count;
    if (end > memory->size()) memory->resize(end);
    if (count > 0) std::memcpy(memory->data() + offset, buffer, count);
    return true;
}

bool DiskFile::Flush() {
    // A flush counts as an operation, so tests can make it fail. In memory there is nothing to
    // flush.
    if (Injected(nullptr, 0, 0)) return false;
    return memory || SystemFlush();
}
