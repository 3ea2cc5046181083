// The built-in skin: its size and colours, the hexagon every used tile is cut to, and its animation frames.
#include "shell/BuiltinSkin.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Coloured width of each of the 28 rows of a 24-pixel-wide tile. The table is symmetric top to
// bottom, and rows 7 to 20 are the full 24 pixels. Every width is even, so each row centres
// exactly.
constexpr int hexRowWidth[28] = {2, 6, 8, 12, 16, 18, 22, 24, 24, 24, 24, 24, 24, 24,
                                 24, 24, 24, 24, 24, 24, 24, 22, 18, 16, 12, 8, 6, 2};

bool InHexagon(int x, int y) {
    // The row is centred in the 24 columns, so row 0 (width 2) starts at column 11 and covers
    // columns 11 and 12. y must lie in 0..27, the rows of the table.
    const int left = (24 - hexRowWidth[y]) / 2;
    return x >= left && x < left + hexRowWidth[y];
}

const QRgb white = qRgb(255, 255, 255);

// Tiles sit on a grid of 24 by 28 pixels, so pixel (3, 4) of tile (2, 1) is image pixel (51, 32).
// The alpha byte is forced to opaque because qRgb values always carry full alpha, and so they can
// be compared directly.
QRgb Pixel(const QImage& skin, int column, int row, int x, int y) {
    return skin.pixel(column * 24 + x, row * 28 + y) | 0xFF000000;
}

// Only pixels inside the hexagon count, so the white margin around each tile never enters the set.
std::set<QRgb> Colours(const QImage& skin, int column, int row) {
    std::set<QRgb> colours;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 24; ++x)
            if (InHexagon(x, y)) colours.insert(Pixel(skin, column, row, x, y));
    return colours;
}

struct UsedTile {
    int column, row;
    bool plainHexagon;  // every pixel of the hexagon is coloured
};

// Rows 0 and 1 hold the single pictures: columns 0 to 2 of row 0, and columns 0 to 3 of row 1.
// Rows 2 to 5 hold four animation frames each. That makes 23 tiles, each marked plainHexagon, so
// every one is held to the exact row widths.
std::vector<UsedTile> UsedTiles() {
    std::vector<UsedTile> tiles = {{0, 0, true}, {1, 0, true}, {2, 0, true}, {0, 1, true},
                                   {1, 1, true}, {2, 1, true}, {3, 1, true}};
    for (int row = 2; row <= 5; ++row)
        for (int column = 0; column < 4; ++column) tiles.push_back({column, row, true});
    return tiles;
}

// The rows of a tile that hold anything but the floor.
std::pair<int, int> DiscRows(const QImage& skin, int column, int row) {
    // Tile (0, 0) is the floor and serves as the reference. Both rows stay -1 when the tile
    // matches the floor everywhere inside the hexagon. The scan runs top down, so first is set
    // once and last is overwritten with each later differing row.
    int first = -1, last = -1;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 24; ++x)
            if (InHexagon(x, y) && Pixel(skin, column, row, x, y) != Pixel(skin, 0, 0, x, y)) {
                if (first < 0) first = y;
                last = y;
            }
    return {first, last};
}

// Takes the margin as well, in row-major order, 672 pixels in all, so two tiles compare equal only
// if every pixel matches.
std::vector<QRgb> TilePixels(const QImage& skin, int column, int row) {
    std::vector<QRgb> pixels;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 24; ++x) pixels.push_back(Pixel(skin, column, row, x, y));
    return pixels;
}

}  // namespace

TEST(BuiltinSkin, HasTheSizeAndTheSixteenStandardColours) {
    const QImage skin = MakeBuiltinSkin();
    // 96 is 4 tile columns of 24 pixels, and 196 is 7 tile rows of 28.
    EXPECT_EQ(skin.width(), 96);
    EXPECT_EQ(skin.height(), 196);
    const QList<QRgb> expected = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    // The palette is compared entry by entry and in order. An image that is not indexed has an
    // empty colour table and fails here.
    EXPECT_EQ(skin.colorTable(), expected);
}

TEST(BuiltinSkin, EveryUsedTileIsAHexagonOfTheGivenRowWidths) {
    const QImage skin = MakeBuiltinSkin();
    for (const UsedTile& tile : UsedTiles()) {
        SCOPED_TRACE("tile " + std::to_string(tile.column) + ", " + std::to_string(tile.row));
        for (int y = 0; y < 28; ++y) {
            int coloured = 0, first = -1;
            for (int x = 0; x < 24; ++x) {
                const QRgb pixel = Pixel(skin, tile.column, tile.row, x, y);
                if (!InHexagon(x, y)) {
                    // An assertion rather than an expectation, so the first stray pixel ends the
                    // test instead of reporting hundreds more.
                    ASSERT_EQ(pixel, white) << "outside at " << x << ", " << y;
                }
                // Pixels outside the hexagon were already required to be white, so this counts the
                // coloured pixels inside it, along with the first one.
                if (pixel != white) {
                    if (first < 0) first = x;
                    ++coloured;
                }
            }
            // The count and the start column together catch both a white hole inside the hexagon
            // and a row that is shifted sideways.
            if (tile.plainHexagon) {
                EXPECT_EQ(coloured, hexRowWidth[y]) << "row " << y;
                EXPECT_EQ(first, (24 - hexRowWidth[y]) / 2) << "row " << y;
            }
        }
    }
}

