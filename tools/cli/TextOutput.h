// Printable output of the game's texts and byte arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "records/TextEncoding.h"

// Two lower-case hex digits a byte.
std::string HexBytes(const std::uint8_t* bytes, std::size_t count);
// A piece of input quoted in an error: printable, and cut to its first few characters followed by "..."
// so that a long or hostile input is never echoed whole.
std::string InputExcerpt(const std::string& text);
