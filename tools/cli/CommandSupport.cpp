// Error reporting, argument parsing and level loading shared by the zelvorin-cli subcommands.
#include "cli/CommandSupport.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "cli/TextOutput.h"
#include "records/CollectionProgress.h"
#include "records/MoveText.h"
#include "records/PlayerFile.h"

std::string JsonText(const Json& object, int indent) {
    // The control characters U+0080 to U+009F are valid in JSON strings but act on a terminal that shows
    // them (U+009B starts an escape sequence), so they are written escaped like those below U+0020. JSON's
    // own syntax is ASCII, so their UTF-8 bytes can only stand inside strings.
    const std::string text = object.dump(indent);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", next);
            out += escaped;
            // Skips the pair's second byte, which the escape already stands for.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void PrintJson(const Json& object) { std::cout << JsonText(object) << '\n'; }

// Writes to stderr in every case and, with --json, also an error object on stdout; the code
// defaults to ExitNoResult.
int Fail(const std::string& message, bool json, int code) {
    std::cerr << "zelvorin-cli: " << PrintableText(message) << '\n';
    if (json) PrintJson(Json{{"error", ToUtf8(message)}});
    return code;
}

// Writes only to stderr, whatever --json says, and always answers ExitUsage.
int UsageError(const std::string& message, const std::string& usage) {
    std::cerr << "zelvorin-cli: " << message << "\nusage: zelvorin-cli " << usage << '\n';
    return ExitUsage;
}

// std::from_chars takes a minus but no plus or white space, and the whole text must be used: "12x"
// stops at x and fails, "2147483648" overflows and fails.
bool ParseNumber(const std::string& text, std::int32_t& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool ParseNumber(const std::string& text, std::uint32_t& value) {
    // A sign is refused up front, so "+7" and "-0" both fail.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

std::string CannotRead(const std::string& path) {
    // Asked before opening: a named pipe would wait for a writer, a device would never end.
    std::error_code error;
    // A path that does not exist passes this test and fails at fopen, whose message carries
    // errno's text; a directory is refused here without being opened.
    const auto type = std::filesystem::status(path, error).type();
    if (!error && type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found)
        return path + " is not a regular file";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return "cannot open " + path + ": " + std::strerror(errno);
    std::fclose(file);
    return {};
}

ReadResult ReadAtMost(std::FILE* file, std::size_t limit, std::string& text) {
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        // Counts what text already holds against limit. With limit 5000 and an empty text, a first
        // chunk of 4096 fits and a second of 1000 exceeds the 904 bytes left, giving TooLong.
        if (n > limit - text.size()) return ReadResult::TooLong;
        text.append(chunk, n);
    }
    return std::ferror(file) == 0 ? ReadResult::Done : ReadResult::Failed;
}

ReadResult ReadLineAtMost(std::FILE* file, std::size_t limit, std::string& line) {
    line.clear();
    // A line of exactly limit bytes followed by LF is Done; TooLong comes when one more byte
    // arrives before the LF. A last line without LF is Done; an end of input with nothing read, or
    // a read error, is Failed.
    for (int c; (c = std::getc(file)) != EOF;) {
        if (c == '\n') return ReadResult::Done;
        if (line.size() == limit) return ReadResult::TooLong;
        line += static_cast<char>(c);
    }
    return line.empty() || std::ferror(file) ? ReadResult::Failed : ReadResult::Done;
}

int ReadMoves(const std::vector<std::string>& args, std::size_t from, bool json, std::string& moves) {
    std::string input;
    if (args.size() > from) {
        // Each argument is followed by a space, so "3r" and "u" give "3r u " for ReadExchange.
        for (std::size_t i = from; i < args.size(); ++i) input += args[i] + " ";
    } else {
        const ReadResult read = ReadAtMost(stdin, static_cast<std::size_t>(MaxMoveTextBytes), input);
        if (read == ReadResult::TooLong)
            return Fail("the moves on standard input are longer than " + std::to_string(MaxMoveTextBytes) +
                            " bytes, more than a text of the longest solution a record can hold (" +
                            std::to_string(MaxRecordMoves) + " moves)",
                        json);
        if (read == ReadResult::Failed) return Fail("cannot read the moves from standard input", json);
    }
    if (!ReadExchange(input, moves))
        return Fail("invalid move text: only the letters lrusnd and LRUSND, counts and spaces may appear", json);
    return ExitSuccess;
}

int OpenCollectionFile(const std::string& path, bool json, Collection& collection) {
    if (const std::string error = CannotRead(path); !error.empty()) return Fail(error, json);
    collection.Load(path);
    // A file that yields no slots counts as one without levels.
    if (collection.SlotCount() == 0) return Fail(path + ": Invalid file with Favagon levels!", json);
    return ExitSuccess;
}

std::string CannotOpenPlayer(const std::string& path, const PlayerFile& player) {
    return "Can not open file <" + path + ">! (" + FileCauseText(player.Cause()) + ")";
}

int OpenPlayerForReading(const std::string& path, bool json, PlayerFile& player) {
    // Reading needs no lock, so a file the game holds open can still be looked into.
    const int opened = player.Open(path, PlayerFile::Mode::ReadOnly);
    // Open answers 0 on success, 1 when the file does not exist, and any other value for a cause
    // the player file can name.
    if (opened == 1) return Fail("cannot open " + path + ": no such file", json);
    if (opened != 0) return Fail(CannotOpenPlayer(path, player), json);
    return ExitSuccess;
}

std::vector<LevelProgress> CollectionProgress(const PlayerFile& player, Collection& collection) {
    std::vector<LevelProgress> levels;
    for (const std::int32_t n : LevelNumbers(collection)) levels.push_back(LookUpProgress(player, collection, n));
    return levels;
}

int SelectLevel(const std::string& path, const std::string& numberText, const std::string& usage, bool json,
                LevelSelection& selection) {
    std::int32_t number = 0;
    // An unreadable number is a usage error; every later failure goes through Fail with
    // ExitNoResult.
    if (!ParseNumber(numberText, number)) return UsageError("level number expected, got '" + InputExcerpt(numberText) + "'", usage);
    selection.collection = std::make_unique<Collection>();
    if (const int code = OpenCollectionFile(path, json, *selection.collection)) return code;
    const Collection& c = *selection.collection;
    // The range named is 1 to SlotCount() - 1: with 11 slots it reads "levels 1 to 10".
    if (!c.IsLevel(number))
        return Fail(path + ": no level " + std::to_string(number) + " (the file has levels 1 to " +
                        std::to_string(c.SlotCount() - 1) + ")",
                    json);
    const Board* level = c.levels[static_cast<std::size_t>(number)].get();
    if (level->personCell < 0) {
        char text[128];
        std::snprintf(text, sizeof text, "Invalid Favagon level %d (lines %d - %d) no person!", number,
                      level->firstLine, level->lastLine);
        return Fail(path + ": " + text, json);
    }
    // level points into the collection selection now owns, so it stays valid as long as selection
    // does.
    selection.level = level;
    selection.number = number;
    return ExitSuccess;
}

int ParseCell(const std::string& text, const Board& level, const std::string& what, const std::string& usage,
              bool json, std::int32_t& cell) {
    if (!ParseNumber(text, cell)) return UsageError(what + " cell index expected, got '" + InputExcerpt(text) + "'", usage);
    // A cell off the array is a Fail, not a usage error: on a level of Size() 100, "100" is
    // refused as outside cells 0 to 99.
    if (cell < 0 || cell >= level.Size())
        return Fail(what + " cell " + text + " lies outside the level (cells 0 to " +
                        std::to_string(level.Size() - 1) + ")",
                    json);
    return ExitSuccess;
}
