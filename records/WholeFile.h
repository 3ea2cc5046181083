// Files written whole: first to a partial file beside the target, then renamed over it, so that a crash or
// a full disk leaves the old file or the new one, never half of one.
#pragma once

#include <string>

enum class WholeWrite {
    Done,
    NotCreated,   // the partial file could not be made (a read-only folder, say)
    NotWritten,   // writing it failed (a full disk, say); it is removed
    NotReplaced,  // it could not take the target's name; it is removed
};

// Writes bytes to path + partialSuffix and renames that over path. When rename fails, why (if given) gets the
// system's words for it.
WholeWrite WriteWholeFile(const std::string& path, const std::string& bytes, const std::string& partialSuffix,
                          std::string* why = nullptr);
// Reads a whole file as bytes; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);
