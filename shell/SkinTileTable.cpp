// The fixed arrangement of pictures in a skin bitmap.
#include "shell/SkinTileTable.h"

// Filling with {0, 0} first makes codes 0 and 23 show the floor tile.
TileTable MakeTileTable() {
    TileTable table;
    table.fill({0, 0});
    // All sixteen wall codes share one tile, column 3, row 1.
    for (std::int32_t code = TileCode::Wall; code <= TileCode::LastWall; ++code) table[code] = {3, 1};
    table[TileCode::Box] = {2, 0};
    table[TileCode::BoxOnTarget] = {2, 1};
    table[TileCode::Person] = {1, 0};
    table[TileCode::PersonOnTarget] = {1, 1};
    table[TileCode::Floor] = {0, 0};
    table[TileCode::Target] = {0, 1};
    // Animation frames fill rows 2 to 5, with the frame number as the column: PersonFrames + 2,
    // code 34, is column 2, row 2.
    for (std::int32_t frame = 0; frame < 4; ++frame) {
        table[TileCode::BoxFrames + frame] = {frame, 4};
        table[TileCode::BoxOnTargetFrames + frame] = {frame, 5};
        table[TileCode::PersonFrames + frame] = {frame, 2};
        table[TileCode::PersonOnTargetFrames + frame] = {frame, 3};
    }
    return table;
}
