// A player's moves in progress and snapshots, kept in memory and, once a folder is given, in two files
// there named after the record file: NAME-HASH.progress and NAME-HASH.snapshots, where HASH tells apart
// record files of one name in different folders.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "records/MovesBook.h"

class ProgressKeeper {
public:
    // Where the files go; empty keeps everything in memory only (the tests, a home-less environment).
    void SetFolder(const std::string& folder);
    const std::string& Folder() const { return folder; }
    // Switches to the books of this record file, writing the ones in use first. A damaged or unreadable
    // file is set aside and described in problems (one line each), and its book starts empty.
    void OpenPlayer(const std::string& recordFile, std::string& problems);

    std::string ProgressPath() const;
    std::string SnapshotsPath() const;
    // Write a book to its file when a folder is set and this game changed it since, merged with what
    // another game sharing the folder wrote meanwhile: the levels this game touched get its moves, every
    // other entry stays as the file has it. The book in memory becomes the merged one.
    FileResult SaveProgress();
    FileResult SaveSnapshots();

    // The changes go through these, so that a save knows which entries are this game's.
    void PutProgress(const KeptMoves& moves);
    void RemoveProgress(const std::string& collection, std::int32_t level);
    void PutSnapshot(const KeptMoves& moves);
    bool RemoveSnapshot(const std::string& collection, std::int32_t level, const std::string& name);
    // Renames in place, so that the list keeps its order; false when there is no such snapshot or another
    // of the level has the name. Names are cleaned as PutSnapshot cleans them.
    bool RenameSnapshot(const std::string& collection, std::int32_t level, const std::string& from, const std::string& to);

    MovesBook progress;
    MovesBook snapshots;

    using EntryKey = std::tuple<std::string, std::int32_t, std::string>;
    // The snapshots this game changed since they were last written, for the merge of the next write.
    const std::set<EntryKey>& SnapshotsTouched() const { return snapshotsTouched; }

private:
    std::string folder;
    std::string recordFile;
    // The entries this game changed since the book was last written.
    std::set<EntryKey> progressTouched;
    std::set<EntryKey> snapshotsTouched;
};

// The book a save writes: the entries this game touched as it has them, every other entry as disk has it
// (in this game's order, then the ones only disk has).
std::vector<KeptMoves> MergeBooks(const MovesBook& ours, const std::set<ProgressKeeper::EntryKey>& touched,
                                  const MovesBook& disk);
// A collection's path as the books key it: absolute and without "." or "..".
std::string CollectionKey(const std::string& path);
// The files of a record file's books in folder; empty when either is empty.
std::string ProgressFileOf(const std::string& folder, const std::string& recordFile);
std::string SnapshotsFileOf(const std::string& folder, const std::string& recordFile);
// The snapshots file a reader looks at: SnapshotsFileOf, or while that is missing the file an earlier
// version named after the record file's stem alone.
std::string SnapshotsFileToRead(const std::string& folder, const std::string& recordFile);
// A player's name as a record file gives it: the file's name without its folder and extension.
std::string PlayerKey(const std::string& recordFile);
