// A player's moves in progress and snapshots, kept in memory and, once a folder is given, in two files
// there named after the player: NAME.progress and NAME.snapshots.
#pragma once

#include <string>

#include "records/MovesBook.h"

class ProgressKeeper {
public:
    // Where the files go; empty keeps everything in memory only (the tests, a home-less environment).
    void SetFolder(const std::string& folder);
    const std::string& Folder() const { return folder; }
    // Switches to this player's books, writing the ones in use first. A damaged file is set aside and
    // described in problems (one line each), and its book starts empty.
    void OpenPlayer(const std::string& name, std::string& problems);
    const std::string& Player() const { return player; }

    std::string ProgressPath() const;
    std::string SnapshotsPath() const;
    // Write the book to its file when a folder is set and the book changed since; false on a failed write.
    bool SaveProgress();
    bool SaveSnapshots();

    MovesBook progress;
    MovesBook snapshots;
    // Set by whoever changes a book, cleared by the save.
    bool progressChanged = false;
    bool snapshotsChanged = false;

private:
    std::string folder;
    std::string player;
};

// A collection's path as the books key it: absolute and without "." or "..".
std::string CollectionKey(const std::string& path);
// A player's snapshot file in folder; empty when either is empty.
std::string SnapshotsFileOf(const std::string& folder, const std::string& player);
// The file name a player's books use: the record file's name without its folder and extension.
std::string PlayerKey(const std::string& recordFile);
