// Move letters, packing, symmetry transform, exchange form and MeasureMoves.
#include "records/MoveText.h"

#include <cstring>

#include "board/Board.h"

namespace {

// Reflects a turn-order index top to bottom; the case (push or step half) stays.
constexpr int Mirror[12] = {0, 5, 4, 3, 2, 1, 6, 11, 10, 9, 8, 7};

// A pasted text may ask for any count; beyond this many letters it is rejected rather than allocated.
constexpr std::int64_t MaxExchangeLetters = 16777216;

// Position of c in letters, or -1. The terminating NUL never counts as a match.
int IndexIn(const char* letters, char c) {
    if (c == '\0') return -1;
    const char* found = std::strchr(letters, c);
    return found ? static_cast<int>(found - letters) : -1;
}

// Turn-order index 0..11 of a move letter of either set, or -1.
int TurnIndex(char c) {
    const int group = IndexIn(GroupLettersByTurn, c);
    return group >= 0 ? group : IndexIn(PlainLettersByTurn, c);
}

int Mod6(int x) { return ((x % 6) + 6) % 6; }

// Turns by r clockwise steps within the push half (0..5) or the step half (6..11).
int Rotate(int i, int r) { return i < 6 ? Mod6(i + r) : Mod6(i - 6 + r) + 6; }

int RotationOf(int transform) { return ((transform % 8) + 8) % 8; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

int LetterDirection(char c) {
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    const int plain = IndexIn(PlainStepLetters, lower);
    return plain >= 0 ? plain : IndexIn(GroupStepLetters, lower);
}

bool IsGroupLetter(char c) { return IndexIn(GroupLettersByDirection, c) >= 0; }

bool IsPlainLetter(char c) { return IndexIn(PlainLettersByDirection, c) >= 0; }

char GroupToPlain(char c) {
    const int k = IndexIn(GroupLettersByDirection, c);
    return k >= 0 ? PlainLettersByDirection[k] : c;
}

char PlainToGroup(char c) {
    const int k = IndexIn(PlainLettersByDirection, c);
    return k >= 0 ? GroupLettersByDirection[k] : c;
}

std::string PlainLetters(const std::string& text) {
    std::string plain = text;
    for (char& c : plain) c = GroupToPlain(c);
    return plain;
}

char TransformLetter(int x, int transform) {
    int i = x;
    if (x < 0 || x > 11) {
        if (x < 1 || x > 255) return static_cast<char>(x);
        i = TurnIndex(static_cast<char>(x));
        if (i < 0) return static_cast<char>(x);
    }
    i = Rotate(i, -RotationOf(transform));
    if (transform > 7) i = Mirror[i];
    return PlainLettersByTurn[i];
}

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
    int runCode = -1;
    int runLength = 0;
    for (char c : text) {
        int i = TurnIndex(c);
        if (i < 0) continue;
        if (mirrored) i = Mirror[i];
        const int code = Rotate(i, rotation);
        if (code == runCode && runLength < 1 << 30) {
            ++runLength;
            continue;
        }
        writeRun(runCode, runLength);
        runCode = code;
        runLength = 1;
    }
    writeRun(runCode, runLength);
    if (codeCount % 2 == 1) packed.back() = static_cast<std::uint8_t>(packed.back() | 15);
    return packed;
}

void UnpackMoves(const std::uint8_t* bytes, std::int32_t count, int transform, std::string& out) {
    out.clear();
    if (bytes == nullptr || count <= 0) return;
    int repeat = 0;
    bool countFollows = false;
    for (std::int32_t n = 0; n < 2 * count; ++n) {
        const std::uint8_t byte = bytes[n / 2];
        const int code = n % 2 == 0 ? byte >> 4 : byte & 0x0F;
        if (countFollows) {
            repeat = code + 3;
            countFollows = false;
        } else if (code == 15) {
            countFollows = true;
        } else if (code >= 12) {
            repeat = code - 9;
        } else {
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
    std::size_t played = 0;
    std::int32_t openTargets = -1;  // -1 when the Board cannot be played on
};

// The step rule of the records: plays text (reversed) from the Board's start until a letter is not allowed.
Replayed Replay(const Board& board, const std::string& text) {
    Replayed result;
    MoveCounts& counts = result.counts;
    if (board.personCell < 0 || board.personCell >= board.Size() ||
        static_cast<std::int32_t>(board.cells.size()) != board.Size())
        return result;

    std::vector<std::uint8_t> cells = board.cells;
    std::int32_t person = board.personCell;
    // Cell and direction of the last push as one number; 64 bits because cell * 6 outgrows 32 bits on the
    // largest Boards a collection may hold.
    std::int64_t lastPush = -1;
    bool walked = true;
    for (auto it = text.rbegin(); it != text.rend(); ++it, ++result.played) {
        const char c = *it;
        const int direction = LetterDirection(c);
        if (direction < 0) break;
        const std::int32_t t = board.Neighbour(person, direction);
        if (cells[t] & SolidMask) break;
        const bool push = c >= 'A' && c <= 'Z';
        if (!(cells[t] & BoxBit)) {
            if (push) break;
            ++counts.moves;
            walked = true;
            person = t;
            continue;
        }
        const std::int32_t b = board.Neighbour(t, direction);
        if ((!push && IsPlainLetter(c)) || (cells[b] & BlockMask)) break;
        if (t != lastPush / 6) {
            ++counts.change;
            ++counts.inLine;
        } else if (lastPush % 6 != direction) {
            ++counts.inLine;
        }
        lastPush = static_cast<std::int64_t>(b) * 6 + direction;
        if (walked) {
            ++counts.steps;
            walked = false;
        }
        cells[t] = static_cast<std::uint8_t>(cells[t] & ~BoxBit);
        cells[b] = static_cast<std::uint8_t>(cells[b] | BoxBit);
        ++counts.pushes;
        person = t;
    }
    result.openTargets = 0;
    for (std::uint8_t cell : cells)
        if (cell != OutsideCode && (cell & (BoxBit | TargetBit)) == TargetBit) ++result.openTargets;
    return result;
}

}  // namespace

MoveCounts MeasureMoves(const Board& board, const std::string& text) { return Replay(board, text).counts; }

bool SolvesLevel(const Board& board, const std::string& text) {
    const Replayed result = Replay(board, text);
    return result.played == text.size() && result.openTargets == 0 && result.counts.pushes > 0;
}

bool ReadExchange(const std::string& input, std::string& text) {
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
        const std::int64_t n = repeat < 1 ? 1 : repeat;
        total += n;
        if (total > MaxExchangeLetters) {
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
    out.reserve(text.size() + text.size() / 20 + 2);
    std::size_t written = 0;
    for (char c : text) {
        out += GroupToPlain(c);
        if (++written % 40 == 0) out += "\r\n";
    }
    return out;
}
