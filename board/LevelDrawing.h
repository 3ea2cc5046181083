// Drawing a Board back into the collection text format.
#pragma once

#include <string>
#include <vector>

class Board;

// One text row per inner array row: one character a cell, a space between cells, odd array rows
// shifted right by one character. A Board built from a collection file loads back identically.
std::vector<std::string> DrawLevel(const Board& board);
// The same rows without the mark that keeps a width of only floor, and without trailing spaces: for a room
// enclosed by walls, whose loaded width is that of its walls.
std::vector<std::string> DrawRoom(const Board& board);
