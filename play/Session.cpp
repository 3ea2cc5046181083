// The game session both front ends share: start-up and close, what is in play and where it came from, and
// the terminal's settings file.
#include "play/Session.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "editor/LevelDraft.h"
#include "play/PlayController.h"
#include "play/ProgressKeeper.h"
#include "records/PlayerHome.h"
#include "records/TextEncoding.h"
#include "records/WholeFile.h"

namespace fs = std::filesystem;

namespace {

std::string Absolute(const std::string& path) {
    if (path.empty()) return path;
    std::error_code error;
    const fs::path full = fs::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

bool SamePath(const std::string& a, const std::string& b) {
    return !a.empty() && !b.empty() && Absolute(a) == Absolute(b);
}

// A record file setting made absolute: a bare relative name, as earlier versions stored it, lies in the data
// folder, so the same player finds the same records from any folder.
std::string PlayerFileFrom(const std::string& stored, const std::string& dataFolder) {
    if (stored.empty()) return dataFolder.empty() ? std::string() : (fs::path(dataFolder) / DefaultPlayerFileName).string();
    if (fs::path(stored).is_absolute() || dataFolder.empty()) return stored;
    return (fs::path(dataFolder) / stored).string();
}

}  // namespace

bool StartSession(PlayController& play, PlayWindow& window, SessionSettings& stored, const SessionStart& start) {
    std::string moved;
    if (const MoveIn result = MoveInOldRecordFile(start.dataFolder, start.startFolder, moved); result != MoveIn::Nothing)
        window.ShowMessage(result == MoveIn::Copied ? MessageKind::Notice : MessageKind::Failure, moved);

    std::string playerPath;
    std::string playerName;
    if (!start.playerPath.empty()) {
        playerPath = Absolute(start.playerPath);
        PlayController::PlayerFromChosenFile(playerPath, playerName);
    } else if (stored.Read(Setting::LoadPlayer) != 0) {
        playerPath = PlayerFileFrom(stored.Read(Setting::PlayerFile), start.dataFolder);
        playerName = stored.Read(Setting::PlayerName);
    } else {
        playerPath = PlayerFileFrom(std::string(), start.dataFolder);
    }
    if (playerPath.empty()) playerPath = DefaultPlayerFileName;  // no home at all: the old place
    if (playerName.empty()) playerName = PlayerKey(playerPath);
    // The data folder is made when its first file is; a record file elsewhere needs its folder to exist.
    if (!start.dataFolder.empty() && SamePath(fs::path(playerPath).parent_path().string(), start.dataFolder)) {
        MakeFolder(start.dataFolder);
    }
    play.KeepProgressIn(start.dataFolder);
    play.SelectPlayer(playerPath, playerName);

    const std::string remembered = stored.Read(Setting::CollectionFile);
    std::uint32_t level = static_cast<std::uint32_t>(stored.Read(Setting::LevelNumber));
    std::string path = remembered;
    bool isRemembered = true;
    if (!start.collectionPath.empty()) {
        path = Absolute(start.collectionPath);
        isRemembered = SamePath(path, remembered);
        if (!isRemembered) level = 1;
    }
    // The saved moves belong to the remembered level; another level must not play them.
    if (start.level != 0 && start.level != level) isRemembered = false;
    if (start.level != 0) level = start.level;
    if (path.empty() && !start.bundledCollection.empty()) {
        // A first start, or one after the settings were removed: the game's own levels rather than nothing.
        path = start.bundledCollection;
        isRemembered = false;
        level = start.level != 0 ? start.level : 1;
    }
    bool opened = !path.empty() && play.OpenCollection(path, level);
    const Collection* loaded = play.View().collection;
    if (!opened && loaded && start.level == 0 && (level == 0 || level >= static_cast<std::uint32_t>(loaded->SlotCount()))) {
        // The remembered level is 0, or lies past the end of a collection that has shrunk since: the file
        // itself is fine, so play starts at its first level, without the moves saved for another one. A
        // level within the file that could not be built was reported, and stays unselected.
        isRemembered = false;
        opened = play.SetLevel(1, LevelStart::Resume) != 0;
    }
    if (opened) {
        // Saved moves are offered to one start only, and only to the level they were saved in.
        const std::string saved = stored.Read(Setting::SavedMoves);
        stored.Write(Setting::SavedMoves, std::string());
        const PlayView view = play.View();
        // The moves in progress of the level already hold what auto-save kept; replaying both would play
        // them twice.
        if (isRemembered && view.history.empty() && view.redoText.empty()) play.ReplaySavedMoves(saved);
        return true;
    }
    if (!play.View().collection && !start.bundledCollection.empty() && !SamePath(path, start.bundledCollection)) {
        // The remembered file is gone: it was reported, and the bundled levels are better than an empty board.
        // The saved moves belonged to that file, so the next start must not play them here.
        if (!play.OpenCollection(start.bundledCollection, 1)) return false;
        stored.Write(Setting::SavedMoves, std::string());
        return true;
    }
    return play.View().board != nullptr;
}

void CloseSession(PlayController& play, SessionSettings& stored, std::uint32_t levelInEdit) {
    const PlayView view = play.View();
    stored.Write(Setting::LevelNumber, static_cast<std::int32_t>(levelInEdit));
    if (!view.collectionPath.empty()) stored.Write(Setting::CollectionFile, view.collectionPath);
    if (!view.playerPath.empty()) {
        stored.Write(Setting::PlayerFile, Absolute(view.playerPath));
        stored.Write(Setting::PlayerName, view.playerName);
    }
    std::string moves;
    if (play.MovesToSave(moves)) stored.Write(Setting::SavedMoves, moves);
    play.KeepProgress();
}

GameSession::GameSession(PlayController& play, SessionSettings& stored) : play(play), stored(stored) {}

bool GameSession::Start(PlayWindow& window, const SessionStart& start) {
    recent = RecentCollections::FromText(stored.Read(Setting::RecentCollections));
    recent.DropMissing();
    const bool started = StartSession(play, window, stored, start);
    filePath = play.View().collectionPath;
    source = filePath.empty() ? Source::None : Source::File;
    if (!filePath.empty()) {
        recent.Open(filePath);
        stored.Write(Setting::CollectionFile, filePath);
        WriteRecent();
    }
    const PlayView view = play.View();
    if (view.player) {
        stored.Write(Setting::PlayerFile, Absolute(view.playerPath));
        stored.Write(Setting::PlayerName, view.playerName);
    }
    return started;
}

void GameSession::Close(std::uint32_t levelInEdit) {
    const PlayView view = play.View();
    if (!InTextCollection()) {
        if (source == Source::File) {
            recent.SetLevel(filePath, view.levelNo);
            WriteRecent();
        }
        CloseSession(play, stored, levelInEdit);
        return;
    }
    // A text in play: the file collection keeps the level it was left at, and its moves stay in the book of
    // moves in progress; the text's level and moves are not the file's.
    const std::string remembered = stored.Read(Setting::CollectionFile);
    if (!remembered.empty()) stored.Write(Setting::LevelNumber, static_cast<std::int32_t>(recent.LevelOf(remembered)));
    if (!view.playerPath.empty()) {
        stored.Write(Setting::PlayerFile, Absolute(view.playerPath));
        stored.Write(Setting::PlayerName, view.playerName);
    }
    stored.Write(Setting::SavedMoves, std::string());
    play.KeepProgress();
}

void GameSession::LeaveFile() {
    if (source == Source::File && !filePath.empty()) recent.SetLevel(filePath, play.View().levelNo);
}

bool GameSession::OpenCollection(const std::string& path, std::uint32_t level) {
    if (path.empty()) return false;
    if (level == 0) level = recent.LevelOf(path);
    LeaveFile();
    const Collection* before = play.View().collection;
    const bool opened = play.OpenCollection(path, level);
    // Accepted: the controller holds a new collection read from this file, whether or not its level was.
    if (play.View().collection != before && play.View().collectionPath == CollectionKey(path)) {
        source = Source::File;
        filePath = play.View().collectionPath;
        pasted.clear();
        recent.Open(filePath);
        stored.Write(Setting::CollectionFile, filePath);
        WriteRecent();
    }
    return opened;
}

bool GameSession::SelectPlayer(const std::string& path, const std::string& name) {
    const bool selected = play.SelectPlayer(path, name);
    if (selected) {
        stored.Write(Setting::PlayerFile, Absolute(play.View().playerPath));
        stored.Write(Setting::PlayerName, play.View().playerName);
    }
    return selected;
}

bool GameSession::OpenText(const std::string& text, const char* name, std::uint32_t level) {
    LeaveFile();
    WriteRecent();
    return play.OpenCollectionText(text, name, level);
}

bool GameSession::OpenPasted(const std::string& text) {
    if (!OpenText(text, ClipboardName, 1)) return false;
    source = Source::Pasted;
    pasted = text;
    filePath.clear();
    return true;
}

bool GameSession::StartTest(const std::string& text) {
    const auto level = play.View().levelNo;
    const Source before = source;
    if (!OpenText(text, TestName, 1)) return false;
    // Only the first test remembers the way back: a test started from a test goes back to the same place.
    if (before != Source::UnderTest) {
        testing.path = before == Source::File ? filePath : std::string();
        testing.text = before == Source::Pasted ? pasted : std::string();
        testing.level = level;
    }
    source = Source::UnderTest;
    filePath.clear();
    return true;
}

void GameSession::EndTest() {
    if (source != Source::UnderTest) return;
    source = Source::None;
    if (!testing.path.empty()) {
        OpenCollection(testing.path, testing.level);
    } else if (!testing.text.empty() && play.OpenCollectionText(testing.text, ClipboardName, testing.level)) {
        source = Source::Pasted;
        pasted = testing.text;
    }
}

std::string GameSession::LevelText() const {
    const PlayView view = play.View();
    if (!view.level) return {};
    const LevelDraft draft(*view.level);
    std::string text;
    for (const std::string& row : draft.Rows()) text += row + "\n";
    if (!draft.title.empty()) text += "Title: " + ToUtf8(draft.title) + "\n";
    if (!draft.author.empty()) text += "Author: " + ToUtf8(draft.author) + "\n";
    return text;
}

void GameSession::ForgetMissing() {
    recent.DropMissing();
    WriteRecent();
}

void GameSession::WriteRecent() { stored.Write(Setting::RecentCollections, recent.ToText()); }

SettingsFile::SettingsFile(std::string file) : path(std::move(file)) {
    if (path.empty()) return;
    std::string bytes;
    loaded = ReadWholeFile(path, MaxSettingsFileBytes, bytes);
    Parse(bytes);
}

void SettingsFile::Parse(const std::string& bytes) {
    values.clear();
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) continue;
        values[line.substr(0, equals)] = line.substr(equals + 1);
    }
}

