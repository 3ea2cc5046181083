// Turning the game's single-byte texts and byte arrays into printable output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Text that is already valid UTF-8 is returned as it is; anything else is read as Windows-1252.
std::string ToUtf8(const std::string& text);
bool IsValidUtf8(const std::string& text);
// Two lower-case hex digits a byte.
std::string HexBytes(const std::uint8_t* bytes, std::size_t count);
