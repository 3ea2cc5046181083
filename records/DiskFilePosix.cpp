// The file layer on POSIX systems: open with flock, pread and pwrite, fdatasync, link or rename into place.
#if !defined(_WIN32)
#include "records/DiskFile.h"
#include "records/SystemFiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>

namespace systemfile {

FileCause CauseOf(Error error, FileCause refused) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return FileCause::Missing;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return refused;
    case EISDIR:
    case ENXIO: return FileCause::NotRegular;
    case EWOULDBLOCK: return FileCause::Locked;
    case ENOSPC:
    case EDQUOT: return FileCause::DiskFull;
    default: return FileCause::Failed;
    }
}

// A new name in the folder of path, so that the final rename never crosses file systems.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace systemfile

namespace {

using systemfile::CauseOf;
using systemfile::FolderOf;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

// A renamed or linked name is durable only once its folder is flushed too; a folder that cannot be
// flushed costs durability after a power cut, not correctness, so errors are not reported.
void DiskFile::FlushFolder(const std::string& path) {
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

FileCause DiskFile::Open(const std::string& path, Access access) {
    const bool write = access == Access::ReadWrite;
    // O_NONBLOCK keeps the open of a named pipe from waiting for a writer; it means nothing to a file.
    const int flags = (write ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // A file replaced under its name while it was being locked (a repair moving its new file into place)
    // is opened again under the name, so that no write lands in the file the name has left.
    for (int attempt = 0;; ++attempt) {
        int newFd;
        do {
            newFd = ::open(path.c_str(), flags);
        } while (newFd < 0 && errno == EINTR);
        if (newFd < 0) return CauseOf(errno, write ? FileCause::ReadOnlyFile : FileCause::Failed);
        struct stat st {};
        if (::fstat(newFd, &st) != 0) {
            ::close(newFd);
            return FileCause::Failed;
        }
        if (!S_ISREG(st.st_mode)) {
            ::close(newFd);
            return FileCause::NotRegular;
        }
        if (write && ::flock(newFd, LOCK_EX | LOCK_NB) != 0) {
            const FileCause cause = CauseOf(errno, FileCause::Failed);
            ::close(newFd);
            return cause == FileCause::Locked ? cause : FileCause::Failed;
        }
        struct stat named {};
        if (write && attempt < 8 && (::stat(path.c_str(), &named) != 0 || !SameFile(st, named))) {
            ::close(newFd);
            continue;
        }
        Close();
        fd = newFd;
        writable = write;
        writeCause = FileCause::None;
        return FileCause::None;
    }
}

FileCause DiskFile::CreateBeside(const std::string& path, const std::string& tag, std::string& made) {
    std::string name = path + tag + "XXXXXX";
    const int newFd = ::mkostemp(name.data(), O_CLOEXEC);
    if (newFd < 0) return CauseOf(errno, FileCause::ReadOnlyFolder);
    ::flock(newFd, LOCK_EX);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(newFd, 0666 & ~mask);
    Close();
    fd = newFd;
    writable = true;
    writeCause = FileCause::None;
    made = name;
    return FileCause::None;
}

FileCause DiskFile::Place(const std::string& path, const void* bytes, std::size_t count) {
    std::string temp = path + ".XXXXXX";
    const int tempFd = ::mkstemp(temp.data());
    if (tempFd < 0) return CauseOf(errno, FileCause::ReadOnlyFolder);
    // Held while it exists, so that RemoveLeftovers tells it from one a killed creation left.
    ::flock(tempFd, LOCK_EX);
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    std::size_t left = count;
    FileCause cause = FileCause::None;
    while (left > 0 && cause == FileCause::None) {
        const ssize_t n = ::write(tempFd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) cause = n < 0 ? CauseOf(errno, FileCause::ReadOnlyFolder) : FileCause::Failed;
        else {
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    if (cause == FileCause::None && ::fsync(tempFd) != 0) cause = CauseOf(errno, FileCause::Failed);
    // mkstemp makes the file private; a record file is as readable as any other file of the user.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(tempFd, 0666 & ~mask);
    if (::close(tempFd) != 0 && cause == FileCause::None) cause = CauseOf(errno, FileCause::Failed);
    // link never replaces a file; rename does, so it is used only where nothing worth keeping stands (and
    // on file systems without hard links).
    if (cause == FileCause::None && ::link(temp.c_str(), path.c_str()) != 0) {
        struct stat st {};
        const bool replaceable = ::stat(path.c_str(), &st) != 0 || (S_ISREG(st.st_mode) && st.st_size == 0);
        if (replaceable && ::rename(temp.c_str(), path.c_str()) != 0) cause = CauseOf(errno, FileCause::ReadOnlyFolder);
    }
    ::unlink(temp.c_str());
    if (cause == FileCause::None) FlushFolder(path);
    return cause;
}

void DiskFile::RemoveLeftovers(const std::string& path) { RemoveLeftovers(path, "."); }

void DiskFile::RemoveLeftovers(const std::string& path, const std::string& tag) {
    namespace fs = std::filesystem;
    const fs::path named(path);
    const std::string prefix = named.filename().string() + tag;
    std::error_code error;
    fs::directory_iterator entries(FolderOf(path), error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        // mkstemp's names: six letters or digits after the file's own name and the tag.
        const std::string name = entries->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0 ||
            !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            continue;
        const int fd = ::open(entries->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(entries->path().c_str());
        ::close(fd);
    }
}

void DiskFile::SystemClose() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    writable = false;
}

bool DiskFile::SystemIsOpen() const { return fd >= 0; }

bool DiskFile::SystemSize(std::uint64_t& size) const {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size < 0) return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool DiskFile::SystemReadAt(void* buffer, std::size_t count, std::uint64_t offset) const {
    auto* p = static_cast<std::uint8_t*>(buffer);
    while (count > 0) {
        const ssize_t n = ::pread(fd, p, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        count -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool DiskFile::SystemRawWriteAt(const void* buffer, std::size_t count, std::uint64_t offset) {
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    while (count > 0) {
        const ssize_t n = ::pwrite(fd, p, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            writeCause = n < 0 ? CauseOf(errno, FileCause::ReadOnlyFile) : FileCause::Failed;
            return false;
        }
        p += n;
        count -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool DiskFile::SystemFlush() {
#if defined(__linux__)
    const int result = ::fdatasync(fd);
#else
    const int result = ::fsync(fd);
#endif
    if (result == 0) return true;
    writeCause = CauseOf(errno, FileCause::Failed);
    return false;
}
#endif
