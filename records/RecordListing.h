// Reading a player record file as it lies on disk: header fields, every reachable record, damage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RecordEntry {
    int bucket = 0;
    std::uint32_t offset = 0;
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    std::uint32_t parent = 0;
    int keyWidth = 0;
    int keyHeight = 0;
    int keyPlayer = 0;
    int keyLength = 0;
    int solutionBytes = 0;
    std::string solution;  // unpacked in the key picture's orientation, playing order
};

struct RecordDamage {
    int bucket = 0;
    std::uint32_t offset = 0;  // the record or link concerned
    std::string text;
};

struct RecordListing {
    std::string error;  // not empty when the file could not be read or is not a record file
    std::uint64_t fileSize = 0;
    int majorVersion = 0;
    int minorVersion = 0;
    int build = 0;
    std::uint32_t created = 0;
    std::uint32_t playerNumber = 0;
    std::vector<RecordEntry> records;
    std::vector<RecordDamage> damage;
    // Harmless leftovers of an interrupted store, which no lookup follows and the next open for writing mends.
    std::vector<RecordDamage> notes;
};

// Walks the 256 bucket trees; every offset is visited at most once, so loops and links that leave the
// file are reported rather than followed, and so are records lying in each other. Only heads and
// solutions are read, after the file's size is checked.
RecordListing ListRecords(const std::string& path);
