// A loaded level collection file: its level Boards (slot n holds level n), their record caches and its
// keyword texts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "records/FileStamp.h"
#include "records/RecordCache.h"
#include "records/WholeFile.h"

// The largest collection file the game reads, and the longest line it keeps: a longer line counts with its
// first MaxLineLength characters, which makes a level row that long too wide to be a level.
constexpr std::int64_t MaxCollectionBytes = std::int64_t{64} << 20;
constexpr std::size_t MaxLineLength = 4096;

// The loader's reading of one line: every TAB becomes the spaces up to the next multiple of 8.
void ExpandTabs(std::string& line);
// A level row: its first character that is not a space is a '#'. Tabs expanded first.
bool IsLevelRow(const std::string& line);
// A keyword line's key (upper case, spaces around it removed) and value (spaces around it removed); false
// for a level row or a line without ':'.
bool SplitKeyword(const std::string& line, std::string& key, std::string& value);

// Reads the lines of a text file, through a buffer of its own so that a line costs no call to the system.
class TextLineReader {
public:
    // Reads at most limit bytes of file, from where it stands.
    explicit TextLineReader(std::FILE* file, std::int64_t limit = INT64_MAX, std::size_t bufferSize = 1 << 16);

    // The next line (ended by CR LF, LF or a lone CR; the last may have no end), its first MaxLineLength
    // characters kept and its tabs expanded. False at the end of the input, and after a failed read, which
    // keeps the line read so far.
    bool Next(std::string& line);

private:
    bool Fill();

    std::FILE* file;
    std::int64_t left;
    std::vector<char> buffer;
    std::size_t pos = 0;
    std::size_t end = 0;
};

class Collection {
public:
    virtual ~Collection();

    bool mouseAllowed = true;
    std::string author;
    std::string title;
    std::string fileTitle;
    std::vector<std::unique_ptr<const Board>> levels;  // slot 0 always empty; not changed once loaded
    bool tooLarge = false;  // the file is larger than MaxCollectionBytes and was not read
    FileResult loaded;      // how Load's opening of the file went
    // The first and last line of each level that could not be built, for being larger than MaxLevelSide.
    std::vector<std::pair<std::int32_t, std::int32_t>> dropped;

    // The file as it was when Load read it; size -1 for a collection that does not come from a file.
    FileStamp stamp;

    void Load(const std::string& path);
    // Reads levels from collection text in memory (a pasted level or collection), as Load reads a file;
    // name becomes fileTitle.
    void LoadText(const std::string& text, const std::string& name);
    const std::string& DisplayName() const { return title.empty() ? fileTitle : title; }
    bool IsLevel(std::int32_t n) const;
    std::unique_ptr<Board> CopyLevel(std::int32_t n) const;
    // The record cache of slot n, 0 <= n < SlotCount(). The const form reads an empty cache for a level
    // whose record was never asked for.
    RecordCache& RecordOf(std::int32_t n);
    const RecordCache& RecordOf(std::int32_t n) const;
    // Every level's record is read from the player file again on its next lookup.
    void ResetRecords();
    // After a store for level n: other occurrences of the same level forget their loaded record.
    void ResetTwinRecords(std::int32_t n);
    std::int32_t SlotCount() const { return static_cast<std::int32_t>(levels.size()); }

private:
    // The loader's work, fed line by line by next until it answers false.
    template <typename NextLine>
    void ReadLines(NextLine&& next);

    std::vector<RecordCache> records;  // beside levels, grown as levels is
};
