// Painting the board: each tile chosen from the cell, the play mode and the animation phase, ANDed onto white.
#include "shell/BoardPainter.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

enum class Mark { None, Stuck, Destination, Reachable };

// The tile code of a cell at rest: what it holds, plus one on a target.
std::int32_t RestingCode(const Board& board, std::int32_t index) {
    const std::uint8_t v = board.cells[index];
    std::int32_t code;
    if (v & BoxBit) {
        code = TileCode::Box;
    } else if (index == board.personCell) {
        code = TileCode::Person;
    } else if ((v & SolidMask) == 0) {
        code = TileCode::Floor;
    } else {
        // Any solid code shows a wall; keeping it below the last wall code leaves room for the target's one.
        code = std::min<std::int32_t>(v & SolidMask, TileCode::LastWall - 1);
    }
    if (v & TargetBit) ++code;
    return code;
}

// The animated variant of the code for the mode; the selected cell is handled by the caller.
std::int32_t ModeVariant(std::int32_t code, PlayMode mode, std::int32_t phase) {
    switch (mode) {
    case PlayMode::Solved:
        if (code == TileCode::Box) return TileCode::BoxFrames + phase;
        if (code == TileCode::BoxOnTarget) return TileCode::BoxOnTargetFrames + phase;
        if (code == TileCode::Person) return TileCode::PersonFrames + phase;
        return code;
    case PlayMode::RunPlan:
    case PlayMode::Redoing:
        if (code == TileCode::Person) return TileCode::PersonFrames + phase;
        if (code == TileCode::PersonOnTarget) return TileCode::PersonOnTargetFrames + phase;
        return code;
    default:
        return code;
    }
}

void DrawMark(QPainter& painter, Mark mark, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    const std::int32_t left = x + (3 * w) / 8;
    const std::int32_t top = y + (3 * h) / 8;
    const std::int32_t right = x + w - (3 * w) / 8;
    const std::int32_t bottom = y + h - (3 * h) / 8;
    // A one-pixel pen draws one pixel beyond a rectangle's width, so the shape ends at right - 1, bottom - 1.
    const QRect box(left, top, right - left - 1, bottom - top - 1);
    switch (mark) {
    case Mark::Stuck:
        painter.setPen(Qt::white);
        painter.setBrush(Qt::black);
        painter.drawEllipse(box);
        break;
    case Mark::Destination:
        painter.setPen(Qt::white);
        painter.setBrush(Qt::black);
        painter.drawRect(box);
        break;
    case Mark::Reachable:
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        painter.drawEllipse(box);
        break;
    case Mark::None:
        break;
    }
}

struct PlacedMark {
    Mark mark;
    std::int32_t x;
    std::int32_t y;
};

}  // namespace

std::int32_t PaintBoard(const BoardGeometry& geometry, const Skin& skin, const TileTable& tileTable,
                        const PaintState& state, const PixelRect& clip, QImage& target) {
    target = QImage();
    const Board* board = state.board;
    const std::int32_t w = geometry.tileWidth;
    const std::int32_t h = geometry.tileHeight;
    if (board == nullptr || clip.Empty() || !skin.Loaded() || w <= 0 || h <= 0) return 0;
    const std::int32_t width = board->width;
    const std::int32_t height = board->height;
    if (width - 2 <= 0 || height - 2 <= 0) return 0;
    if (board->cells.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return 0;
    const bool hints = state.hintMap != nullptr && state.hintMap->size() == board->cells.size();

    target = QImage(clip.right - clip.left, clip.bottom - clip.top, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);

    const TileRange range = geometry.TilesCovering(clip);
    std::int32_t drawn = 0;
    std::vector<PlacedMark> marks;
    for (std::int32_t r = range.r0; r < range.rEnd; ++r) {
        const std::int32_t row = geometry.BoardRow(r);
        const bool rowInside = row >= 1 && row <= height - 2;
        const std::int32_t y = geometry.TileY(r);
        for (std::int32_t c = range.c0; c < range.cEnd; ++c) {
            const std::int32_t column = c - geometry.boardColOffset + 1;
            const bool inner = rowInside && column >= 1 && column <= width - 2;
            std::int32_t code = TileCode::Floor;
            Mark mark = Mark::None;
            if (inner) {
                const std::int32_t index = row * width + column;
                const std::int32_t phase = ((state.animPhase % 4) + 4) % 4;
                const bool onTarget = (board->cells[index] & TargetBit) != 0;
                code = ModeVariant(RestingCode(*board, index), state.mode, phase);
                if (column == state.selCol && row == state.selRow) {
                    // The selected cell blinks through its frames whatever it holds.
                    if (state.mode == PlayMode::PersonSelected) {
                        code = (onTarget ? TileCode::PersonOnTargetFrames : TileCode::PersonFrames) + phase;
                    } else if (state.mode == PlayMode::BoxSelected) {
                        code = (onTarget ? TileCode::BoxOnTargetFrames : TileCode::BoxFrames) + phase;
                    } else if (state.mode == PlayMode::BoxStuck) {
                        mark = Mark::Stuck;
                    }
                }
                if (mark == Mark::None && hints) {
                    const std::int32_t entry = (*state.hintMap)[index];
                    if (entry == -1) {
                        mark = Mark::Destination;
                    } else if (entry != 0) {
                        mark = Mark::Reachable;
                    }
                }
            }

            const std::int32_t x = geometry.TileX(c, r);
            const TilePos tile = tileTable[code];
            painter.drawImage(QPoint(x - clip.left, y - clip.top), skin.picture, QRect(tile.column * w, tile.row * h, w, h));
            ++drawn;
            if (mark != Mark::None) marks.push_back({mark, x - clip.left, y - clip.top});
        }
    }

    // A mark lies in the middle half of its tile, which no later tile's rectangle reaches, so drawing the
    // marks after all tiles gives the same picture with one change of composition.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const PlacedMark& placed : marks) DrawMark(painter, placed.mark, placed.x, placed.y, w, h);
    return drawn;
}
