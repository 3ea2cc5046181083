// Chunked storage grows a little at a time, so the memory limit is checked before every allocation.
#include "solver/PositionTable.h"

#include <cstring>
#include <new>

PositionTable::PositionTable(std::size_t keyBytes, std::size_t memoryLimit)
    : keyBytes(keyBytes), memoryLimit(memoryLimit) {}

// Counts whole chunks, so a part-filled last chunk counts in full; each slot costs a four-byte
// index plus one tag byte.
std::size_t PositionTable::Bytes() const {
    return keyChunks.size() * (ChunkSize * keyBytes + ChunkSize * sizeof(PositionInfo)) +
           slots.size() * (sizeof(std::uint32_t) + 1);
}

std::uint64_t PositionTable::Hash(const std::uint8_t* key) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ keyBytes;
    std::size_t i = 0;
    // Reads the key eight bytes at a time; the last 0 to 7 bytes go into a zero-padded tail, so a
    // 10-byte key mixes one word and a two-byte tail.
    for (; i + 8 <= keyBytes; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, key + i, 8);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, key + i, keyBytes - i);
    h = (h ^ tail) * 0x94D049BB133111EBull;
    return h ^ (h >> 29);
}

bool PositionTable::Grow(std::size_t otherBytes) {
    // The slot count starts at 1024 and doubles, so it stays a power of two and size - 1 works as
    // a mask.
    const std::size_t size = slots.empty() ? 1024 : slots.size() * 2;
    // Old and new slots live side by side while the positions move over.
    if (Bytes() + otherBytes + size * (sizeof(std::uint32_t) + 1) > memoryLimit) return false;
    std::vector<std::uint32_t> grown;
    std::vector<std::uint8_t> grownTags;
    try {
        grown.assign(size, 0);
        grownTags.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const std::size_t mask = size - 1;
    for (std::size_t old = 0; old < slots.size(); ++old) {
        const std::uint32_t stored = slots[old];
        if (stored == 0) continue;
        // Slots hold index + 1, so the stored key is hashed again and placed by linear probing;
        // its tag moves with it unchanged.
        std::size_t s = Hash(Key(stored - 1)) & mask;
        while (grown[s] != 0) s = (s + 1) & mask;
        grown[s] = stored;
        grownTags[s] = tags[old];
    }
    slots.swap(grown);
    tags.swap(grownTags);
    return true;
}

std::int64_t PositionTable::Find(const std::uint8_t* key) const {
    if (slots.empty()) return Absent;
    const std::size_t mask = slots.size() - 1;
    const std::uint64_t hash = Hash(key);
    const auto tag = static_cast<std::uint8_t>(hash >> 56);
    // Probing stops at the first empty slot; Insert keeps at most three quarters of the slots
    // full, so one always exists.
    for (std::size_t s = hash & mask; slots[s] != 0; s = (s + 1) & mask)
        if (tags[s] == tag && std::memcmp(Key(slots[s] - 1), key, keyBytes) == 0) return slots[s] - 1;
    return Absent;
}

std::int64_t PositionTable::Insert(const std::uint8_t* key, std::size_t otherBytes, bool& fresh) {
    fresh = false;
    // With 1024 slots, the 769th position grows the table; an empty table grows on its first
    // insert.
    if ((static_cast<std::size_t>(count) + 1) * 4 > slots.size() * 3 && !Grow(otherBytes)) return NoRoom;
    const std::size_t mask = slots.size() - 1;
    const std::uint64_t hash = Hash(key);
    const auto tag = static_cast<std::uint8_t>(hash >> 56);
    std::size_t s = hash & mask;
    for (; slots[s] != 0; s = (s + 1) & mask)
        if (tags[s] == tag && std::memcmp(Key(slots[s] - 1), key, keyBytes) == 0) return slots[s] - 1;

    // Capping the count keeps index + 1 nonzero in a 32-bit slot, apart from the empty mark 0.
    if (count == 0xFFFFFFFEu) return NoRoom;
    // A new pair of chunks is added each time the index reaches a multiple of 4096.
    if ((count & ChunkMask) == 0) {
        if (Bytes() + otherBytes + ChunkSize * (keyBytes + sizeof(PositionInfo)) > memoryLimit) return NoRoom;
        try {
            keyChunks.push_back(std::make_unique<std::uint8_t[]>(ChunkSize * keyBytes));
            infoChunks.push_back(std::make_unique<PositionInfo[]>(ChunkSize));
        } catch (const std::bad_alloc&) {
            // A key chunk whose info chunk failed is dropped, so both chunk lists keep the same
            // length.
            if (keyChunks.size() > infoChunks.size()) keyChunks.pop_back();
            return NoRoom;
        }
    }
    const std::uint32_t index = count++;
    std::memcpy(keyChunks[index >> ChunkShift].get() + (index & ChunkMask) * keyBytes, key, keyBytes);
    infoChunks[index >> ChunkShift][index & ChunkMask] = PositionInfo{};
    // s is the empty slot where the probe above stopped.
    slots[s] = index + 1;
    tags[s] = tag;
    fresh = true;
    return index;
}
