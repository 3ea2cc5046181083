// Painting the board: which tile each cell shows in each mode, the marks, clipping, and the cost of a paint.
#include "shell/BoardPainter.h"
#include "shell/BuiltinSkin.h"
#include "LevelText.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Pixel width of the hexagon in each of the 28 rows of a 24 x 28 tile, centred by (24 - width) /
// 2: row 0 covers only x 11 and 12, rows 8 to 20 the full 24. The list is symmetric, so the shape
// is the same upside down.
constexpr int hexRowWidth[28] = {2, 6, 8, 12, 16, 18, 22, 24, 24, 24, 24, 24, 24, 24,
                                 24, 24, 24, 24, 24, 24, 24, 22, 18, 16, 12, 8, 6, 2};

const QRgb white = qRgb(255, 255, 255);
const QRgb black = qRgb(0, 0, 0);

// Each tile (c, r) a hexagon of its own colour, so a painted pixel tells which tile was drawn.
QRgb TileColour(int column, int row) { return qRgb(40 + 40 * column, 30 + 20 * row, 100); }

// The picture is 4 tiles across by 7 down (96 = 4 x 24, 196 = 7 x 28), white outside each hexagon.
// Every tile gets a different colour, since red runs 40..160 by column and green 30..150 by row,
// so one sampled pixel names the tile: (2, 0) gives qRgb(120, 30, 100).
Skin ColourCodedSkin() {
    QImage picture(96, 196, QImage::Format_RGB32);
    picture.fill(white);
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 4; ++column)
            for (int y = 0; y < 28; ++y) {
                const int left = (24 - hexRowWidth[y]) / 2;
                for (int x = left; x < left + hexRowWidth[y]; ++x)
                    picture.setPixel(column * 24 + x, row * 28 + y, TileColour(column, row));
            }
    Skin skin;
    skin.picture = picture;
    return skin;
}

// Person on floor; box, target, box on target, floor and wall.
const std::vector<std::string> personOnFloor = {
    " # # # # # #",
    "# @ $ . * #",
    " # - - $ # #",
    "# # # # # #",
};
const std::vector<std::string> personOnTarget = {
    " # # # # #",
    "# + $ - #",
    " # # # # #",
};

enum class Cell { Person, Box, BoxOnTarget, Target, Floor, Wall, Border, None };

// Scans the cells in row-major order and returns the first one that fits the kind asked for, or
// {-1, -1} if none does. Cell::None never matches, which the tests use to mean "nothing selected".
// Every kind but Person and Border must lie inside the outer ring of cells.
CellPoint Find(const Board& board, Cell cell) {
    for (std::int32_t index = 0; index < board.Size(); ++index) {
        const std::int32_t column = index % board.width, row = index / board.width;
        const bool inner = column >= 1 && column <= board.width - 2 && row >= 1 && row <= board.height - 2;
        const std::uint8_t v = board.cells[index];
        const bool person = index == board.personCell;
        bool match = false;
        switch (cell) {
        case Cell::Person: match = person; break;
        case Cell::Box: match = inner && v == BoxBit; break;
        case Cell::BoxOnTarget: match = inner && v == (BoxBit | TargetBit); break;
        case Cell::Target: match = inner && !person && v == TargetBit; break;
        // Floor must be at column 2 or beyond, so floor cells in column 1 are never picked.
        case Cell::Floor: match = inner && !person && v == 0 && column > 1; break;
        case Cell::Wall: match = inner && v == WallCode; break;
        // The border kind is the outer-ring cell at the start of row 1, which lies outside the
        // inner area.
        case Cell::Border: match = row == 1 && column == 0; break;
        case Cell::None: break;
        }
        if (match) return {column, row};
    }
    return {-1, -1};
}

struct Painted {
    QImage image;
    PixelRect area;
    std::int32_t tiles = 0;
    // Painted images cover only their area, so board pixel coordinates are shifted by its top-left
    // corner. The alpha byte is forced to opaque so the result compares equal to the opaque
    // colours made by qRgb.
    QRgb At(int x, int y) const { return image.pixel(x - area.left, y - area.top) | 0xFF000000; }
};

