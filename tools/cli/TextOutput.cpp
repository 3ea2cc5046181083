// Hex dumps and quoted input for the command-line output.
#include "cli/TextOutput.h"

#include <algorithm>

std::string HexBytes(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        out += Digits[bytes[i] >> 4];
        out += Digits[bytes[i] & 0x0F];
    }
    return out;
}

std::string InputExcerpt(const std::string& text) {
    constexpr std::size_t MaxCharacters = 40;
    // Only the head is converted, so a huge input costs no more than a short one; it ends before a
    // character, so that UTF-8 input stays UTF-8.
    std::size_t head = std::min(text.size(), MaxCharacters * 4);
    for (int back = 0; back < 3 && head > 0 && head < text.size() &&
                       (static_cast<unsigned char>(text[head]) & 0xC0) == 0x80;
         ++back)
        --head;
    const std::string printable = PrintableText(text.substr(0, head));
    std::size_t characters = 0;
    for (std::size_t i = 0; i < printable.size(); ++i) {
        if ((static_cast<unsigned char>(printable[i]) & 0xC0) == 0x80) continue;
        if (characters++ == MaxCharacters) return printable.substr(0, i) + "...";
    }
    return head < text.size() ? printable + "..." : printable;
}
