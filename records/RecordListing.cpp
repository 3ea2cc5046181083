// Listing the records of a player file with a bounded walk that reports damaged links.
#include "records/RecordListing.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unordered_set>

#include "records/MoveText.h"
#include "records/PlayerFile.h"

namespace {

constexpr std::uint64_t RootsOffset = 256;
constexpr int BucketCount = 256;
constexpr std::size_t MaxRecordFileBytes = std::size_t{0xFFFFFFFFu};

std::uint32_t Get16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); }

std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    // Asked before opening: a named pipe would wait for a writer, a device would never end.
    std::error_code failure;
    const auto type = std::filesystem::status(path, failure).type();
    if (!failure && type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found) {
        error = path + " is not a regular file";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::uint8_t chunk[65536];
    std::size_t n;
    // Offsets are 32 bits wide: nothing past 4 GiB can belong to a record file.
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() <= MaxRecordFileBytes)
        bytes.insert(bytes.end(), chunk, chunk + n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) error = "cannot read " + path;
    else if (bytes.size() > MaxRecordFileBytes) error = path + " is larger than a record file can be";
    return error.empty();
}

std::string OffsetText(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", v);
    return text;
}

}  // namespace

RecordListing ListRecords(const std::string& path) {
    RecordListing listing;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, listing.error)) return listing;
    listing.fileSize = bytes.size();
    const std::uint8_t* h = bytes.data();
    if (bytes.size() < static_cast<std::size_t>(HeaderSize) || std::memcmp(h, "Qor", 4) != 0 || h[4] != 1 ||
        h[5] != 0 || std::memcmp(h + 16, "Favagon", 8) != 0) {
        listing.error = path + " is not a player record file";
        return listing;
    }
    listing.majorVersion = h[4];
    listing.minorVersion = h[5];
    listing.build = static_cast<int>(Get16(h + 6));
    listing.created = Get32(h + 24);
    listing.playerNumber = Get32(h + 28);

    const std::uint64_t size = bytes.size();
    std::unordered_set<std::uint32_t> seen;
    struct Pending {
        std::uint32_t offset;
        std::uint32_t parent;
    };
    for (int bucket = 0; bucket < BucketCount; ++bucket) {
        const std::uint32_t root = Get32(h + RootsOffset + 4 * static_cast<std::uint64_t>(bucket));
        if (root == 0) continue;
        std::vector<Pending> stack{{root, 0}};
        while (!stack.empty()) {
            const Pending at = stack.back();
            stack.pop_back();
            const std::string where = at.parent == 0 ? "root of bucket " + std::to_string(bucket)
                                                     : "link in record " + OffsetText(at.parent);
            if (at.offset < static_cast<std::uint32_t>(HeaderSize) ||
                static_cast<std::uint64_t>(at.offset) + RecordHeadSize > size) {
                listing.damage.push_back({bucket, at.offset, where + " points to offset " + OffsetText(at.offset) +
                                                                 ", outside the records"});
                continue;
            }
            if (!seen.insert(at.offset).second) {
                listing.damage.push_back(
                    {bucket, at.offset, where + " leads back to record " + OffsetText(at.offset) + " (loop)"});
                continue;
            }
            const std::uint8_t* r = h + at.offset;
            RecordEntry entry;
            entry.bucket = bucket;
            entry.offset = at.offset;
            entry.left = Get32(r);
            entry.right = Get32(r + 4);
            entry.parent = Get32(r + 8);
            entry.keyWidth = static_cast<int>(Get16(r + 12));
            entry.keyHeight = static_cast<int>(Get16(r + 14));
            entry.keyPlayer = static_cast<int>(Get16(r + 16));
            entry.keyLength = static_cast<int>(Get16(r + 18));
            entry.solutionBytes = static_cast<int>(Get16(r + 20));
            const std::uint64_t end = static_cast<std::uint64_t>(at.offset) + RecordHeadSize +
                                      static_cast<std::uint64_t>(entry.keyLength) + entry.solutionBytes;
            if (end > size) {
                listing.damage.push_back({bucket, at.offset, "record " + OffsetText(at.offset) + " runs past the end of the file"});
            } else {
                UnpackMoves(r + RecordHeadSize + entry.keyLength, entry.solutionBytes, 0, entry.solution);
            }
            if (entry.parent != at.parent)
                listing.damage.push_back({bucket, at.offset, "record " + OffsetText(at.offset) + " names parent " +
                                                                 OffsetText(entry.parent) + " but hangs below " +
                                                                 (at.parent == 0 ? std::string("the bucket root")
                                                                                 : OffsetText(at.parent))});
            // Two 16-bit fields multiply beyond int.
            const int expectedBucket = static_cast<int>(
                (static_cast<std::uint64_t>(entry.keyWidth) * static_cast<std::uint64_t>(entry.keyHeight) +
                 static_cast<std::uint64_t>(entry.keyLength)) %
                BucketCount);
            if (expectedBucket != bucket)
                listing.damage.push_back({bucket, at.offset, "record " + OffsetText(at.offset) + " belongs to bucket " +
                                                                 std::to_string(expectedBucket)});
            listing.records.push_back(std::move(entry));
            const RecordEntry& added = listing.records.back();
            if (added.right != 0) stack.push_back({added.right, at.offset});
            if (added.left != 0) stack.push_back({added.left, at.offset});
        }
    }
    return listing;
}
