// Painting a part of the board off-screen, tile by tile, from the current skin.
#pragma once

#include <QImage>

#include <array>
#include <cstdint>

#include "board/Board.h"
#include "play/PlayController.h"
#include "shell/BoardGeometry.h"
#include "shell/Skin.h"
#include "shell/SkinTileTable.h"

// A piece on its way between two neighbouring cells: the Board already holds it at to, the screen shows it
// part of the way from from. A to of -1 is no piece.
struct SlidingPiece {
    std::int32_t from = -1;
    std::int32_t to = -1;
};

// What the painter reads of the game in progress.
struct PaintState {
    const Board* board = nullptr;       // null: nothing is painted
    PlayMode mode = PlayMode::Idle;
    const CellMap* hintMap = nullptr;   // null or empty: no hint marks
    std::int32_t selCol = -1;           // the selected cell, in Board coordinates
    std::int32_t selRow = -1;
    std::int32_t animPhase = 0;         // the frame of the animated tiles, 0 to 3
    // The person and the box it pushed while they slide, drawn at slideProgress of the way (0 at from,
    // 1 at rest at to, where nothing slides any more).
    std::array<SlidingPiece, 2> slides{};
    double slideProgress = 1.0;
};

// Paints the tiles that cover clip (client coordinates, already limited to the board area) into target,
// which becomes an RGB32 image of clip's size for the caller to copy to (clip.left, clip.top). Each tile is
// ANDed onto a white background, so white is transparent; sliding pieces, hint marks and the stuck marker go on
// top. A hinted box (a marked box while a destination is marked) gets a thick outline, the destination a filled
// marker and, when one box is hinted, an arrow leads from the box to it; all of them scale with the tile.
// Painting changes nothing of the game: the play timer advances the animation. Answers the number of
// tiles drawn; 0, with target null, when there is no Board, no inner cell or nothing to repaint.
std::int32_t PaintBoard(const BoardGeometry& geometry, const Skin& skin, const TileTable& tileTable,
                        const PaintState& state, const PixelRect& clip, QImage& target);
