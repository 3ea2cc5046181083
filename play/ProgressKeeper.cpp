// Loading and saving a player's moves in progress and snapshots.
#include "play/ProgressKeeper.h"

#include <filesystem>

namespace {

void LoadBook(MovesBook& book, const std::string& path, const char* what, std::string& problems) {
    if (path.empty()) {
        book.entries.clear();
        return;
    }
    if (book.Load(path) == BookRead::Damaged) {
        problems += std::string("The file of ") + what + " " + path + " was damaged; it was set aside as " + path +
                    ".damaged and a new one is started.\n";
    }
}

}  // namespace

void ProgressKeeper::SetFolder(const std::string& f) { folder = f; }

void ProgressKeeper::OpenPlayer(const std::string& name, std::string& problems) {
    if (!player.empty()) {
        SaveProgress();
        SaveSnapshots();
    }
    player = name;
    LoadBook(progress, ProgressPath(), "moves in progress", problems);
    LoadBook(snapshots, SnapshotsPath(), "snapshots", problems);
    progressChanged = false;
    snapshotsChanged = false;
}

std::string ProgressKeeper::ProgressPath() const {
    if (folder.empty() || player.empty()) return {};
    return (std::filesystem::path(folder) / (player + ".progress")).string();
}

std::string ProgressKeeper::SnapshotsPath() const { return SnapshotsFileOf(folder, player); }

std::string SnapshotsFileOf(const std::string& folder, const std::string& player) {
    if (folder.empty() || player.empty()) return {};
    return (std::filesystem::path(folder) / (player + ".snapshots")).string();
}

bool ProgressKeeper::SaveProgress() {
    if (!progressChanged || ProgressPath().empty()) return true;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (!progress.Save(ProgressPath())) return false;
    progressChanged = false;
    return true;
}

bool ProgressKeeper::SaveSnapshots() {
    if (!snapshotsChanged || SnapshotsPath().empty()) return true;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (!snapshots.Save(SnapshotsPath())) return false;
    snapshotsChanged = false;
    return true;
}

std::string PlayerKey(const std::string& recordFile) {
    return std::filesystem::path(recordFile).stem().string();
}

std::string CollectionKey(const std::string& path) {
    std::error_code error;
    const std::string key = std::filesystem::absolute(path, error).lexically_normal().string();
    return error ? path : key;
}