std::string SettingsFile::Text() const {
    std::string text;
    for (const auto& [name, value] : values) text += name + '=' + value + '\n';
    return text;
}

std::int32_t SettingsFile::Read(const NumberSetting& setting) {
    const auto it = values.find(setting.name);
    if (it == values.end() || it->second.empty()) return setting.byDefault;
    char* end = nullptr;
    const long value = std::strtol(it->second.c_str(), &end, 10);
    if (*end != '\0' || value < INT32_MIN || value > INT32_MAX) return setting.byDefault;
    return static_cast<std::int32_t>(value);
}

std::string SettingsFile::Read(const TextSetting& setting) {
    const auto it = values.find(setting.name);
    return it == values.end() ? std::string(setting.byDefault) : UnescapeLineText(it->second);
}

void SettingsFile::Write(const NumberSetting& setting, std::int32_t value) { values[setting.name] = std::to_string(value); }

// One line per value: a line end in a path would split it.
void SettingsFile::Write(const TextSetting& setting, const std::string& value) { values[setting.name] = EscapeLineText(value); }

std::string SettingsFile::Problem() const {
    if (loaded.Ok() || loaded.cause == FileCause::Missing) return {};
    return "The settings could not be read from " + DescribeFileResult(loaded) +
           "\nThe game starts with its default settings.";
}

FileResult SettingsFile::Save() const {
    if (path.empty()) return {FileCause::Missing, path, {}};
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    return WriteWholeFile(path, Text());
}
