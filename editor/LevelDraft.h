// A level being drawn: its cells, the tool strokes that change them, growth at the edge, undo and redo, and
// the collection text it is saved as.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"

enum class EditTool { Wall, Floor, Box, Target, BoxOnTarget, Person, Erase };

// Why the collection format cannot hold a drawing; None when it can.
enum class SaveProblem {
    None,
    Empty,          // nothing but floor
    NoPerson,       // a level without a person is dropped when it is loaded
    RowWithoutWall, // a row between the first and the last holds nothing, which would end the level there
    PieceBeforeWall,// a row whose leftmost piece is not a wall is not read as a level row
};

struct SaveCheck {
    SaveProblem problem = SaveProblem::None;
    std::int32_t row = 0;  // the Board row it concerns, for the two row problems
};

// A Board with the border ring, floor at least one cell wide around whatever was drawn (so there is always
// room to draw further out), the person as personCell. Every change is part of a stroke; each stroke that
// changed something is one step of undo.
class LevelDraft {
public:
    // Inner size of a new level.
    static constexpr std::int32_t NewColumns = 11;
    static constexpr std::int32_t NewRows = 9;

    // A new level: floor and nothing else.
    LevelDraft();
    // The level as loaded (its texts too), with room around it.
    explicit LevelDraft(const Board& level);

    // The drawing as a Board, for painting and for the checks. Inner cells are floor, wall, box, target or
    // box on target; personCell may be -1.
    const Board& Picture() const { return *board; }
    // Goes up by one with every change of the cells, undo and redo included.
    std::uint64_t Revision() const { return revision; }

    // Strokes: Paint outside a stroke does nothing. A cell on the border ring grows the drawing first, so
    // that it becomes an inner cell; column and row then name that cell in the grown drawing. False when
    // nothing changed (a cell outside the array, or one that already shows what the tool draws).
    void BeginStroke(EditTool tool);
    bool Paint(std::int32_t& column, std::int32_t& row);
    // Ends the stroke and grows the drawing where it reached the floor around it.
    void EndStroke();
    bool InStroke() const { return stroking; }

    bool CanUndo() const { return !undoSteps.empty(); }
    bool CanRedo() const { return !redoSteps.empty(); }
    bool Undo();
    bool Redo();

    // The drawing with the floor around it cut off: what a save writes and what loading it gives back. Null
    // when nothing but floor is drawn.
    std::unique_ptr<Board> Trimmed() const;
    // The collection text rows of the trimmed drawing.
    std::vector<std::string> Rows() const;
    SaveCheck CheckSave() const;

    std::string title;
    std::string author;

private:
    struct Cells {
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t personCell = -1;
        std::vector<std::uint8_t> cells;
    };

    Cells Capture() const;
    void Restore(const Cells& cells);
    // Undo and redo alike: the cells go back to from's last step, and the present is pushed onto to.
    bool StepBack(std::vector<Cells>& from, std::vector<Cells>& to);
    // Adds floor rows and columns on each side; rows on top come in pairs so that the odd rows stay odd.
    void Grow(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void KeepMargin();
    bool Apply(std::int32_t cell);

    std::unique_ptr<Board> board;
    std::uint64_t revision = 0;
    EditTool tool = EditTool::Wall;
    bool stroking = false;
    bool strokeChanged = false;
    Cells before;  // the cells at the start of the stroke
    std::vector<Cells> undoSteps;
    std::vector<Cells> redoSteps;
};
