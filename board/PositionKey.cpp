// The canonical position key: the person's area turned and mirrored into one orientation, run-length coded.
#include "board/PositionKey.h"

#include <algorithm>
#include <utility>

#include "board/Board.h"

namespace poskey {
namespace {

struct Turned {
    std::int32_t x;
    std::int32_t y;
};

// Where cell (x, y) of a picture lands when the picture turns by 60 degrees clockwise.
Turned TurnedCell(std::int32_t x, std::int32_t y) {
    const std::int32_t turnedY = x + (y + 1) / 2;
    return {turnedY / 2 - y + 1, turnedY};
}

bool Solid(std::uint8_t cell) { return (cell & SolidMask) != 0; }

std::uint8_t CellSymbol(std::uint8_t cell) {
    std::uint8_t symbol = Solid(cell) ? 4 : ((cell & BoxBit) ? 1 : 0);
    if (cell & TargetBit) symbol += 2;
    return symbol;
}

class SymbolWriter {
public:
    explicit SymbolWriter(std::vector<std::uint8_t>& bytes) : bytes(bytes) {}

    void Put(std::uint8_t symbol) {
        for (int bit = 2; bit >= 0; --bit) {
            if ((symbol >> bit) & 1) bytes[position / 8] |= static_cast<std::uint8_t>(0x80 >> (position % 8));
            ++position;
        }
    }
    std::size_t Length() const { return (position + 7) / 8; }

private:
    std::vector<std::uint8_t>& bytes;
    std::size_t position = 0;
};

void PutFloorRun(SymbolWriter& out, std::int32_t count) {
    while (count > 0) {
        if (count < 3) {
            for (; count > 0; --count) out.Put(0);
        } else {
            const std::int32_t extra = std::min(count - 3, 7);
            out.Put(7);
            out.Put(static_cast<std::uint8_t>(extra));
            count -= 3 + extra;
        }
    }
}

void PutSolidRun(SymbolWriter& out, std::int32_t count) {
    while (count > 0) {
        switch (count) {
        case 1: out.Put(4); count = 0; break;
        case 2: out.Put(5); count = 0; break;
        case 3: out.Put(4); out.Put(5); count = 0; break;
        case 4: out.Put(5); out.Put(5); count = 0; break;
        case 5: out.Put(5); out.Put(4); count = 0; break;
        default: {
            const std::int32_t extra = std::min(count - 6, 7);
            out.Put(6);
            out.Put(static_cast<std::uint8_t>(extra));
            count -= 6 + extra;
        }
        }
    }
}

// The candidate takes the place of best: a better key, or an equal key with the person higher, then further left.
bool Prefer(const KeyShape& best, const KeyShape& candidate) {
    const int order = CompareKeys(best, candidate);
    if (order != 0) return order > 0;
    if (candidate.personRow != best.personRow) return candidate.personRow < best.personRow;
    return candidate.personColumn < best.personColumn;
}

void Offer(KeyShape& best, bool& haveBest, KeyShape& candidate) {
    EncodeShape(candidate);
    if (!haveBest || Prefer(best, candidate)) {
        best.cells = candidate.cells;
        best.key = candidate.key;
        best.width = candidate.width;
        best.height = candidate.height;
        best.personColumn = candidate.personColumn;
        best.personRow = candidate.personRow;
        best.symmetry = candidate.symmetry;
        haveBest = true;
    }
}

}  // namespace

void TrimShape(KeyShape& shape) {
    const std::int32_t w = shape.width;
    const auto& cells = shape.cells;
    const std::int32_t size = w * shape.height;
    std::int32_t first = 0;
    while (first < size && Solid(cells[first])) ++first;
    if (first == size) return;  // nothing open to keep; a picture with a person never gets here
    std::int32_t last = size - 1;
    while (Solid(cells[last])) --last;

    const std::int32_t top = first / w;
    const std::int32_t rows = last / w + 1 - top;
    // Dropping an odd number of rows swaps every row's parity; a WallCode cell in front of the new even rows
    // and behind the new odd rows puts the cells back in their places.
    const bool widen = top % 2 != 0;
    const std::int32_t wideWidth = w + (widen ? 1 : 0);
    auto at = [&](std::int32_t x, std::int32_t row) -> std::uint8_t {
        const std::uint8_t* line = &cells[static_cast<std::size_t>(top + row) * w];
        if (!widen) return line[x];
        if (row % 2 == 0) return x == 0 ? WallCode : line[x - 1];
        return x == w ? WallCode : line[x];
    };

    std::int32_t left = wideWidth;
    std::int32_t right = -1;
    for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t x = 0; x < wideWidth; ++x) {
            if (!Solid(at(x, row))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }

    const std::int32_t newWidth = right - left + 1;
    std::vector<std::uint8_t> trimmed(static_cast<std::size_t>(newWidth) * rows);
    for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t x = 0; x < newWidth; ++x) trimmed[static_cast<std::size_t>(row) * newWidth + x] = at(left + x, row);
    }
    shape.personRow -= top;
    if (widen && shape.personRow % 2 == 0) shape.personColumn += 1;
    shape.personColumn -= left;
    shape.cells = std::move(trimmed);
    shape.width = newWidth;
    shape.height = rows;
    shape.key.clear();
}

