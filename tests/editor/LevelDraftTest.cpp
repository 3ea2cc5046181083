// The editor's model: tools, strokes, growth at the edge, undo and redo, trimming and the saved text.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LevelText.h"
#include "editor/LevelDraft.h"

namespace {

struct Stroke {
    EditTool tool;
    std::vector<std::pair<std::int32_t, std::int32_t>> cells;  // (column, row) in the drawing as it is then
};

void Draw(LevelDraft& draft, const Stroke& stroke) {
    draft.BeginStroke(stroke.tool);
    for (auto [column, row] : stroke.cells) draft.Paint(column, row);
    draft.EndStroke();
}

std::uint8_t CellAt(const LevelDraft& draft, std::int32_t column, std::int32_t row) {
    const Board& b = draft.Picture();
    return b.cells[static_cast<std::size_t>(row * b.width + column)];
}

std::string Joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

// Every non-floor cell of a Board (and the person) at its position on the screen's half-cell grid, moved so
// that the first one lies at (0, 0): two Boards that show the same picture give the same list.
std::vector<std::tuple<std::int32_t, std::int32_t, int>> Picture(const Board& b) {
    std::vector<std::tuple<std::int32_t, std::int32_t, int>> pieces;
    for (std::int32_t r = 1; r < b.height - 1; ++r) {
        for (std::int32_t c = 1; c < b.width - 1; ++c) {
            const std::int32_t i = r * b.width + c;
            const int code = b.cells[static_cast<std::size_t>(i)] + (i == b.personCell ? 0x100 : 0);
            if (code != 0) pieces.emplace_back(r, 2 * c + (r & 1), code);
        }
    }
    if (pieces.empty()) return pieces;
    std::int32_t top = std::get<0>(pieces.front()), left = std::get<1>(pieces.front());
    for (auto& p : pieces) left = std::min(left, std::get<1>(p));
    for (auto& p : pieces) std::get<0>(p) -= top, std::get<1>(p) -= left;
    return pieces;
}

const char* const Small =
    "# # # # #\n"
    " # @ $ . #\n"
    "# # # # #\n";

TEST(LevelDraft, ToolsSetWhatTheyDraw) {
    struct Case {
        const char* name;
        std::vector<Stroke> strokes;  // on a new level, at cell (3, 3) unless given
        std::uint8_t cell;
        bool personHere;
    };
    const std::vector<Case> cases = {
        {"wall", {{EditTool::Wall, {{3, 3}}}}, WallCode, false},
        {"box", {{EditTool::Box, {{3, 3}}}}, BoxBit, false},
        {"target", {{EditTool::Target, {{3, 3}}}}, TargetBit, false},
        {"box on target", {{EditTool::BoxOnTarget, {{3, 3}}}}, BoxBit | TargetBit, false},
        {"box then target keeps both", {{EditTool::Box, {{3, 3}}}, {EditTool::Target, {{3, 3}}}}, BoxBit | TargetBit, false},
        {"target then box keeps both", {{EditTool::Target, {{3, 3}}}, {EditTool::Box, {{3, 3}}}}, BoxBit | TargetBit, false},
        {"box over a wall", {{EditTool::Wall, {{3, 3}}}, {EditTool::Box, {{3, 3}}}}, BoxBit, false},
        {"person keeps a target", {{EditTool::Target, {{3, 3}}}, {EditTool::Person, {{3, 3}}}}, TargetBit, true},
        {"person removes a box", {{EditTool::BoxOnTarget, {{3, 3}}}, {EditTool::Person, {{3, 3}}}}, TargetBit, true},
        {"wall removes the person", {{EditTool::Person, {{3, 3}}}, {EditTool::Wall, {{3, 3}}}}, WallCode, false},
        {"floor removes everything but the person", {{EditTool::Person, {{3, 3}}}, {EditTool::Target, {{3, 3}}}, {EditTool::Floor, {{3, 3}}}}, 0, true},
        {"erase removes the person too", {{EditTool::Person, {{3, 3}}}, {EditTool::Target, {{3, 3}}}, {EditTool::Erase, {{3, 3}}}}, 0, false},
        {"one person: the last placed", {{EditTool::Person, {{3, 3}}}, {EditTool::Person, {{5, 5}}}}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelDraft draft;
        for (const Stroke& s : c.strokes) Draw(draft, s);
        EXPECT_EQ(CellAt(draft, 3, 3), c.cell);
        EXPECT_EQ(draft.Picture().personCell == 3 * draft.Picture().width + 3, c.personHere);
    }
}

TEST(LevelDraft, StrokesAreOneUndoStepEach) {
    LevelDraft draft;
    const std::uint64_t start = draft.Revision();
    Draw(draft, {EditTool::Wall, {{2, 2}, {3, 2}, {4, 2}}});
    Draw(draft, {EditTool::Box, {{3, 4}}});
    Draw(draft, {EditTool::Box, {{3, 4}}});  // changes nothing: no step
    EXPECT_GT(draft.Revision(), start);

    ASSERT_TRUE(draft.Undo());
    EXPECT_EQ(CellAt(draft, 3, 4), 0);
    EXPECT_EQ(CellAt(draft, 4, 2), WallCode);
    ASSERT_TRUE(draft.Undo());
    for (std::int32_t c = 2; c <= 4; ++c) EXPECT_EQ(CellAt(draft, c, 2), 0);
    EXPECT_FALSE(draft.Undo());

    ASSERT_TRUE(draft.Redo());
    EXPECT_EQ(CellAt(draft, 3, 2), WallCode);
    // A new stroke drops what could still be redone.
    Draw(draft, {EditTool::Target, {{5, 5}}});
    EXPECT_FALSE(draft.Redo());
    EXPECT_EQ(CellAt(draft, 3, 4), 0);
}

TEST(LevelDraft, GrowsWhereTheDrawingReachesItsEdge) {
    struct Case {
        const char* name;
        std::int32_t column, row;  // painted with a wall on a new level
        std::int32_t widthGrowth, heightGrowth;
        std::int32_t wallColumn, wallRow;  // where the wall is afterwards
    };
    const std::int32_t w = LevelDraft::NewColumns + 2, h = LevelDraft::NewRows + 2;
    const std::vector<Case> cases = {
        {"inside", 4, 4, 0, 0, 4, 4},
        {"last inner column", w - 2, 4, 1, 0, w - 2, 4},
        {"first inner column", 1, 4, 1, 0, 2, 4},
        {"first inner row: two rows, so odd rows stay odd", 4, 1, 0, 2, 4, 3},
        {"last inner row", 4, h - 2, 0, 1, 4, h - 2},
        {"the border ring on the left", 0, 4, 2, 0, 2, 4},
        {"the border ring on top", 4, 0, 0, 2, 4, 2},
        {"the border ring's corner", w - 1, h - 1, 2, 2, w - 1, h - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelDraft draft;
        Draw(draft, {EditTool::Wall, {{c.column, c.row}}});
        EXPECT_EQ(draft.Picture().width, w + c.widthGrowth);
        EXPECT_EQ(draft.Picture().height, h + c.heightGrowth);
        EXPECT_EQ(CellAt(draft, c.wallColumn, c.wallRow), WallCode);
        // Whatever grew, the border ring is still whole and the rest is floor or the wall.
        const Board& b = draft.Picture();
        for (std::int32_t i = 0; i < b.Size(); ++i) {
            const std::int32_t r = i / b.width, col = i % b.width;
            const bool ring = r == 0 || col == 0 || r == b.height - 1 || col == b.width - 1;
            EXPECT_EQ(b.cells[static_cast<std::size_t>(i)] == OutsideCode, ring) << i;
        }
        // Undo takes the growth back with the stroke.
        ASSERT_TRUE(draft.Undo());
        EXPECT_EQ(draft.Picture().width, w);
        EXPECT_EQ(draft.Picture().height, h);
    }
}

TEST(LevelDraft, SavedRowsLoadBackCellForCell) {
    // Levels of both row parities (the leftmost wall in a shifted or an unshifted row), a row that starts
    // further right, floor on the right that the width needs, a person on a target and a box on a target.
    const std::vector<const char*> levels = {
        Small,
        Corridor,
        Room,
        " # # # #\n"
        "# . @ $ #\n"
        " # # # #\n",
        "    # # #\n"
        "   # + $ #\n"
        "  # * $ . #\n"
        "   # # # #\n",
        "# # # # # #\n"
        " #       - #\n"
        "# @ $ .   #\n"
        " # # # # #\n",
    };
    for (const char* text : levels) {
        SCOPED_TRACE(text);
        const std::unique_ptr<Board> level = LevelFromText(text);
        ASSERT_TRUE(level);
        LevelDraft draft(*level);
        EXPECT_EQ(draft.CheckSave().problem, SaveProblem::None);
        const std::unique_ptr<Board> trimmed = draft.Trimmed();
        ASSERT_TRUE(trimmed);
        // Loading what is written gives the trimmed drawing exactly, and trimming loses nothing of the picture.
        const std::unique_ptr<Board> loaded = LevelFromRows(draft.Rows());
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->width, trimmed->width);
        EXPECT_EQ(loaded->height, trimmed->height);
        EXPECT_EQ(loaded->cells, trimmed->cells);
        EXPECT_EQ(loaded->personCell, trimmed->personCell);
        EXPECT_EQ(Picture(*loaded), Picture(*level));
        // A level already as small as it gets is written back as it was loaded.
        EXPECT_EQ(loaded->cells, level->cells);
        // Writing the loaded level again changes nothing.
        EXPECT_EQ(Joined(LevelDraft(*loaded).Rows()), Joined(draft.Rows()));
    }
}

TEST(LevelDraft, DrawnLevelTrimsToItsWalls) {
    LevelDraft draft;
    // A ring of walls around a person, a box and a target, with floor all around it.
    Draw(draft, {EditTool::Wall, {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}}});
    Draw(draft, {EditTool::Wall, {{3, 4}, {3, 5}, {3, 6}, {8, 4}, {8, 5}, {8, 6}}});
    Draw(draft, {EditTool::Wall, {{3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}, {8, 7}}});
    Draw(draft, {EditTool::Person, {{4, 5}}});
    Draw(draft, {EditTool::Box, {{5, 5}}});
    Draw(draft, {EditTool::Target, {{6, 5}}});
    ASSERT_EQ(draft.CheckSave().problem, SaveProblem::None);
    const std::vector<std::string> rows = draft.Rows();
    ASSERT_FALSE(rows.empty());
    // No floor is left around the level: the first row's and the last row's text are walls at both ends.
    EXPECT_EQ(rows.front().find_first_not_of(' '), rows.front().find('#'));
    const std::unique_ptr<Board> loaded = LevelFromRows(rows);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Picture(*loaded), Picture(draft.Picture()));
    EXPECT_EQ(loaded->height, static_cast<std::int32_t>(rows.size()) + 2);
    EXPECT_LT(loaded->width, draft.Picture().width);
}

