// Move letters, packing, symmetry transform, exchange form and MeasureMoves.
#include "records/MoveText.h"

#include <memory>

#include "board/Board.h"

namespace {

// Reflects a turn-order index top to bottom; the case (push or step half) stays.
constexpr int Mirror[12] = {0, 5, 4, 3, 2, 1, 6, 11, 10, 9, 8, 7};

// A pasted text may ask for any count; beyond this many letters it is rejected rather than allocated.
constexpr std::int64_t MaxExchangeLetters = 16777216;

// Turn-order index 0..11 of a move letter of either set, or -1.
int TurnIndex(char c) {
    // Group letters are tried first, then plain ones; both strings share the turn order, so a
    // letter and its twin in the other set give the same index, as 'J' and 'L' both give 0.
    const int group = LetterIndex(GroupLettersByTurn, c);
    return group >= 0 ? group : LetterIndex(PlainLettersByTurn, c);
}

// C++ % keeps the sign of x, so the added 6 brings negatives into 0..5: Mod6(-1) is ((-1) + 6) % 6
// = 5.
int Mod6(int x) { return ((x % 6) + 6) % 6; }

// Turns by r clockwise steps within the push half (0..5) or the step half (6..11).
int Rotate(int i, int r) { return i < 6 ? Mod6(i + r) : Mod6(i - 6 + r) + 6; }

// Transform modulo 8, made non-negative; 8..15 give the same rotation as 0..7, and callers add the
// mirror by testing transform > 7.
int RotationOf(int transform) { return ((transform % 8) + 8) % 8; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

char GroupToPlain(char c) {
    const int k = LetterIndex(GroupLettersByDirection, c);
    return k >= 0 ? PlainLettersByDirection[k] : c;
}

char PlainToGroup(char c) {
    const int k = LetterIndex(PlainLettersByDirection, c);
    return k >= 0 ? GroupLettersByDirection[k] : c;
}

std::string PlainLetters(const std::string& text) {
    std::string plain = text;
    for (char& c : plain) c = GroupToPlain(c);
    return plain;
}

// Values 0..11 are taken as codes; anything else in 1..255 is looked up as a letter, and what is
// neither comes back unchanged.
char TransformLetter(int x, int transform) {
    int i = x;
    if (x < 0 || x > 11) {
        if (x < 1 || x > 255) return static_cast<char>(x);
        i = TurnIndex(static_cast<char>(x));
        if (i < 0) return static_cast<char>(x);
    }
    // Undoes PackMoves in the reverse order, rotation back first and then the mirror, which is its
    // own inverse. With transform 1, code 0 rotates to Mod6(-1) = 5, 'S'; PackMoves turns 'S' with
    // transform 1 into Rotate(5, 1) = 0.
    i = Rotate(i, -RotationOf(transform));
    if (transform > 7) i = Mirror[i];
    return PlainLettersByTurn[i];
}

// Codes are 4 bits, two to a byte, high nibble first: 0..11 a move, 12..14 a repeat of 3..5 for
// the next move, 15 followed by a count k for k + 3.
std::vector<std::uint8_t> PackMoves(const std::string& text, int transform) {
    std::vector<std::uint8_t> packed;
    packed.reserve((text.size() + 1) / 2);
    std::size_t codeCount = 0;
    auto writeCode = [&](int code) {
        if (codeCount % 2 == 0)
            packed.push_back(static_cast<std::uint8_t>(code << 4));
        else
            packed.back() = static_cast<std::uint8_t>(packed.back() | code);
        ++codeCount;
    };
    // A run of 1 or 2 is written code by code, since a prefix would cost as much. Longer runs take
    // a prefix and the move, with at most 18 moves per prefix.
    auto writeRun = [&](int code, int n) {
        while (n > 0) {
            if (n <= 2) {
                writeCode(code);
                n -= 1;
            } else if (n <= 5) {
                writeCode(n + 9);
                writeCode(code);
                n = 0;
            } else {
                // A run of 20 takes k = 15, covering 18 moves, and the 2 left over are written as
                // two single codes. A run of 6 takes k = 3.
                const int k = n - 3 < 15 ? n - 3 : 15;
                writeCode(15);
                writeCode(k);
                writeCode(code);
                n -= k + 3;
            }
        }
    };

    const bool mirrored = transform > 7;
    const int rotation = RotationOf(transform);
    // With length 0, the first writeRun call, before any letter, writes nothing.
    int runCode = -1;
    int runLength = 0;
    for (char c : text) {
        int i = TurnIndex(c);
        // Characters that are not move letters, such as group ends, are skipped.
        if (i < 0) continue;
        if (mirrored) i = Mirror[i];
        const int code = Rotate(i, rotation);
        // The cap keeps runLength from overflowing int; a longer run starts a new run of the same
        // code.
        if (code == runCode && runLength < 1 << 30) {
            ++runLength;
            continue;
        }
        writeRun(runCode, runLength);
        runCode = code;
        runLength = 1;
    }
    writeRun(runCode, runLength);
    // An odd code count leaves the last low nibble free; 15 fills it, and UnpackMoves then waits
    // for a count that never comes, so nothing is added.
    if (codeCount % 2 == 1) packed.back() = static_cast<std::uint8_t>(packed.back() | 15);
    return packed;
}

// count is in bytes, so 2 * count nibbles are read.
void UnpackMoves(const std::uint8_t* bytes, std::int32_t count, int transform, std::string& out) {
    out.clear();
    if (bytes == nullptr || count <= 0) return;
    int repeat = 0;
    bool countFollows = false;
    for (std::int32_t n = 0; n < 2 * count; ++n) {
        const std::uint8_t byte = bytes[n / 2];
        const int code = n % 2 == 0 ? byte >> 4 : byte & 0x0F;
        // The nibble after a 15 is the count: 15, 3, move gives 6 copies.
        if (countFollows) {
            repeat = code + 3;
            countFollows = false;
        } else if (code == 15) {
            countFollows = true;
        } else if (code >= 12) {
            repeat = code - 9;
        } else {
            // A move with no prefix before it is written once, and the repeat is reset for the
            // next.
            out.append(static_cast<std::size_t>(repeat == 0 ? 1 : repeat), TransformLetter(code, transform));
            repeat = 0;
        }
    }
}

namespace {

// Where a replay of a reversed move text ended: the counts, how many letters were carried out, and the
// targets left without a box.
struct Replayed {
    MoveCounts counts;
    // Counted from the end of the text, which is played first.
    std::size_t played = 0;
    std::int32_t openTargets = -1;  // -1 when the Board cannot be played on
};

// Plays text (reversed) from the Board's start until a letter is not allowed.
Replayed Replay(const Board& board, const std::string& text) {
    Replayed result;
    // A Board that cannot be played on leaves played at 0 and openTargets at -1, which
    // SolutionCounts refuses.
    if (board.personCell < 0 || board.personCell >= board.Size() ||
        static_cast<std::int32_t>(board.cells.size()) != board.Size())
        return result;
    // Played on a copy, so the caller's Board stays at its start.
    std::unique_ptr<Board> play = CopyBoard(board);
    MoveEngine engine(*play);
    // Stops at the first letter that Step refuses, answering 0.
    for (auto it = text.rbegin(); it != text.rend() && engine.Step(*it) != 0; ++it) ++result.played;
    result.counts = engine.Counts();
    result.openTargets = 0;
    for (std::uint8_t cell : play->cells)
        if (cell != OutsideCode && (cell & (BoxBit | TargetBit)) == TargetBit) ++result.openTargets;
    return result;
}

}  // namespace

// Counts up to the first refused letter, whether or not the level ends solved.
MoveCounts MeasureMoves(const Board& board, const std::string& text) { return Replay(board, text).counts; }

std::optional<MoveCounts> SolutionCounts(const Board& board, const std::string& text) {
    const Replayed result = Replay(board, text);
    // A text with no push is refused even when every letter played and no target is open.
    if (result.played != text.size() || result.openTargets != 0 || result.counts.pushes <= 0) return std::nullopt;
    return result.counts;
}

bool SolvesLevel(const Board& board, const std::string& text) { return SolutionCounts(board, text).has_value(); }

bool ReadExchange(const std::string& input, std::string& text) {
    return ReadExchange(input, text, MaxExchangeLetters);
}

// Digits build a count for the next letter, and spaces may fall between them, so "1 2R" reads as
// twelve R; "3r2U" gives "rrrUU". Digits with no letter after them add nothing.
bool ReadExchange(const std::string& input, std::string& text, std::int64_t maxLetters) {
    text.clear();
    std::int64_t repeat = 0;
    std::int64_t total = 0;
    for (char c : input) {
        if (IsSpace(c)) continue;
        if (c >= '0' && c <= '9') {
            repeat = repeat * 10 + (c - '0');
            if (repeat > 0x7FFFFFFF) {
                text.clear();
                return false;
            }
            continue;
        }
        if (!IsPlainLetter(c)) {
            text.clear();
            return false;
        }
        // A count of 0, as in "0r", still gives one letter.
        const std::int64_t n = repeat < 1 ? 1 : repeat;
        total += n;
        // Checked before appending, so text never grows past maxLetters.
        if (total > maxLetters) {
            text.clear();
            return false;
        }
        text.append(static_cast<std::size_t>(n), c);
        repeat = 0;
    }
    return true;
}

std::string WriteExchange(const std::string& text) {
    std::string out;
    // One "\r\n" per 40 letters is two bytes per 40, that is size / 20: 80 letters reserve 80 + 4
    // + 2.
    out.reserve(text.size() + text.size() / 20 + 2);
    std::size_t written = 0;
    for (char c : text) {
        out += GroupToPlain(c);
        // Every character counts toward the 40, letters or not; runs are written out letter by
        // letter, never as counts.
        if (++written % 40 == 0) out += "\r\n";
    }
    return out;
}
