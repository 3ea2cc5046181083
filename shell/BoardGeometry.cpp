// Tile placement, hit testing, repaint rectangles and window fitting of the hexagonal screen grid.
#include "shell/BoardGeometry.h"

#include <algorithm>

namespace {

bool IsOdd(std::int32_t n) { return (n & 1) != 0; }

// Division rounding toward minus infinity: a point left of the first tile must not land in it.
std::int32_t FloorDiv(std::int32_t a, std::int32_t b) {
    std::int32_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

std::int32_t BoardGeometry::TileX(std::int32_t c, std::int32_t r) const {
    std::int32_t x = c * tileWidth;
    if (IsOdd(r)) {
        x -= tileWidth / 2;
        // Odd board rows must stand half a tile right of even ones whatever the row offset's parity.
        if (IsOdd(BoardRow(r))) x += tileWidth;
    }
    return x + originX;
}

// Rows above the grid's origin round down like the ones below, so the quarter-tile overlaps stay even.
std::int32_t BoardGeometry::TileY(std::int32_t r) const { return FloorDiv(3 * r * tileHeight, 4) + originY; }

PixelRect BoardGeometry::CellRect(std::int32_t column, std::int32_t row) const {
    const std::int32_t c = ScreenColumn(column);
    const std::int32_t r = ScreenRow(row);
    const std::int32_t x = TileX(c, r);
    const std::int32_t y = TileY(r);
    return {x, y, x + tileWidth, y + tileHeight};
}

PixelRect BoardGeometry::BoardRect(std::int32_t width, std::int32_t height) const {
    if (width < 3 || height < 3) return {};
    // The staggered rows stick out half a tile on one side; both parities are looked at so that
    // marks on the outer columns are repainted whole.
    const std::int32_t lastRow = height - 2;
    PixelRect first = CellRect(1, 1);
    PixelRect rect{first.left, first.top, CellRect(width - 2, 1).right, CellRect(width - 2, lastRow).bottom};
    if (lastRow >= 2) {
        rect.left = std::min(rect.left, CellRect(1, 2).left);
        rect.right = std::max(rect.right, CellRect(width - 2, 2).right);
    }
    return rect;
}

CellPoint BoardGeometry::CellFromPoint(std::int32_t x, std::int32_t y) const {
    const std::int32_t w = tileWidth;
    const std::int32_t h = tileHeight;
    if (w <= 0 || h <= 0) return {-1, -1};
    // In the grid's own coordinates; a point above or left of its origin lies off the board.
    x -= originX;
    y -= originY;
    if (y < 0) return {-1, -1};
    const std::int32_t q = (4 * y) / h;
    const std::int32_t r = q / 3;
    std::int32_t xs = x;
    if (IsOdd(r)) xs += w / 2;
    const std::int32_t row = r - boardRowOffset + 1;
    if (IsOdd(row) && IsOdd(r)) xs -= w;
    const std::int32_t column = FloorDiv(xs, w) - boardColOffset + 1;
    if (q % 3 != 0) return {column, row};

    // The top quarter of a band is shared with the row above; the tile's two slanted upper edges decide.
    const std::int32_t a = xs - w * (boardColOffset + column - 1);
    const std::int32_t d = TileY(r) - originY + h / 4 - y;
    const std::int32_t parity = row & 1;
    if (a < w / 2) {
        if ((h * a) / 4 >= (w * d) / 2) return {column, row};
        return {column + parity - 1, row - 1};
    }
    if (((w - a) * h) / 4 >= (w * d) / 2) return {column, row};
    return {column + parity, row - 1};
}

TileRange BoardGeometry::TilesCovering(const PixelRect& clip) const {
    const std::int32_t w = tileWidth;
    const std::int32_t h = tileHeight;
    TileRange range;
    if (w <= 0 || h <= 0 || clip.Empty()) return range;
    // In the grid's own coordinates, where a zoomed board's margin may lie left of or above the origin.
    const std::int32_t left = clip.left - originX;
    const std::int32_t right = clip.right - originX;
    const std::int32_t top = clip.top - originY;
    const std::int32_t bottom = clip.bottom - originY;
    range.c0 = FloorDiv(left, w) - 1;
    range.cEnd = FloorDiv(w + w / 2 + right - 1, w);
    range.r0 = FloorDiv(4 * top, 3 * h);
    // The row above reaches a quarter tile into this band.
    if (FloorDiv((3 * range.r0 + 1) * h, 4) > top) --range.r0;
    range.rEnd = FloorDiv((h + bottom) * 4 - 4, 3 * h);
    return range;
}

FitResult BoardGeometry::FitWindowToBoard(const FitRequest& request) {
    const std::int32_t w = tileWidth;
    const std::int32_t h = tileHeight;
    FitResult result;
    result.clientWidth = request.clientWidth;
    result.clientHeight = request.clientHeight;
    result.windowWidth = request.windowWidth;
    result.windowHeight = request.windowHeight;
    if (w <= 0 || h <= 0 || request.boardWidth < 3 || request.boardHeight < 3) return result;

    originX = originY = 0;
    const BoardMargins& m = request.margins;
    const bool force = request.mode == FitMode::Force;
    const std::int32_t frameWidth = request.windowWidth - request.clientWidth;
    const std::int32_t frameHeight = request.windowHeight - request.clientHeight;
    const std::int32_t innerColumns = request.boardWidth - 2;
    const std::int32_t innerRows = request.boardHeight - 2;

    // Rows first: the row offset's parity decides on which side the staggered rows stick out.
    boardRowOffset = ((3 * h / 4 + m.top) * 4 - 4) / (3 * h);
    const std::int32_t neededHeight = m.bottom + BoardRect(request.boardWidth, request.boardHeight).bottom;
    bool resized = false;
    if (force || neededHeight > result.clientHeight) {
        result.clientHeight = neededHeight;
        resized = true;
    }
    const std::int32_t rows = ((result.clientHeight - h / 4 - m.bottom) * 4) / (3 * h);
    if (rows > boardRowOffset + innerRows) boardRowOffset += (rows - boardRowOffset - innerRows) / 2;

    // A row that stands half a tile left of the grid must not be cut by the left margin.
    const std::int32_t firstColOffset = (m.left + w - 1) / w;
    boardColOffset = firstColOffset;
    if (BoardRect(request.boardWidth, request.boardHeight).left < m.left) ++boardColOffset;
    const std::int32_t leastColOffset = boardColOffset;
    const std::int32_t neededWidth = BoardRect(request.boardWidth, request.boardHeight).right;
    if (force || neededWidth + m.right > result.clientWidth) {
        result.clientWidth = std::max(neededWidth, request.minBoardWidth);
        resized = true;
    }
    // Spare columns are split rounding toward the right, but never so far that a row is cut on either side.
    const std::int32_t cols = (result.clientWidth - m.right) / w;
    std::int32_t centred = firstColOffset;
    if (cols > firstColOffset + innerColumns) centred += (cols - firstColOffset - innerColumns + 1) / 2;
    const std::int32_t room = std::max(0, (result.clientWidth - m.right - neededWidth) / w);
    boardColOffset = std::clamp(centred, leastColOffset, leastColOffset + room);

    result.resize = resized;
    if (resized) {
        result.windowWidth = result.clientWidth + frameWidth;
        result.windowHeight = result.clientHeight + frameHeight;
    }
    return result;
}

bool BoardGeometry::ZoomToArea(const ZoomRequest& request) {
    const std::int32_t w0 = request.naturalTileWidth;
    const std::int32_t h0 = request.naturalTileHeight;
    if (w0 <= 0 || h0 <= 0 || request.boardWidth < 3 || request.boardHeight < 3) return false;
    const std::int32_t areaWidth = std::max(0, request.area.right - request.area.left);
    const std::int32_t areaHeight = std::max(0, request.area.bottom - request.area.top);
    const std::int32_t widthStep = request.wholeSteps ? 2 : 1;
    const std::int32_t heightStep = request.wholeSteps ? 4 : 1;

    BoardGeometry trial;
    trial.boardColOffset = 1;
    trial.boardRowOffset = 1;
    const auto extent = [&](std::int32_t w, std::int32_t h) {
        trial.tileWidth = w;
        trial.tileHeight = h;
        return trial.BoardRect(request.boardWidth, request.boardHeight);
    };
    const PixelRect natural = extent(w0, h0);
    const double scale = std::min(static_cast<double>(areaWidth) / (natural.right - natural.left),
                                  static_cast<double>(areaHeight) / (natural.bottom - natural.top));
    // The width leads and the height follows the skin's proportions; a step smaller until the board fits.
    const auto heightFor = [&](std::int32_t w) {
        // The nearest allowed height keeps the proportions best.
        const std::int64_t h = (static_cast<std::int64_t>(w) * h0 + static_cast<std::int64_t>(w0) * heightStep / 2) /
                               (static_cast<std::int64_t>(w0) * heightStep) * heightStep;
        return std::max<std::int32_t>(heightStep, static_cast<std::int32_t>(h));
    };
    std::int32_t w = static_cast<std::int32_t>(w0 * scale);
    w = std::max(widthStep, w - w % widthStep);
    // At the natural scale the skin is drawn exactly as it comes.
    std::int32_t h = w == w0 ? h0 : heightFor(w);
    const auto fits = [&](std::int32_t tw, std::int32_t th) {
        const PixelRect rect = extent(tw, th);
        return rect.right - rect.left <= areaWidth && rect.bottom - rect.top <= areaHeight;
    };
    while (w > widthStep && !fits(w, h)) {
        w -= widthStep;
        h = heightFor(w);
    }
    // Rounding may leave room for one size more.
    while (fits(w + widthStep, heightFor(w + widthStep))) {
        w += widthStep;
        h = heightFor(w);
    }

    const PixelRect rect = extent(w, h);
    tileWidth = w;
    tileHeight = h;
    boardColOffset = 1;
    boardRowOffset = 1;
    originX = request.area.left + (areaWidth - (rect.right - rect.left)) / 2 - rect.left;
    originY = request.area.top + (areaHeight - (rect.bottom - rect.top)) / 2 - rect.top;
    return true;
}

BoardGeometry BoardGeometry::Scaled(std::int32_t factor) const {
    BoardGeometry scaled = *this;
    scaled.tileWidth *= factor;
    scaled.tileHeight *= factor;
    scaled.originX *= factor;
    scaled.originY *= factor;
    return scaled;
}

PixelRect BoardArea(std::int32_t clientWidth, std::int32_t clientHeight, const BoardMargins& margins) {
    return {margins.left, margins.top, clientWidth - margins.right, clientHeight - margins.bottom};
}
