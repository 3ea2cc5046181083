// The player's record file: a 1280-byte header and the best solutions in 256 bucket trees.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class Board;

constexpr int HeaderSize = 1280;
constexpr int RecordHeadSize = 24;

class PlayerFile {
public:
    PlayerFile() = default;
    PlayerFile(const PlayerFile&) = delete;
    PlayerFile& operator=(const PlayerFile&) = delete;
    virtual ~PlayerFile();

    std::array<std::uint8_t, HeaderSize> header{};

    // 0 opened, 1 no such file, -1 any other failure.
    int Open(const std::string& path);
    // 0 a valid file is open (created when missing), -1 otherwise.
    int Create(const std::string& path);
    void Close();
    bool IsOpen() const { return fd >= 0; }

    // out receives the reversed best solution in board's orientation, or stays empty.
    void Lookup(Board* board, std::string& out);
    // solution in playing order; true when it was written as the level's new record.
    bool Store(Board* board, const std::string& solution);

private:
    int fd = -1;
};
