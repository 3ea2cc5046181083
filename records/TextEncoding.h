// Turning the single-byte texts of level files (titles, authors) into UTF-8 for display.
#pragma once

#include <string>

bool IsValidUtf8(const std::string& text);
// Text that is already valid UTF-8 is returned as it is; anything else is read as Windows-1252.
std::string ToUtf8(const std::string& text);