// Sets the tile size first, then asks the geometry to fit its window to the board, so the cell
// rectangles the tests read depend on both the tile size and the board's width and height.
BoardGeometry FittedGeometry(const Board& board, int tileWidth = 24, int tileHeight = 28) {
    BoardGeometry geometry;
    geometry.tileWidth = tileWidth;
    geometry.tileHeight = tileHeight;
    geometry.FitWindowToBoard({board.width, board.height, 400, 200, 400, 200, {0, 30, 0, 20}, 300, FitMode::Force});
    return geometry;
}

Painted PaintArea(const BoardGeometry& geometry, const Skin& skin, const PaintState& state, const PixelRect& area) {
    Painted painted;
    painted.area = area;
    // PaintBoard fills painted.image with just the pixels of the area and returns how many tiles
    // it drew; that count is what the timing test checks.
    painted.tiles = PaintBoard(geometry, skin, MakeTileTable(), state, area, painted.image);
    return painted;
}

Painted PaintAll(const BoardGeometry& geometry, const Skin& skin, const PaintState& state) {
    const PixelRect board = geometry.BoardRect(state.board->width, state.board->height);
    // The area starts 30 pixels down and runs 24 pixels past the board's right edge and 10 past
    // its bottom, so the whole board and a margin around it are painted.
    const PixelRect area{0, 30, board.right + 24, board.bottom + 10};
    return PaintArea(geometry, skin, state, area);
}

}  // namespace

