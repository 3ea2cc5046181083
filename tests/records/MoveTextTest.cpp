// Tests of move letters, the packed form, the symmetry transform, the exchange form and MeasureMoves.
#include "records/MoveText.h"

#include <gtest/gtest.h>

#include <random>

#include "board/Board.h"
#include "LevelText.h"

namespace {

// Twelve transform numbers that every round trip below is run through; 6, 7, 14 and 15 are not
// among them.
const int AllTransforms[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13};

// Two boxes in a room; the person stands right of the left box.
const char* const TwoBoxes =
    " # # # # # # # # # #\n"
    "# - - - - - - - - - #\n"
    " # - - $ @ - $ - - #\n"
    "# - - - - - - - - - #\n"
    " # # # # # # # # # #\n";

// Built from reverse iterators; MeasureMoves takes its moves last-first, so the tests write
// playing order and turn it around with this.
std::string Reversed(std::string text) { return std::string(text.rbegin(), text.rend()); }

}  // namespace

TEST(MoveLetters, LookUpEveryLetterAndRejectOthers) {
    struct Row {
        char plain, group;
        int direction;
    };
    // Each direction has one plain and one group letter, and every pair is also checked in upper
    // case below.
    const Row rows[] = {{'l', 'j', Left},     {'r', 'k', Right},   {'u', 'i', UpLeft},
                        {'s', 'm', DownLeft}, {'n', 'o', UpRight}, {'d', 'p', DownRight}};
    for (const Row& row : rows) {
        for (int upper = 0; upper < 2; ++upper) {
            // Upper case comes from shifting by 'A' - 'a', which holds for these ASCII letters;
            // for example, 'j' becomes 'J'.
            const char plain = upper ? static_cast<char>(row.plain - 'a' + 'A') : row.plain;
            const char group = upper ? static_cast<char>(row.group - 'a' + 'A') : row.group;
            SCOPED_TRACE(std::string(1, plain) + group);
            EXPECT_EQ(LetterDirection(plain), row.direction);
            EXPECT_EQ(LetterDirection(group), row.direction);
            EXPECT_TRUE(IsPlainLetter(plain));
            EXPECT_FALSE(IsGroupLetter(plain));
            EXPECT_TRUE(IsGroupLetter(group));
            EXPECT_FALSE(IsPlainLetter(group));
            EXPECT_EQ(GroupToPlain(group), plain);
            EXPECT_EQ(PlainToGroup(plain), group);
            // Converting a letter that is already of the target kind gives it back unchanged, so
            // both conversions may be applied twice.
            EXPECT_EQ(GroupToPlain(plain), plain);
            EXPECT_EQ(PlainToGroup(group), group);
        }
    }
    // The explicit length of 8 keeps the embedded NUL in the string. The string also holds a
    // top-bit byte, which may be negative where char is signed; the trace prints it as an int for
    // that reason.
    for (char c : std::string("-x#3 \n\0\xff", 8)) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(LetterDirection(c), -1);
        EXPECT_FALSE(IsPlainLetter(c));
        EXPECT_FALSE(IsGroupLetter(c));
        EXPECT_EQ(GroupToPlain(c), c);
        EXPECT_EQ(PlainToGroup(c), c);
    }
    // Group letters become plain, and anything that is not a move letter passes through untouched.
    EXPECT_EQ(PlainLetters("jKiMoP-lr"), "lRuSnD-lr");
}

TEST(TransformLetter, TurnsAndMirrorsCodesAndLetters) {
    struct Row {
        int x, transform;
        char expected;
    };
    // The input is either a letter or a small integer code. Letters come out plain with their case
    // kept, and codes come out as letters. The value 12 is past the codes and is returned as is.
    const Row rows[] = {
        {'i', 0, 'u'}, {'J', 0, 'L'}, {'o', 0, 'n'}, {'P', 0, 'D'}, {'s', 0, 's'}, {'R', 0, 'R'},
        {0, 1, 'S'},   {0, 8, 'L'},   {1, 8, 'S'},   {7, 9, 'l'},   {3, 0, 'R'},   {11, 0, 's'},
        // One clockwise turn undone: the key's UpRight was the level's UpLeft.
        {2, 1, 'U'},   {8, 1, 'u'},   {'N', 1, 'U'}, {'o', 1, 'u'},
        // Mirror top to bottom after undoing the turn.
        {2, 8, 'D'},   {3, 8, 'R'},   {'n', 8, 'd'},
        // Not a move: returned unchanged.
        {'-', 3, '-'}, {'x', 9, 'x'}, {12, 0, 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + " T" + std::to_string(row.transform));
        EXPECT_EQ(TransformLetter(row.x, row.transform), row.expected);
    }
}

