// The drawing model of the level editor. Cells are Board cell bytes, so the painter, the checks and the solver
// read a drawing as they read a level.
#include "editor/LevelDraft.h"

#include <algorithm>

#include "board/LevelDrawing.h"

namespace {

// Undo keeps this many strokes; an author rarely goes further back, and a large level's steps add up.
constexpr std::size_t MaxUndoSteps = 500;

bool IsPiece(std::uint8_t cell) { return cell != OutsideCode && cell != 0; }

}  // namespace

LevelDraft::LevelDraft() : board(std::make_unique<Board>()) {
    board->width = NewColumns + 2;
    board->height = NewRows + 2;
    board->cells.assign(static_cast<std::size_t>(board->Size()), OutsideCode);
    for (std::int32_t r = 1; r <= NewRows; ++r)
        for (std::int32_t c = 1; c <= NewColumns; ++c) board->cells[static_cast<std::size_t>(r * board->width + c)] = 0;
}

LevelDraft::LevelDraft(const Board& level) : board(std::make_unique<Board>()) {
    board->width = level.width;
    board->height = level.height;
    board->cells = level.cells;
    board->personCell = level.personCell;
    title = level.title;
    author = level.author;
    // A level Board's inner cells hold only the five playable values, but a hand-made one may not.
    for (std::int32_t r = 1; r < board->height - 1; ++r) {
        for (std::int32_t c = 1; c < board->width - 1; ++c) {
            std::uint8_t& cell = board->cells[static_cast<std::size_t>(r * board->width + c)];
            cell = (cell & SolidMask) != 0 ? WallCode : static_cast<std::uint8_t>(cell & (BoxBit | TargetBit));
        }
    }
    KeepMargin();
}

LevelDraft::Cells LevelDraft::Capture() const { return {board->width, board->height, board->personCell, board->cells}; }

void LevelDraft::Restore(const Cells& cells) {
    board->width = cells.width;
    board->height = cells.height;
    board->personCell = cells.personCell;
    board->cells = cells.cells;
    board->neighbours.reset();
    ++revision;
}

void LevelDraft::Grow(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (left == 0 && top == 0 && right == 0 && bottom == 0) return;
    top += top & 1;
    const std::int32_t w = board->width + left + right;
    const std::int32_t h = board->height + top + bottom;
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(w * h), OutsideCode);
    for (std::int32_t r = 1; r < h - 1; ++r)
        for (std::int32_t c = 1; c < w - 1; ++c) cells[static_cast<std::size_t>(r * w + c)] = 0;
    auto moved = [&](std::int32_t index) { return (index / board->width + top) * w + index % board->width + left; };
    for (std::int32_t r = 1; r < board->height - 1; ++r)
        for (std::int32_t c = 1; c < board->width - 1; ++c)
            cells[static_cast<std::size_t>(moved(r * board->width + c))] =
                board->cells[static_cast<std::size_t>(r * board->width + c)];
    if (board->personCell >= 0) board->personCell = moved(board->personCell);
    board->width = w;
    board->height = h;
    board->cells.swap(cells);
    board->neighbours.reset();
}

void LevelDraft::KeepMargin() {
    const std::int32_t w = board->width;
    const std::int32_t h = board->height;
    auto rowHas = [&](std::int32_t r) {
        for (std::int32_t c = 1; c < w - 1; ++c)
            if (IsPiece(board->cells[static_cast<std::size_t>(r * w + c)]) || board->personCell == r * w + c) return true;
        return false;
    };
    auto columnHas = [&](std::int32_t c) {
        for (std::int32_t r = 1; r < h - 1; ++r)
            if (IsPiece(board->cells[static_cast<std::size_t>(r * w + c)]) || board->personCell == r * w + c) return true;
        return false;
    };
    Grow(columnHas(1) ? 1 : 0, rowHas(1) ? 1 : 0, columnHas(w - 2) ? 1 : 0, rowHas(h - 2) ? 1 : 0);
}

void LevelDraft::BeginStroke(EditTool chosen) {
    if (stroking) EndStroke();
    tool = chosen;
    stroking = true;
    strokeChanged = false;
    before = Capture();
}

bool LevelDraft::Paint(std::int32_t& column, std::int32_t& row) {
    if (!stroking || column < 0 || row < 0 || column >= board->width || row >= board->height) return false;
    const std::int32_t left = column == 0 ? 1 : 0;
    const std::int32_t top = row == 0 ? 1 : 0;
    Grow(left, top, column == board->width - 1 ? 1 : 0, row == board->height - 1 ? 1 : 0);
    column += left;
    row += top ? 2 : 0;
    if (!Apply(row * board->width + column)) return false;
    strokeChanged = true;
    ++revision;
    return true;
}

