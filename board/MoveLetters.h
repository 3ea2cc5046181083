// Move letters: which way each one goes, and whether it is a plain or a group letter.
#pragma once

// Letter strings; a letter's index in a string is its meaning.
inline constexpr const char* PlainStepLetters = "lrusnd";          // Direction order
inline constexpr const char* GroupStepLetters = "jkimop";          // Direction order
inline constexpr const char* PlainLettersByDirection = "LRUSNDlrusnd";
inline constexpr const char* GroupLettersByDirection = "JKIMOPjkimop";

// Position of c in letters, or -1. The terminating NUL never counts as a match.
int LetterIndex(const char* letters, char c);

// Direction (0..5) of a move letter of either set and case, or -1 for any other character.
int LetterDirection(char c);
bool IsGroupLetter(char c);   // j k i m o p, either case
bool IsPlainLetter(char c);   // l r u s n d, either case
inline bool IsPushLetter(char c) { return c >= 'A' && c <= 'Z'; }
