// Painting a part of the board off-screen, tile by tile, from the current skin.
#pragma once

#include <QImage>

#include <cstdint>

#include "board/Board.h"
#include "play/PlayController.h"
#include "shell/BoardGeometry.h"
#include "shell/Skin.h"
#include "shell/SkinTileTable.h"

// What the painter reads of the game in progress.
struct PaintState {
    const Board* board = nullptr;       // null: nothing is painted
    PlayMode mode = PlayMode::Idle;
    const CellMap* hintMap = nullptr;   // null or empty: no hint marks
    std::int32_t selCol = -1;           // the selected cell, in Board coordinates
    std::int32_t selRow = -1;
    std::int32_t animPhase = 0;         // the frame of the animated tiles, 0 to 3
};

// Paints the tiles that cover clip (client coordinates, already limited to the board area) into target,
// which becomes an RGB32 image of clip's size for the caller to copy to (clip.left, clip.top). Each tile is
// ANDed onto a white background, so white is transparent; hint marks and the stuck marker go on top.
// Painting changes nothing of the game: the play timer advances the animation. Answers the number of
// tiles drawn; 0, with target null, when there is no Board, no inner cell or nothing to repaint.
std::int32_t PaintBoard(const BoardGeometry& geometry, const Skin& skin, const TileTable& tileTable,
                        const PaintState& state, const PixelRect& clip, QImage& target);