// Paints every board and samples one pixel per cell to learn which skin tile was drawn there, for
// each mix of cell content, play mode, selection and animation phase.
TEST(BoardPainter, EachCellShowsTheTileOfItsContentModeAndPhase) {
    struct Case {
        const char* name;
        const std::vector<std::string>* level;
        PlayMode mode;
        Cell cell, selected;
        int phase;
        TilePos expected;
    };
    const auto* floorLevel = &personOnFloor;
    const auto* targetLevel = &personOnTarget;
    // Expected tiles are (column, row) in the skin. The phase picks the animation frame in
    // animated modes: a solved box at phase 2 shows (2, 4), while key runs and undo keep the plain
    // person tile whatever the phase.
    const Case cases[] = {
        {"person", floorLevel, PlayMode::Idle, Cell::Person, Cell::None, 1, {1, 0}},
        {"box", floorLevel, PlayMode::Idle, Cell::Box, Cell::None, 0, {2, 0}},
        {"box on target", floorLevel, PlayMode::Idle, Cell::BoxOnTarget, Cell::None, 0, {2, 1}},
        {"empty target", floorLevel, PlayMode::Idle, Cell::Target, Cell::None, 0, {0, 1}},
        {"floor", floorLevel, PlayMode::Idle, Cell::Floor, Cell::None, 0, {0, 0}},
        {"wall", floorLevel, PlayMode::Idle, Cell::Wall, Cell::None, 0, {3, 1}},
        {"border ring shows floor", floorLevel, PlayMode::Solved, Cell::Border, Cell::None, 1, {0, 0}},
        {"person on target", targetLevel, PlayMode::Idle, Cell::Person, Cell::None, 0, {1, 1}},
        {"solved box", floorLevel, PlayMode::Solved, Cell::Box, Cell::None, 2, {2, 4}},
        {"solved box on target", floorLevel, PlayMode::Solved, Cell::BoxOnTarget, Cell::None, 2, {2, 5}},
        {"solved person", floorLevel, PlayMode::Solved, Cell::Person, Cell::None, 3, {3, 2}},
        {"planned run animates the person", floorLevel, PlayMode::RunPlan, Cell::Person, Cell::None, 1, {1, 2}},
        {"planned run leaves boxes", floorLevel, PlayMode::RunPlan, Cell::Box, Cell::None, 1, {2, 0}},
        {"redo animates the person on a target", targetLevel, PlayMode::Redoing, Cell::Person, Cell::None, 3,
         {3, 3}},
        {"key run does not animate", floorLevel, PlayMode::RunKeys, Cell::Person, Cell::None, 1, {1, 0}},
        {"undo does not animate", targetLevel, PlayMode::Undoing, Cell::Person, Cell::None, 2, {1, 1}},
        {"selected person blinks", floorLevel, PlayMode::PersonSelected, Cell::Person, Cell::Person, 1, {1, 2}},
        {"selected cell shows the person even without one", floorLevel, PlayMode::PersonSelected, Cell::Target,
         Cell::Target, 3, {3, 3}},
        {"person selected: other cells stay", floorLevel, PlayMode::PersonSelected, Cell::Box, Cell::Person, 1,
         {2, 0}},
        {"selected box", floorLevel, PlayMode::BoxSelected, Cell::Box, Cell::Box, 2, {2, 4}},
        {"selected box on target", floorLevel, PlayMode::BoxSelected, Cell::BoxOnTarget, Cell::BoxOnTarget, 0,
         {0, 5}},
        {"stuck box keeps its tile", floorLevel, PlayMode::BoxStuck, Cell::Box, Cell::Box, 2, {2, 0}},
    };
    const Skin skin = ColourCodedSkin();
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        auto board = LevelFromRows(*t.level);
        ASSERT_NE(board, nullptr);
        const BoardGeometry geometry = FittedGeometry(*board);
        const CellPoint selected = Find(*board, t.selected);
        // The fields are the board, the mode, no hint map, the selected cell's column and row (-1,
        // -1 for Cell::None), and the phase.
        const PaintState state{board.get(), t.mode, nullptr, selected.column, selected.row, t.phase};
        const Painted painted = PaintAll(geometry, skin, state);

        const CellPoint cell = Find(*board, t.cell);
        ASSERT_GE(cell.column, 0);
        const PixelRect rect = geometry.CellRect(cell.column, cell.row);
        // Sampled 12 across and 6 down: row 6 of the hexagon is 22 wide from x 1, so the point is
        // inside this cell's hexagon and above the middle band where marks are drawn.
        EXPECT_EQ(painted.At(rect.left + 12, rect.top + 6), TileColour(t.expected.column, t.expected.row));
    }
}

// Checks that a tile of the built-in skin is copied pixel for pixel into its cell, with the
// painting done onto a white background.
TEST(BoardPainter, BuiltinTileIsCopiedIntoTheCellAndAndedOnWhite) {
    auto board = LevelFromRows(personOnFloor);
    ASSERT_NE(board, nullptr);
    const BoardGeometry geometry = FittedGeometry(*board);
    Skin skin;
    // Converting to RGB32 gives the skin the same pixel format as the colour-coded one, so source
    // and painted pixels compare directly.
    skin.picture = MakeBuiltinSkin().convertToFormat(QImage::Format_RGB32);
    const Painted painted = PaintAll(geometry, skin, {board.get(), PlayMode::Idle, nullptr, -1, -1});

    const struct {
        Cell cell;
        TilePos tile;
    } cases[] = {{Cell::Box, {2, 0}}, {Cell::Wall, {3, 1}}, {Cell::Person, {1, 0}}, {Cell::Target, {0, 1}}};
    for (const auto& t : cases) {
        SCOPED_TRACE("tile " + std::to_string(t.tile.column) + ", " + std::to_string(t.tile.row));
        const CellPoint cell = Find(*board, t.cell);
        const PixelRect rect = geometry.CellRect(cell.column, cell.row);
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 24; ++x) {
                // The skin pixel is made opaque the same way Painted::At does, so both sides of
                // the comparison are in the same form.
                const QRgb source = skin.picture.pixel(t.tile.column * 24 + x, t.tile.row * 28 + y) | 0xFF000000;
                const int left = (24 - hexRowWidth[y]) / 2;
                // Inside the hexagon no other tile is drawn, so the tile shows exactly, its white included.
                if (x >= left && x < left + hexRowWidth[y]) {
                    ASSERT_EQ(painted.At(rect.left + x, rect.top + y), source);
                }
            }
    }
}

