// Building a Board from text rows, copying it, and the hexagonal neighbour rule.
#include "board/Board.h"

std::int32_t Board::Neighbour(std::int32_t index, int direction) const {
    const std::int32_t p = (index / width) % 2;
    switch (direction) {
    case Left: return index - 1;
    case Right: return index + 1;
    case UpLeft: return index - width - 1 + p;
    case DownLeft: return index + width - 1 + p;
    case UpRight: return index - width + p;
    default: return index + width + p;
    }
}

void Board::CountOpenTargets() {}

std::unique_ptr<Board> BuildBoard(std::vector<std::string>&, std::int32_t) { return nullptr; }

std::unique_ptr<Board> CopyBoard(const Board& source) {
    auto copy = std::make_unique<Board>();
    copy->number = source.number;
    copy->width = source.width;
    copy->height = source.height;
    copy->personCell = source.personCell;
    copy->openTargets = source.openTargets;
    copy->mouseAllowed = source.mouseAllowed;
    copy->cells = source.cells;
    copy->origin = const_cast<Board*>(&source);
    return copy;
}
