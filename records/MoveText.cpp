// Move letters, packing, symmetry transform, exchange form and MeasureMoves.
#include "records/MoveText.h"

#include "board/Board.h"

int LetterDirection(char) { return -1; }
bool IsGroupLetter(char) { return false; }
bool IsPlainLetter(char) { return false; }
char GroupToPlain(char c) { return c; }
char PlainToGroup(char c) { return c; }
std::string PlainLetters(const std::string& text) { return text; }
char TransformLetter(int x, int) { return static_cast<char>(x); }
std::vector<std::uint8_t> PackMoves(const std::string&, int) { return {}; }
void UnpackMoves(const std::uint8_t*, std::int32_t, int, std::string& out) { out.clear(); }
MoveCounts MeasureMoves(const Board&, const std::string&) { return {}; }
bool ReadExchange(const std::string&, std::string& text) {
    text.clear();
    return false;
}
std::string WriteExchange(const std::string&) { return {}; }
