// Drawing a Board back into the collection text format.
#pragma once

#include <string>
#include <vector>

class Board;

// One text row per inner array row: one character a cell, a space between cells, odd array rows
// shifted right by one character. A Board built from a collection file loads back identically.
std::vector<std::string> DrawLevel(const Board& board);
