// Reading a record's key picture back into cells, for the work on a record file that has no level at hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct KeyReadings {
    // Every picture found whose key codes to exactly the bytes read, width * height cell bytes each: floor,
    // box, target, box on target, WallCode for a solid cell and OutsideCode for a cell outside the level.
    std::vector<std::vector<std::uint8_t>> pictures;
    // False when the search stopped at its limit before it had tried every reading of the bytes.
    bool complete = true;
};

// The key's codes are not read one way only: a lone outside cell codes as the first half of a run of
// solid cells, so a run count may be the next cell's symbol; and five solid cells code as the symbols of
// two cells and of one. Every reading that fills width * height
// cells is coded again and kept when it gives back the same bytes, up to limit pictures.
KeyReadings ReadKeyPicture(const std::vector<std::uint8_t>& coded, std::int32_t width, std::int32_t height,
                           std::size_t limit = 16);
