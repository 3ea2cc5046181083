// Where the board's hexagon tiles lie in the window: placement, hit testing, repaint rectangles, window fitting.
#pragma once

#include <cstdint>

// A pixel rectangle in client coordinates; right and bottom are exclusive.
struct PixelRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const PixelRect&) const = default;
};

// A cell in the Board's own coordinates (column 0 and row 0 are the border ring).
struct CellPoint {
    std::int32_t column = 0;
    std::int32_t row = 0;
    bool operator==(const CellPoint&) const = default;
};

// The strips of the client area that the controls cover; the board is drawn between them.
struct BoardMargins {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// Screen tiles to draw for a clip rectangle: columns c0 <= c < cEnd, rows r0 <= r < rEnd.
struct TileRange {
    std::int32_t c0 = 0;
    std::int32_t cEnd = 0;
    std::int32_t r0 = 0;
    std::int32_t rEnd = 0;
};

enum class FitMode {
    GrowOnly,  // resize only in a direction where the board does not fit (a level switch)
    Force,     // always size the client area to the board (a new skin)
};

// What FitWindowToBoard needs to know of the window and the Board.
struct FitRequest {
    std::int32_t boardWidth = 0;   // Board::width, border columns included
    std::int32_t boardHeight = 0;  // Board::height, border rows included
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    std::int32_t windowWidth = 0;   // outer size, frame included
    std::int32_t windowHeight = 0;
    BoardMargins margins;
    std::int32_t minBoardWidth = 0;
    FitMode mode = FitMode::GrowOnly;
};

// When resize is set the window is to take the new outer size, keeping its position.
struct FitResult {
    bool resize = false;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    std::int32_t windowWidth = 0;
    std::int32_t windowHeight = 0;
};

// The tile size and the board area that ZoomToArea fits a board into.
struct ZoomRequest {
    std::int32_t boardWidth = 0;   // Board::width, border columns included
    std::int32_t boardHeight = 0;  // Board::height, border rows included
    std::int32_t naturalTileWidth = 0;   // the skin's own tile size
    std::int32_t naturalTileHeight = 0;
    PixelRect area;                // where the board may be drawn, in client pixels
    // Tiles drawn by our own code must have an even width and a height divisible by four, so that the
    // grid's half and quarter steps stay whole pixels.
    bool wholeSteps = false;
};

// The screen grid: tiles of tileWidth x tileHeight, rows overlapping by a quarter tile, the Board's
// inner cell (column, row) on screen column column + boardColOffset - 1 and screen row row + boardRowOffset - 1.
// The whole grid is moved by (originX, originY) pixels, which lets a zoomed board sit in the middle of its
// area to the pixel. Pure integer arithmetic, so the window and the tests share it.
class BoardGeometry {
public:
    std::int32_t tileWidth = 24;
    std::int32_t tileHeight = 28;
    std::int32_t boardColOffset = 0;
    std::int32_t boardRowOffset = 0;
    std::int32_t originX = 0;
    std::int32_t originY = 0;

    std::int32_t ScreenColumn(std::int32_t column) const { return column + boardColOffset - 1; }
    std::int32_t ScreenRow(std::int32_t row) const { return row + boardRowOffset - 1; }
    // The board row that screen row r would hold; it is a real row only when it lies in 1 .. height - 2.
    std::int32_t BoardRow(std::int32_t r) const { return r - boardRowOffset + 1; }

    // Top-left corner of the tile at screen column c, screen row r.
    std::int32_t TileX(std::int32_t c, std::int32_t r) const;
    std::int32_t TileY(std::int32_t r) const;

    // The tile rectangle of a Board cell; what InvalidateCell repaints for the selected cell.
    PixelRect CellRect(std::int32_t column, std::int32_t row) const;
    // Every pixel that the tiles of a Board of this size cover; what InvalidateBoard repaints.
    PixelRect BoardRect(std::int32_t width, std::int32_t height) const;

    // The Board cell under a client pixel (x, y >= 0). The answer may lie outside the inner cells;
    // callers check it.
    CellPoint CellFromPoint(std::int32_t x, std::int32_t y) const;

    // The screen tiles that may touch the clip rectangle (all coordinates >= 0).
    TileRange TilesCovering(const PixelRect& clip) const;

    // Sets boardColOffset and boardRowOffset for the Board and says how to resize the window so that
    // every tile is whole on screen. Leaves everything alone when the tile size is not positive.
    // The origin goes back to (0, 0).
    FitResult FitWindowToBoard(const FitRequest& request);

    // Scales the board to fill the area: the largest tile size of the skin's proportions whose board fits,
    // down to a few pixels, centred to the pixel. False, with nothing changed, without a board or a tile size.
    bool ZoomToArea(const ZoomRequest& request);

    // The same grid with every length multiplied by factor, for painting at a device pixel ratio.
    BoardGeometry Scaled(std::int32_t factor) const;
};

// The client area between the margins, where the board is painted.
PixelRect BoardArea(std::int32_t clientWidth, std::int32_t clientHeight, const BoardMargins& margins);
