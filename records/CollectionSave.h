// Saving one level into a collection file: in place of a level, at the end, or as a new file. Everything else
// in the file stays as it was, byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/FileStamp.h"
#include "records/WholeFile.h"

enum class SavePlace { Replace, Append, NewCollection };

struct LevelToSave {
    std::vector<std::string> rows;  // the level's text rows
    std::string title;              // UTF-8; written in the file's own encoding
    std::string author;             // UTF-8; an author the collection gives every level is not repeated
};

struct SaveResult {
    bool saved = false;
    std::string message;     // why nothing was written, in words for the player
    std::int32_t level = 0;  // the level's number in the file as written
    FileStamp stamp;         // the file as written, for the next save
};

// Replace puts the level in place of level number `level`, with its TITLE and AUTHOR lines changed, added or
// removed; Append adds it after the last level; both refuse when the file's stamp is no longer `loaded`.
// NewCollection writes a file of this level alone, over whatever stands at path. The file goes through the
// one whole-file writer, so an interrupted save leaves the old file or the new one, a read-only file is
// refused, and a link stays a link.
SaveResult SaveLevelInCollection(const std::string& path, SavePlace place, std::int32_t level, const FileStamp& loaded,
                                 const LevelToSave& text, const WholeWriteOptions& options = {});
