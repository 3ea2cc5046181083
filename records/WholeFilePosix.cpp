// The whole-file writer and the bounded reader on POSIX systems.
#if !defined(_WIN32)
#include "records/WholeFile.h"
#include "records/SystemFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace {

FileResult Failure(const std::string& path, FileCause cause, int error = 0) {
    return {cause, path, error != 0 ? std::strerror(error) : std::string()};
}

using systemfile::CauseOf;
using systemfile::FolderOf;

// The file a chain of symbolic links ends at, so that the link stays and its target is replaced. A loop
// stops after as many hops as the system allows; the stat of the result then reports it.
std::string FinalTarget(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) break;
        link.resize(static_cast<std::size_t>(n));
        path = link[0] == '/' ? link : FolderOf(path) + "/" + link;
    }
    return path;
}

// Mode bits alone decide for the file's owner, so that a file the player made read-only is refused even
// when the game runs with rights that would let it write.
bool MayWrite(const std::string& path, const struct stat& st) {
    if (st.st_uid == ::geteuid()) return (st.st_mode & S_IWUSR) != 0;
    return ::access(path.c_str(), W_OK) == 0;
}

// Opened with O_EXCL under a random name, as mkstemp does, but with 0666 so that the umask applies to a
// new file without changing the process's umask, which other threads share.
int CreatePartial(const std::string& target, std::string& partial) {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = target + ".";
        for (int k = 0; k < 6; ++k) name += Letters[pick(random)];
        name += ".partial";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) {
            partial = name;
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

FileResult WriteWholeFile(const std::string& path, const std::string& bytes, const WholeWriteOptions& options) {
    const std::string target = FinalTarget(path);
    const auto injected = [&options](WriteStep step) {
        return options.fault ? options.fault(step) : FileCause::None;
    };
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return Failure(target, CauseOf(errno, FileCause::Failed), errno);
    if (exists && !S_ISREG(st.st_mode)) return Failure(target, FileCause::NotRegular);
    if (exists && !MayWrite(target, st)) return Failure(target, FileCause::ReadOnlyFile);

    std::string partial;
    if (const FileCause cause = injected(WriteStep::Create); cause != FileCause::None) return Failure(target, cause);
    const int fd = CreatePartial(target, partial);
    if (fd < 0) return Failure(target, CauseOf(errno, FileCause::ReadOnlyFolder), errno);
    FileResult result{FileCause::None, target, {}};
    const auto fail = [&result](FileCause cause, int error) {
        if (result.Ok()) result = Failure(result.path, cause, error);
    };
    // The mode is set before any byte is written, so a private file is never readable by others.
    if (exists) {
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            // Only a privileged game can give a file away; without that right the new file is the player's.
            const int given = ::fchown(fd, st.st_uid, st.st_gid);
            static_cast<void>(given);
        }
        if (::fchmod(fd, st.st_mode & 07777) != 0) fail(FileCause::Failed, errno);
    }
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0 && result.Ok()) {
        if (const FileCause cause = injected(WriteStep::Write); cause != FileCause::None) {
            fail(cause, 0);
            break;
        }
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail(n < 0 ? CauseOf(errno, FileCause::Failed) : FileCause::Failed, n < 0 ? errno : 0);
        } else {
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    if (result.Ok()) {
        if (const FileCause cause = injected(WriteStep::Sync); cause != FileCause::None)
            fail(cause, 0);
        else if (::fsync(fd) != 0)
            fail(CauseOf(errno, FileCause::Failed), errno);
    }
    if (::close(fd) != 0) fail(CauseOf(errno, FileCause::Failed), errno);
    if (result.Ok()) {
        if (const FileCause cause = injected(WriteStep::Rename); cause != FileCause::None)
            fail(cause, 0);
        else if (::rename(partial.c_str(), target.c_str()) != 0)
            fail(CauseOf(errno, FileCause::ReadOnlyFolder), errno);
    }
    if (!result.Ok()) {
        ::unlink(partial.c_str());
        return result;
    }
    // A folder that cannot be flushed costs durability after a power cut, not the file's content, and the
    // new file already stands, so it is not reported.
    DiskFile::FlushFolder(target);
    return result;
}

std::FILE* OpenRegularFile(const std::string& path, std::uint64_t limit, FileResult& result) {
    result = {FileCause::None, path, {}};
    // O_NONBLOCK keeps the open of a named pipe from waiting for a writer; it means nothing to a file.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        result = Failure(path, CauseOf(errno, FileCause::Failed), errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        result = Failure(path, FileCause::Failed, errno);
    else if (!S_ISREG(st.st_mode))
        result = Failure(path, FileCause::NotRegular);
    else if (static_cast<std::uint64_t>(st.st_size) > limit)
        result = Failure(path, FileCause::Oversized);
    std::FILE* file = result.Ok() ? ::fdopen(fd, "rb") : nullptr;
    if (!file) {
        if (result.Ok()) result = Failure(path, FileCause::Failed, errno);
        ::close(fd);
    }
    return file;
}

WriteLock::WriteLock(const std::string& lockPath) {
    do {
        fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return;
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    held = locked == 0;
}

WriteLock::~WriteLock() {
    if (fd >= 0) ::close(fd);
}
#endif
