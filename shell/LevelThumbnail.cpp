// Drawing a whole level small: hexagons for the cells, shapes for boxes, targets and the person.
#include "shell/LevelThumbnail.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/Board.h"

namespace {

// The everyday skin's colours: light floor, slate walls, amber boxes.
const QColor FloorColour(0xEC, 0xE6, 0xD8);
const QColor WallColour(0x5A, 0x64, 0x70);
const QColor WallEdge(0x48, 0x50, 0x5A);
const QColor TargetColour(0xC0, 0x50, 0x3C);
const QColor BoxColour(0xD9, 0x9A, 0x2B);
const QColor BoxOnTargetColour(0x4E, 0x9A, 0x4A);
const QColor BoxEdge(0x7A, 0x52, 0x12);
const QColor PersonColour(0x2F, 0x6D, 0xB5);

// A regular hexagon standing on a point is sqrt(3)/2 as wide as it is high; rows overlap by a quarter.
constexpr double RowStep = 0.75;
const double HexRatio = std::sqrt(3.0) / 2.0;

QPolygonF Hexagon(QPointF centre, double width, double height) {
    const double w = width / 2;
    const double h = height / 2;
    return QPolygonF({QPointF(centre.x(), centre.y() - h), QPointF(centre.x() + w, centre.y() - h / 2),
                      QPointF(centre.x() + w, centre.y() + h / 2), QPointF(centre.x(), centre.y() + h),
                      QPointF(centre.x() - w, centre.y() + h / 2), QPointF(centre.x() - w, centre.y() - h / 2)});
}

// Marks the floor outside the walls, which the board shows but a picture of the level leaves out: every
// cell reached from the Board's outside ring without crossing a wall.
std::vector<bool> OutsideCells(const Board& level) {
    std::vector<bool> outside(static_cast<std::size_t>(level.Size()), false);
    auto open = [&](std::int32_t i) {
        const std::uint8_t cell = level.cells[static_cast<std::size_t>(i)];
        return cell == OutsideCode || (cell & SolidMask) == 0;
    };
    std::vector<std::int32_t> stack;
    for (std::int32_t i = 0; i < level.width; ++i) {
        if (open(i)) {
            outside[static_cast<std::size_t>(i)] = true;
            stack.push_back(i);
        }
    }
    while (!stack.empty()) {
        const std::int32_t at = stack.back();
        stack.pop_back();
        for (int d = 0; d < 6; ++d) {
            const std::int32_t next = level.Neighbour(at, d);
            if (next < 0 || next >= level.Size() || outside[static_cast<std::size_t>(next)] || !open(next)) continue;
            outside[static_cast<std::size_t>(next)] = true;
            stack.push_back(next);
        }
    }
    return outside;
}

}  // namespace

QImage DrawLevelThumbnail(const Board& level, QSize size, qreal ratio) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    if (level.width <= 0 || level.height <= 0 || static_cast<std::int32_t>(level.cells.size()) != level.Size())
        return image;

    // The drawn part: the walls and what they enclose.
    const std::vector<bool> outside = OutsideCells(level);
    std::int32_t left = level.width, right = -1, top = level.height, bottom = -1;
    bool oddShifted = false, evenUnshifted = false;
    for (std::int32_t i = 0; i < level.Size(); ++i) {
        if (outside[static_cast<std::size_t>(i)]) continue;
        const std::int32_t col = i % level.width;
        const std::int32_t row = i / level.width;
        left = std::min(left, col);
        right = std::max(right, col);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
        (row % 2 != 0 ? oddShifted : evenUnshifted) = true;
    }
    if (right < 0) return image;

    // Odd rows lie half a cell to the right; the picture is half a cell wider when both parities show.
    const double columns = right - left + 1 + (oddShifted && evenUnshifted ? 0.5 : 0.0);
    const double rows = (bottom - top) * RowStep + 1.0;
    const double cellHeight = std::min(size.width() / (columns * HexRatio), size.height() / rows);
    const double cellWidth = cellHeight * HexRatio;
    const double originX = (size.width() - columns * cellWidth) / 2 + cellWidth / 2 -
                           (oddShifted && !evenUnshifted ? cellWidth / 2 : 0.0);
    const double originY = (size.height() - rows * cellHeight) / 2 + cellHeight / 2;

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen wallPen(WallEdge, std::max(0.5, cellHeight / 24));
    for (std::int32_t row = top; row <= bottom; ++row) {
        for (std::int32_t col = left; col <= right; ++col) {
            const std::int32_t index = row * level.width + col;
            if (outside[static_cast<std::size_t>(index)]) continue;
            const std::uint8_t cell = level.cells[static_cast<std::size_t>(index)];
            const QPointF centre(originX + (col - left + (row % 2 != 0 ? 0.5 : 0.0)) * cellWidth,
                                 originY + (row - top) * RowStep * cellHeight);
            // Slightly larger than the grid, so neighbouring hexagons meet without hairline gaps.
            const QPolygonF hexagon = Hexagon(centre, cellWidth + 0.6, cellHeight + 0.6);
            if ((cell & SolidMask) != 0) {
                painter.setPen(wallPen);
                painter.setBrush(WallColour);
                painter.drawPolygon(hexagon);
                continue;
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(FloorColour);
            painter.drawPolygon(hexagon);
            const double r = cellWidth / 2;
            const bool target = (cell & TargetBit) != 0;
            if ((cell & BoxBit) != 0) {
                painter.setPen(QPen(BoxEdge, std::max(0.5, r / 8)));
                painter.setBrush(target ? BoxOnTargetColour : BoxColour);
                painter.drawRoundedRect(QRectF(centre.x() - r * 0.62, centre.y() - r * 0.62, r * 1.24, r * 1.24),
                                        r * 0.2, r * 0.2);
            } else if (target) {
                painter.setPen(QPen(TargetColour, std::max(0.75, r / 5)));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(centre, r * 0.42, r * 0.42);
            }
            if (index == level.personCell) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(PersonColour);
                painter.drawEllipse(centre, r * 0.5, r * 0.5);
            }
        }
    }
    return image;
}
