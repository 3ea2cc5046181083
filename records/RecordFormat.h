// The record file's bytes: the header, the 24-byte record head, little-endian fields and the bucket rule.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>

struct PositionKey;

constexpr int HeaderSize = 1280;
constexpr int RecordHeadSize = 24;

namespace recordfile {

constexpr int BucketCount = 256;
constexpr int RootsOffset = 256;
constexpr std::uint32_t FieldLimit = 0xFFFF;
constexpr std::uint64_t OffsetLimit = 0xFFFFFFFFu;
// Where the fields of a record head lie, from its start.
constexpr int LeftField = 0;
constexpr int RightField = 4;
constexpr int ParentField = 8;

using Header = std::array<std::uint8_t, HeaderSize>;

inline std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

inline std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

struct RecordHead {
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    std::uint32_t parent = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t player = 0;
    std::uint16_t length = 0;    // bytes of key picture after the head
    std::uint16_t solution = 0;  // bytes of packed solution after the picture
    std::uint16_t reserved = 0;

    // The record's bytes as its fields claim them, which a damaged record may claim beyond the file.
    std::uint64_t End(std::uint32_t offset) const {
        return static_cast<std::uint64_t>(offset) + RecordHeadSize + length + solution;
    }
};

void DecodeHead(const std::uint8_t* p, RecordHead& r);
void EncodeHead(const RecordHead& r, std::uint8_t* p);

// True for a header the game writes: magic, version 1.0 and the game's name.
bool IsValidHeader(const Header& header);
// A new file's header: no records, the given creation time and a random player number.
Header NewHeader(std::time_t now);

// Which of the 256 trees holds a key's record.
std::uint32_t Bucket(std::int64_t width, std::int64_t height, std::int64_t length);
std::uint32_t Bucket(const PositionKey& key);
inline std::uint32_t Root(const Header& header, std::uint32_t bucket) {
    return Get32(header.data() + RootsOffset + 4 * bucket);
}

}  // namespace recordfile
