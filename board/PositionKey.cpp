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

// The symbol of every FillCode cell, which a shape does not keep.
const std::uint8_t FillSymbol = CellSymbol(FillCode);

// Packs 3-bit symbols most significant bit first, growing the bytes as they fill.
class SymbolWriter {
public:
    explicit SymbolWriter(std::vector<std::uint8_t>& bytes) : bytes(bytes) {}

    void Put(std::uint8_t symbol) {
        for (int bit = 2; bit >= 0; --bit) {
            if (position % 8 == 0) bytes.push_back(0);
            if ((symbol >> bit) & 1) bytes[position / 8] |= static_cast<std::uint8_t>(0x80 >> (position % 8));
            ++position;
        }
    }

private:
    std::vector<std::uint8_t>& bytes;
    std::size_t position = 0;
};

void PutFloorRun(SymbolWriter& out, std::int64_t count) {
    while (count > 0) {
        if (count < 3) {
            for (; count > 0; --count) out.Put(0);
        } else {
            const std::int64_t extra = std::min<std::int64_t>(count - 3, 7);
            out.Put(7);
            out.Put(static_cast<std::uint8_t>(extra));
            count -= 3 + extra;
        }
    }
}

void PutSolidRun(SymbolWriter& out, std::int64_t count) {
    while (count > 0) {
        switch (count) {
        case 1: out.Put(4); count = 0; break;
        case 2: out.Put(5); count = 0; break;
        case 3: out.Put(4); out.Put(5); count = 0; break;
        case 4: out.Put(5); out.Put(5); count = 0; break;
        case 5: out.Put(5); out.Put(4); count = 0; break;
        default: {
            const std::int64_t extra = std::min<std::int64_t>(count - 6, 7);
            out.Put(6);
            out.Put(static_cast<std::uint8_t>(extra));
            count -= 6 + extra;
        }
        }
    }
}

// How many symbols PutFloorRun, PutSolidRun or single symbols take for a run, counted without putting them:
// a turned picture's runs of filler can be far longer than the level has cells.
std::uint64_t RunSymbols(std::uint8_t symbol, std::int64_t count) {
    if (symbol == 0 && count > 1) {
        // Two symbols for each 10 cells; a rest of 1 or 2 cells takes a symbol each, a longer one two.
        const std::int64_t rest = count % 10;
        return static_cast<std::uint64_t>(2 * (count / 10) + (rest >= 3 ? 2 : rest));
    }
    if (symbol == FillSymbol && count > 1) {
        // Two symbols for each 13 cells; a rest of 1 or 2 cells takes one symbol, a longer one two.
        const std::int64_t rest = count % 13;
        return static_cast<std::uint64_t>(2 * (count / 13) + (rest == 0 ? 0 : rest <= 2 ? 1 : 2));
    }
    return static_cast<std::uint64_t>(count);
}

// Calls emit(symbol, count) for each longest run of one symbol over the shape's cells, row by row, the
// cells it does not keep being FillCode.
template <class Emit>
void ForEachRun(const KeyShape& shape, Emit&& emit) {
    const std::int64_t width = shape.width;
    std::uint8_t symbol = 0;
    std::int64_t count = 0;
    const auto add = [&](std::uint8_t next, std::int64_t n) {
        if (n == 0) return;
        if (count > 0 && next != symbol) {
            emit(symbol, count);
            count = 0;
        }
        symbol = next;
        count += n;
    };
    std::int64_t done = 0;  // cells before this place have been added
    for (const KeyCell& cell : shape.cells) {
        const std::int64_t at = cell.y * width + cell.x;
        add(FillSymbol, at - done);
        add(CellSymbol(cell.code), 1);
        done = at + 1;
    }
    add(FillSymbol, width * shape.height - done);
    if (count > 0) emit(symbol, count);
}

// The candidate takes the place of best: a better key, or an equal key with the person higher, then further left.
bool Prefer(const KeyShape& best, const KeyShape& candidate) {
    const int order = CompareKeys(best, candidate);
    if (order != 0) return order > 0;
    if (candidate.personRow != best.personRow) return candidate.personRow < best.personRow;
    return candidate.personColumn < best.personColumn;
}

// A candidate whose key would be longer than the best's is never coded: the key of a long corridor turned
// on its side is longer than the level by far. The best one's cells are copied only when they are asked for.
void Offer(KeyShape& best, bool& haveBest, KeyShape& candidate, bool keepCells) {
    if (haveBest && KeyLength(candidate) > best.key.size()) return;
    EncodeShape(candidate);
    if (!haveBest || Prefer(best, candidate)) {
        if (keepCells) best.cells = candidate.cells;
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

KeyShape ShapeOf(const std::vector<std::uint8_t>& cells, std::int32_t width, std::int32_t height) {
    KeyShape shape;
    shape.width = width;
    shape.height = height;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t code = cells[static_cast<std::size_t>(y) * width + x];
            if (code != FillCode) shape.cells.push_back({x, y, code});
        }
    return shape;
}

std::vector<std::uint8_t> DenseCells(const KeyShape& shape) {
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(shape.width) * shape.height, FillCode);
    for (const KeyCell& cell : shape.cells)
        cells[static_cast<std::size_t>(cell.y) * shape.width + cell.x] = cell.code;
    return cells;
}

