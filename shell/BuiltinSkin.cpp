// Draws the built-in skin: hexagon tiles for floor, target, wall, box and person with their animation frames.
#include "shell/BuiltinSkin.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int TileW = 24;
constexpr int TileH = 28;

// The sixteen colours in the order of the colour table.
enum Colour : uchar {
    Black, Maroon, Green, Olive, Navy, Purple, Teal, Silver,
    Grey, Red, Lime, Yellow, Blue, Fuchsia, Aqua, White,
};

const QRgb colourTable[16] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// Widths of the hexagon's pixel rows; each row is centred in the tile. Rows 21 to 27 of one tile and
// rows 0 to 6 of the tiles below it fill each other's gaps exactly, so neighbouring tiles never overlap.
constexpr int hexRowWidth[TileH] = {
    2, 6, 8, 12, 16, 18, 22,
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
    22, 18, 16, 12, 8, 6, 2,
};

bool InHexagon(int x, int y) {
    if (x < 0 || y < 0 || x >= TileW || y >= TileH) return false;
    const int left = (TileW - hexRowWidth[y]) / 2;
    return x >= left && x < left + hexRowWidth[y];
}

// How many pixel steps (up, down, left, right) a pixel lies inside the hexagon's edge: 1 on the outline.
int Depth(int x, int y) {
    if (!InHexagon(x, y)) return 0;
    for (int d = 1;; ++d) {
        if (!InHexagon(x - d, y) || !InHexagon(x + d, y) || !InHexagon(x, y - d) || !InHexagon(x, y + d)) return d;
    }
}

// Drawing on one tile of the skin; every drawing call stays inside the tile's hexagon.
class Tile {
public:
    Tile(QImage& image, int column, int row) : image(image), x0(column * TileW), y0(row * TileH) {}

    void Set(int x, int y, Colour colour) {
        if (InHexagon(x, y)) image.setPixel(x0 + x, y0 + y, colour);
    }

    // A light floor with a grey edge, so that walls, boxes and the person stand out and the cells show.
    void Floor() {
        for (int y = 0; y < TileH; ++y)
            for (int x = 0; x < TileW; ++x) Set(x, y, Depth(x, y) == 1 ? Grey : Silver);
    }

    void Target() {
        for (int y = 0; y < TileH; ++y)
            for (int x = 0; x < TileW; ++x) {
                const int depth = Depth(x, y);
                Set(x, y, depth == 1 ? Grey : depth == 2 ? Red : Olive);
            }
    }

    // A dark bevelled block, far from the floor's light grey; the rim colours are given so that row 6 can
    // hold a mirrored spare.
    void Wall(Colour leftRim, Colour rightRim) {
        for (int y = 0; y < TileH; ++y)
            for (int x = 0; x < TileW; ++x) {
                const int depth = Depth(x, y);
                Colour colour = Navy;
                if (depth <= 2) {
                    colour = x < TileW / 2 ? leftRim : rightRim;
                    // Dark corners mark where three tiles meet, so a run of walls still shows its cells.
                    const bool topOrBottom = y <= 1 || y >= TileH - 2;
                    const bool side = (x <= 1 || x >= TileW - 2) && (y <= 8 || y >= TileH - 9);
                    if (topOrBottom || side) colour = Black;
                }
                Set(x, y, colour);
            }
    }

    // An upright ellipse of radii rx, ry around (cx, cy), with a red rim, a dark crescent at the lower right
    // and a small highlight at the upper left.
    void Disc(double cx, double cy, double rx, double ry, Colour body, Colour shade, Colour highlight) {
        for (int y = 0; y < TileH; ++y)
            for (int x = 0; x < TileW; ++x) {
                const double dx = x + 0.5 - cx;
                const double dy = y + 0.5 - cy;
                if (!Inside(dx, dy, rx, ry)) continue;
                Colour colour = body;
                if (!Inside(dx, dy, rx - 1.2, ry - 1.2)) {
                    colour = Red;
                } else if (!Inside(dx, dy, rx - 2.4, ry - 2.4) && dx + dy > 0) {
                    colour = shade;
                } else if (Inside(dx + rx * 0.4, dy + ry * 0.4, rx * 0.22, ry * 0.22)) {
                    colour = highlight;
                }
                Set(x, y, colour);
            }
    }

    // A short bar through (cx, cy) at the given angle from the vertical, kept within radius length.
    void Bar(double cx, double cy, double angle, double length, Colour colour) {
        const double ux = std::sin(angle);
        const double uy = -std::cos(angle);
        for (int y = 0; y < TileH; ++y)
            for (int x = 0; x < TileW; ++x) {
                const double dx = x + 0.5 - cx;
                const double dy = y + 0.5 - cy;
                const double along = dx * ux + dy * uy;
                const double across = dx * uy - dy * ux;
                if (std::abs(along) <= length && std::abs(across) <= 0.75) Set(x, y, colour);
            }
    }

    void Fill(int left, int top, int width, int height, Colour colour) {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) image.setPixel(x0 + x, y0 + y, colour);
    }

