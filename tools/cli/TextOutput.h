// Printable output of the game's texts and byte arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "records/TextEncoding.h"

// Two lower-case hex digits a byte.
std::string HexBytes(const std::uint8_t* bytes, std::size_t count);
