// Conversion of the game's single-byte texts to UTF-8 for output.
#include <gtest/gtest.h>

#include "records/TextEncoding.h"

namespace {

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
        const std::string out = ToUtf8(c.input);
        EXPECT_EQ(out, c.expected);
        EXPECT_TRUE(IsValidUtf8(out));
    }
}

}  // namespace