TEST(PackMoves, WritesRunsAsCodes) {
    struct Row {
        const char* name;
        std::string text;
        int transform;
        std::vector<std::uint8_t> bytes;
    };
    // Expected bytes are written out literally, so any change to the packed layout shows up here
    // first. Each row's name says which rule of the layout it pins down.
    const Row rows[] = {
        {"one push", "R", 0, {0x3F}},
        {"one step", "r", 0, {0x9F}},
        {"run of three", "RRR", 0, {0xC3}},
        {"run of six", std::string(6, 'R'), 0, {0xF3, 0x3F}},
        {"run of twenty", std::string(20, 'R'), 0, {0xFF, 0x33, 0x3F}},
        {"two codes need no filler", "Rr", 0, {0x39}},
        {"group letter packs as plain", "K", 0, {0x3F}},
        {"non-letters do not break a run", "R-R R", 0, {0xC3}},
        {"only non-letters", "- x\r\n", 0, {}},
        {"empty", "", 0, {}},
        {"turned once", "L", 1, {0x1F}},
        {"mirrored", "U", 8, {0x5F}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PackMoves(row.text, row.transform), row.bytes);
    }
}

TEST(PackMoves, UnpackGivesBackPlainTextForEveryTransform) {
    const std::string alphabet = "lrusndLRUSNDjkimopJKIMOP";
    // A fixed seed makes every run build the same texts, so a failure can be repeated.
    std::mt19937 random(20240517);
    for (int round = 0; round < 200; ++round) {
        // Runs of one letter of random length exercise every run code.
        std::string text;
        const int runs = static_cast<int>(random() % 30);
        for (int r = 0; r < runs; ++r) {
            // About one run in ten is '-'. That run is dropped from the expected text, and it must
            // not split the letter runs around it.
            const char c = random() % 10 == 0 ? '-' : alphabet[random() % alphabet.size()];
            // Runs are 1 to 25 letters long.
            text.append(1 + random() % 25, c);
        }
        std::string expected;
        for (char c : text)
            if (c != '-') expected += GroupToPlain(c);
        for (int transform : AllTransforms) {
            SCOPED_TRACE(text + " T" + std::to_string(transform));
            const std::vector<std::uint8_t> packed = PackMoves(text, transform);
            // Packing must never grow the text past half a byte per character, rounded up; for
            // example, 5 characters give at most 3 bytes.
            EXPECT_LE(packed.size(), (text.size() + 1) / 2);
            // A non-empty starting value checks that UnpackMoves replaces out rather than
            // appending to it.
            std::string out = "left over";
            UnpackMoves(packed.data(), static_cast<std::int32_t>(packed.size()), transform, out);
            EXPECT_EQ(out, expected);
        }
    }
}

TEST(PackMoves, TheLongestRecordableSolutionFillsTheRecordsSolutionField) {
    // A record's solution field counts at most 65535 bytes; one run of a single letter packs the most moves.
    EXPECT_EQ(PackMoves(std::string(static_cast<std::size_t>(MaxRecordMoves), 'r'), 0).size(), 65535u);
    EXPECT_GT(PackMoves(std::string(static_cast<std::size_t>(MaxRecordMoves) + 1, 'r'), 0).size(), 65535u);
    // The exchange text of that longest solution must also stay under MaxMoveTextBytes.
    EXPECT_GT(MaxMoveTextBytes, static_cast<std::int64_t>(WriteExchange(std::string(static_cast<std::size_t>(MaxRecordMoves), 'r')).size()));
}

TEST(UnpackMoves, ReadsOnlyTheGivenBytes) {
    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::int32_t count;
        std::string expected;
    };
    // Rows where the count ends inside a run or repeat give only the moves completed before the
    // end. A count of zero or less reads nothing.
    const Row rows[] = {
        {"count stops before later bytes", {0xC3, 0x3F}, 1, "RRR"},
        {"run count cut off at the end", {0xF3}, 1, ""},
        {"repeat code cut off at the end", {0x3C}, 1, "R"},
        {"zero bytes", {0x3F}, 0, ""},
        {"negative count", {0x3F}, -4, ""},
        {"repeat after a count of fifteen", {0xFF, 0x3F}, 2, std::string(18, 'R')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An exactly sized copy lets a sanitizer catch any read past count.
        std::vector<std::uint8_t> exact(row.bytes.begin(),
                                        row.bytes.begin() + (row.count > 0 ? row.count : 0));
        std::string out = "stale";
        UnpackMoves(exact.data(), row.count, 0, out);
        EXPECT_EQ(out, row.expected);
    }
    std::string out = "stale";
    // A null pointer with a positive count must give an empty text and read nothing.
    UnpackMoves(nullptr, 5, 0, out);
    EXPECT_EQ(out, "");
}

