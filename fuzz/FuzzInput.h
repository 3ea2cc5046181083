// Fuzz inputs handed to the game as files: one file in memory per process, rewritten for every input.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

class MemoryFile {
public:
    explicit MemoryFile(const char* name) : fd(::memfd_create(name, MFD_CLOEXEC)) {}
    ~MemoryFile() {
        if (fd >= 0) ::close(fd);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // False when the bytes could not be put in place; the input is then skipped.
    bool Set(const std::uint8_t* data, std::size_t size) {
        if (fd < 0 || ::ftruncate(fd, 0) != 0) return false;
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    // A path that opens the file anew, as the game opens the files it is given.
    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd); }

private:
    int fd;
};
