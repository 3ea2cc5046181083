// Start-up and close of a game, the same for the window and the terminal: which player, collection and
// level open, what is written at close, and where a player's files live.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "play/RecentCollections.h"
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

// What is in play and where it came from: a collection file (the game's own or the player's), a collection
// pasted as text, or a level under test in the editor. The one owner of the recent collections, of the way
// back from a test, and of what a close remembers, for the window and the terminal alike. Settings are
// written as the session changes, so that the next start finds them whatever ends this one.
class GameSession {
public:
    enum class Source { None, File, Pasted, UnderTest };

    GameSession(PlayController& play, SessionSettings& stored);

    // Reads the recent collections (those whose file is gone are dropped), then StartSession.
    bool Start(PlayWindow& window, const SessionStart& start);
    // Remembers what is in play for the next start (CloseSession), and the recent collections with the level
    // of each. Over a pasted collection or a level under test, the file collection played last keeps its
    // level, and no moves are saved to replay: they belong to the text.
    void Close(std::uint32_t levelInEdit);

    // Opens the collection file at level (0: the level the recent list remembers for it, or 1). True when the
    // collection was accepted and the level selected; an accepted file is remembered even when its level
    // could not be.
    bool OpenCollection(const std::string& path, std::uint32_t level);
    // Opens or creates the player's record file and remembers it.
    bool SelectPlayer(const std::string& path, const std::string& name);
    // A collection pasted as text, played under the clipboard's name from its first level.
    bool OpenPasted(const std::string& text);
    // Plays the editor's level as a collection of its own; EndTest goes back to what was played before.
    bool StartTest(const std::string& text);
    void EndTest();
    // The level in play as collection text (rows, then its title and author), for the clipboard; empty
    // without a level.
    std::string LevelText() const;

    Source InPlay() const { return source; }
    bool InTextCollection() const { return source == Source::Pasted || source == Source::UnderTest; }
    // The collection file in play, absolute; empty while a text is played.
    const std::string& CollectionPath() const { return filePath; }
    // The pasted text in play, or the one a test left; empty when none.
    const std::string& PastedText() const { return source == Source::UnderTest ? testing.text : pasted; }
    const RecentCollections& Recent() const { return recent; }
    // Drops the recent collections whose file is gone.
    void ForgetMissing();

    static constexpr const char* ClipboardName = "Clipboard";
    // The collection box names a level under test with the way back.
    static constexpr const char* TestName = "Test (Ctrl+E: back to the editor)";

private:
    // The level reached in the file being left is where a later visit starts.
    void LeaveFile();
    bool OpenText(const std::string& text, const char* name, std::uint32_t level);
    void WriteRecent();

    PlayController& play;
    SessionSettings& stored;
    RecentCollections recent;
    Source source = Source::None;
    std::string filePath;
    std::string pasted;
    // What a test goes back to: the file and level, or the pasted text and level.
    struct {
        std::string path;
        std::string text;
        std::uint32_t level = 0;
    } testing;
};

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
