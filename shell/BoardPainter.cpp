// Painting the board: each tile chosen from the cell, the play mode and the animation phase, ANDed onto white.
#include "shell/BoardPainter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

enum class Mark { None, Stuck, Destination, Reachable, HintedBox };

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

// Hint marks must stand out on every skin, light or dark: a bright fill inside a dark edge.
const QColor HintFill(255, 196, 0);
const QColor HintEdge(0, 0, 0);

// The small marks sit in the middle quarter of their tile, where no later tile's rectangle reaches.
void DrawSmallMark(QPainter& painter, Mark mark, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    const std::int32_t left = x + (3 * w) / 8;
    const std::int32_t top = y + (3 * h) / 8;
    const std::int32_t right = x + w - (3 * w) / 8;
    const std::int32_t bottom = y + h - (3 * h) / 8;
    // A one-pixel pen draws one pixel beyond a rectangle's width, so the shape ends at right - 1, bottom - 1.
    const QRect box(left, top, right - left - 1, bottom - top - 1);
    if (mark == Mark::Stuck) {
        painter.setPen(Qt::white);
        painter.setBrush(Qt::black);
    } else {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
    }
    painter.drawEllipse(box);
}

// The widths of the hint's strokes for a tile width: the bright line and the dark edge on each side of it.
struct HintPens {
    double line;
    double edge;
};

// Thick enough to be seen on small tiles, and no heavier than that on large ones.
HintPens HintPensFor(std::int32_t w) { return {std::clamp(w / 7.0, 3.0, 7.0), std::clamp(w / 18.0, 1.0, 2.5)}; }

