// A loaded level collection file: its level Boards (slot n holds level n) and its keyword texts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"

// Reads one line (CR LF, LF or lone CR) and expands tabs. False at the end of the file.
bool ReadTextLine(std::FILE* file, std::string& line);

class Collection {
public:
    virtual ~Collection();

    bool mouseAllowed = true;
    std::string author;
    std::string title;
    std::string fileTitle;
    std::vector<std::unique_ptr<Board>> levels;  // slot 0 always empty

    void Load(const std::string& path);
    const std::string& DisplayName() const { return title.empty() ? fileTitle : title; }
    bool IsLevel(std::int32_t n) const;
    std::unique_ptr<Board> CopyLevel(std::int32_t n) const;
    void ResetRecords();
    // After a store: other occurrences of board's level forget their loaded record.
    void ResetTwinRecords(Board* board);
    std::int32_t SlotCount() const { return static_cast<std::int32_t>(levels.size()); }
};
