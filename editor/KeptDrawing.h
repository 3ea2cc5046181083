// A drawing not saved yet, kept on disk while it is drawn, so that a game that ends without a save (a
// log-out, a kill, a crash) gives it back at the next start. Any drawing can be kept, also those the
// collection format cannot hold yet (no person, an empty row).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editor/LevelDraft.h"
#include "records/FileStamp.h"

struct KeptDrawing {
    std::unique_ptr<LevelDraft> draft;  // null when the text was not a kept drawing
    std::string sourcePath;             // the collection it was loaded from; empty for none
    std::int32_t level = 0;             // its number there; 0 for a new level
    FileStamp stamp;                    // that file as it was loaded, so a save still sees a change since
};

// The text kept for a drawing (format in docs/saving-levels.md).
std::string KeptDrawingText(const LevelDraft& draft, const std::string& sourcePath, std::int32_t level,
                            const FileStamp& stamp);
// Reads it back: the same cells, person, title and author; undo starts afresh.
KeptDrawing ReadKeptDrawing(const std::string& text);
