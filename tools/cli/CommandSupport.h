// What every zelvorin-cli subcommand shares: exit codes, error reports, argument parsing, level loading.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "records/Collection.h"
#include "records/CollectionProgress.h"

class PlayerFile;

using Json = nlohmann::ordered_json;

enum ExitCode : int { ExitSuccess = 0, ExitNoResult = 1, ExitUsage = 2 };

// Prints one JSON object on stdout.
void PrintJson(const Json& object);
// The object as JSON text (indented by indent, -1 on one line), with every control character escaped.
std::string JsonText(const Json& object, int indent = 2);
// Reports an error on stderr (and as {"error": ...} on stdout with --json); returns code.
int Fail(const std::string& message, bool json, int code = ExitNoResult);
// Reports a usage error for one subcommand; returns ExitUsage.
int UsageError(const std::string& message, const std::string& usage);

// A whole decimal number that fits in 32 bits, optionally negative.
bool ParseNumber(const std::string& text, std::int32_t& value);
// A whole decimal number from 0 to 4294967295.
bool ParseNumber(const std::string& text, std::uint32_t& value);
// Empty when path can be read, else a message that names the path.
std::string CannotRead(const std::string& path);

enum class ReadResult { Done, TooLong, Failed };
// Reads file to its end into text, but never more than limit bytes: a longer input is TooLong, and the
// rest of it is left unread.
ReadResult ReadAtMost(std::FILE* file, std::size_t limit, std::string& text);
// Reads one line, its end (LF) not kept. Done with a line, Failed at the end of the input, TooLong when the
// line holds more than limit bytes, which are then left unread.
ReadResult ReadLineAtMost(std::FILE* file, std::size_t limit, std::string& line);
// The move text of verify and store: the words of args from index from on, or standard input when there
// are none, read as exchange text. On failure it has reported the error and answers the exit code.
int ReadMoves(const std::vector<std::string>& args, std::size_t from, bool json, std::string& moves);

// Loads the collection at path; on failure it has reported the error and answers the exit code.
int OpenCollectionFile(const std::string& path, bool json, Collection& collection);
// "Can not open file <path>!" with the cause the player file gave.
std::string CannotOpenPlayer(const std::string& path, const PlayerFile& player);
// Opens an existing player file for lookups, without the lock, so a file the game holds can be read; on failure it has reported the error and answers the exit code.
int OpenPlayerForReading(const std::string& path, bool json, PlayerFile& player);
// Every playable level's record, looked up as the game does.
std::vector<LevelProgress> CollectionProgress(const PlayerFile& player, Collection& collection);

// A collection loaded as the game loads it, and one level of it.
struct LevelSelection {
    std::unique_ptr<Collection> collection;
    const Board* level = nullptr;  // owned by collection
    std::int32_t number = 0;       // the level's slot

    RecordCache& Record() { return collection->RecordOf(number); }
};

// Loads path and picks level numberText. On failure it has reported the error and answers the exit code;
// on success it answers ExitSuccess.
int SelectLevel(const std::string& path, const std::string& numberText, const std::string& usage, bool json,
                LevelSelection& selection);
// Reads a cell index argument and checks that it lies on the level's array.
int ParseCell(const std::string& text, const Board& level, const std::string& what, const std::string& usage,
              bool json, std::int32_t& cell);