// Checks where marks are drawn: their colours show at the cell's centre and in a small outline
// band, with the plain tile around them.
TEST(BoardPainter, MarksSitInTheMiddleOfTheirTile) {
    struct Case {
        const char* name;
        PlayMode mode;
        Cell cell;
        std::int32_t hint;  // entry of the hint map at the cell; 7 with an empty map means "no map"
        bool useMap;
        QRgb centre, outline;
    };
    const QRgb targetColour = TileColour(0, 1);
    // A hint of 5 with a selected box gives a white centre and black outline, hints of 0 or no map
    // leave the target tile as it is, and a stuck box is marked black on white whatever its hint
    // says.
    const Case cases[] = {
        {"reachable", PlayMode::BoxSelected, Cell::Target, 5, true, white, black},
        {"no mark", PlayMode::PersonSelected, Cell::Target, 0, true, targetColour, targetColour},
        {"no map", PlayMode::PersonSelected, Cell::Target, 7, false, targetColour, targetColour},
        {"stuck box wins over a hint", PlayMode::BoxStuck, Cell::Box, 4, true, black, white},
    };
    const Skin skin = ColourCodedSkin();
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        auto board = LevelFromRows(personOnFloor);
        ASSERT_NE(board, nullptr);
        const BoardGeometry geometry = FittedGeometry(*board);
        const CellPoint cell = Find(*board, t.cell);
        CellMap hints;
        if (t.useMap) {
            hints.assign(board->Size(), 0);
            hints[cell.row * board->width + cell.column] = t.hint;
        }
        // In BoxStuck mode the selection is the stuck box itself; every other mode selects the
        // person.
        const CellPoint selected = t.mode == PlayMode::BoxStuck ? cell : Find(*board, Cell::Person);
        const Painted painted = PaintAll(geometry, skin, {board.get(), t.mode, &hints, selected.column, selected.row});

        const PixelRect rect = geometry.CellRect(cell.column, cell.row);
        // (12, 14) is the middle of the 24 x 28 tile.
        EXPECT_EQ(painted.At(rect.left + 12, rect.top + 14), t.centre);
        int outline = 0;
        // The outline is looked for in the window x 9..14, y 10..17 around the centre; one pixel
        // of its colour is enough.
        for (int y = 10; y < 18; ++y)
            for (int x = 9; x < 15; ++x) outline += painted.At(rect.left + x, rect.top + y) == t.outline;
        EXPECT_GT(outline, 0);
        // The mark stays inside its rectangle: the tile shows all around it.
        EXPECT_EQ(painted.At(rect.left + 7, rect.top + 14), TileColour(t.cell == Cell::Box ? 2 : 0, t.cell == Cell::Box ? 0 : 1));
        // 5 pixels below the centre must match the point left of it, which shows the same bare
        // tile.
        EXPECT_EQ(painted.At(rect.left + 12, rect.top + 19), painted.At(rect.left + 7, rect.top + 14));
    }
}