bool LevelDraft::Apply(std::int32_t index) {
    std::uint8_t& cell = board->cells[static_cast<std::size_t>(index)];
    const std::uint8_t was = cell;
    const std::int32_t personWas = board->personCell;
    const bool person = board->personCell == index;
    switch (tool) {
    case EditTool::Wall:
        cell = WallCode;
        if (person) board->personCell = -1;
        break;
    case EditTool::Floor:
        cell = 0;
        break;
    case EditTool::Box:
        cell = static_cast<std::uint8_t>(((cell & SolidMask) ? 0 : cell & TargetBit) | BoxBit);
        if (person) board->personCell = -1;
        break;
    case EditTool::Target:
        cell = static_cast<std::uint8_t>(((cell & SolidMask) ? 0 : cell & BoxBit) | TargetBit);
        break;
    case EditTool::BoxOnTarget:
        cell = BoxBit | TargetBit;
        if (person) board->personCell = -1;
        break;
    case EditTool::Person:
        cell = (cell & SolidMask) ? 0 : static_cast<std::uint8_t>(cell & TargetBit);
        board->personCell = index;
        break;
    case EditTool::Erase:
        cell = 0;
        if (person) board->personCell = -1;
        break;
    }
    return cell != was || board->personCell != personWas;
}

void LevelDraft::EndStroke() {
    if (!stroking) return;
    stroking = false;
    if (!strokeChanged) return;
    KeepMargin();
    undoSteps.push_back(std::move(before));
    if (undoSteps.size() > MaxUndoSteps) undoSteps.erase(undoSteps.begin());
    redoSteps.clear();
    before = {};
}

bool LevelDraft::Undo() { return StepBack(undoSteps, redoSteps); }

bool LevelDraft::Redo() { return StepBack(redoSteps, undoSteps); }

bool LevelDraft::StepBack(std::vector<Cells>& from, std::vector<Cells>& to) {
    if (stroking) EndStroke();
    if (from.empty()) return false;
    to.push_back(Capture());
    Restore(from.back());
    from.pop_back();
    return true;
}

std::unique_ptr<Board> LevelDraft::Trimmed() const {
    // The loader is the judge of what a text means: the drawing, drawn without its floor on the right, is
    // built again as a file's rows would be, which cuts the floor on the other three sides as loading does.
    std::vector<std::string> rows = DrawRoom(*board);
    std::unique_ptr<Board> trimmed = BuildBoard(rows, 1);
    if (trimmed) {
        // Without a person the builder leaves its walls in their building form.
        for (std::uint8_t& cell : trimmed->cells)
            if (cell == FillCode) cell = WallCode;
        trimmed->title = title;
        trimmed->author = author;
    }
    return trimmed;
}

std::vector<std::string> LevelDraft::Rows() const {
    const std::unique_ptr<Board> trimmed = Trimmed();
    if (!trimmed) return {};
    std::vector<std::string> rows = DrawLevel(*trimmed);
    // The loader reads from the leftmost wall on, so spaces that every row starts with say nothing.
    std::size_t indent = std::string::npos;
    for (const std::string& row : rows) indent = std::min(indent, row.find_first_not_of(' '));
    if (indent != std::string::npos)
        for (std::string& row : rows) row.erase(0, indent);
    return rows;
}

SaveCheck LevelDraft::CheckSave() const {
    const std::int32_t w = board->width;
    std::int32_t first = -1, last = -1;
    for (std::int32_t r = 1; r < board->height - 1; ++r) {
        for (std::int32_t c = 1; c < w - 1; ++c) {
            if (IsPiece(board->cells[static_cast<std::size_t>(r * w + c)]) || board->personCell == r * w + c) {
                if (first < 0) first = r;
                last = r;
            }
        }
    }
    if (first < 0) return {SaveProblem::Empty};
    // A row is read as a level row only when its leftmost character is a wall, and a row without one ends
    // the level; columns further left than every wall are cut off.
    for (std::int32_t r = first; r <= last; ++r) {
        std::int32_t c = 1;
        while (c < w - 1 && !IsPiece(board->cells[static_cast<std::size_t>(r * w + c)]) && board->personCell != r * w + c) ++c;
        if (c == w - 1) return {SaveProblem::RowWithoutWall, r};
        if ((board->cells[static_cast<std::size_t>(r * w + c)] & SolidMask) == 0 || board->personCell == r * w + c)
            return {SaveProblem::PieceBeforeWall, r};
    }
    if (board->personCell < 0) return {SaveProblem::NoPerson};
    return {};
}
