// Opening a collection and choosing a player once the shell's file dialog has named the file.
#include "play/PlayController.h"

#include "records/DiskFile.h"
#include "records/RecordRepair.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Why a collection file gave no levels, in words a player can act on.
std::string CollectionProblem(const Collection& collection) {
    switch (collection.loaded.cause) {
    case FileCause::None: break;
    case FileCause::Missing: return "The file does not exist.";
    case FileCause::NotRegular: return "This is a folder or a device, not a file.";
    case FileCause::Oversized:
        return "The file is larger than " + std::to_string(MaxCollectionBytes >> 20) + " MB, more than any collection.";
    default: return "The file cannot be read: " + DescribeFileResult(collection.loaded);
    }
    if (collection.stamp.size == 0) return "The file is empty.";
    return "No level was found in the file.";
}

}  // namespace

bool PlayController::OpenCollection(const std::string& path, std::uint32_t level) {
    const Operation operation(*this);
    if (path.empty()) return false;
    auto fresh = std::make_unique<Collection>();
    fresh->Load(path);
    // A rejected file must not disturb the game in progress.
    if (fresh->SlotCount() == 0) {
        Tell(MessageKind::Failure, "Invalid file with Favagon levels!\n" + path + "\n" + CollectionProblem(*fresh));
        return false;
    }
    DropLevelsWithoutPerson(*fresh);
    return UseCollection(std::move(fresh), CollectionKey(path), level);
}

bool PlayController::OpenCollectionText(const std::string& text, const std::string& name, std::uint32_t level) {
    const Operation operation(*this);
    auto fresh = std::make_unique<Collection>();
    if (text.size() <= static_cast<std::size_t>(MaxCollectionBytes)) fresh->LoadText(text, name);
    if (fresh->SlotCount() == 0) {
        Tell(MessageKind::Failure, "No Favagon level was found in the text.");
        return false;
    }
    DropLevelsWithoutPerson(*fresh);
    return UseCollection(std::move(fresh), std::string(), level);
}

// One message for the whole collection: a collection of many such levels gave one box per level, in a row.
// A single level is told in the game's long-known words.
void PlayController::DropLevelsWithoutPerson(Collection& fresh) {
    constexpr int Listed = 10;
    std::vector<std::string> where;
    for (std::int32_t n = 0; n < fresh.SlotCount(); ++n) {
        auto& slot = fresh.levels[static_cast<std::size_t>(n)];
        if (!slot || slot->personCell >= 0) continue;
        char text[96];
        std::snprintf(text, sizeof text, "%d (lines %d - %d)", static_cast<int>(n), static_cast<int>(slot->firstLine),
                      static_cast<int>(slot->lastLine));
        where.emplace_back(text);
        slot.reset();
    }
    if (where.empty()) return;
    if (where.size() == 1) {
        Tell(MessageKind::Failure, "Invalid Favagon level " + where.front() + " no person!");
        return;
    }
    std::string text = std::to_string(where.size()) + " Favagon levels have no person and are left out:";
    for (std::size_t i = 0; i < where.size() && i < Listed; ++i) text += "\nlevel " + where[i];
    if (where.size() > Listed) text += "\nand " + std::to_string(where.size() - Listed) + " more";
    Tell(MessageKind::Failure, text);
}

bool PlayController::UseCollection(std::unique_ptr<Collection> fresh, const std::string& key, std::uint32_t level) {
    KeepLevelMoves();
    collectionPath = key;
    board.reset();  // its origin lies in the collection being replaced
    ++boardGeneration;
    completionCheck = 0;
    collection = std::move(fresh);
    window.ShowCollection(collection->DisplayName(), static_cast<std::uint32_t>(collection->SlotCount() - 1));
    return SetLevel(level, LevelStart::Resume) != 0;
}

bool PlayController::SelectPlayer(const std::string& path, const std::string& name) {
    const Operation operation(*this);
    if (path.empty()) return false;
    auto fresh = std::make_unique<PlayerFile>();
    if (fresh->Open(path) == 1) fresh->Create(path);
    // A damaged file is rebuilt from what can still be read, and the player told once where the old one is.
    // Unasked, a repair may not leave out a record: when it would, the file stays as it is, read-only.
    if (fresh->Damaged() && fresh->IsWritable()) {
        fresh->Close();
        const RepairReport report = RepairRecordFile(path, RepairDrops::Refused);
        if (report.cause == FileCause::None) {
            Tell(MessageKind::Notice, "The record file <" + path + "> was damaged and has been repaired: " +
                               std::to_string(report.kept) + (report.kept == 1 ? " record" : " records") +
                               " kept, 0 dropped.\nThe damaged file is kept as <" + report.backup + ">.");
            fresh->Open(path);
        } else if (report.dropsRefused) {
            Tell(MessageKind::Failure, "The record file <" + path + "> is damaged: " + std::to_string(report.dropped) +
                               (report.dropped == 1 ? " record" : " records") +
                               " in it can no longer be read.\nIt is left as it is and opened read-only, so "
                               "new records are not saved. To rebuild it from the records that can be read, "
                               "run: zelvorin-cli repair \"" + path + "\"");
            fresh->Open(path, PlayerFile::Mode::ReadOnly);
        } else {
            Tell(MessageKind::Failure, "The record file <" + path + "> is damaged and could not be repaired.\n" +
                               FileCauseText(report.cause));
            fresh->Open(path);
        }
    }
    if (!fresh->IsOpen()) {
        std::string text = "Can not open file <" + path + ">!";
        // The reason on a line of its own: another running game, a read-only folder, not a record file...
        if (fresh->Cause() != FileCause::None) text += std::string("\n") + FileCauseText(fresh->Cause());
        Tell(MessageKind::Failure, text);
        // Playing on without a record file must not look like playing with one.
        if (!player) window.ShowPlayer("");
        return false;
    }
    window.ShowPlayer(name);
    // A file that can only be read is told now, not first after a solve that it then could not keep.
    if (!fresh->IsWritable() && fresh->Cause() != FileCause::None)
        Tell(MessageKind::Failure, "The record file <" + path + "> can only be read: " + FileCauseText(fresh->Cause()) +
                                       ".\nYour solutions are not kept while it stays so: make the file writable, "
                                       "or choose another player.");
    if (player) player->Close();
    player = std::move(fresh);
    playerPath = path;
    playerName = name;
    // Moves in progress are the player's own: the level in play keeps its moves under the player before.
    KeepLevelMoves();
    std::string problems;
    keeper.OpenPlayer(path, problems);
    ReportKeeperProblems(problems);
    completionCheck = 0;
    recordLookedUp = false;
    if (collection) collection->ResetRecords();
    return true;
}

void PlayController::PlayerFromChosenFile(std::string& path, std::string& name) {
    const std::size_t slash = path.find_last_of("/\\:");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && dot >= start;
    if (hasExtension) {
        name = path.substr(start, dot - start);
    } else {
        name = path.substr(start);
        path += ".fvpr";
    }
}

void PlayController::ReplaySavedMoves(const std::string& saved) {
    const Operation operation(*this);
    moveQueue.assign(saved.rbegin(), saved.rend());
    if (!moveQueue.empty()) SetMode(PlayMode::RunPlan);
}

bool PlayController::MovesToSave(std::string& text) const {
    if (mode == PlayMode::Solved || settings.autoSave == 0 || history.empty()) return false;
    text = history;
    return true;
}