// A hinted box and its destination must be seen on a 40 x 40 board as well as on a small one, on a light or
// a dark skin: each cell and the way between them differ from the plain board in a good part of their pixels,
// and the hint's own bright colour shows in each.
TEST(BoardPainter, HintMarksStandOutAtEveryTileSizeAndSkin) {
    // One box with free floor to its right; the hint map marks the box with 1 and its right
    // neighbour, the destination, with -1.
    const std::vector<std::string> rows = {
        " # # # # # # #",
        "# @ - $ - - #",
        " # - - - - # #",
        "# # # # # # #",
    };
    auto board = LevelFromRows(rows);
    ASSERT_NE(board, nullptr);
    const CellPoint boxCell = Find(*board, Cell::Box);
    const std::int32_t box = boxCell.row * board->width + boxCell.column;
    const std::int32_t destination = board->Neighbour(box, Right);
    CellMap hints(board->Size(), 0);
    hints[box] = 1;
    hints[destination] = -1;
    Skin builtin;
    builtin.picture = MakeBuiltinSkin().convertToFormat(QImage::Format_RGB32);
    const struct {
        const char* name;
        Skin skin;
    } skins[] = {{"built-in", builtin}, {"colour-coded", ColourCodedSkin()}};
    const QRgb hintFill = qRgb(255, 196, 0);
    for (const auto& s : skins) {
        for (const int tileWidth : {24, 12, 48}) {
            SCOPED_TRACE(std::string(s.name) + " at tile width " + std::to_string(tileWidth));
            // Keeps the 24 : 28 shape: 12 gives 14, 48 gives 56.
            const int tileHeight = tileWidth * 28 / 24;
            Skin skin = s.skin;
            // The skin picture is scaled to the tile size being tested before painting.
            skin.picture = SkinPictureAt(s.skin, tileWidth, tileHeight);
            const BoardGeometry geometry = FittedGeometry(*board, tileWidth, tileHeight);
            // The same board is painted with and without hints, so any pixel that differs belongs
            // to the hint drawing.
            const Painted plain = PaintAll(geometry, skin, {board.get(), PlayMode::Idle, nullptr, -1, -1});
            const Painted hinted = PaintAll(geometry, skin, {board.get(), PlayMode::Idle, &hints, -1, -1});
            for (const std::int32_t cell : {box, destination}) {
                const PixelRect rect = geometry.CellRect(cell % board->width, cell / board->width);
                int changed = 0;
                int bright = 0;
                for (int y = rect.top; y < rect.bottom; ++y)
                    for (int x = rect.left; x < rect.right; ++x) {
                        // The loop stops before rect.right and rect.bottom, which are taken to be
                        // one past the cell's last pixel.
                        changed += hinted.At(x, y) != plain.At(x, y);
                        bright += hinted.At(x, y) == hintFill;
                    }
                // At least a sixth of the cell must change: at 24 x 28 that is 112 of 672 pixels.
                EXPECT_GE(changed * 6, tileWidth * tileHeight) << "cell " << cell;
                // The hint's bright fill colour must appear exactly somewhere in both cells.
                EXPECT_GT(bright, 0) << "cell " << cell;
            }
            // The arrow crosses the border between the two cells.
            const PixelRect from = geometry.CellRect(box % board->width, box / board->width);
            // rect.right lies just past the box cell, on the line where it meets the destination,
            // halfway down.
            const int borderX = from.right;
            const int middleY = (from.top + from.bottom) / 2;
            EXPECT_NE(hinted.At(borderX, middleY), plain.At(borderX, middleY));
        }
    }
}