void TrimShape(KeyShape& shape) {
    std::vector<KeyCell> scratch;
    TrimShape(shape, scratch);
}

void TrimShape(KeyShape& shape, std::vector<KeyCell>& trimmed) {
    const auto open = [](const KeyCell& cell) { return !Solid(cell.code); };
    const auto first = std::find_if(shape.cells.begin(), shape.cells.end(), open);
    if (first == shape.cells.end()) return;  // nothing open to keep; a picture with a person never gets here
    const std::int32_t top = first->y;
    const std::int32_t rows = std::find_if(shape.cells.rbegin(), shape.cells.rend(), open)->y + 1 - top;

    // Dropping an odd number of rows swaps every row's parity; a WallCode cell in front of the new even rows
    // and behind the new odd rows puts the cells back in their places.
    const std::int32_t w = shape.width;
    const bool widen = top % 2 != 0;
    const auto wideColumn = [&](std::int32_t x, std::int32_t row) { return widen && row % 2 == 0 ? x + 1 : x; };
    std::int32_t left = w + (widen ? 1 : 0);
    std::int32_t right = -1;
    for (auto cell = first; cell != shape.cells.end(); ++cell) {
        if (!open(*cell)) continue;
        const std::int32_t x = wideColumn(cell->x, cell->y - top);
        left = std::min(left, x);
        right = std::max(right, x);
    }

    trimmed.clear();
    const auto keep = [&](std::int32_t x, std::int32_t row, std::uint8_t code) {
        if (x >= left && x <= right) trimmed.push_back({x - left, row, code});
    };
    auto cell = std::find_if(shape.cells.begin(), first, [&](const KeyCell& c) { return c.y == top; });
    for (std::int32_t row = 0; row < rows; ++row) {
        if (widen && row % 2 == 0) keep(0, row, WallCode);
        for (; cell != shape.cells.end() && cell->y == top + row; ++cell) keep(wideColumn(cell->x, row), row, cell->code);
        if (widen && row % 2 != 0) keep(w, row, WallCode);
    }
    shape.personRow -= top;
    if (widen && shape.personRow % 2 == 0) shape.personColumn += 1;
    shape.personColumn -= left;
    shape.cells.swap(trimmed);
    shape.width = right - left + 1;
    shape.height = rows;
    shape.key.clear();
}

void MirrorShape(KeyShape& shape) {
    std::vector<KeyCell> scratch;
    MirrorShape(shape, scratch);
}

void MirrorShape(KeyShape& shape, std::vector<KeyCell>& mirrored) {
    // Rows keep their parity only when the last row lands on an even row; an even height needs one row more.
    if (shape.height % 2 == 0) {
        for (std::int32_t x = 0; x < shape.width; ++x) shape.cells.push_back({x, shape.height, WallCode});
        ++shape.height;
    }
    mirrored.clear();
    for (auto end = shape.cells.end(); end != shape.cells.begin();) {
        const std::int32_t y = std::prev(end)->y;
        auto start = end;
        while (start != shape.cells.begin() && std::prev(start)->y == y) --start;
        for (auto cell = start; cell != end; ++cell) mirrored.push_back({cell->x, shape.height - 1 - y, cell->code});
        end = start;
    }
    shape.cells.swap(mirrored);
    shape.personRow = shape.height - 1 - shape.personRow;
    shape.key.clear();
}

void RotateShape(KeyShape& shape) {
    std::vector<KeyCell> scratch;
    RotateShape(shape, scratch);
}

void RotateShape(KeyShape& shape, std::vector<KeyCell>& turnScratch) {
    const std::int32_t w = shape.width;
    const std::int32_t h = shape.height;
    const std::int32_t left = TurnedCell(0, h - 1).x;
    const std::int32_t top = TurnedCell(0, 0).y;
    const std::int32_t newWidth = TurnedCell(w - 1, 0).x - left + 1;
    const std::int32_t newHeight = TurnedCell(w - 1, h - 1).y - top + 1;

    // The cells are sorted into their new rows by counting. Along a new row the old row falls as the new
    // column grows, so taking the cells from the last one back puts each new row in order.
    std::vector<std::size_t> rowStart(static_cast<std::size_t>(newHeight) + 1, 0);
    for (const KeyCell& cell : shape.cells) ++rowStart[static_cast<std::size_t>(TurnedCell(cell.x, cell.y).y - top) + 1];
    for (std::size_t row = 1; row < rowStart.size(); ++row) rowStart[row] += rowStart[row - 1];
    turnScratch.resize(shape.cells.size());
    for (auto cell = shape.cells.rbegin(); cell != shape.cells.rend(); ++cell) {
        const Turned t = TurnedCell(cell->x, cell->y);
        turnScratch[rowStart[static_cast<std::size_t>(t.y - top)]++] = {t.x - left, t.y - top, cell->code};
    }
    const Turned person = TurnedCell(shape.personColumn, shape.personRow);
    shape.personColumn = person.x - left;
    shape.personRow = person.y - top;
    shape.cells.swap(turnScratch);
    shape.width = newWidth;
    shape.height = newHeight;
    shape.key.clear();
}

