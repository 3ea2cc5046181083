// The neighbour table of a board shape.
#include "board/NeighbourTable.h"

#include <algorithm>
#include <cstddef>

NeighbourTable::NeighbourTable(std::int32_t width, std::int32_t height) : width(width), height(height) {
    // Odd rows sit half a cell to the right, so their upper and lower neighbours lie one column further on.
    for (int p = 0; p < 2; ++p) {
        const std::int32_t offsets[6] = {-1, 1, -width - 1 + p, width - 1 + p, -width + p, width + p};
        std::copy(offsets, offsets + 6, offset[p]);
    }
    if (width <= 0 || height <= 0) return;
    parity.resize(static_cast<std::size_t>(width) * height);
    for (std::int32_t row = 0; row < height; ++row)
        std::fill_n(parity.begin() + static_cast<std::ptrdiff_t>(row) * width, width,
                    static_cast<std::uint8_t>(row % 2));
}
