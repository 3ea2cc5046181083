// The skins and icons we draw: exact hexagons, files the game reads at the intended tile size, seamless boards.
#include "art/AppIcon.h"
#include "art/HexTileMask.h"
#include "art/SkinArtist.h"

#include "shell/BoardPainter.h"
#include "shell/Skin.h"
#include "shell/SkinTileTable.h"
#include "LevelText.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Compared only after Opaque has forced the alpha byte, so a white pixel counts as white whatever
// its alpha.
const QRgb white = qRgb(255, 255, 255);

// Sets the alpha byte to full, so colours compare on RGB alone: 0x00FFFFFF becomes 0xFFFFFFFF,
// which equals white.
QRgb Opaque(QRgb colour) { return colour | 0xFF000000u; }

// Rows 0 to 5 hold the still pictures and the frames, every one a hexagon; row 6 is spare and left blank.
bool UsedRow(int row) { return row < 6; }

// Tile (column, row) starts at pixel (column * tileWidth, row * tileHeight); at 24 x 28, tile (2,
// 1) starts at (48, 28).
QImage TileOf(const QImage& skin, const SkinDesign& design, TilePos tile) {
    return skin.copy(tile.column * design.tileWidth, tile.row * design.tileHeight, design.tileWidth,
                     design.tileHeight);
}

}  // namespace

TEST(HexTileMask, TwentyFourByTwentyEightMatchesTheBuiltinHexagon) {
    // Width in pixels of the hexagon on each of the 28 rows, top to bottom, widest through the
    // middle.
    const int builtinRows[28] = {2,  6,  8,  12, 16, 18, 22, 24, 24, 24, 24, 24, 24, 24,
                                 24, 24, 24, 24, 24, 24, 24, 22, 18, 16, 12, 8,  6,  2};
    const HexTileMask mask(24, 28);
    for (int y = 0; y < 28; ++y) {
        SCOPED_TRACE(y);
        // Each row is centred: a width of 2 gives left = (24 - 2) / 2 = 11, so only x = 11 and 12
        // are inside.
        const int left = (24 - builtinRows[y]) / 2;
        for (int x = 0; x < 24; ++x) EXPECT_EQ(mask.Contains(x, y), x >= left && x < left + builtinRows[y]) << x;
    }
}

TEST(HexTileMask, OnlySizesOfWholePixelStepsTile) {
    struct Case {
        int width, height;
        bool fits;
    };
    // Each size must give the same answer twice: Fits reports it, and DrawSkin returns a null
    // image exactly when it does not fit.
    const Case cases[] = {{24, 28, true}, {38, 44, true}, {48, 56, true}, {2, 4, true},
                          {25, 28, false}, {24, 30, false}, {0, 0, false}, {24, 2, false}};
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.width << " x " << t.height);
        EXPECT_EQ(HexTileMask::Fits(t.width, t.height), t.fits);
        // The design braces are slot 1, name "probe", the Daylight theme, then the width and
        // height under test.
        EXPECT_EQ(DrawSkin({1, "probe", SkinTheme::Daylight, t.width, t.height}).isNull(), !t.fits);
    }
}

TEST(UserSkins, LoadInTheGameAtTheirTileSize) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // WriteUserSkins returns how many skin files it wrote; each one is then loaded back by its
    // slot's file name.
    ASSERT_EQ(WriteUserSkins(folder.path()), 4);
    for (const SkinDesign& design : UserSkinDesigns()) {
        SCOPED_TRACE(design.name);
        Skin skin;
        ASSERT_TRUE(LoadSkinFile(QDir(folder.path()).filePath(SkinFileName(design.slot)), skin));
        // MeasureSkin works the tile size back out from the whole picture's size, and it must
        // match the design's tile size.
        EXPECT_EQ(MeasureSkin(skin.picture.width(), skin.picture.height()),
                  (TileSize{design.tileWidth, design.tileHeight}));
        // The Classic theme must load with a colour table and every other theme as halftone.
        EXPECT_EQ(skin.paletteKind,
                  design.theme == SkinTheme::Classic ? PaletteKind::ColourTable : PaletteKind::Halftone);
    }
}

