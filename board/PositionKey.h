// The position key builder, and the candidate pictures and operations that shape and code them.
#pragma once

#include <cstdint>
#include <vector>

#include "board/Board.h"
#include "board/WalkSearch.h"

namespace poskey {

// One cell of a candidate picture that is not FillCode.
struct KeyCell {
    std::int32_t x;
    std::int32_t y;
    std::uint8_t code;
};

// One candidate picture of the person's area in one orientation. Cells use the Board's codes and row parity
// (odd rows half a cell to the right) but have no border ring. Only the cells that are not FillCode are
// kept, so that a turned picture costs its cells and not the rectangle around them: a long corridor turned
// by 60 degrees needs a rectangle as wide as it is long.
struct KeyShape {
    std::vector<KeyCell> cells;       // row by row, left to right within a row
    std::vector<std::uint8_t> key;    // the coded cells; empty while not coded
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t personColumn = 0;
    std::int32_t personRow = 0;
    std::int32_t symmetry = 0;  // 0 to 5 turns by 60 degrees clockwise; 8 to 13 mirrored first
};

// The shape made from width * height cell bytes, row by row.
KeyShape ShapeOf(const std::vector<std::uint8_t>& cells, std::int32_t width, std::int32_t height);
// The shape's width * height cell bytes, row by row.
std::vector<std::uint8_t> DenseCells(const KeyShape& shape);

// Each operation below leaves in scratch, when given, the cells the picture had before, so that the next
// operation reuses their storage.

// Drops all-solid rows at the bottom and top and all-solid columns at both sides. An odd number of top rows
// widens the picture by one alternating WallCode column so that every kept row keeps its place on the grid.
void TrimShape(KeyShape& shape, std::vector<KeyCell>& scratch);
void TrimShape(KeyShape& shape);

// Reverses the rows, after adding a WallCode row at the bottom when the height is even; moves the person.
void MirrorShape(KeyShape& shape, std::vector<KeyCell>& scratch);
void MirrorShape(KeyShape& shape);

// Turns the picture by 60 degrees clockwise into a FillCode rectangle that holds it; moves the person.
void RotateShape(KeyShape& shape, std::vector<KeyCell>& scratch);
void RotateShape(KeyShape& shape);

// The length in bytes of the shape's key, without coding it.
std::size_t KeyLength(const KeyShape& shape);
// Codes the cells as run-length 3-bit symbols packed most significant bit first into shape.key.
void EncodeShape(KeyShape& shape);

// 1 when the candidate's key is preferable to best's (best longer, or bytewise greater), -1 when it is not,
// 0 when both keys are equal.
int CompareKeys(const KeyShape& best, const KeyShape& candidate);

}  // namespace poskey

// A level's canonical position key: its person's area in the one orientation every turned or mirrored copy
// of the level shares, run-length coded. Equal pictures are the same level wherever its person stands.
struct PositionKey {
    std::int32_t width = 0;      // of the canonical picture
    std::int32_t height = 0;
    std::int32_t player = 0;     // the person's cell in the picture, row * width + column
    std::int32_t length = 0;     // bytes of picture
    std::int32_t transform = 0;  // the symmetry that turns the level into the picture (KeyShape::symmetry)
    std::vector<std::uint8_t> picture;  // the coded picture; empty when no key could be made

    bool Empty() const { return picture.empty(); }
    bool operator==(const PositionKey&) const = default;
};

// Computes position keys, in scratch storage it owns and reuses; two builders may work at once.
class PositionKeyBuilder {
public:
    // The key of board; pictureOut, when given, receives the canonical picture.
    PositionKey Compute(const Board& board, std::vector<std::uint8_t>* pictureOut = nullptr);

private:
    std::vector<poskey::KeyCell> scratch;  // the cells a picture had before its last change, reused by the next
    WalkSearch walk;
};
