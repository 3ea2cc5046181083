// Start-up and close of a game, the same for the window and the terminal: which player, collection and
// level open, what is written at close, and where a player's files live.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "play/SettingsSchema.h"
#include "records/MoveText.h"
#include "records/WholeFile.h"

class PlayController;
class PlayWindow;

// The stored values a session reads and writes, by the settings schema's names. The window keeps them in
// its settings store, the terminal in a file of the data folder.
class SessionSettings {
public:
    virtual ~SessionSettings() = default;
    virtual std::int32_t Read(const NumberSetting& setting) = 0;
    virtual std::string Read(const TextSetting& setting) = 0;
    virtual void Write(const NumberSetting& setting, std::int32_t value) = 0;
    virtual void Write(const TextSetting& setting, const std::string& value) = 0;
};

// What the front end was asked for when it started.
struct SessionStart {
    std::string collectionPath;     // named on the command line; empty: the remembered collection
    std::uint32_t level = 0;        // named on the command line; 0: the remembered one, or 1
    std::string bundledCollection;  // the game's own levels, for a first start or a lost collection
    std::string playerPath;         // named on the command line; empty: the remembered player
    std::string startFolder;        // the folder the game was started from, where an old record file may wait
    std::string dataFolder;         // the user's data folder (UserDataFolder)
};

// Moves in an old record file, then opens the player, the collection and the level, each level resuming
// its moves in progress; the moves saved at the last close are replayed when nothing else was kept.
// Problems go to the window's messages. True when a level is in play.
bool StartSession(PlayController& play, PlayWindow& window, SessionSettings& stored, const SessionStart& start);
// Remembers the collection, the level (levelInEdit, the number the player may have typed), the player and
// the moves to replay at the next start, and writes every level's moves in progress.
void CloseSession(PlayController& play, SessionSettings& stored, std::uint32_t levelInEdit);

// The settings file holds a few numbers and paths and the moves saved at close, which are the longest value.
constexpr std::uint64_t MaxSettingsFileBytes = static_cast<std::uint64_t>(MaxMoveTextBytes) + (std::uint64_t{1} << 20);

// The terminal's settings: "name=value" lines in a file, read whole and written whole at Save.
class SettingsFile : public SessionSettings {
public:
    explicit SettingsFile(std::string path);
    std::int32_t Read(const NumberSetting& setting) override;
    std::string Read(const TextSetting& setting) override;
    void Write(const NumberSetting& setting, std::int32_t value) override;
    void Write(const TextSetting& setting, const std::string& value) override;
    // The file's text: read anew (what was read before is dropped), and as Save writes it.
    void Parse(const std::string& bytes);
    std::string Text() const;
    // Written through the one whole-file writer.
    FileResult Save() const;
    // Why the file could not be read, in words for the player; empty when it was read or did not exist.
    std::string Problem() const;

private:
    std::string path;
    FileResult loaded;
    std::map<std::string, std::string> values;
};
