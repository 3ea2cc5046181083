// Conversion of the game's single-byte texts to UTF-8 for output.
#include <gtest/gtest.h>

#include "records/TextEncoding.h"

namespace {

// The output of every case must also pass IsValidUtf8, so already valid UTF-8 comes back
// unchanged, while input that fails the UTF-8 check, including a cut-off or overlong sequence, is
// converted byte by byte as single-byte text, and even an undefined byte yields valid output.
TEST(TextEncoding, NonUtf8TextIsReadAsWindows1252) {
    const struct {
        const char* name;
        std::string input;
        std::string expected;
    } cases[] = {
        {"plain ASCII", "Level #1", "Level #1"},
        {"valid UTF-8 stays", "Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"Latin-1 letter", "Caf\xE9", "Caf\xC3\xA9"},
        {"euro sign from the 0x80 row", "\x80 5", "\xE2\x82\xAC 5"},
        {"curly quotes", "\x93hi\x94", "\xE2\x80\x9Chi\xE2\x80\x9D"},
        {"undefined byte", "a\x81z", "a\xEF\xBF\xBDz"},
        {"truncated UTF-8 sequence", "\xC3", "\xC3\x83"},
        {"overlong UTF-8 is not UTF-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"y with diaeresis from 0x9F and 0xFF", "\x9F\xFF", "\xC5\xB8\xC3\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole input is judged at once: a single byte that breaks UTF-8, as in the truncated
        // case, makes every byte of the text be converted, not just the bad one.
        const std::string out = ToUtf8(c.input);
        EXPECT_EQ(out, c.expected);
        EXPECT_TRUE(IsValidUtf8(out));
    }
}

// PrintableText converts to UTF-8 first and then replaces each control character with one question
// mark, so an escape sequence loses only its leading control and keeps its visible tail; a
// two-byte UTF-8 control counts as one character, while the same value as a lone byte is read as a
// single-byte character and kept.
TEST(TextEncoding, PrintableTextShowsEveryControlCharacterAsAQuestionMark) {
    const struct {
        const char* name;
        std::string input;
        std::string expected;
    } cases[] = {
        {"plain text stays", "Level #1 (easy)", "Level #1 (easy)"},
        {"colour sequence", "\x1B[31mred\x1B[0m", "?[31mred?[0m"},
        {"window title sequence ended by BEL", "\x1B]0;owned\x07", "?]0;owned?"},
        {"line breaks, tab, form feed and DEL", "a\r\nb\tc\fd\x7F", "a??b?c?d?"},
        {"NUL inside", std::string("a\0b", 3), "a?b"},
        {"UTF-8 CSI (U+009B) is one character", "x\xC2\x9B" "2Jy", "x?2Jy"},
        {"single-byte 0x9B is a Windows-1252 quote, not a control", "x\x9By", "x\xE2\x80\xBAy"},
        {"accents and the no-break space stay", "Caf\xC3\xA9\xC2\xA0!", "Caf\xC3\xA9\xC2\xA0!"},
        {"Latin-1 text is converted first", "Caf\xE9\x1B", "Caf\xC3\xA9?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrintableText(c.input), c.expected);
    }
}

}  // namespace

// Escaping doubles each backslash, so a path holding a literal backslash and n is not read back as
// a line feed, and the escaped form never holds a raw line feed, carriage return or tab.
TEST(TextEncoding, LineTextKeepsEveryPathOnOneLineAndBackWhole) {
    const struct {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"/home/ann/levels.fvs", "/home/ann/levels.fvs"},
        {"two\nlines", "two\\nlines"},
        {"a\r\nb\tc", "a\\r\\nb\\tc"},
        {"C:\\levels\\", "C:\\\\levels\\\\"},
        {"\\n is not a line feed", "\\\\n is not a line feed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EscapeLineText(c.text), c.escaped);
        EXPECT_EQ(UnescapeLineText(c.escaped), c.text);
        EXPECT_EQ(EscapeLineText(c.text).find_first_of("\n\r\t"), std::string::npos);
    }
    // A backslash before anything else, or at the end, is kept as it stands.
    EXPECT_EQ(UnescapeLineText("C:\\x\\"), "C:\\x\\");
}
