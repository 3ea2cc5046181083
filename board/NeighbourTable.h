// The hexagonal neighbour rule of one board shape, computed once: the offset to each neighbour for
// either row parity, and the parity of every cell, so that the searches' inner loops need no division.
#pragma once

#include <cstdint>
#include <vector>

class NeighbourTable {
public:
    NeighbourTable(std::int32_t width, std::int32_t height);

    std::int32_t Of(std::int32_t cell, int direction) const { return cell + offset[parity[cell]][direction]; }
    std::int32_t Width() const { return width; }
    std::int32_t Height() const { return height; }

private:
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t offset[2][6] = {};
    std::vector<std::uint8_t> parity;
};