// White is transparent when tiles are combined: a white pixel inside a hexagon would show a hole, and
// anything drawn outside it would cover the neighbouring cell.
// Every theme also at a tile size of none of our designs, as the game may draw them at run time.
TEST(UserSkins, EachTileFillsItsHexagonAndNothingElse) {
    std::vector<SkinDesign> designs(UserSkinDesigns().begin(), UserSkinDesigns().end());
    // Slot 0 and a 62 x 72 tile, one per theme, appended after the real designs.
    for (const SkinDesign& design : UserSkinDesigns()) designs.push_back({0, design.name, design.theme, 62, 72});
    for (const SkinDesign& design : designs) {
        SCOPED_TRACE(testing::Message() << design.name << " " << design.tileWidth << " x " << design.tileHeight);
        const QImage skin = DrawSkin(design.theme, design.tileWidth, design.tileHeight);
        // A sheet is 4 tiles across and 7 rows down.
        ASSERT_EQ(skin.size(), QSize(4 * design.tileWidth, 7 * design.tileHeight));
        const HexTileMask mask(design.tileWidth, design.tileHeight);
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 4; ++column) {
                SCOPED_TRACE(testing::Message() << "tile " << column << "," << row);
                const QImage tile = TileOf(skin, design, {column, row});
                int holes = 0, spills = 0;
                for (int y = 0; y < tile.height(); ++y)
                    for (int x = 0; x < tile.width(); ++x) {
                        const bool isWhite = Opaque(tile.pixel(x, y)) == white;
                        // Row 6 counts as outside at every pixel, so that spare row must be
                        // entirely white.
                        const bool inside = UsedRow(row) && mask.Contains(x, y);
                        // A hole is white inside the hexagon; a spill is any other colour outside
                        // it.
                        holes += inside && isWhite ? 1 : 0;
                        spills += !inside && !isWhite ? 1 : 0;
                    }
                EXPECT_EQ(holes, 0);
                EXPECT_EQ(spills, 0);
            }
    }
}

TEST(UserSkins, PicturesThePlayerMustTellApartDiffer) {
    struct Pair {
        const char* name;
        TilePos a, b;
    };
    // Tile positions are written {column, row}.
    std::vector<Pair> pairs = {
        {"floor and target", {0, 0}, {0, 1}},
        {"box and box on target", {2, 0}, {2, 1}},
        {"person and person on target", {1, 0}, {1, 1}},
        {"floor and wall", {0, 0}, {3, 1}},
        {"box and person", {2, 0}, {1, 0}},
    };
    // Every animation frame differs from the still picture and from the other frames of its row.
    const TilePos stills[4] = {{1, 0}, {1, 1}, {2, 0}, {2, 1}};
    for (int row = 2; row < 6; ++row)
        for (int frame = 0; frame < 4; ++frame) {
            pairs.push_back({"frame and still", {frame, row}, stills[row - 2]});
            // Starting other at frame + 1 takes each pair of frames once, six pairs per row.
            for (int other = frame + 1; other < 4; ++other) pairs.push_back({"two frames", {frame, row}, {other, row}});
        }
    for (const SkinDesign& design : UserSkinDesigns()) {
        const QImage skin = DrawSkin(design);
        for (const Pair& pair : pairs) {
            SCOPED_TRACE(testing::Message() << design.name << ": " << pair.name << " (" << pair.a.column << ","
                                            << pair.a.row << ") (" << pair.b.column << "," << pair.b.row << ")");
            // QImage inequality compares pixel contents, so two tiles must differ in at least one
            // pixel.
            EXPECT_NE(TileOf(skin, design, pair.a), TileOf(skin, design, pair.b));
        }
    }
}

// The game's own painter lays the tiles on the board: no white may show anywhere in the board's rectangle,
// whichever parity the board's first row falls on.
TEST(UserSkins, BoardsPaintWithoutSeams) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(WriteUserSkins(folder.path()), 4);
    const std::vector<std::string> level = {
        "  # # # # # #",
        " # - . $ - - #",
        "# - @ # * - #",
        " # $ - - . - #",
        "  # # # # # #",
    };
    for (const SkinDesign& design : UserSkinDesigns()) {
        Skin skin;
        ASSERT_TRUE(LoadSkinFile(QDir(folder.path()).filePath(SkinFileName(design.slot)), skin));
        // A row offset of 1 and one of 2 put the board's first row on screen rows of both
        // parities, so both stagger alignments are painted.
        for (const std::int32_t rowOffset : {1, 2}) {
            SCOPED_TRACE(testing::Message() << design.name << ", first board row on screen row " << rowOffset);
            const auto board = LevelFromRows(level);
            ASSERT_NE(board, nullptr);
            BoardGeometry geometry;
            geometry.tileWidth = design.tileWidth;
            geometry.tileHeight = design.tileHeight;
            geometry.boardColOffset = 1;
            geometry.boardRowOffset = rowOffset;
            PaintState state;
            state.board = board.get();
            const PixelRect area = geometry.BoardRect(board->width, board->height);
            QImage painted;
            // A positive result is required before the painted pixels are counted.
            ASSERT_GT(PaintBoard(geometry, skin, MakeTileTable(), state, area, painted), 0);
            int gaps = 0;
            for (int y = 0; y < painted.height(); ++y)
                for (int x = 0; x < painted.width(); ++x) gaps += Opaque(painted.pixel(x, y)) == white ? 1 : 0;
            EXPECT_EQ(gaps, 0);
        }
    }
}

TEST(AppIcon, IsAHexagonOnATransparentSquare) {
    for (const std::int32_t size : AppIconSizes) {
        SCOPED_TRACE(size);
        const QImage icon = DrawAppIcon(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        // The corners must be fully transparent and the centre fully opaque.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }
    // A size of 4 yields a null image.
    EXPECT_TRUE(DrawAppIcon(4).isNull());
}
