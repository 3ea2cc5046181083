// The one folder that holds a player's files, whatever folder the game was started from.
#pragma once

#include <string>
#include <vector>

// The record file's name in the data folder, and the one earlier versions kept in the folder they started from.
inline constexpr char DefaultPlayerFileName[] = "default.fvpr";

// The user's data folder for the game: $XDG_DATA_HOME/zelvorin, else ~/.local/share/zelvorin (on Windows
// the local application data folder). Empty when the environment names no home at all. Not created here.
std::string UserDataFolder();
// Creates the folder and its parents when missing; false when it still is no folder.
bool MakeFolder(const std::string& folder);
// default.fvpr in the data folder; empty when there is no data folder.
std::string DefaultPlayerFile();

// A record file setting made absolute: a relative name (as earlier versions stored it) lies in the data
// folder; an empty one names the default record file.
std::string PlayerFileFromSetting(const std::string& stored);

// What moving in an old record file did.
enum class MoveIn { Nothing, Copied, Failed };
// When the data folder has no default record file and startFolder holds one, copies it in (the old file
// stays where it is). message says what happened, for the player, when something did.
MoveIn MoveInOldRecordFile(const std::string& dataFolder, const std::string& startFolder, std::string& message);

// The record files in the folder: name without ".fvpr" and full path, sorted by name, "default" first.
struct PlayerEntry {
    std::string name;
    std::string path;
};
std::vector<PlayerEntry> PlayersIn(const std::string& folder);

// A name typed for a new player as a file name in the data folder: letters, digits, space, '-', '_' and '.'
// are kept, anything else becomes '_'; empty when nothing usable was typed.
std::string PlayerFileName(const std::string& typed);