void MirrorShape(KeyShape& shape) {
    // Rows keep their parity only when the last row lands on an even row; an even height needs one row more.
    if (shape.height % 2 == 0) {
        shape.cells.insert(shape.cells.end(), static_cast<std::size_t>(shape.width), WallCode);
        ++shape.height;
    }
    const std::int32_t w = shape.width;
    for (std::int32_t upper = 0, lower = shape.height - 1; upper < lower; ++upper, --lower) {
        std::swap_ranges(shape.cells.begin() + static_cast<std::ptrdiff_t>(upper) * w,
                         shape.cells.begin() + static_cast<std::ptrdiff_t>(upper + 1) * w,
                         shape.cells.begin() + static_cast<std::ptrdiff_t>(lower) * w);
    }
    shape.personRow = shape.height - 1 - shape.personRow;
    shape.key.clear();
}

void RotateShape(KeyShape& shape) {
    std::vector<std::uint8_t> scratch;
    RotateShape(shape, scratch);
}

void RotateShape(KeyShape& shape, std::vector<std::uint8_t>& turnScratch) {
    const std::int32_t w = shape.width;
    const std::int32_t h = shape.height;
    const std::int32_t left = TurnedCell(0, h - 1).x;
    const std::int32_t top = TurnedCell(0, 0).y;
    const std::int32_t newWidth = TurnedCell(w - 1, 0).x - left + 1;
    const std::int32_t newHeight = TurnedCell(w - 1, h - 1).y - top + 1;

    turnScratch.assign(static_cast<std::size_t>(newWidth) * newHeight, FillCode);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const Turned t = TurnedCell(x, y);
            turnScratch[static_cast<std::size_t>(t.y - top) * newWidth + (t.x - left)] =
                shape.cells[static_cast<std::size_t>(y) * w + x];
        }
    }
    const Turned person = TurnedCell(shape.personColumn, shape.personRow);
    shape.personColumn = person.x - left;
    shape.personRow = person.y - top;
    shape.cells.swap(turnScratch);
    shape.width = newWidth;
    shape.height = newHeight;
    shape.key.clear();
}

void EncodeShape(KeyShape& shape) {
    const std::int32_t size = shape.width * shape.height;
    // No run costs more symbols than it has cells, so three bits per cell always suffice.
    shape.key.assign((3 * static_cast<std::size_t>(size) + 7) / 8, 0);
    SymbolWriter out(shape.key);
    std::int32_t i = 0;
    while (i < size) {
        const std::uint8_t symbol = CellSymbol(shape.cells[i]);
        std::int32_t end = i + 1;
        while (end < size && CellSymbol(shape.cells[end]) == symbol) ++end;
        const std::int32_t count = end - i;
        if (symbol == 0 && count > 1) {
            PutFloorRun(out, count);
        } else if (symbol == 4 && count > 1) {
            PutSolidRun(out, count);
        } else {
            for (std::int32_t k = 0; k < count; ++k) out.Put(symbol);
        }
        i = end;
    }
    shape.key.resize(out.Length());
}

int CompareKeys(const KeyShape& best, const KeyShape& candidate) {
    if (best.key.size() != candidate.key.size()) return best.key.size() > candidate.key.size() ? 1 : -1;
    for (std::size_t i = 0; i < best.key.size(); ++i) {
        if (best.key[i] != candidate.key[i]) return best.key[i] > candidate.key[i] ? 1 : -1;
    }
    return 0;
}

}  // namespace poskey

void Board::ComputeKey(std::vector<std::uint8_t>* pictureOut) { PositionKeyBuilder().Compute(*this, pictureOut); }

void PositionKeyBuilder::Compute(Board& board, std::vector<std::uint8_t>* pictureOut) {
    using poskey::KeyShape;
    const std::vector<std::uint8_t>& cells = board.cells;
    const std::int32_t width = board.width;
    const std::int32_t height = board.height;
    const std::int32_t personCell = board.personCell;
    if (personCell < 0 || personCell >= board.Size() || static_cast<std::int32_t>(cells.size()) != board.Size()) return;

    // The area is where the person could walk if no box were in the way.
    std::vector<std::uint8_t> work(cells);
    for (std::uint8_t& cell : work) cell &= static_cast<std::uint8_t>(~BoxBit);
    work[personCell] = MarkCode;
    walk.Flood(board, work, personCell);

    KeyShape a;
    a.cells = cells;
    a.width = width;
    a.height = height;
    a.personColumn = personCell % width;
    a.personRow = personCell / width;
    a.symmetry = 0;
    for (std::int32_t row = 1; row < height - 1; ++row) {
        for (std::int32_t column = 1; column < width - 1; ++column) {
            const std::int32_t index = row * width + column;
            if ((work[index] & SolidMask) != MarkCode) a.cells[index] = FillCode;
        }
    }

    KeyShape b;
    b.cells = a.cells;
    b.width = a.width;
    b.height = a.height;
    b.personColumn = a.personColumn;
    b.personRow = a.personRow;
    b.symmetry = 8;
    poskey::MirrorShape(b);

    poskey::TrimShape(a);
    poskey::TrimShape(b);

    KeyShape best;
    bool haveBest = false;
    poskey::Offer(best, haveBest, a);
    poskey::Offer(best, haveBest, b);
    for (KeyShape* shape : {&a, &b}) {
        for (int turn = 0; turn < 5; ++turn) {
            poskey::RotateShape(*shape, turnScratch);
            poskey::TrimShape(*shape);
            ++shape->symmetry;
            poskey::Offer(best, haveBest, *shape);
        }
    }

    board.keyWidth = best.width;
    board.keyHeight = best.height;
    board.keyPlayer = best.personRow * best.width + best.personColumn;
    board.keyLength = static_cast<std::int32_t>(best.key.size());
    board.keyTransform = best.symmetry;
    board.keyPicture = std::move(best.key);
    if (pictureOut) *pictureOut = std::move(best.cells);
}
