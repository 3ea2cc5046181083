// Move letters: direction and set of each letter.
#include "board/MoveLetters.h"

#include <cstring>

// strchr finds the terminator when asked for '\0', so that case is refused first.
int LetterIndex(const char* letters, char c) {
    if (c == '\0') return -1;
    const char* found = std::strchr(letters, c);
    return found ? static_cast<int>(found - letters) : -1;
}

// Both strings are in Direction order, so the index is the direction. For example, 'K' folds to
// 'k', misses the plain string and sits at index 1 of the group string, giving Right.
int LetterDirection(char c) {
    const char lower = IsPushLetter(c) ? static_cast<char>(c - 'A' + 'a') : c;
    const int plain = LetterIndex(PlainStepLetters, lower);
    return plain >= 0 ? plain : LetterIndex(GroupStepLetters, lower);
}

bool IsGroupLetter(char c) { return LetterIndex(GroupLettersByDirection, c) >= 0; }

bool IsPlainLetter(char c) { return LetterIndex(PlainLettersByDirection, c) >= 0; }
