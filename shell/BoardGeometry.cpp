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
    return x;
}

std::int32_t BoardGeometry::TileY(std::int32_t r) const { return (3 * r * tileHeight) / 4; }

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
    const std::int32_t d = TileY(r) + h / 4 - y;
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
    range.c0 = clip.left / w - 1;
    range.cEnd = (w + w / 2 + clip.right - 1) / w;
    range.r0 = (4 * clip.top) / (3 * h);
    // The row above reaches a quarter tile into this band.
    if (((3 * range.r0 + 1) * h) / 4 > clip.top) --range.r0;
    range.rEnd = ((h + clip.bottom) * 4 - 4) / (3 * h);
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

PixelRect BoardArea(std::int32_t clientWidth, std::int32_t clientHeight, const BoardMargins& margins) {
    return {margins.left, margins.top, clientWidth - margins.right, clientHeight - margins.bottom};
}