TEST(BuiltinSkin, PicturesUseTheirColours) {
    const QImage skin = MakeBuiltinSkin();
    const QRgb black = qRgb(0, 0, 0), maroon = qRgb(128, 0, 0), olive = qRgb(128, 128, 0);
    const QRgb silver = qRgb(192, 192, 192), grey = qRgb(128, 128, 128), red = qRgb(255, 0, 0);
    const QRgb lime = qRgb(0, 255, 0), navy = qRgb(0, 0, 128), blue = qRgb(0, 0, 255);
    struct Case {
        const char* name;
        int column, row;
        std::set<QRgb> required;
    };
    const Case cases[] = {
        {"floor", 0, 0, {silver, grey}},
        {"target", 0, 1, {grey, red, olive}},
        {"wall", 3, 1, {black, navy, blue}},
        {"box", 2, 0, {silver, lime, red}},
        {"box on target", 2, 1, {olive, lime, red}},
        {"person", 1, 0, {silver, maroon, red}},
        {"person on target", 1, 1, {olive, maroon, red}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        const std::set<QRgb> colours = Colours(skin, t.column, t.row);
        for (QRgb colour : t.required) EXPECT_TRUE(colours.count(colour)) << std::hex << colour;
    }
    // The floor must hold nothing but these two colours. DiscRows relies on this, since it
    // measures every other tile against it.
    EXPECT_EQ(Colours(skin, 0, 0), (std::set<QRgb>{silver, grey}));
}

TEST(BuiltinSkin, FramesAnimate) {
    const QImage skin = MakeBuiltinSkin();
    for (int row = 2; row <= 5; ++row) {
        SCOPED_TRACE("frame row " + std::to_string(row));
        // All 6 pairs among the four frames of each row must differ somewhere.
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) EXPECT_NE(TilePixels(skin, a, row), TilePixels(skin, b, row)) << a << b;
    }
    // The box flattens toward the bottom: each frame is lower than the one before and does not rise.
    for (int frame = 1; frame < 4; ++frame) {
        SCOPED_TRACE("box frame " + std::to_string(frame));
        // Row 4 holds the box frames. If a frame matched the floor everywhere, both values would
        // be -1 and its height would be 0.
        const auto [top, bottom] = DiscRows(skin, frame, 4);
        const auto [previousTop, previousBottom] = DiscRows(skin, frame - 1, 4);
        // The span must strictly shrink from one frame to the next, while its bottom row may stay
        // put or move down.
        EXPECT_LT(bottom - top, previousBottom - previousTop);
        EXPECT_GE(bottom, previousBottom);
    }
}

// Scaled for a zoomed board, the tiles still fill each other's gaps: on a grid of floor tiles no pixel
// stays white, where smooth scaling left light seams between the rows.
TEST(BuiltinSkin, ScaledTilesMeetWithoutSeams) {
    // These sizes include the native 24 by 28, larger ones, and one smaller than native.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{24, 28}, {36, 40}, {50, 60}, {18, 20}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const QImage skin = BuiltinSkinAt(w, h);
        // The scaled skin keeps the layout of 4 columns by 7 rows of tiles.
        ASSERT_EQ(skin.size(), QSize(4 * w, 7 * h));
        QImage grid(6 * w, 6 * h, QImage::Format_RGB32);
        grid.fill(Qt::white);
        QPainter painter(&grid);
        // This AND-combines each source pixel with the grid, so a pixel stays white only where
        // every tile drawn over it is white there. Any coloured pixel darkens it.
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        // Rows and columns start at -1 and run past the grid, so partial tiles also cover its
        // borders.
        for (int r = -1; r < 9; ++r)
            for (int c = -1; c < 7; ++c)
                painter.drawImage(QPoint(c * w + (r % 2 ? w / 2 : 0), r * 3 * h / 4), skin, QRect(0, 0, w, h));
        painter.end();
        int white = 0;
        // Only the inner region from one tile to five tiles in is counted, away from the edges of
        // the grid.
        for (int y = h; y < 5 * h; ++y)
            for (int x = w; x < 5 * w; ++x) white += (grid.pixel(x, y) | 0xFF000000) == qRgb(255, 255, 255);
        EXPECT_EQ(white, 0);
    }
}
