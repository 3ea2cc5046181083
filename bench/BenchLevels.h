// Levels the benchmarks share: the largest level of the bundled collection, and generated collections.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "board/Board.h"
#include "records/Collection.h"

// A copy of the bundled collection's largest level with a person, standing alone (no origin); null
// when the collection is not there.
inline std::unique_ptr<Board> LoadLargestBundledLevel() {
    const std::string path = std::string(ZELVORIN_LEVELS_DIR) + "/starter.fvs";
    if (!std::filesystem::exists(path)) return nullptr;
    Collection collection;
    collection.Load(path);
    std::int32_t best = -1;
    for (std::int32_t n = 1; n < collection.SlotCount(); ++n) {
        if (!collection.IsLevel(n)) continue;
        const Board& level = *collection.levels[static_cast<std::size_t>(n)];
        if (level.personCell >= 0 &&
            (best < 0 || level.Size() > collection.levels[static_cast<std::size_t>(best)]->Size()))
            best = n;
    }
    if (best < 0) return nullptr;
    std::unique_ptr<Board> board = collection.CopyLevel(best);
    board->origin = nullptr;  // the collection goes away with this function
    return board;
}

// Rooms of varying size, each with a person, a few boxes and as many targets, and a title line.
inline std::string GeneratedCollectionText(int levelCount) {
    std::string text = "Title: Generated benchmark levels\r\nAuthor: Zelvorin team\r\n\r\n";
    for (int n = 0; n < levelCount; ++n) {
        const int columns = 6 + n % 11;
        const int rows = 4 + n % 9;
        std::string wall = " ";
        for (int c = 0; c < columns + 1; ++c) wall += "# ";
        text += wall + "\r\n";
        for (int r = 0; r < rows; ++r) {
            std::string row = r % 2 == 0 ? "# " : " # ";
            for (int c = 0; c < columns; ++c) {
                char cell = ' ';
                if (r == rows / 2 && c == 0) cell = '@';
                else if ((r * 7 + c * 3 + n) % 13 == 0) cell = '$';
                else if ((r * 5 + c * 11 + n) % 13 == 0) cell = '.';
                row += cell;
                row += ' ';
            }
            text += row + "#\r\n";
        }
        text += wall + "\r\nTitle: Room " + std::to_string(n + 1) + "\r\n\r\n";
    }
    return text;
}
