// Loading, merging and saving a player's moves in progress and snapshots.
#include "play/ProgressKeeper.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The record file's full path decides the books' name: two games with record files of one name in two
// folders must not share books. The stem comes first so that a person can tell whose books they are.
std::string BookStem(const std::string& recordFile) {
    std::error_code error;
    fs::path full = fs::weakly_canonical(fs::absolute(recordFile, error), error);
    if (error) full = fs::path(recordFile).lexically_normal();
    std::uint32_t hash = 2166136261u;  // FNV-1a: stable across runs and builds, unlike std::hash
    for (const unsigned char c : full.string()) hash = (hash ^ c) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", hash);
    return fs::path(recordFile).stem().string() + "-" + hex;
}

std::string BookFile(const std::string& folder, const std::string& recordFile, const char* extension) {
    if (folder.empty() || recordFile.empty()) return {};
    return (fs::path(folder) / (BookStem(recordFile) + extension)).string();
}

// Books of earlier versions were named after the record file's stem alone.
std::string OldBookFile(const std::string& folder, const std::string& recordFile, const char* extension) {
    return (fs::path(folder) / (PlayerKey(recordFile) + extension)).string();
}

std::string BookToRead(const std::string& path, const std::string& oldPath) {
    std::error_code error;
    const bool fresh = !fs::exists(fs::symlink_status(path, error));
    return fresh && fs::exists(fs::symlink_status(oldPath, error)) ? oldPath : path;
}

void LoadBook(MovesBook& book, const std::string& path, const std::string& oldPath, const char* what,
              std::string& problems) {
    book.entries.clear();
    if (path.empty()) return;
    const std::string from = BookToRead(path, oldPath);
    FileResult why;
    switch (book.Load(from, &why)) {
    case BookRead::Read:
    case BookRead::Missing: break;
    case BookRead::Damaged:
        problems += std::string("The file of ") + what + " " + from + " was damaged; it was set aside as " + from +
                    ".damaged and a new one is started.\n";
        break;
    case BookRead::Unreadable:
        problems += std::string("The file of ") + what + " could not be read: " + DescribeFileResult(why) +
                    "\nIt was set aside as " + from + ".damaged (if it could be moved) and a new one is started.\n";
        break;
    }
}

ProgressKeeper::EntryKey KeyOf(const KeptMoves& m) { return {m.collection, m.level, m.name}; }

// Two games take turns at the read, merge and write of one book, so neither's write hides the other's.
FileResult SaveMerged(MovesBook& book, std::set<ProgressKeeper::EntryKey>& touched, const std::string& path) {
    WriteLock lock(path + ".lock");
    MovesBook disk;
    if (disk.Load(path) == BookRead::Read) book.entries = MergeBooks(book, touched, disk);
    const FileResult written = book.Save(path);
    if (written.Ok()) touched.clear();
    return written;
}

}  // namespace

void ProgressKeeper::SetFolder(const std::string& f) { folder = f; }

void ProgressKeeper::OpenPlayer(const std::string& file, std::string& problems) {
    if (!recordFile.empty()) {
        SaveProgress();
        SaveSnapshots();
    }
    recordFile = file;
    progressTouched.clear();
    snapshotsTouched.clear();
    if (folder.empty() || recordFile.empty()) {
        progress.entries.clear();
        snapshots.entries.clear();
        return;
    }
    LoadBook(progress, ProgressPath(), OldBookFile(folder, recordFile, ".progress"), "moves in progress", problems);
    LoadBook(snapshots, SnapshotsPath(), OldBookFile(folder, recordFile, ".snapshots"), "snapshots", problems);
}

std::string ProgressKeeper::ProgressPath() const { return ProgressFileOf(folder, recordFile); }

std::string ProgressKeeper::SnapshotsPath() const { return SnapshotsFileOf(folder, recordFile); }

std::string ProgressFileOf(const std::string& folder, const std::string& recordFile) {
    return BookFile(folder, recordFile, ".progress");
}

std::string SnapshotsFileOf(const std::string& folder, const std::string& recordFile) {
    return BookFile(folder, recordFile, ".snapshots");
}

std::string SnapshotsFileToRead(const std::string& folder, const std::string& recordFile) {
    const std::string path = SnapshotsFileOf(folder, recordFile);
    return path.empty() ? path : BookToRead(path, OldBookFile(folder, recordFile, ".snapshots"));
}

FileResult ProgressKeeper::SaveProgress() {
    if (progressTouched.empty() || ProgressPath().empty()) return {};
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return SaveMerged(progress, progressTouched, ProgressPath());
}

FileResult ProgressKeeper::SaveSnapshots() {
    if (snapshotsTouched.empty() || SnapshotsPath().empty()) return {};
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return SaveMerged(snapshots, snapshotsTouched, SnapshotsPath());
}

void ProgressKeeper::PutProgress(const KeptMoves& moves) {
    progress.Put(moves);
    progressTouched.insert(KeyOf(moves));
}

void ProgressKeeper::RemoveProgress(const std::string& collection, std::int32_t level) {
    if (progress.Remove(collection, level, std::string())) progressTouched.insert({collection, level, std::string()});
}

void ProgressKeeper::PutSnapshot(const KeptMoves& moves) {
    snapshots.Put(moves);
    snapshotsTouched.insert({moves.collection, moves.level, CleanSnapshotName(moves.name)});
}

bool ProgressKeeper::RemoveSnapshot(const std::string& collection, std::int32_t level, const std::string& name) {
    if (!snapshots.Remove(collection, level, name)) return false;
    snapshotsTouched.insert({collection, level, name});
    return true;
}

bool ProgressKeeper::RenameSnapshot(const std::string& collection, std::int32_t level, const std::string& from,
                                    const std::string& to) {
    // Named as the file will name it, so that the next write's merge knows it; never as another one.
    const std::string clean = CleanSnapshotName(to);
    if (clean != from && snapshots.Find(collection, level, clean)) return false;
    for (KeptMoves& s : snapshots.entries) {
        if (s.collection != collection || s.level != level || s.name != from) continue;
        s.name = clean;
        snapshotsTouched.insert({collection, level, from});
        snapshotsTouched.insert({collection, level, clean});
        return true;
    }
    return false;
}

std::vector<KeptMoves> MergeBooks(const MovesBook& ours, const std::set<ProgressKeeper::EntryKey>& touched,
                                  const MovesBook& disk) {
    std::map<ProgressKeeper::EntryKey, const KeptMoves*> onDisk;
    for (const KeptMoves& m : disk.entries) onDisk.emplace(KeyOf(m), &m);
    // This game's order first: its own changes, and the other entries as the file has them now (an entry
    // that is gone from the file was removed by the other game). Then what the other game added.
    std::vector<KeptMoves> merged;
    std::set<ProgressKeeper::EntryKey> placed;
    for (const KeptMoves& m : ours.entries) {
        const ProgressKeeper::EntryKey key = KeyOf(m);
        const auto found = onDisk.find(key);
        if (touched.count(key)) merged.push_back(m);
        else if (found != onDisk.end()) merged.push_back(*found->second);
        else continue;
        placed.insert(key);
    }
    for (const KeptMoves& m : disk.entries) {
        const ProgressKeeper::EntryKey key = KeyOf(m);
        if (!touched.count(key) && !placed.count(key)) merged.push_back(m);
    }
    return merged;
}

std::string PlayerKey(const std::string& recordFile) { return fs::path(recordFile).stem().string(); }

std::string CollectionKey(const std::string& path) {
    std::error_code error;
    const std::string key = fs::absolute(path, error).lexically_normal().string();
    return error ? path : key;
}
