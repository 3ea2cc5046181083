// The player's record file: a 1280-byte header and the best solutions in 256 bucket trees.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "records/DiskFile.h"
#include "records/RecordFormat.h"
#include "records/RecordMap.h"

class Board;
struct RecordCache;

class PlayerFile {
public:
    PlayerFile() = default;
    PlayerFile(const PlayerFile&) = delete;
    PlayerFile& operator=(const PlayerFile&) = delete;
    virtual ~PlayerFile();

    std::array<std::uint8_t, HeaderSize> header{};

    enum class Mode {
        // Reading and writing, denying writes to other openers; a file or disk that refuses writing is
        // opened read-only instead, with Cause() telling why.
        Write,
        // Reading only, without a lock, so a file another game is writing can be read.
        ReadOnly,
    };

    // 0 opened, 1 no such file or an empty one, -1 any other failure; Cause() tells which. Opened for
    // writing, the file's trees are walked whole, and parent fields that an interrupted store left naming
    // another record than the tree's are set right.
    int Open(const std::string& path, Mode mode = Mode::Write);
    // The same for a file held in memory (fuzzing); bytes must outlive the open file.
    int Open(std::vector<std::uint8_t>& bytes, Mode mode = Mode::Write);
    // 0 a valid file is open (created when missing or empty), -1 otherwise. An interrupted creation leaves
    // no file or a whole header.
    int Create(const std::string& path);
    void Close();
    bool IsOpen() const { return file != nullptr; }
    bool IsWritable() const { return file && file->Writable(); }
    // Why the last Open, Create or Store failed, or why the open file is read-only; None when it did not.
    // A Store that found the record as good or better leaves None; one whose last flush failed answers
    // true and leaves Unconfirmed.
    FileCause Cause() const { return cause; }
    // Whether the file opened for writing has damaged trees (links that leave the file or loop, records
    // in each other or in the wrong tree): what ListRecords reports, and what RepairRecordFile mends.
    bool Damaged() const { return mapped && !map.Damage().empty(); }
    // The open file, for tests that inject faults into its writes; null when none is open.
    DiskFile* File() { return file.get(); }

    // level is a level as loaded, record its cache, which is read from the file once and answers after that.
    // out receives the reversed best solution in level's orientation, or stays empty.
    void Lookup(const Board& level, RecordCache& record, std::string& out) const;
    // solution in playing order from level's start; true when it was written as the level's new record.
    // Nothing is ever written inside another record the file's trees reach: a store that would have to
    // is refused as Damaged, so a record readable before a store is readable after it.
    bool Store(const Board& level, RecordCache& record, const std::string& solution);

    // Whether each store waits for the disk. A writer of many records, such as a repair, flushes once.
    enum class Flushes { EachStore, Never };
    void SetFlushes(Flushes f) { flushes = f; }
    bool Flush() { return file && file->Flush(); }

private:
    // Takes fresh, opened, as the file when it holds a valid header; readOnly is why a writer's open fell
    // back to reading only.
    int Adopt(std::unique_ptr<DiskFile> fresh, FileCause readOnly);
    bool MapFile();
    void MendParentFields();

    std::unique_ptr<DiskFile> file;
    FileCause cause = FileCause::None;
    Flushes flushes = Flushes::EachStore;
    // Every record the trees reach and the bytes it claims, made at a writable open and kept up to date
    // by each store; remade after a store that failed half-way, which may have left a torn link.
    recordfile::RecordMap map;
    bool mapped = false;
};