// A thick hexagonal ring just inside the tile's own outline.
void DrawHintedBox(QPainter& painter, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    const HintPens pens = HintPensFor(w);
    const double inset = pens.line / 2 + pens.edge;
    const double cx = x + w / 2.0;
    const double cy = y + h / 2.0;
    const double sx = (w / 2.0 - inset) / (w / 2.0);
    const double sy = (h / 2.0 - inset) / (h / 2.0);
    QPolygonF ring;
    for (const QPointF& corner : {QPointF(0, -0.5), QPointF(0.5, -0.25), QPointF(0.5, 0.25), QPointF(0, 0.5),
                                  QPointF(-0.5, 0.25), QPointF(-0.5, -0.25)})
        ring << QPointF(cx + corner.x() * w * sx, cy + corner.y() * h * sy);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(HintEdge, pens.line + 2 * pens.edge, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolygon(ring);
    painter.setPen(QPen(HintFill, pens.line, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolygon(ring);
}

double DestinationRadius(std::int32_t w) { return std::max(4.0, w * 0.3); }

void DrawDestination(QPainter& painter, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    const HintPens pens = HintPensFor(w);
    const double r = DestinationRadius(w);
    painter.setPen(QPen(HintEdge, pens.edge));
    painter.setBrush(HintFill);
    painter.drawEllipse(QPointF(x + w / 2.0, y + h / 2.0), r, r);
}

// From the middle of the box towards the destination, its head ending at the destination's marker.
void DrawHintArrow(QPainter& painter, QPointF from, QPointF to, std::int32_t w) {
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double length = std::hypot(dx, dy);
    if (length < 1.0) return;
    const QPointF u(dx / length, dy / length);
    const QPointF n(-u.y(), u.x());
    const HintPens pens = HintPensFor(w);
    const double headLength = std::max(5.0, w * 0.32);
    const double headHalf = std::max(3.0, w * 0.22);
    const QPointF tip = to - u * (DestinationRadius(w) + pens.edge);
    const QPointF start = from + u * (w * 0.1);
    const QPointF base = tip - u * headLength;
    QPainterPath arrow;
    arrow.moveTo(start + n * (pens.line / 2));
    arrow.lineTo(base + n * (pens.line / 2));
    arrow.lineTo(base + n * headHalf);
    arrow.lineTo(tip);
    arrow.lineTo(base - n * headHalf);
    arrow.lineTo(base - n * (pens.line / 2));
    arrow.lineTo(start - n * (pens.line / 2));
    arrow.closeSubpath();
    painter.setPen(QPen(HintEdge, pens.edge, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(HintFill);
    painter.drawPath(arrow);
}

struct PlacedMark {
    Mark mark;
    std::int32_t x;
    std::int32_t y;
};

// The piece of a tile: its pixels where they differ from the ground tile under it, the rest transparent, so
// that it can be drawn anywhere over the board whatever the skin paints around it.
QImage PieceSprite(const QImage& picture, TilePos piece, TilePos ground, std::int32_t w, std::int32_t h) {
    QImage sprite(w, h, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32) return sprite;
    if ((piece.row + 1) * h > picture.height() || (ground.row + 1) * h > picture.height() ||
        (std::max(piece.column, ground.column) + 1) * w > picture.width())
        return sprite;
    for (std::int32_t y = 0; y < h; ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(picture.constScanLine(piece.row * h + y)) + piece.column * w;
        const auto* g = reinterpret_cast<const QRgb*>(picture.constScanLine(ground.row * h + y)) + ground.column * w;
        auto* out = reinterpret_cast<QRgb*>(sprite.scanLine(y));
        for (std::int32_t x = 0; x < w; ++x) {
            if (p[x] != g[x]) out[x] = p[x] | 0xFF000000;
        }
    }
    return sprite;
}

std::int32_t GroundCode(const Board& board, std::int32_t index) {
    return (board.cells[index] & TargetBit) ? TileCode::Target : TileCode::Floor;
}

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
    const std::int32_t phase = ((state.animPhase % 4) + 4) % 4;

    // A destination turns the marked boxes into hinted ones; a single one gets an arrow to it.
    std::int32_t destination = -1;
    std::int32_t hintedBox = -1;
    std::int32_t hintedBoxes = 0;
    if (hints) {
        for (std::int32_t index = 0; index < board->Size(); ++index) {
            const std::int32_t entry = (*state.hintMap)[static_cast<std::size_t>(index)];
            if (entry == -1) {
                destination = index;
            } else if (entry != 0 && (board->cells[index] & (BoxBit | SolidMask)) == BoxBit) {
                hintedBox = index;
                ++hintedBoxes;
            }
        }
    }

    const bool sliding = state.slideProgress >= 0.0 && state.slideProgress < 1.0;
    const auto slidingTo = [&](std::int32_t index) {
        if (!sliding) return false;
        for (const SlidingPiece& piece : state.slides)
            if (piece.to == index && piece.from >= 0) return true;
        return false;
    };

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
                const bool onTarget = (board->cells[index] & TargetBit) != 0;
                if (slidingTo(index)) {
                    // The piece is drawn on its way; its new cell shows the ground until it arrives.
                    code = GroundCode(*board, index);
                } else {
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
                }
                if (mark == Mark::None && hints) {
                    const std::int32_t entry = (*state.hintMap)[index];
                    if (entry == -1) {
                        mark = Mark::Destination;
                    } else if (entry != 0) {
                        const bool box = (board->cells[index] & (BoxBit | SolidMask)) == BoxBit;
                        mark = destination >= 0 && box ? Mark::HintedBox : Mark::Reachable;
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

    // Pieces on their way and the marks go over every tile; a tile drawn later would cut them off.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (sliding) {
        for (const SlidingPiece& piece : state.slides) {
            if (piece.from < 0 || piece.to < 0 || piece.from >= board->Size() || piece.to >= board->Size()) continue;
            const std::int32_t resting = RestingCode(*board, piece.to) - ((board->cells[piece.to] & TargetBit) ? 1 : 0);
            if (resting != TileCode::Person && resting != TileCode::Box) continue;
            // The piece looks as it did where it came from, on a target or not.
            const std::int32_t ground = GroundCode(*board, piece.from);
            const std::int32_t look = ModeVariant(resting + (ground == TileCode::Target ? 1 : 0), state.mode, phase);
            const PixelRect from = geometry.CellRect(piece.from % width, piece.from / width);
            const PixelRect to = geometry.CellRect(piece.to % width, piece.to / width);
            const auto along = [&](std::int32_t a, std::int32_t b) {
                return a + static_cast<std::int32_t>(std::lround((b - a) * state.slideProgress));
            };
            const QImage sprite = PieceSprite(skin.picture, tileTable[look], tileTable[ground], w, h);
            painter.drawImage(QPoint(along(from.left, to.left) - clip.left, along(from.top, to.top) - clip.top), sprite);
        }
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const PlacedMark& placed : marks) {
        switch (placed.mark) {
        case Mark::HintedBox: DrawHintedBox(painter, placed.x, placed.y, w, h); break;
        case Mark::Destination: DrawDestination(painter, placed.x, placed.y, w, h); break;
        case Mark::Stuck:
        case Mark::Reachable:
            painter.setRenderHint(QPainter::Antialiasing, false);
            DrawSmallMark(painter, placed.mark, placed.x, placed.y, w, h);
            painter.setRenderHint(QPainter::Antialiasing, true);
            break;
        case Mark::None: break;
        }
    }
    if (hintedBoxes == 1 && destination >= 0) {
        const PixelRect box = geometry.CellRect(hintedBox % width, hintedBox / width);
        const PixelRect end = geometry.CellRect(destination % width, destination / width);
        const QPointF offset(clip.left, clip.top);
        DrawHintArrow(painter, QPointF((box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0) - offset,
                      QPointF((end.left + end.right) / 2.0, (end.top + end.bottom) / 2.0) - offset, w);
    }
    return drawn;
}
