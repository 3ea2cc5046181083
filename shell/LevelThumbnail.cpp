// Drawing a whole level small: our own skins drawn anew at a small tile size, anything else plainly.
#include "shell/LevelThumbnail.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "art/HexTileMask.h"
#include "board/Board.h"
#include "shell/BoardGeometry.h"
#include "shell/BoardPainter.h"

namespace {

// Below this many device pixels a skin's tile shows its pattern rather than its content, and the plain
// drawing reads better.
constexpr std::int32_t SmallestSkinTile = 8;
// Tile sizes of one skin kept at a time; a collection's levels use only a handful.
constexpr std::size_t SizedSkinsKept = 24;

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

// The area of a level a picture shows: the walls and what they enclose, without the floor outside them.
struct DrawnArea {
    std::vector<bool> outside;  // per cell: reached from the Board's outside ring without crossing a wall
    std::int32_t left = 0, right = -1, top = 0, bottom = -1;  // in cells
    // The horizontal extent in half cells, as odd rows lie half a cell to the right of even ones.
    std::int32_t leftHalf = 0, rightHalf = 0;

    bool Empty() const { return right < 0; }
    bool Drawn(std::int32_t index) const { return !outside[static_cast<std::size_t>(index)]; }
    double Columns() const { return (rightHalf - leftHalf) / 2.0; }
    // Half cells from the drawn area's left edge to the left edge of a cell.
    std::int32_t HalvesFromLeft(std::int32_t col, std::int32_t row) const { return 2 * col + (row & 1) - leftHalf; }
};

DrawnArea FindDrawnArea(const Board& level) {
    DrawnArea area;
    area.outside.assign(static_cast<std::size_t>(level.Size()), false);
    auto open = [&](std::int32_t i) {
        const std::uint8_t cell = level.cells[static_cast<std::size_t>(i)];
        return cell == OutsideCode || (cell & SolidMask) == 0;
    };
    std::vector<std::int32_t> stack;
    for (std::int32_t i = 0; i < level.width; ++i) {
        if (open(i)) {
            area.outside[static_cast<std::size_t>(i)] = true;
            stack.push_back(i);
        }
    }
    while (!stack.empty()) {
        const std::int32_t at = stack.back();
        stack.pop_back();
        for (int d = 0; d < 6; ++d) {
            const std::int32_t next = level.Neighbour(at, d);
            if (next < 0 || next >= level.Size() || area.outside[static_cast<std::size_t>(next)] || !open(next)) continue;
            area.outside[static_cast<std::size_t>(next)] = true;
            stack.push_back(next);
        }
    }
    area.left = level.width;
    area.top = level.height;
    area.leftHalf = 2 * level.width + 1;
    for (std::int32_t i = 0; i < level.Size(); ++i) {
        if (!area.Drawn(i)) continue;
        const std::int32_t col = i % level.width;
        const std::int32_t row = i / level.width;
        area.left = std::min(area.left, col);
        area.right = std::max(area.right, col);
        area.top = std::min(area.top, row);
        area.bottom = std::max(area.bottom, row);
        area.leftHalf = std::min(area.leftHalf, 2 * col + (row & 1));
        area.rightHalf = std::max(area.rightHalf, 2 * col + (row & 1) + 2);
    }
    return area;
}

bool Drawable(const Board& level) {
    return level.width > 0 && level.height > 0 && static_cast<std::int32_t>(level.cells.size()) == level.Size();
}

QImage EmptyPicture(QSize size, qreal ratio) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

void DrawPlain(const Board& level, const DrawnArea& area, const ThumbnailColours& colours, QSize size, QImage& image) {
    const double columns = area.Columns();
    const double rows = (area.bottom - area.top) * RowStep + 1.0;
    const double cellHeight = std::min(size.width() / (columns * HexRatio), size.height() / rows);
    const double cellWidth = cellHeight * HexRatio;
    const double originX = (size.width() - columns * cellWidth) / 2 + cellWidth / 2;
    const double originY = (size.height() - rows * cellHeight) / 2 + cellHeight / 2;

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen wallPen(colours.wallEdge, std::max(0.5, cellHeight / 24));
    for (std::int32_t row = area.top; row <= area.bottom; ++row) {
        for (std::int32_t col = area.left; col <= area.right; ++col) {
            const std::int32_t index = row * level.width + col;
            if (!area.Drawn(index)) continue;
            const std::uint8_t cell = level.cells[static_cast<std::size_t>(index)];
            const QPointF centre(originX + area.HalvesFromLeft(col, row) * cellWidth / 2,
                                 originY + (row - area.top) * RowStep * cellHeight);
            // Slightly larger than the grid, so neighbouring hexagons meet without hairline gaps.
            const QPolygonF hexagon = Hexagon(centre, cellWidth + 0.6, cellHeight + 0.6);
            if ((cell & SolidMask) != 0) {
                painter.setPen(wallPen);
                painter.setBrush(colours.wall);
                painter.drawPolygon(hexagon);
                continue;
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(colours.floor);
            painter.drawPolygon(hexagon);
            const double r = cellWidth / 2;
            const bool target = (cell & TargetBit) != 0;
            if ((cell & BoxBit) != 0) {
                painter.setPen(QPen(colours.boxEdge, std::max(0.5, r / 8)));
                painter.setBrush(target ? colours.boxOnTarget : colours.box);
                painter.drawRoundedRect(QRectF(centre.x() - r * 0.62, centre.y() - r * 0.62, r * 1.24, r * 1.24),
                                        r * 0.2, r * 0.2);
            } else if (target) {
                painter.setPen(QPen(colours.target, std::max(0.75, r / 5)));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(centre, r * 0.42, r * 0.42);
            }
            if (index == level.personCell) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(colours.person);
                painter.drawEllipse(centre, r * 0.5, r * 0.5);
            }
        }
    }
}

// The pixel width and height of the drawn area in tiles of tile.width x tile.height.
QSize AreaPixels(const DrawnArea& area, TileSize tile) {
    return QSize((area.rightHalf - area.leftHalf) * tile.width / 2,
                 3 * (area.bottom - area.top) * tile.height / 4 + tile.height);
}

// The middle of one tile of a skin picture; the edges hold the ground and the neighbouring tiles' overlap.
std::vector<QRgb> TileMiddle(const Skin& skin, const TileTable& table, std::int32_t code) {
    const TileSize natural = MeasureSkin(skin.picture.width(), skin.picture.height());
    const TilePos at = table[static_cast<std::size_t>(code)];
    std::vector<QRgb> pixels;
    for (std::int32_t y = natural.height / 4; y < natural.height * 3 / 4; ++y) {
        for (std::int32_t x = natural.width / 4; x < natural.width * 3 / 4; ++x) {
            const QPoint p(at.column * natural.width + x, at.row * natural.height + y);
            if (skin.picture.rect().contains(p)) pixels.push_back(skin.picture.pixel(p));
        }
    }
    return pixels;
}

int Difference(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The most common colour among pixels, by buckets of similar colours, as the mean of its bucket; so a box
// with a dark outline and a light bevel reads as the colour of its face. Invalid when there are too few.
QColor CommonColour(const std::vector<QRgb>& pixels, std::size_t fewest) {
    if (pixels.size() < std::max<std::size_t>(fewest, 1)) return {};
    auto bucket = [](QRgb p) { return (qRed(p) >> 5) << 6 | (qGreen(p) >> 5) << 3 | (qBlue(p) >> 5); };
    std::array<std::int32_t, 512> count{};
    for (QRgb p : pixels) ++count[static_cast<std::size_t>(bucket(p))];
    const auto best = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
    std::int64_t r = 0, g = 0, b = 0, n = 0;
    for (QRgb p : pixels) {
        if (bucket(p) != best) continue;
        r += qRed(p);
        g += qGreen(p);
        b += qBlue(p);
        ++n;
    }
    return QColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
}

}  // namespace

ThumbnailColours ColoursOfSkin(const Skin& skin) {
    ThumbnailColours colours;
    if (!skin.Loaded()) return colours;
    const TileTable table = MakeTileTable();
    const std::vector<QRgb> floorPixels = TileMiddle(skin, table, TileCode::Floor);
    const QColor floor = CommonColour(floorPixels, 1);
    if (!floor.isValid()) return colours;
    colours.floor = floor;
    if (const QColor wall = CommonColour(TileMiddle(skin, table, TileCode::Wall), 1); wall.isValid()) {
        colours.wall = wall;
        colours.wallEdge = wall.darker(130);
    }
    // A box, a target or the person is what its tile shows that the floor tile does not.
    const std::size_t fewest = floorPixels.size() / 10;
    auto shown = [&](std::int32_t code, QColor& colour) {
        std::vector<QRgb> differing;
        for (QRgb p : TileMiddle(skin, table, code))
            if (Difference(p, floor.rgb()) > 60) differing.push_back(p);
        if (const QColor found = CommonColour(differing, fewest); found.isValid()) colour = found;
    };
    shown(TileCode::Box, colours.box);
    shown(TileCode::BoxOnTarget, colours.boxOnTarget);
    shown(TileCode::Target, colours.target);
    shown(TileCode::Person, colours.person);
    colours.boxEdge = colours.box.darker(160);
    return colours;
}

LevelThumbnail::LevelThumbnail(const Skin* from) : tileTable(MakeTileTable()) {
    if (from == nullptr || !from->Loaded()) return;
    skin = *from;
    ownSkin = skin.design != 0;
    colours = ColoursOfSkin(skin);
}

TileSize LevelThumbnail::SkinTileFor(const Board& level, QSize size, qreal ratio) const {
    if (!ownSkin || !Drawable(level)) return {0, 0};
    const DrawnArea area = FindDrawnArea(level);
    if (area.Empty()) return {0, 0};
    const QSize device = size * ratio;
    const TileSize natural = MeasureSkin(skin.picture.width(), skin.picture.height());
    const double shape = static_cast<double>(natural.height) / natural.width;
    // Our skins need an even width and a height divisible by four; the height keeps the skin's proportion
    // as nearly as that allows.
    auto heightFor = [shape](std::int32_t w) {
        return std::max<std::int32_t>(4, static_cast<std::int32_t>(std::lround(w * shape / 4)) * 4);
    };
    const double widest = std::min(device.width() / area.Columns(),
                                   device.height() / ((area.bottom - area.top) * RowStep + 1.0) / shape);
    for (auto w = static_cast<std::int32_t>(widest) / 2 * 2 + 2; w >= SmallestSkinTile; w -= 2) {
        const TileSize tile{w, heightFor(w)};
        if (tile.height < SmallestSkinTile) break;
        const QSize pixels = AreaPixels(area, tile);
        if (pixels.width() <= device.width() && pixels.height() <= device.height()) return tile;
    }
    return {0, 0};
}

QImage LevelThumbnail::SkinPicture(TileSize tile) const {
    const std::pair<std::int32_t, std::int32_t> key(tile.width, tile.height);
    {
        const std::lock_guard<std::mutex> lock(sizedMutex);
        if (const auto found = sized.find(key); found != sized.end()) return found->second;
    }
    // Drawn outside the lock so that threads drawing other sizes do not wait; two threads may both draw a
    // new size, and the second copy is simply dropped.
    QImage picture = SkinPictureAt(skin, tile.width, tile.height);
    const std::lock_guard<std::mutex> lock(sizedMutex);
    if (sized.size() >= SizedSkinsKept) sized.clear();
    sized.emplace(key, picture);
    return picture;
}

QImage LevelThumbnail::Draw(const Board& level, QSize size, qreal ratio) const {
    QImage image = EmptyPicture(size, ratio);
    if (!Drawable(level)) return image;
    const DrawnArea area = FindDrawnArea(level);
    if (area.Empty()) return image;

    const TileSize tile = SkinTileFor(level, size, ratio);
    Skin small = skin;
    if (tile.width > 0) small.picture = SkinPicture(tile);
    if (tile.width <= 0 || small.picture.isNull()) {
        DrawPlain(level, area, colours, size, image);
        return image;
    }

    // The board painter draws whole rectangles of the grid; only the drawn cells' hexagons are kept. All of
    // it in device pixels, where the hexagons' edges are exact.
    const QSize device = image.size();
    const QSize pixels = AreaPixels(area, tile);
    BoardGeometry geometry;
    geometry.tileWidth = tile.width;
    geometry.tileHeight = tile.height;
    geometry.boardColOffset = 1;
    geometry.boardRowOffset = 1;
    const std::int32_t partLeft = area.leftHalf * tile.width / 2;
    geometry.originX = (device.width() - pixels.width()) / 2 - partLeft;
    geometry.originY = (device.height() - pixels.height()) / 2 - 3 * area.top * tile.height / 4;
    PaintState state;
    state.board = &level;
    QImage painted;
    if (PaintBoard(geometry, small, tileTable, state, PixelRect{0, 0, device.width(), device.height()}, painted) == 0) {
        DrawPlain(level, area, colours, size, image);
        return image;
    }

    image.setDevicePixelRatio(1);
    {
        QPainter painter(&image);
        const HexTileMask mask(tile.width, tile.height);
        for (std::int32_t row = area.top; row <= area.bottom; ++row) {
            for (std::int32_t col = area.left; col <= area.right; ++col) {
                if (!area.Drawn(row * level.width + col)) continue;
                const PixelRect cell = geometry.CellRect(col, row);
                painter.setClipRegion(mask.Region(cell.left, cell.top));
                painter.drawImage(QPoint(cell.left, cell.top), painted, QRect(cell.left, cell.top, tile.width, tile.height));
            }
        }
    }
    image.setDevicePixelRatio(ratio);
    return image;
}