std::size_t KeyLength(const KeyShape& shape) {
    std::uint64_t symbols = 0;
    ForEachRun(shape, [&](std::uint8_t symbol, std::int64_t count) { symbols += RunSymbols(symbol, count); });
    return static_cast<std::size_t>((3 * symbols + 7) / 8);
}

void EncodeShape(KeyShape& shape) {
    shape.key.clear();
    SymbolWriter out(shape.key);
    ForEachRun(shape, [&](std::uint8_t symbol, std::int64_t count) {
        if (symbol == 0 && count > 1) {
            PutFloorRun(out, count);
        } else if (symbol == FillSymbol && count > 1) {
            PutSolidRun(out, count);
        } else {
            for (std::int64_t k = 0; k < count; ++k) out.Put(symbol);
        }
    });
}

int CompareKeys(const KeyShape& best, const KeyShape& candidate) {
    if (best.key.size() != candidate.key.size()) return best.key.size() > candidate.key.size() ? 1 : -1;
    for (std::size_t i = 0; i < best.key.size(); ++i) {
        if (best.key[i] != candidate.key[i]) return best.key[i] > candidate.key[i] ? 1 : -1;
    }
    return 0;
}

}  // namespace poskey

PositionKey Board::ComputeKey(std::vector<std::uint8_t>* pictureOut) const {
    return PositionKeyBuilder().Compute(*this, pictureOut);
}

PositionKey PositionKeyBuilder::Compute(const Board& board, std::vector<std::uint8_t>* pictureOut) {
    using poskey::KeyShape;
    const std::vector<std::uint8_t>& cells = board.cells;
    const std::int32_t width = board.width;
    const std::int32_t height = board.height;
    const std::int32_t personCell = board.personCell;
    if (personCell < 0 || personCell >= board.Size() || static_cast<std::int32_t>(cells.size()) != board.Size())
        return {};

    // The area is where the person could walk if no box were in the way.
    std::vector<std::uint8_t> work(cells);
    for (std::uint8_t& cell : work) cell &= static_cast<std::uint8_t>(~BoxBit);
    work[personCell] = MarkCode;
    walk.Flood(board, work, personCell);

    // Inside the border ring, cells beyond the area are filler.
    const auto kept = [&](std::int32_t row, std::int32_t column) {
        const std::int32_t index = row * width + column;
        const bool inside = row > 0 && row < height - 1 && column > 0 && column < width - 1;
        return (!inside || (work[index] & SolidMask) == MarkCode) && cells[index] != FillCode;
    };
    std::size_t count = 0;
    for (std::int32_t row = 0; row < height; ++row)
        for (std::int32_t column = 0; column < width; ++column) count += kept(row, column) ? 1 : 0;
    KeyShape a;
    a.cells.reserve(count);
    a.width = width;
    a.height = height;
    a.personColumn = personCell % width;
    a.personRow = personCell / width;
    a.symmetry = 0;
    for (std::int32_t row = 0; row < height; ++row)
        for (std::int32_t column = 0; column < width; ++column)
            if (kept(row, column)) a.cells.push_back({column, row, cells[static_cast<std::size_t>(row) * width + column]});

    KeyShape b = a;
    b.symmetry = 8;
    poskey::MirrorShape(b, scratch);

    poskey::TrimShape(a, scratch);
    poskey::TrimShape(b, scratch);

    KeyShape best;
    bool haveBest = false;
    poskey::Offer(best, haveBest, a, pictureOut != nullptr);
    poskey::Offer(best, haveBest, b, pictureOut != nullptr);
    for (KeyShape* shape : {&a, &b}) {
        for (int turn = 0; turn < 5; ++turn) {
            poskey::RotateShape(*shape, scratch);
            poskey::TrimShape(*shape, scratch);
            ++shape->symmetry;
            poskey::Offer(best, haveBest, *shape, pictureOut != nullptr);
        }
    }

    PositionKey key;
    key.width = best.width;
    key.height = best.height;
    key.player = best.personRow * best.width + best.personColumn;
    key.length = static_cast<std::int32_t>(best.key.size());
    key.transform = best.symmetry;
    key.picture = std::move(best.key);
    if (pictureOut) *pictureOut = poskey::DenseCells(best);
    return key;
}
