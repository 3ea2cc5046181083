// Which pixels of a skin tile belong to its hexagon, so that tiles laid on the board's grid meet without gaps.
#pragma once

#include <QRegion>

#include <cstdint>

// The hexagon of a tile of width x height pixels. Every pixel of the board's grid belongs to exactly one
// tile: the one whose centre is nearest in the hexagon's own measure. Exact only when the grid's steps are
// whole pixels, that is when the width is even and the height a multiple of four.
class HexTileMask {
public:
    HexTileMask(std::int32_t width, std::int32_t height) : width(width), height(height) {}

    static bool Fits(std::int32_t width, std::int32_t height) {
        return width >= 2 && width % 2 == 0 && height >= 4 && height % 4 == 0;
    }

    bool Contains(std::int32_t x, std::int32_t y) const;
    // How many pixels of row y belong to the hexagon.
    std::int32_t RowWidth(std::int32_t y) const;
    // The hexagon as a clip region with its top-left corner at (left, top).
    QRegion Region(std::int32_t left, std::int32_t top) const;

private:
    std::int64_t Distance(std::int64_t dx, std::int64_t dy) const;

    std::int32_t width;
    std::int32_t height;
};
