// The hexagon of a tile, found by comparing a pixel's distance to its own centre and to its neighbours'.
#include "art/HexTileMask.h"

#include <cstdlib>

// The hexagon's measure of an offset given in half pixels: 1 on the outline of a hexagon of the tile's size,
// scaled by 2 x width x height so that everything stays in integers.
std::int64_t HexTileMask::Distance(std::int64_t dx, std::int64_t dy) const {
    dx = std::llabs(dx);
    dy = std::llabs(dy);
    const std::int64_t side = 2 * dx * height;
    const std::int64_t slant = 2 * dy * width + dx * height;
    return side > slant ? side : slant;
}

bool HexTileMask::Contains(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    // Pixel centres and tile centres in half pixels, relative to this tile's centre.
    const std::int64_t dx = 2 * x + 1 - width;
    const std::int64_t dy = 2 * y + 1 - height;
    const std::int64_t own = Distance(dx, dy);
    // The six neighbours on the grid: a whole tile to either side, half a tile across and three quarters down.
    const std::int64_t w = width;
    const std::int64_t v = 3 * static_cast<std::int64_t>(height) / 2;
    const std::int64_t neighbours[6][2] = {{-2 * w, 0}, {2 * w, 0}, {-w, -v}, {w, -v}, {-w, v}, {w, v}};
    for (const auto& n : neighbours) {
        const std::int64_t other = Distance(dx - n[0], dy - n[1]);
        if (other < own) return false;
        // A pixel exactly between two centres goes to the lower one, or to the right one on the same row;
        // both tiles apply the same rule, so the pixel is drawn once.
        if (other == own && (n[1] > 0 || (n[1] == 0 && n[0] > 0))) return false;
    }
    return true;
}

std::int32_t HexTileMask::RowWidth(std::int32_t y) const {
    std::int32_t count = 0;
    for (std::int32_t x = 0; x < width; ++x) count += Contains(x, y) ? 1 : 0;
    return count;
}

QRegion HexTileMask::Region(std::int32_t left, std::int32_t top) const {
    QRegion region;
    for (std::int32_t y = 0; y < height; ++y) {
        std::int32_t x = 0;
        while (x < width) {
            if (!Contains(x, y)) {
                ++x;
                continue;
            }
            const std::int32_t start = x;
            while (x < width && Contains(x, y)) ++x;
            region += QRect(left + start, top + y, x - start, 1);
        }
    }
    return region;
}
