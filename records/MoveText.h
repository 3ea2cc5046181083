// Move letters, their packed 4-bit form, the symmetry transform, the exchange form and the five counts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/MoveEngine.h"
#include "board/MoveLetters.h"

// Letter strings in turn order; a letter's index in a string is its meaning.
inline constexpr const char* PlainStepsByTurn = "lunrds";          // clockwise turn order
inline constexpr const char* PlainLettersByTurn = "LUNRDSlunrds";
inline constexpr const char* GroupLettersByTurn = "JIOKPMjiokpm";

char GroupToPlain(char c);    // other characters unchanged
char PlainToGroup(char c);    // other characters unchanged
std::string PlainLetters(const std::string& text);

// x is a move code 0..11 in the key orientation or a move letter; the result is a plain letter.
char TransformLetter(int x, int transform);
std::vector<std::uint8_t> PackMoves(const std::string& text, int transform);
void UnpackMoves(const std::uint8_t* bytes, std::int32_t count, int transform, std::string& out);
// text is reversed (its last character is the first move).
MoveCounts MeasureMoves(const Board& board, const std::string& text);
// True when every move of text (reversed) is allowed from the Board's start and no target is left open.
bool SolvesLevel(const Board& board, const std::string& text);
// The counts of text (reversed) when it solves the level as SolvesLevel says, else none: one replay for both.
std::optional<MoveCounts> SolutionCounts(const Board& board, const std::string& text);

// The most moves a record's solution can hold: 65535 packed bytes, each three 4-bit codes a run of 18 moves.
inline constexpr std::int64_t MaxRecordMoves = 65535 * 2 / 3 * 18;
// The longest move text worth reading from a stream: twice the longest recordable solution leaves room for
// its exchange form's line breaks and for spaces between the letters.
inline constexpr std::int64_t MaxMoveTextBytes = 2 * MaxRecordMoves;

// Exchange form (clipboard). Reading answers false, and leaves text empty, for invalid input and for text
// that would grow past maxLetters (16 M letters unless told).
bool ReadExchange(const std::string& input, std::string& text);
bool ReadExchange(const std::string& input, std::string& text, std::int64_t maxLetters);
std::string WriteExchange(const std::string& text);
