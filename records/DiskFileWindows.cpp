// The file layer on Windows: open denying writes to others, positioned ReadFile and WriteFile,
// FlushFileBuffers, and MoveFileEx into place.
#if defined(_WIN32)
#include "records/DiskFile.h"
#include "records/SystemFiles.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace systemfile {

// Measures the UTF-16 length with a first call and fills the string with a second; a conversion
// that fails gives n of zero and so an empty string, which the callers' system calls then reject.
std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

// refused is what a plain access denial means to the caller: ReadOnlyFile when opening for
// writing, ReadOnlyFolder when creating beside, Failed otherwise. A sharing violation is the other
// game's write handle refusing ours, so it reads as Locked; ERROR_SUCCESS and anything unlisted
// become Failed.
FileCause CauseOf(Error error, FileCause refused) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return FileCause::Missing;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return refused;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FileCause::Locked;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileCause::DiskFull;
    default: return FileCause::Failed;
    }
}

}  // namespace systemfile

namespace {

using systemfile::CauseOf;
using systemfile::Wide;

// One overlapped structure per call carries the offset, so reads and writes never move a shared position.
OVERLAPPED At(std::uint64_t offset) {
    // Splits the 64-bit offset across the two DWORD halves: offset 0x100000010 gives Offset 0x10
    // and OffsetHigh 1.
    OVERLAPPED o{};
    o.Offset = static_cast<DWORD>(offset);
    o.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return o;
}

// ReadFile and WriteFile take a DWORD count, so larger buffers go in pieces of 1 GiB: 3 GiB takes
// three calls.
constexpr DWORD Chunk = 1u << 30;

}  // namespace

FileCause DiskFile::Open(const std::string& path, Access access) {
    const bool write = access == Access::ReadWrite;
    const std::wstring name = Wide(path);
    // Checked before CreateFileW, which refuses a folder as access denied and would otherwise be
    // reported as a read-only file.
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return FileCause::NotRegular;
    // A writer lets others read but not write; a reader lets the writing game go on.
    HANDLE h = ::CreateFileW(name.c_str(), write ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ,
                             write ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    // A file marked read-only refuses write access; a file another game holds refuses it by sharing.
    if (h == INVALID_HANDLE_VALUE) return CauseOf(::GetLastError(), write ? FileCause::ReadOnlyFile : FileCause::Failed);
    // Turns away pipes, consoles and other devices that CreateFileW opens as well as files.
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        return FileCause::NotRegular;
    }
    // The old file is closed only now, so a failed open leaves the file held before untouched.
    Close();
    handle = h;
    writable = write;
    writeCause = FileCause::None;
    return FileCause::None;
}

FileCause DiskFile::Place(const std::string& path, const void* bytes, std::size_t count) {
    const std::wstring name = Wide(path);
    const std::wstring temp =
        name + L"." + std::to_wstring(::GetCurrentProcessId()) + L"." + std::to_wstring(::GetTickCount64()) + L".tmp";
    // CREATE_NEW never overwrites an existing name, and a share mode of 0 makes RemoveLeftovers'
    // delete fail while this handle is open.
    HANDLE h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return CauseOf(::GetLastError(), FileCause::ReadOnlyFolder);
    FileCause cause = FileCause::None;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    std::size_t left = count;
    while (left > 0 && cause == FileCause::None) {
        DWORD done = 0;
        const DWORD n = left < Chunk ? static_cast<DWORD>(left) : Chunk;
        // A write that reports no bytes ends the loop; GetLastError may then hold no error, which
        // CauseOf turns into Failed.
        if (!::WriteFile(h, p, n, &done, nullptr) || done == 0) {
            cause = CauseOf(::GetLastError(), FileCause::ReadOnlyFolder);
        } else {
            p += done;
            left -= done;
        }
    }
    // The bytes are flushed before the move, so the name never points at contents that have not
    // yet reached the disk.
    if (cause == FileCause::None && !::FlushFileBuffers(h)) cause = CauseOf(::GetLastError(), FileCause::Failed);
    ::CloseHandle(h);
    // Without MOVEFILE_REPLACE_EXISTING the move never replaces a file; an empty one holds nothing to keep.
    if (cause == FileCause::None && !::MoveFileExW(temp.c_str(), name.c_str(), MOVEFILE_WRITE_THROUGH)) {
        // Kept before GetFileAttributesExW and MoveFileExW can overwrite the last error.
        const DWORD error = ::GetLastError();
        WIN32_FILE_ATTRIBUTE_DATA data{};
        // Replaceable only when the name exists as a file of size zero; a missing name cannot
        // reach here through an existence error.
        const bool empty = ::GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data) &&
                           (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && data.nFileSizeLow == 0 &&
                           data.nFileSizeHigh == 0;
        if (empty) {
            if (!::MoveFileExW(temp.c_str(), name.c_str(), MOVEFILE_WRITE_THROUGH | MOVEFILE_REPLACE_EXISTING))
                cause = CauseOf(::GetLastError(), FileCause::ReadOnlyFolder);
        } else if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
            // A file with content that already stands is left alone and the answer stays None; any
            // other refusal is reported.
            cause = CauseOf(error, FileCause::ReadOnlyFolder);
        }
    }
    ::DeleteFileW(temp.c_str());
    // The temporary file is deleted whether or not the move happened; after a move the delete
    // finds nothing.
    return cause;
}

