// Level files are single-byte text: what is not valid UTF-8 is read as Windows-1252.
#include "records/TextEncoding.h"

#include <cstddef>

namespace {

// Code points of 0x80 to 0x9F in Windows-1252. The five bytes the code page leaves undefined
// become U+FFFD so that the output never carries control characters.
constexpr char32_t HighControlTable[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Encodes one code point as one to three UTF-8 bytes. Every value passed here is a byte or a table
// entry, each below U+10000, so no four-byte form is needed. For example, 0xE9 becomes 0xC0|3 =
// C3, then 0x80|0x29 = A9.
void AppendCodePoint(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

bool IsValidUtf8(const std::string& text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) { ++i; continue; }
        std::size_t extra;
        char32_t c;
        // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms, so the
        // check below needs only the three- and four-byte cases.
        if (b >= 0xC2 && b <= 0xDF) { extra = 1; c = b & 0x1F; }
        else if (b >= 0xE0 && b <= 0xEF) { extra = 2; c = b & 0x0F; }
        else if (b >= 0xF0 && b <= 0xF4) { extra = 3; c = b & 0x07; }
        else return false;
        // The lead byte needs extra bytes after it. A lone C3 as the last byte gives n - i = 1,
        // which is not more than extra = 1, so the text is refused before anything past its end is
        // read.
        if (n - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = (c << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8.
        if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
            (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string ToUtf8(const std::string& text) {
    if (IsValidUtf8(text)) return text;
    std::string out;
    out.reserve(text.size() * 2);
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F)
            AppendCodePoint(out, HighControlTable[b - 0x80]);
        else
            AppendCodePoint(out, b);  // 0xA0 to 0xFF are the Latin-1 code points
    }
    return out;
}

std::string FromUtf8(const std::string& text) {
    if (!IsValidUtf8(text)) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The text was checked as valid above, so the lead byte alone gives the length and every
        // continuation byte is present. The mask 0x3F >> extra gives 0x1F, 0x0F or 0x07, the same
        // payload bits IsValidUtf8 takes.
        const std::size_t extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += extra + 1;
        // Code points below 0x80 and from 0xA0 to 0xFF are the same single byte in Windows-1252.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        char byte = '?';
        // A code point found at index k becomes byte 0x80 + k, so index 3 gives 0x83. U+FFFD is
        // skipped so that it becomes '?' rather than one of the undefined bytes.
        for (std::size_t k = 0; k < 32; ++k)
            if (HighControlTable[k] == c && c != 0xFFFD) byte = static_cast<char>(0x80 + k);
        out += byte;
    }
    return out;
}

bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::string PrintableText(const std::string& text) {
    std::string out = ToUtf8(text);
    // ToUtf8's output is valid UTF-8, where the C1 controls are the two bytes C2 80 to C2 9F.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        // A C1 control is C2 followed by 0x80 to 0x9F, and the pair becomes one '?'.
        if (b == 0xC2 && i + 1 < out.size() && IsControlCharacter(static_cast<unsigned char>(out[i + 1]))) {
            out[kept++] = '?';
            ++i;
        } else {
            // Only bytes below 0x80 are tested, since continuation bytes of other characters can
            // fall in 0x80 to 0x9F and would be taken as controls. kept never passes i, so the
            // text is compacted in place.
            out[kept++] = b < 0x80 && IsControlCharacter(b) ? '?' : out[i];
        }
    }
    out.resize(kept);
    return out;
}

std::string EscapeLineText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string UnescapeLineText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        char c = text[k];
        // A backslash as the last byte has nothing after it to undo and is copied as it stands.
        if (c == '\\' && k + 1 < text.size()) {
            switch (text[k + 1]) {
            case '\\': c = '\\'; break;
            case 't': c = '\t'; break;
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            // An unknown escape keeps its backslash and leaves the next character to the next
            // turn, so "\q" stays "\q".
            default: out += c; continue;
            }
            ++k;
        }
        out += c;
    }
    return out;
}
