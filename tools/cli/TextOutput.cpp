// Hex dumps for the command-line output.
#include "cli/TextOutput.h"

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