TEST(LevelDraft, SaveProblemsNameWhatTheFormatCannotHold) {
    struct Case {
        const char* name;
        std::vector<Stroke> strokes;
        SaveProblem problem;
        std::int32_t row;
    };
    const std::vector<Case> cases = {
        {"nothing drawn", {}, SaveProblem::Empty, 0},
        {"no person", {{EditTool::Wall, {{2, 3}, {3, 3}}}}, SaveProblem::NoPerson, 0},
        {"a box left of every wall", {{EditTool::Wall, {{4, 3}}}, {EditTool::Box, {{2, 3}}}, {EditTool::Person, {{5, 3}}}},
         SaveProblem::PieceBeforeWall, 3},
        {"the person left of the wall", {{EditTool::Wall, {{4, 3}}}, {EditTool::Person, {{2, 3}}}}, SaveProblem::PieceBeforeWall, 3},
        {"an empty row between two", {{EditTool::Wall, {{2, 3}, {2, 5}}}, {EditTool::Person, {{3, 3}}}}, SaveProblem::RowWithoutWall, 4},
        {"fine", {{EditTool::Wall, {{2, 3}, {2, 4}}}, {EditTool::Person, {{3, 4}}}}, SaveProblem::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelDraft draft;
        for (const Stroke& s : c.strokes) Draw(draft, s);
        const SaveCheck check = draft.CheckSave();
        EXPECT_EQ(check.problem, c.problem);
        EXPECT_EQ(check.row, c.row);
    }
}

}  // namespace
