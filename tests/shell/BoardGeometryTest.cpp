// The hexagonal screen grid: tile placement, hit testing, repaint rectangles and fitting the window.
#include "shell/BoardGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Pixel rows of a 24 x 28 hexagon tile, top to bottom, each centred.
constexpr int hexRowWidth[28] = {2, 6, 8, 12, 16, 18, 22, 24, 24, 24, 24, 24, 24, 24,
                                 24, 24, 24, 24, 24, 24, 24, 22, 18, 16, 12, 8, 6, 2};

// Tests whether pixel (x, y), relative to a tile's top-left corner, lies in the hexagon described
// by hexRowWidth; each row is centred, so row 0 with width 2 starts at (24 - 2) / 2 = 11 and
// covers x 11 and 12 only.
bool InHexagon(int x, int y) {
    if (x < 0 || y < 0 || x >= 24 || y >= 28) return false;
    const int left = (24 - hexRowWidth[y]) / 2;
    return x >= left && x < left + hexRowWidth[y];
}

// Only the two offsets are set; the tile size is left at its default, which the other tests read
// as 24 x 28.
BoardGeometry Geometry(int colOffset, int rowOffset) {
    BoardGeometry g;
    g.boardColOffset = colOffset;
    g.boardRowOffset = rowOffset;
    return g;
}

