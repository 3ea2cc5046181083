// Turning the single-byte texts of level files (titles, authors) into UTF-8 for display.
#pragma once

#include <string>

bool IsValidUtf8(const std::string& text);
// Text that is already valid UTF-8 is returned as it is; anything else is read as Windows-1252.
std::string ToUtf8(const std::string& text);
// The other way, for a file of single-byte text: UTF-8 written as Windows-1252, each character the code page
// lacks as '?'. Bytes that are not UTF-8 are kept as they are.
std::string FromUtf8(const std::string& text);
// C0 controls, DEL and the C1 controls U+0080 to U+009F: what a terminal may take as part of a command.
bool IsControlCharacter(char32_t c);
// ToUtf8's text with every control character shown as '?', for a terminal: a title cannot send it an
// escape sequence, change its window title or break a line.
std::string PrintableText(const std::string& text);
// The one rule for a path (or any text) inside a line of a tab-separated text file: a backslash, a tab, a
// line feed and a carriage return become "\\", "\t", "\n" and "\r", so the line stays one line with its
// fields. UnescapeLineText undoes it; a backslash before any other character is kept as it stands.
std::string EscapeLineText(const std::string& text);
std::string UnescapeLineText(const std::string& text);
