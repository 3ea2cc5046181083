// The whole-file writer and the bounded reader on Windows.
#if defined(_WIN32)
#include "records/WholeFile.h"
#include "records/SystemFiles.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <io.h>

#include <algorithm>
#include <random>

namespace {

using systemfile::CauseOf;
using systemfile::Wide;

// FormatMessageA allocates the buffer, which LocalFree must release. The trailing line break and
// full stop are cut because DescribeFileResult puts these words in brackets and ends with its own
// full stop.
std::string SystemWords(DWORD error) {
    char* text = nullptr;
    const DWORD n = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string words = n > 0 && text ? std::string(text, n) : std::string();
    if (text) ::LocalFree(text);
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.')) words.pop_back();
    return words;
}

// Error 0, as for injected faults and refusals the code finds itself, leaves system empty.
FileResult Failure(const std::string& path, FileCause cause, DWORD error = 0) {
    return {cause, path, error != 0 ? SystemWords(error) : std::string()};
}

// WriteFile takes a DWORD count, so larger texts are written in pieces of at most 1 GiB.
constexpr DWORD Chunk = 1u << 30;

}  // namespace

// Windows keeps no POSIX mode and a program rarely meets a symbolic link there, so the file is replaced as
// named; its read-only attribute is what refuses a write.
FileResult WriteWholeFile(const std::string& path, const std::string& bytes, const WholeWriteOptions& options) {
    const auto injected = [&options](WriteStep step) {
        return options.fault ? options.fault(step) : FileCause::None;
    };
    const std::wstring name = Wide(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    // A missing or unreadable name passes here; creating or renaming the partial file then reports
    // what is wrong.
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Failure(path, FileCause::NotRegular);
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return Failure(path, FileCause::ReadOnlyFile);
    }
    if (const FileCause cause = injected(WriteStep::Create); cause != FileCause::None) return Failure(path, cause);
    std::random_device seed;
    std::wstring partial;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        // CREATE_NEW fails with ERROR_FILE_EXISTS when the name is taken, so only that error tries
        // another number. Share mode 0 keeps anyone else from opening the partial file meanwhile.
        partial = name + L"." + std::to_wstring(seed() % 1000000u) + L".partial";
        h = ::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // ReadOnlyFolder is passed as the cause for a refusal of access, since creating a file
        // beside the target concerns the folder.
        return Failure(path, CauseOf(error, FileCause::ReadOnlyFolder), error);
    }
    FileResult result{FileCause::None, path, {}};
    // Only the first failure is kept, so a later step's error cannot hide the cause.
    const auto fail = [&result](FileCause cause, DWORD error) {
        if (result.Ok()) result = Failure(result.path, cause, error);
    };
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0 && result.Ok()) {
        if (const FileCause cause = injected(WriteStep::Write); cause != FileCause::None) {
            fail(cause, 0);
            break;
        }
        DWORD done = 0;
        const DWORD n = left < Chunk ? static_cast<DWORD>(left) : Chunk;
        // A write that reports success with zero bytes counts as a failure, or the loop would
        // never end.
        if (!::WriteFile(h, p, n, &done, nullptr) || done == 0) {
            const DWORD error = ::GetLastError();
            fail(CauseOf(error, FileCause::Failed), error);
        } else {
            p += done;
            left -= done;
        }
    }
    // The bytes are flushed before the rename, so the name never stands for a file whose content
    // has not reached the disk.
    if (result.Ok()) {
        if (const FileCause cause = injected(WriteStep::Sync); cause != FileCause::None) {
            fail(cause, 0);
        } else if (!::FlushFileBuffers(h)) {
            const DWORD error = ::GetLastError();
            fail(CauseOf(error, FileCause::Failed), error);
        }
    }
    ::CloseHandle(h);
    if (result.Ok()) {
        if (const FileCause cause = injected(WriteStep::Rename); cause != FileCause::None) {
            fail(cause, 0);
        } else if (!::MoveFileExW(partial.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            const DWORD error = ::GetLastError();
            fail(CauseOf(error, FileCause::ReadOnlyFolder), error);
        }
    }
    // On any failure the partial file is removed and the file at path stays as it was.
    if (!result.Ok()) ::DeleteFileW(partial.c_str());
    return result;
}

std::FILE* OpenRegularFile(const std::string& path, std::uint64_t limit, FileResult& result) {
    result = {FileCause::None, path, {}};
    std::FILE* file = ::_wfopen(Wide(path).c_str(), L"rb");
    if (!file) {
        const DWORD error = ::GetLastError();
        result = Failure(path, CauseOf(error, FileCause::Failed), error);
        return nullptr;
    }
    // The handle belongs to the stream, and fclose releases both.
    const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
    LARGE_INTEGER size{};
    // Pipes and character devices report a type other than FILE_TYPE_DISK, so they are refused
    // here without any read.
    if (::GetFileType(h) != FILE_TYPE_DISK)
        result = Failure(path, FileCause::NotRegular);
    else if (!::GetFileSizeEx(h, &size) || size.QuadPart < 0)
        result = Failure(path, FileCause::Failed, ::GetLastError());
    else if (static_cast<std::uint64_t>(size.QuadPart) > limit)
        result = Failure(path, FileCause::Oversized);
    if (!result.Ok()) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

WriteLock::WriteLock(const std::string& lockPath) {
    // OPEN_ALWAYS makes the lock file when it is missing. Sharing read and write lets a second
    // game open it too and wait in LockFileEx.
    HANDLE h = ::CreateFileW(Wide(lockPath).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    // The handle is kept even when the lock fails, so that the destructor still closes it.
    handle = h;
    OVERLAPPED whole{};
    // Without LOCKFILE_FAIL_IMMEDIATELY the call waits for the other game. Both games lock the
    // same first byte at offset zero, which is enough to exclude each other.
    held = ::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole) != 0;
}

WriteLock::~WriteLock() {
    // Closing the handle also gives up the lock.
    if (handle) ::CloseHandle(static_cast<HANDLE>(handle));
}
#endif
