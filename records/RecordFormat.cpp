// The record file's header and record head in bytes.
#include "records/RecordFormat.h"

#include <cstdlib>
#include <cstring>

#include "board/PositionKey.h"

namespace recordfile {

namespace {

constexpr char Magic[4] = {'Q', 'o', 'r', '\0'};
constexpr char GameName[8] = "Favagon";
constexpr std::uint16_t BuildNumber = 445;
constexpr int GameNameOffset = 16;
constexpr int TimeOffset = 24;
constexpr int PlayerNumberOffset = 28;

}  // namespace

// Reads the 24-byte head from p in the same field order and offsets that EncodeHead writes. The
// caller must supply all 24 bytes.
void DecodeHead(const std::uint8_t* p, RecordHead& r) {
    r.left = Get32(p);
    r.right = Get32(p + 4);
    r.parent = Get32(p + 8);
    r.width = Get16(p + 12);
    r.height = Get16(p + 14);
    r.player = Get16(p + 16);
    r.length = Get16(p + 18);
    r.solution = Get16(p + 20);
    r.reserved = Get16(p + 22);
}

void EncodeHead(const RecordHead& r, std::uint8_t* p) {
    Put32(p, r.left);
    Put32(p + 4, r.right);
    Put32(p + 8, r.parent);
    Put16(p + 12, r.width);
    Put16(p + 14, r.height);
    Put16(p + 16, r.player);
    Put16(p + 18, r.length);
    Put16(p + 20, r.solution);
    Put16(p + 22, r.reserved);
}

// Checks the magic, version 1.0 and the eight name bytes at 16, including the terminator. The
// build number, time and player number are not checked.
bool IsValidHeader(const Header& header) {
    return std::memcmp(header.data(), Magic, 4) == 0 && header[4] == 1 && header[5] == 0 &&
           std::memcmp(header.data() + GameNameOffset, GameName, sizeof GameName) == 0;
}

Header NewHeader(std::time_t now) {
    // Zero-filled, so all 256 roots (4 bytes each, from 256 up to 1280) start as 0, which means an
    // empty tree.
    Header image{};
    std::memcpy(image.data(), Magic, 4);
    image[4] = 1;
    image[5] = 0;
    Put16(image.data() + 6, BuildNumber);
    std::memcpy(image.data() + GameNameOffset, GameName, sizeof GameName);
    Put32(image.data() + TimeOffset, static_cast<std::uint32_t>(now));
    std::srand(static_cast<unsigned>(now));
    // Only the low 15 bits of each value are used, whatever the C library's range.
    const std::uint32_t r1 = static_cast<std::uint32_t>(std::rand()) & 0x7FFF;
    const std::uint32_t r2 = static_cast<std::uint32_t>(std::rand()) & 0x7FFF;
    const std::uint32_t r3 = static_cast<std::uint32_t>(std::rand()) & 0x7FFF;
    // The top bit is forced on, so a new player number is never zero.
    Put32(image.data() + PlayerNumberOffset, (r1 * 131072u + r2 * 4u + r3) | 0x80000000u);
    return image;
}

std::uint32_t Bucket(std::int64_t width, std::int64_t height, std::int64_t length) {
    const std::int64_t sum = width * height + length;
    // Adding BucketCount once more keeps a negative sum in range: width 3, height 2 and length 5
    // give 11, while a sum of -3 gives 253.
    return static_cast<std::uint32_t>(((sum % BucketCount) + BucketCount) % BucketCount);
}

std::uint32_t Bucket(const PositionKey& key) { return Bucket(key.width, key.height, key.length); }

}  // namespace recordfile