void DiskFile::RemoveLeftovers(const std::string& path) { RemoveLeftovers(path, "."); }

void DiskFile::RemoveLeftovers(const std::string& path, const std::string& tag) {
    const std::wstring name = Wide(path);
    const std::size_t slash = name.find_last_of(L"\\/");
    // Kept with its trailing separator because cFileName holds only the bare name; a path with no
    // separator searches the current folder.
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : name.substr(0, slash + 1);
    WIN32_FIND_DATAW found{};
    // With tag "." this matches Place's temporary names, such as name.1234.5678.tmp.
    HANDLE search = ::FindFirstFileW((name + Wide(tag) + L"*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    // A running writer holds its file without sharing, so deleting it fails; a killed one's file goes.
    do {
        // Deleting fails for a file some running process still holds without sharing, so only
        // those left by a killed process go.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) ::DeleteFileW((folder + found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

FileCause DiskFile::CreateBeside(const std::string& path, const std::string& tag, std::string& made) {
    const std::string name =
        path + tag + std::to_string(::GetCurrentProcessId()) + "." + std::to_string(::GetTickCount64()) + ".tmp";
    // Opened with no sharing and CREATE_NEW, so an existing name is refused and RemoveLeftovers
    // cannot delete the file while it is held.
    HANDLE h = ::CreateFileW(Wide(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return CauseOf(::GetLastError(), FileCause::ReadOnlyFolder);
    Close();
    handle = h;
    writable = true;
    writeCause = FileCause::None;
    made = name;
    return FileCause::None;
}

// MOVEFILE_WRITE_THROUGH already waits for the name to reach the disk.
void DiskFile::FlushFolder(const std::string&) {}

void DiskFile::SystemClose() {
    // A null handle marks the closed state, which SystemIsOpen reads.
    if (handle) ::CloseHandle(static_cast<HANDLE>(handle));
    handle = nullptr;
    writable = false;
}

bool DiskFile::SystemIsOpen() const { return handle != nullptr; }

bool DiskFile::SystemSize(std::uint64_t& size) const {
    LARGE_INTEGER n{};
    if (!handle || !::GetFileSizeEx(static_cast<HANDLE>(handle), &n) || n.QuadPart < 0) return false;
    size = static_cast<std::uint64_t>(n.QuadPart);
    return true;
}

bool DiskFile::SystemReadAt(void* buffer, std::size_t count, std::uint64_t offset) const {
    auto* p = static_cast<std::uint8_t*>(buffer);
    while (count > 0) {
        // The handle is not overlapped, so the call still waits, but reads at this offset and
        // leaves the handle's own position alone.
        OVERLAPPED o = At(offset);
        DWORD done = 0;
        const DWORD n = count < Chunk ? static_cast<DWORD>(count) : Chunk;
        // A read of zero bytes means the file ended before count bytes arrived, which the caller
        // treats as a failure.
        if (!::ReadFile(static_cast<HANDLE>(handle), p, n, &done, &o) || done == 0) return false;
        p += done;
        count -= done;
        offset += done;
    }
    return true;
}

bool DiskFile::SystemRawWriteAt(const void* buffer, std::size_t count, std::uint64_t offset) {
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    while (count > 0) {
        OVERLAPPED o = At(offset);
        DWORD done = 0;
        const DWORD n = count < Chunk ? static_cast<DWORD>(count) : Chunk;
        // The cause is kept for WriteCause; access denied here means the file was opened without
        // write access.
        if (!::WriteFile(static_cast<HANDLE>(handle), p, n, &done, &o) || done == 0) {
            writeCause = CauseOf(::GetLastError(), FileCause::ReadOnlyFile);
            return false;
        }
        p += done;
        count -= done;
        offset += done;
    }
    return true;
}

bool DiskFile::SystemFlush() {
    if (::FlushFileBuffers(static_cast<HANDLE>(handle))) return true;
    writeCause = CauseOf(::GetLastError(), FileCause::Failed);
    return false;
}
#endif