// The tile whose hexagon holds the pixel together with its eight neighbours, found by trying every tile;
// false for pixels on a hexagon's edge, where the hit test may round either way.
bool OwnerDeepInside(const BoardGeometry& g, int x, int y, CellPoint& owner) {
    // Rows are 21 pixels apart (three quarters of 28) and tiles 24 wide, so the owner of a pixel
    // lies within a couple of rows and columns of y / 21 and x / 24; the search tries that window
    // only, and never a negative screen row.
    for (int r = std::max(0, y / 21 - 2); r <= y / 21 + 1; ++r) {
        for (int c = x / 24 - 2; c <= x / 24 + 2; ++c) {
            const int tx = x - g.TileX(c, r);
            const int ty = y - g.TileY(r);
            // Requiring the whole 3 x 3 block around the pixel to be inside one hexagon skips
            // pixels on or beside an edge, where the hit test may round to either neighbour.
            bool inside = true;
            for (int dy = -1; dy <= 1 && inside; ++dy)
                for (int dx = -1; dx <= 1 && inside; ++dx) inside = InHexagon(tx + dx, ty + dy);
            if (inside) {
                // Screen column c maps back to board column c - boardColOffset + 1; BoardRow
                // converts the screen row.
                owner = {c - g.boardColOffset + 1, g.BoardRow(r)};
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Screen row r starts at y = 21 r and x = 24 c, moved half a tile on odd screen rows: 12 right
// when the board row there is odd, 12 left when it is even. With row offset 1, screen row 1 holds
// board row 1, so column 3 sits at 72 + 12 = 84; with row offset 2 it holds board row 0, giving
// 60.
TEST(BoardGeometry, PlacesTilesOnTheStaggeredGrid) {
    struct Case {
        const char* name;
        int colOffset, rowOffset, c, r, x, y;
    };
    const Case cases[] = {
        {"even screen row is never shifted", 0, 1, 3, 0, 72, 0},
        {"odd screen row holding an odd board row", 0, 1, 3, 1, 84, 21},
        {"odd screen row holding an even board row", 0, 2, 3, 1, 60, 21},
        {"even screen row with even row offset", 0, 2, 3, 2, 72, 42},
        {"shift applies outside the board too", 5, 2, 0, 3, -12, 63},
        {"rows overlap by a quarter tile", 0, 1, 0, 4, 0, 84},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        const BoardGeometry g = Geometry(t.colOffset, t.rowOffset);
        EXPECT_EQ(g.TileX(t.c, t.r), t.x);
        EXPECT_EQ(g.TileY(t.r), t.y);
    }
}

// Board row 'row' sits on screen row row + rowOffset - 1; column 1 with column offset 2 is screen
// column 2 at x 48. Whatever the row offset, odd board rows stand 12 pixels right of even ones:
// with offset 1 they are at 60 and 48, with offset 2 at 48 and 36.
TEST(BoardGeometry, OddBoardRowsStandHalfATileRightForEveryRowOffset) {
    for (int rowOffset = 0; rowOffset <= 5; ++rowOffset) {
        SCOPED_TRACE("row offset " + std::to_string(rowOffset));
        const BoardGeometry g = Geometry(2, rowOffset);
        for (int row = 1; row <= 6; ++row) {
            const int expected = 48 + (row % 2 == 1 ? 12 : 0) + (rowOffset % 2 == 0 ? -12 : 0);
            EXPECT_EQ(g.CellRect(1, row).left, expected) << "row " << row;
            EXPECT_EQ(g.CellRect(1, row).top, (3 * (row + rowOffset - 1) * 28) / 4);
        }
    }
}

// Rows overlap in the top 7 pixels of each 21-pixel band, and there the slanted upper edges decide
// between a row and the one above. With offsets (1, 1) cell (2, 2) starts at (48, 42), so (60, 42)
// is its top vertex, while (50, 43) lies left of its upper-left edge and belongs to cell (1, 1),
// whose shifted tile spans x 36 to 60; (49, 50) is below the overlap and stays in row 2.
TEST(BoardGeometry, CellFromPointFollowsTheSlantedUpperEdges) {
    struct Case {
        const char* name;
        int colOffset, rowOffset, x, y;
        CellPoint expected;
    };
    const Case cases[] = {
        {"tile centre", 1, 1, 60, 56, {2, 2}},
        {"top vertex of an even row", 1, 1, 60, 42, {2, 2}},
        {"above the upper-left edge, even row", 1, 1, 50, 43, {1, 1}},
        {"just below the upper-left edge, even row", 1, 1, 58, 48, {2, 2}},
        {"above the upper-right edge, even row", 1, 1, 70, 43, {2, 1}},
        {"lower in the band is always its own row", 1, 1, 49, 50, {2, 2}},
        {"above the upper-left edge, odd row", 1, 1, 62, 64, {2, 2}},
        {"above the upper-right edge, odd row", 1, 1, 82, 64, {3, 2}},
        {"even row offset: above the upper-left edge", 1, 2, 38, 64, {1, 1}},
        {"even row offset: below it", 1, 2, 48, 75, {2, 2}},
        {"left of a shifted row's first tile is the border", 0, 1, 5, 30, {0, 1}},
        {"above the board", 1, 2, 30, 5, {1, -1}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        // In the border case x 5 falls in the shifted tile of screen column -1, spanning -12 to
        // 12, reported as column 0; above the board the hit gives row -1.
        EXPECT_EQ(Geometry(t.colOffset, t.rowOffset).CellFromPoint(t.x, t.y), t.expected);
    }
}

// Checks every pixel of an 8 x 8 tile window wherever the drawn owner is unambiguous; more than
// half of the pixels must be checked, so the edge exclusion cannot quietly skip most of the grid.
TEST(BoardGeometry, CellFromPointAgreesWithTheHexagonPictureEverywhere) {
    const std::pair<int, int> offsets[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    for (auto [colOffset, rowOffset] : offsets) {
        SCOPED_TRACE("offsets " + std::to_string(colOffset) + ", " + std::to_string(rowOffset));
        const BoardGeometry g = Geometry(colOffset, rowOffset);
        int checked = 0;
        for (int y = 0; y < 8 * 21; ++y) {
            for (int x = 0; x < 8 * 24; ++x) {
                CellPoint owner;
                if (!OwnerDeepInside(g, x, y, owner)) continue;
                ++checked;
                const CellPoint hit = g.CellFromPoint(x, y);
                ASSERT_EQ(hit, owner) << "pixel " << x << ", " << y;
            }
        }
        EXPECT_GT(checked, 8 * 21 * 8 * 24 / 2);
    }
}

// A single tile's rectangle is 24 x 28, and BoardRect of a board must be the union of its inner
// cells' rectangles, rows and columns 1 to size - 2, so the outer ring takes no part; a width of 2
// leaves no inner column and an empty rectangle.
TEST(BoardGeometry, RepaintRectanglesCoverTheirTiles) {
    for (int rowOffset = 1; rowOffset <= 2; ++rowOffset) {
        SCOPED_TRACE("row offset " + std::to_string(rowOffset));
        const BoardGeometry g = Geometry(0, rowOffset);
        EXPECT_EQ(g.CellRect(3, 2).right - g.CellRect(3, 2).left, 24);
        EXPECT_EQ(g.CellRect(3, 2).bottom - g.CellRect(3, 2).top, 28);

        const int width = 6, height = 5;
        const PixelRect board = g.BoardRect(width, height);
        // Starts inverted so the first min and max take the first tile's box.
        PixelRect hull{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
        for (int row = 1; row <= height - 2; ++row)
            for (int column = 1; column <= width - 2; ++column) {
                const PixelRect tile = g.CellRect(column, row);
                hull = {std::min(hull.left, tile.left), std::min(hull.top, tile.top),
                        std::max(hull.right, tile.right), std::max(hull.bottom, tile.bottom)};
            }
        EXPECT_EQ(board, hull);
    }
    EXPECT_TRUE(Geometry(0, 1).BoardRect(2, 5).Empty());
}

// Ranges are half-open, [c0, cEnd) and [r0, rEnd), and every tile whose 24 x 28 box overlaps the
// clip must fall inside them; the clip at y 48 touches both screen row 1 (21 to 49) and row 2 (42
// to 70), and column -1 is checked because shifted rows push tiles left of x 0.
TEST(BoardGeometry, TilesCoveringAClipIncludeEveryTouchingTile) {
    const BoardGeometry g = Geometry(1, 2);
    const PixelRect clips[] = {{0, 0, 1, 1}, {23, 20, 25, 22}, {100, 70, 101, 71}, {37, 41, 180, 130}, {5, 48, 6, 49}};
    for (const PixelRect& clip : clips) {
        SCOPED_TRACE(std::to_string(clip.left) + "," + std::to_string(clip.top));
        const TileRange range = g.TilesCovering(clip);
        for (int r = 0; r < 12; ++r)
            for (int c = -1; c < 12; ++c) {
                const int x = g.TileX(c, r), y = g.TileY(r);
                const bool touches = x < clip.right && x + 24 > clip.left && y < clip.bottom && y + 28 > clip.top;
                if (touches) {
                    EXPECT_TRUE(c >= range.c0 && c < range.cEnd && r >= range.r0 && r < range.rEnd)
                        << "tile " << c << ", " << r;
                }
            }
    }
}

// The window size in the request is always the client plus 16 and 40, and the result must keep
// those frame differences, so only the client size and the offsets are decided here. Force sizes
// the client to the board but not narrower than minBoardWidth (540 in the first case); GrowOnly
// never shrinks, so a board that fits gives no resize and a low client only gains height.
TEST(BoardGeometry, FitWindowToBoardSizesAndCentres) {
    struct Case {
        const char* name;
        int boardWidth, boardHeight, clientWidth, clientHeight, top;
        FitMode mode;
        bool resize;
        int newClientWidth, newClientHeight, colOffset, rowOffset;
    };
    const Case cases[] = {
        {"small board: client to the board, at least the top bar's width, centred", 7, 6, 600, 300, 24,
         FitMode::Force, true, 540, 153, 9, 2},
        {"board fits: no resize, centred both ways", 7, 6, 600, 400, 24, FitMode::GrowOnly, false, 600, 400, 10, 7},
        {"too low: only the height grows", 7, 6, 600, 100, 24, FitMode::GrowOnly, true, 600, 153, 10, 2},
        {"wide board: rows shifted left are not cut", 32, 6, 600, 300, 24, FitMode::Force, true, 744, 153, 1, 2},
        {"one spare column: rows shifted right are not cut", 22, 6, 600, 300, 20, FitMode::Force, true, 504, 132, 0,
         1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        BoardGeometry g;
        FitRequest request;
        request.boardWidth = t.boardWidth;
        request.boardHeight = t.boardHeight;
        request.clientWidth = t.clientWidth;
        request.clientHeight = t.clientHeight;
        request.windowWidth = t.clientWidth + 16;
        request.windowHeight = t.clientHeight + 40;
        request.margins = {0, t.top, 0, 20};
        request.minBoardWidth = t.top == 20 ? 504 : 540;
        request.mode = t.mode;
        const FitResult result = g.FitWindowToBoard(request);
        EXPECT_EQ(result.resize, t.resize);
        EXPECT_EQ(result.clientWidth, t.newClientWidth);
        EXPECT_EQ(result.clientHeight, t.newClientHeight);
        EXPECT_EQ(result.windowWidth, t.newClientWidth + 16);
        EXPECT_EQ(result.windowHeight, t.newClientHeight + 40);
        EXPECT_EQ(g.boardColOffset, t.colOffset);
        EXPECT_EQ(g.boardRowOffset, t.rowOffset);
    }
}

// Sweeps the top margin, board sizes and both modes: whatever the fit decides, the whole board
// rectangle must lie inside BoardArea of the resulting client, so neither centring nor the
// half-tile shift puts tiles under the margins.
TEST(BoardGeometry, FittedBoardLiesWhollyInsideTheBoardArea) {
    for (int top = 10; top <= 60; top += 7) {
        for (int boardWidth = 3; boardWidth <= 40; boardWidth += 3) {
            for (int boardHeight = 3; boardHeight <= 12; ++boardHeight) {
                for (FitMode mode : {FitMode::Force, FitMode::GrowOnly}) {
                    SCOPED_TRACE("top " + std::to_string(top) + " board " + std::to_string(boardWidth) + " x " +
                                 std::to_string(boardHeight));
                    BoardGeometry g;
                    FitRequest request{boardWidth, boardHeight, 500, 230, 510, 260, {0, top, 0, 18}, 300, mode};
                    const FitResult result = g.FitWindowToBoard(request);
                    const PixelRect area = BoardArea(result.clientWidth, result.clientHeight, request.margins);
                    const PixelRect board = g.BoardRect(boardWidth, boardHeight);
                    ASSERT_GE(board.left, area.left);
                    ASSERT_LE(board.right, area.right);
                    ASSERT_GE(board.top, area.top);
                    ASSERT_LE(board.bottom, area.bottom);
                }
            }
        }
    }
}

// With a zero tile width the fit changes nothing, not even the column offset, and the hit test
// reports (-1, -1).
TEST(BoardGeometry, NothingIsFittedWithoutATileSize) {
    BoardGeometry g;
    g.tileWidth = 0;
    g.boardColOffset = 3;
    const FitResult result = g.FitWindowToBoard({7, 6, 600, 300, 616, 340, {0, 24, 0, 20}, 540, FitMode::Force});
    EXPECT_FALSE(result.resize);
    EXPECT_EQ(g.boardColOffset, 3);
    EXPECT_EQ(g.CellFromPoint(10, 10), (CellPoint{-1, -1}));
}

// Each case checks the chosen tile size keeps the skin's proportions, centres the board within one
// pixel, and is the largest that fits. With whole steps the width is even and the height a
// multiple of 4, so the half-tile shift and the three-quarter row pitch come out in whole pixels.
TEST(BoardGeometry, ZoomFillsTheAreaCentredInTheSkinsProportions) {
    struct Case {
        const char* name;
        int boardWidth, boardHeight, naturalWidth, naturalHeight;
        PixelRect area;
        bool wholeSteps;
    };
    const Case cases[] = {
        {"small level in a big window", 7, 5, 24, 28, {0, 30, 1000, 700}, false},
        {"drawn skin grows in whole steps", 7, 5, 38, 44, {0, 30, 1000, 700}, true},
        {"40 x 40 on a small screen", 42, 42, 38, 44, {0, 30, 1000, 690}, true},
        {"wide level in a tall window", 30, 5, 24, 28, {0, 30, 500, 900}, false},
        {"area smaller than one tile", 42, 42, 24, 28, {0, 30, 20, 40}, true},
        {"odd bitmap tiles", 9, 9, 25, 29, {3, 31, 613, 517}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardGeometry g;
        ZoomRequest request{c.boardWidth, c.boardHeight, c.naturalWidth, c.naturalHeight, c.area, c.wholeSteps};
        ASSERT_TRUE(g.ZoomToArea(request));
        const PixelRect board = g.BoardRect(c.boardWidth, c.boardHeight);
        const int areaWidth = c.area.right - c.area.left;
        const int areaHeight = c.area.bottom - c.area.top;
        ASSERT_GT(g.tileWidth, 0);
        ASSERT_GT(g.tileHeight, 0);
        if (c.wholeSteps) {
            EXPECT_EQ(g.tileWidth % 2, 0);
            EXPECT_EQ(g.tileHeight % 4, 0);
        }
        // Tiles of 2 pixels or less, as in the area smaller than one tile, are too small for these
        // proportion and centring checks.
        if (g.tileWidth > 2) {
            // The skin's proportions, as near as whole steps allow.
            EXPECT_LE(std::abs(g.tileHeight * c.naturalWidth - g.tileWidth * c.naturalHeight),
                      (c.wholeSteps ? 2 : 1) * c.naturalWidth);
            // Inside the area, with as much room on one side as on the other.
            EXPECT_GE(board.left, c.area.left);
            EXPECT_LE(board.right, c.area.right);
            EXPECT_GE(board.top, c.area.top);
            EXPECT_LE(board.bottom, c.area.bottom);
            EXPECT_LE(std::abs((board.left - c.area.left) - (c.area.right - board.right)), 1);
            EXPECT_LE(std::abs((board.top - c.area.top) - (c.area.bottom - board.bottom)), 1);
            // The next larger tile would not fit: the area is filled in one direction at least.
            const int step = c.wholeSteps ? 2 : 1;
            BoardGeometry larger;
            larger.tileWidth = g.tileWidth + step;
            const int heightStep = c.wholeSteps ? 4 : 1;
            // The next size up rounds its height to the nearest multiple of the height step:
            // natural 24 x 28 with width 30 gives width 31 and height (868 + 12) / 24 = 36.
            larger.tileHeight = ((g.tileWidth + step) * c.naturalHeight + c.naturalWidth * heightStep / 2) /
                                (c.naturalWidth * heightStep) * heightStep;
            larger.boardColOffset = larger.boardRowOffset = 1;
            const PixelRect bigger = larger.BoardRect(c.boardWidth, c.boardHeight);
            // That larger tile must overflow the area in width or height, so the chosen size is
            // the largest that fits.
            EXPECT_TRUE(bigger.right - bigger.left > areaWidth || bigger.bottom - bigger.top > areaHeight);
        }
        // Every inner cell is hit at its tile's middle.
        for (int row = 1; row <= c.boardHeight - 2; ++row)
            for (int column = 1; column <= c.boardWidth - 2; ++column) {
                const PixelRect tile = g.CellRect(column, row);
                // Tiles under 4 pixels wide are too small for a middle pixel to be checked.
                if (g.tileWidth < 4) continue;
                ASSERT_EQ(g.CellFromPoint((tile.left + tile.right) / 2, (tile.top + tile.bottom) / 2),
                          (CellPoint{column, row}))
                    << "cell " << column << ", " << row;
            }
    }
    BoardGeometry g;
    // Zooming is refused for a board of width 2, which has no inner column, and for a zero natural
    // width.
    EXPECT_FALSE(g.ZoomToArea(ZoomRequest{2, 5, 24, 28, {0, 0, 100, 100}, false}));
    EXPECT_FALSE(g.ZoomToArea(ZoomRequest{7, 5, 0, 28, {0, 0, 100, 100}, false}));
}

// The area is exactly the board at natural 24 x 28 tiles with offsets 1, so the zoom must choose
// those tiles again and place the board's top at the area's top, 40.
TEST(BoardGeometry, AtTheNaturalSizeTheZoomKeepsTheSkinsTiles) {
    BoardGeometry natural;
    natural.boardColOffset = natural.boardRowOffset = 1;
    const PixelRect board = natural.BoardRect(9, 7);
    BoardGeometry g;
    ASSERT_TRUE(g.ZoomToArea(ZoomRequest{9, 7, 24, 28, {0, 40, board.right - board.left, 40 + board.bottom - board.top}, false}));
    EXPECT_EQ(g.tileWidth, 24);
    EXPECT_EQ(g.tileHeight, 28);
    EXPECT_EQ(g.BoardRect(9, 7).top, 40);
}

// originX and originY move the whole grid: pixel (x + ox, y + oy) on the moved grid must hit the
// same cell as (x, y) on the fixed one, including negative origins, and a pixel one above the
// origin is outside the grid.
TEST(BoardGeometry, AMovedGridHitsAndCoversLikeTheFixedOne) {
    const std::pair<int, int> origins[] = {{7, 13}, {-30, 55}, {101, -9}};
    for (auto [ox, oy] : origins) {
        SCOPED_TRACE("origin " + std::to_string(ox) + ", " + std::to_string(oy));
        BoardGeometry fixed = Geometry(2, 3);
        BoardGeometry moved = fixed;
        moved.originX = ox;
        moved.originY = oy;
        for (int y = 0; y < 8 * 21; y += 3)
            for (int x = 0; x < 8 * 24; x += 3) {
                ASSERT_EQ(moved.CellFromPoint(x + ox, y + oy), fixed.CellFromPoint(x, y)) << "pixel " << x << ", " << y;
            }
        EXPECT_EQ(moved.CellFromPoint(ox + 5, oy - 1), (CellPoint{-1, -1}));  // above the grid
        // Tiles left of and above the origin are found for a clip there too.
        const PixelRect clip{0, 0, 60, 50};
        // With an origin such as (101, -9) the clip at the window's corner lies left of the grid's
        // first column, so TilesCovering must return negative columns and rows, which the loops
        // from -6 check.
        const TileRange range = moved.TilesCovering(clip);
        for (int r = -6; r < 8; ++r)
            for (int c = -6; c < 8; ++c) {
                const int tx = moved.TileX(c, r), ty = moved.TileY(r);
                if (tx < clip.right && tx + 24 > clip.left && ty < clip.bottom && ty + 28 > clip.top) {
                    EXPECT_TRUE(c >= range.c0 && c < range.cEnd && r >= range.r0 && r < range.rEnd)
                        << "tile " << c << ", " << r;
                }
            }
    }
}