TEST(MeasureMoves, CountsPushesMovesChangesLinesAndSteps) {
    const std::unique_ptr<Board> board = LevelFromText(TwoBoxes);
    ASSERT_TRUE(board);
    ASSERT_NE(board->personCell, -1);
    struct Row {
        const char* name;
        std::string played;  // playing order; MeasureMoves gets it reversed
        MoveCounts expected;
    };
    // Measuring stops at the first character that cannot be played and keeps only the counts
    // before it. For example, in "LLL" the third push would drive the box into a wall, so 2 pushes
    // are counted.
    const Row rows[] = {
        {"empty", "", {0, 0, 0, 0, 0}},
        {"two pushes in line", "LL", {2, 0, 1, 1, 1}},
        {"lower-case group letters push", "jj", {2, 0, 1, 1, 1}},
        {"then from another side", "LLuS", {3, 1, 1, 2, 2}},
        {"same box, same line, after a walk", "LrlL", {2, 2, 1, 1, 2}},
        {"walk before the first push", "rlL", {1, 2, 1, 1, 1}},
        {"another box counts a change", "LrrRlllL", {3, 5, 3, 3, 3}},
        {"stops at a wall", "nnnn", {0, 1, 0, 0, 0}},
        {"stops where a box would hit a wall", "LLL", {2, 0, 1, 1, 1}},
        {"plain step into a box stops", "l", {0, 0, 0, 0, 0}},
        {"push letter without a box stops", "R", {0, 0, 0, 0, 0}},
        {"non-move character stops", "r?r", {0, 1, 0, 0, 0}},
    };
    // Snapshots taken before measuring; each row checks that MeasureMoves leaves the cells and the
    // person where they were.
    const std::vector<std::uint8_t> cellsBefore = board->cells;
    const std::int32_t personBefore = board->personCell;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const MoveCounts counts = MeasureMoves(*board, Reversed(row.played));
        EXPECT_EQ(counts.pushes, row.expected.pushes);
        EXPECT_EQ(counts.moves, row.expected.moves);
        EXPECT_EQ(counts.change, row.expected.change);
        EXPECT_EQ(counts.inLine, row.expected.inLine);
        EXPECT_EQ(counts.steps, row.expected.steps);
        EXPECT_EQ(board->cells, cellsBefore);
        EXPECT_EQ(board->personCell, personBefore);
    }
}

TEST(MeasureMoves, BoardWithoutPersonCountsNothing) {
    Board empty;
    // A default Board has no person, so even valid letters count nothing.
    EXPECT_EQ(MeasureMoves(empty, "rrLL"), MoveCounts{});
}

TEST(ExchangeForm, ReadsCountsAndRejectsAnythingElse) {
    struct Row {
        const char* name;
        std::string input;
        bool valid;
        std::string text;
    };
    // A count is decimal digits before one plain letter, and 0 and 1 both give one letter. Blanks
    // are skipped, and a count with no letter after it is dropped. The whole expanded text may
    // hold at most 16777216 letters: "8388608r8388609l" is one over, so it is refused. Every
    // refusal leaves the output empty.
    const Row rows[] = {
        {"count with blanks around", " \r\n3r \t\r\n", true, "rrr"},
        {"all plain letters", "lrusndLRUSND", true, "lrusndLRUSND"},
        {"counts 0 and 1 give one letter", "0r1l", true, "rl"},
        {"two-digit count", "12D", true, std::string(12, 'D')},
        {"blanks between count and letter are skipped", "3 r", true, "rrr"},
        {"count at the end is dropped", "r5", true, "r"},
        {"empty", "", true, ""},
        {"largest accepted expansion", "16777216r", true, std::string(16777216, 'r')},
        {"group letter", "rrj", false, ""},
        {"counted group letter", "3K", false, ""},
        {"other letter", "rxr", false, ""},
        {"punctuation", "r,l", false, ""},
        {"NUL byte", std::string("r\0l", 3), false, ""},
        {"count beyond 32 bits", "2147483648r", false, ""},
        {"huge count", "2000000000r", false, ""},
        {"expansion just too long", "16777217r", false, ""},
        {"total over the limit", "8388608r8388609l", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // "stale" checks that a refused input clears the output instead of leaving old text.
        std::string text = "stale";
        EXPECT_EQ(ReadExchange(row.input, text), row.valid);
        // Compared with EXPECT_TRUE so that a failure prints only the first 80 characters, not a
        // 16-million-letter string.
        EXPECT_TRUE(text == row.text) << text.substr(0, 80);
    }
}

TEST(ExchangeForm, WritesPlainLettersInLinesOfForty) {
    struct Row {
        const char* name;
        std::string text;
        std::string expected;
    };
    // Forty letters make one line, and each full line ends in "\r\n", the last one too. A shorter
    // tail gets no line end.
    const std::string forty(40, 'r');
    const Row rows[] = {
        {"empty", "", ""},
        {"group letters become plain", "jKr", "lRr"},
        {"exactly forty ends with a line end", forty, forty + "\r\n"},
        {"forty-one", forty + "L", forty + "\r\nL"},
        {"eighty", forty + forty, forty + "\r\n" + forty + "\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WriteExchange(row.text), row.expected);
        std::string back;
        // Whatever is written reads back as the plain form of the input.
        EXPECT_TRUE(ReadExchange(WriteExchange(row.text), back));
        EXPECT_EQ(back, PlainLetters(row.text));
    }
}
