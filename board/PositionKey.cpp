// The canonical position key: the person's area turned and mirrored into one orientation, run-length coded.
#include "board/Board.h"

void Board::ComputeKey(std::vector<std::uint8_t>*) {}
void ReleaseRotationTable() {}
