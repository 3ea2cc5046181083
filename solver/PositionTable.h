// Every position a search (the solver's or the generator's) has stored, as packed keys in chunks, found again by a hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// What the search knows of a stored position besides its key.
struct PositionInfo {
    std::uint32_t parent = 0;
    std::uint16_t pushes = 0;
    std::uint16_t estimate = 0;  // lower bound of the pushes still needed
    std::uint16_t boxFrom = 0;   // the pushed box's cell before the push that led here
    std::uint8_t direction = 0;
    std::uint8_t closed = 0;
};

class PositionTable {
public:
    static constexpr std::int64_t NoRoom = -1;

    // keyBytes per position; the table never takes more than memoryLimit bytes.
    PositionTable(std::size_t keyBytes, std::size_t memoryLimit);

    // The index of key, stored now (fresh) or before; NoRoom when storing it would pass the memory limit
    // together with the otherBytes the caller holds.
    std::int64_t Insert(const std::uint8_t* key, std::size_t otherBytes, bool& fresh);
    // The index of key when it is stored, else Absent; nothing is stored.
    static constexpr std::int64_t Absent = -2;
    std::int64_t Find(const std::uint8_t* key) const;

    const std::uint8_t* Key(std::uint32_t index) const {
        return keyChunks[index >> ChunkShift].get() + (index & ChunkMask) * keyBytes;
    }
    PositionInfo& Info(std::uint32_t index) { return infoChunks[index >> ChunkShift][index & ChunkMask]; }
    const PositionInfo& Info(std::uint32_t index) const { return infoChunks[index >> ChunkShift][index & ChunkMask]; }

    std::uint32_t Count() const { return count; }
    std::size_t Bytes() const;

private:
    static constexpr unsigned ChunkShift = 12;
    static constexpr std::uint32_t ChunkSize = 1u << ChunkShift;
    static constexpr std::uint32_t ChunkMask = ChunkSize - 1;

    std::uint64_t Hash(const std::uint8_t* key) const;
    bool Grow(std::size_t otherBytes);

    std::size_t keyBytes;
    std::size_t memoryLimit;
    std::uint32_t count = 0;
    std::vector<std::unique_ptr<std::uint8_t[]>> keyChunks;
    std::vector<std::unique_ptr<PositionInfo[]>> infoChunks;
    std::vector<std::uint32_t> slots;  // index + 1 of a stored position, 0 for an empty slot
    // Per slot, hash bits the slot's index does not use: a probe reads the stored key only when they agree.
    std::vector<std::uint8_t> tags;
};