private:
    static bool Inside(double dx, double dy, double rx, double ry) {
        if (rx <= 0 || ry <= 0) return false;
        return (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1.0;
    }

    QImage& image;
    int x0;
    int y0;
};

constexpr double CentreX = TileW / 2.0;
constexpr double CentreY = TileH / 2.0;
constexpr double BoxRadius = 7.6;     // sixteen pixels across
constexpr double PersonRadius = 5.6;  // twelve pixels across

void Ground(Tile& tile, bool onTarget) {
    if (onTarget) {
        tile.Target();
    } else {
        tile.Floor();
    }
}

// Frame 0 is the box at rest; each later frame is lower and wider, its bottom sinking a little.
void Box(Tile& tile, bool onTarget, int frame) {
    Ground(tile, onTarget);
    const double ry = BoxRadius - 1.5 * frame;
    const double rx = BoxRadius + 0.6 * frame;
    const double bottom = CentreY + BoxRadius + 0.5 * frame;
    tile.Disc(CentreX, bottom - ry, rx, ry, Lime, Green, Yellow);
}

// The person's inner bar turns by an eighth of a circle a frame, so four frames make it look round.
void Person(Tile& tile, bool onTarget, int frame) {
    Ground(tile, onTarget);
    tile.Disc(CentreX, CentreY, PersonRadius, PersonRadius, Maroon, Maroon, Maroon);
    tile.Bar(CentreX, CentreY, frame * std::numbers::pi / 4, PersonRadius - 2.0, Red);
}

}  // namespace

QImage MakeBuiltinSkin() {
    QImage image(BuiltinSkinWidth, BuiltinSkinHeight, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(std::begin(colourTable), std::end(colourTable)));
    image.fill(White);

    Tile floor(image, 0, 0);
    floor.Floor();
    Tile person(image, 1, 0);
    Person(person, false, 0);
    Tile box(image, 2, 0);
    Box(box, false, 0);

    // Not drawn by the game: a dark square with a few silver dots.
    Tile square(image, 3, 0);
    square.Fill(0, 2, TileW, TileW, Black);
    for (int i = 0; i < 4; ++i) square.Fill(4 + 5 * i, 6 + 6 * i, 1, 1, Silver);

    Tile target(image, 0, 1);
    target.Target();
    Tile personOnTarget(image, 1, 1);
    Person(personOnTarget, true, 0);
    Tile boxOnTarget(image, 2, 1);
    Box(boxOnTarget, true, 0);
    Tile wall(image, 3, 1);
    wall.Wall(Blue, Black);

    for (int frame = 0; frame < 4; ++frame) {
        Tile personFrame(image, frame, 2);
        Person(personFrame, false, frame);
        Tile personOnTargetFrame(image, frame, 3);
        Person(personOnTargetFrame, true, frame);
        Tile boxFrame(image, frame, 4);
        Box(boxFrame, false, frame);
        Tile boxOnTargetFrame(image, frame, 5);
        Box(boxOnTargetFrame, true, frame);
    }

    // Row 6, not drawn by the game: two spare walls and a sample of the colours.
    Tile mirroredWall(image, 0, 6);
    mirroredWall.Wall(Black, Blue);
    Tile darkWall(image, 1, 6);
    darkWall.Wall(Black, Black);
    Tile sample(image, 2, 6);
    for (int i = 0; i < 16; ++i) sample.Fill((i % 4) * 6, 2 + (i / 4) * 6, 6, 6, static_cast<Colour>(i));
    return image;
}

QImage BuiltinSkinAt(std::int32_t tileWidth, std::int32_t tileHeight) {
    if (tileWidth <= 0 || tileHeight <= 0) return {};
    const QImage natural = MakeBuiltinSkin().convertToFormat(QImage::Format_RGB32);
    if (tileWidth == TileW && tileHeight == TileH) return natural;
    constexpr int Columns = BuiltinSkinWidth / TileW;
    constexpr int Rows = BuiltinSkinHeight / TileH;
    QImage scaled(Columns * tileWidth, Rows * tileHeight, QImage::Format_RGB32);
    // Each pixel takes the nearest one of its own tile: a pixel of one tile lies exactly where its neighbour's
    // gap was, so the hexagons keep filling each other's gaps at any size whose half and quarter steps are
    // whole pixels, where smooth scaling would leave a light seam between the rows.
    for (int y = 0; y < scaled.height(); ++y) {
        const int row = y / tileHeight;
        const int sourceY = row * TileH + (y % tileHeight) * TileH / tileHeight;
        const auto* source = reinterpret_cast<const QRgb*>(natural.constScanLine(sourceY));
        auto* out = reinterpret_cast<QRgb*>(scaled.scanLine(y));
        for (int x = 0; x < scaled.width(); ++x) {
            const int column = x / tileWidth;
            out[x] = source[column * TileW + (x % tileWidth) * TileW / tileWidth];
        }
    }
    return scaled;
}