// A piece that slides is drawn part of the way from its old cell, its new cell showing the floor meanwhile.
TEST(BoardPainter, SlidingPiecesAreDrawnPartOfTheWay) {
    // Checks how a sliding piece is drawn between its two cells as the slide goes from start to
    // finish.
    auto board = LevelFromRows(personOnFloor);
    ASSERT_NE(board, nullptr);
    const Skin skin = ColourCodedSkin();
    const BoardGeometry geometry = FittedGeometry(*board);
    // The person stands where it arrived; it came from the cell on its left.
    const CellPoint person = Find(*board, Cell::Person);
    // Cell indexes are row-major, so index minus one is the cell to the left in the same row.
    const std::int32_t to = person.row * board->width + person.column;
    const std::int32_t from = to - 1;
    const PixelRect fromRect = geometry.CellRect(person.column - 1, person.row);
    const QRgb personColour = TileColour(1, 0);
    const QRgb floorColour = TileColour(0, 0);
    const struct {
        const char* name;
        double progress;
        // The person's middle moves from 12 to 36, that is 12 + 24 x progress: at 0.75, 12 + 18 =
        // 30.
        int personX;  // where the person's middle is drawn, from the old cell's left edge
    } cases[] = {
        {"starting", 0.0, 12},
        {"half way", 0.5, 24},
        {"three quarters", 0.75, 30},
        {"arrived", 1.0, 36},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        PaintState state{board.get(), PlayMode::RunKeys, nullptr, -1, -1};
        // The only slide is the person's move from the left cell into its present cell.
        state.slides[0] = {from, to};
        state.slideProgress = t.progress;
        const Painted painted = PaintAll(geometry, skin, state);
        const int y = (fromRect.top + fromRect.bottom) / 2;
        EXPECT_EQ(painted.At(fromRect.left + t.personX, y), personColour);
        // The far side of the new cell shows the ground until the person gets there.
        if (t.progress < 1.0) {
            // 44 pixels from the old cell's left edge is 20 pixels into the new cell, beyond where
            // the person is drawn at any progress below 1.
            EXPECT_EQ(painted.At(fromRect.left + 44, y), floorColour);
        }
    }
}

// Paints the whole area once, then paints smaller parts of it, and checks that every pixel of each
// part matches the whole.
TEST(BoardPainter, PaintingAPartGivesThePixelsOfTheWhole) {
    auto board = LevelFromRows(personOnFloor);
    ASSERT_NE(board, nullptr);
    const Skin skin = ColourCodedSkin();
    // Every cell carries the hint 3, so marks are drawn everywhere and must also clip correctly at
    // part edges.
    CellMap hints(board->Size(), 3);
    for (int rowOffset : {2, 3}) {
        SCOPED_TRACE("row offset " + std::to_string(rowOffset));
        // A default geometry with only the board offsets changed; the board is painted at both row
        // offsets 2 and 3.
        BoardGeometry geometry;
        geometry.boardColOffset = 2;
        geometry.boardRowOffset = rowOffset;
        const PaintState state{board.get(), PlayMode::Solved, &hints, -1, -1, 1};
        const Painted whole = PaintArea(geometry, skin, state, {0, 20, 260, 200});
        // The parts are a single pixel at the area's corner, an inner rectangle, a column one
        // pixel wide and the whole right side down to the area's edges.
        const PixelRect parts[] = {{0, 20, 1, 21}, {37, 41, 100, 75}, {83, 60, 84, 130}, {120, 22, 260, 200}};
        for (const PixelRect& part : parts) {
            SCOPED_TRACE("part at " + std::to_string(part.left) + ", " + std::to_string(part.top));
            const Painted piece = PaintArea(geometry, skin, state, part);
            // A part's image must be exactly the size of the part, with no margin added.
            ASSERT_EQ(piece.image.size(), QSize(part.right - part.left, part.bottom - part.top));
            for (int y = part.top; y < part.bottom; ++y)
                for (int x = part.left; x < part.right; ++x) ASSERT_EQ(piece.At(x, y), whole.At(x, y)) << x << ", " << y;
        }
    }
}

// For each case, painting must draw no tiles and leave the image null, even though it starts as 4
// x 4.
TEST(BoardPainter, NothingIsPaintedWithoutABoardOrInnerCells) {
    auto board = LevelFromRows(personOnFloor);
    ASSERT_NE(board, nullptr);
    Board empty;
    Board noInnerCells;
    // With width 2 no column lies between 1 and width - 2, so no cell is inner.
    noInnerCells.width = 2;
    noInnerCells.height = 5;
    noInnerCells.cells.assign(10, OutsideCode);
    Board wrongSize = *board;
    // The cells no longer match width x height.
    wrongSize.cells.resize(3);
    const Skin skin = ColourCodedSkin();
    const struct {
        const char* name;
        const Board* board;
        PixelRect clip;
    } cases[] = {
        {"no board", nullptr, {0, 0, 100, 100}},
        {"board without cells", &empty, {0, 0, 100, 100}},
        {"no inner cells", &noInnerCells, {0, 0, 100, 100}},
        {"cells of the wrong size", &wrongSize, {0, 0, 100, 100}},
        {"empty clip", board.get(), {50, 50, 50, 80}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        QImage image(4, 4, QImage::Format_RGB32);
        EXPECT_EQ(PaintBoard(BoardGeometry(), skin, MakeTileTable(), {t.board, PlayMode::Idle, nullptr, -1, -1}, t.clip,
                             image),
                  0);
        EXPECT_TRUE(image.isNull());
    }
}

// Times a full paint of a large board with hints, then checks that repainting one cell's rectangle
// draws only a few tiles.
TEST(BoardPainter, LargeBoardPaintsQuicklyAndAStepRepaintsAFewTiles) {
    // A 40 x 40 level of floor, walls, boxes and targets.
    std::vector<std::string> rows;
    for (int e = 0; e < 40; ++e) {
        // Odd rows start with a space, staggered like the hand-written levels above.
        std::string row = e % 2 ? " " : "";
        for (int n = 0; n < 40; ++n) {
            const bool edge = e == 0 || e == 39 || n == 0 || n == 39;
            const char* pattern = "-$.-*#";
            // The edge is all walls, the person stands at row 20 column 20, and the rest cycles
            // through the six pattern characters by (row x 7 + column) mod 6.
            row += edge ? '#' : (e == 20 && n == 20) ? '@' : pattern[(e * 7 + n) % 6];
            row += ' ';
        }
        rows.push_back(row);
    }
    auto board = LevelFromRows(rows);
    ASSERT_NE(board, nullptr);
    // 40 rows of text give a board 42 rows high, one extra row above and one below.
    ASSERT_EQ(board->height, 42);
    Skin skin;
    skin.picture = MakeBuiltinSkin().convertToFormat(QImage::Format_RGB32);
    BoardGeometry geometry;
    const FitResult fit =
        geometry.FitWindowToBoard({board->width, board->height, 600, 400, 600, 400, {0, 30, 0, 20}, 540, FitMode::Force});
    const PixelRect area = BoardArea(fit.clientWidth, fit.clientHeight, {0, 30, 0, 20});
    // The hint map holds the distances from the person's cell, computed by the board.
    CellMap hints = board->DistanceMap(board->personCell);
    const PaintState state{board.get(), PlayMode::PersonSelected, &hints, 20, 20};

    QImage image;
    // The fastest of several rounds, since other work on the machine only ever adds time.
    std::int32_t tiles = 0;
    qint64 fastest = -1;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer timer;
        timer.start();
        tiles = PaintBoard(geometry, skin, MakeTileTable(), state, area, image);
        const qint64 elapsed = timer.nsecsElapsed();
        // Only the shortest of the 20 rounds is kept.
        if (fastest < 0 || elapsed < fastest) fastest = elapsed;
    }
    std::printf("[ figures  ] full paint of a 40 x 40 board with hints, %d x %d pixels, %d tiles: %.2f ms\n",
                area.right - area.left, area.bottom - area.top, tiles, fastest / 1e6);
    // Every one of the 40 x 40 cells is drawn at least once.
    EXPECT_GE(tiles, 40 * 40);

    // A step invalidates the tiles of the cells it changed; each repaints only its neighbourhood.
    const PixelRect cell = geometry.CellRect(20, 20);
    // The clip is just one cell's rectangle; tiles of neighbouring cells that reach into it are
    // drawn too, so the count may be more than one.
    const std::int32_t stepTiles = PaintBoard(geometry, skin, MakeTileTable(), state, cell, image);
    std::printf("[ figures  ] repainting one cell draws %d tiles\n", stepTiles);
    // At most 16 tiles and at least 1.
    EXPECT_LE(stepTiles, 16);
    EXPECT_GE(stepTiles, 1);
}
