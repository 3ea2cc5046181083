// The character grid: UTF-8 text placed by display width, clipped at the edges.
#include "term/Screen.h"

#include <cwchar>

#include "records/TextEncoding.h"

// Keeps a width by height grid of cells, with negative sizes clamped to zero, and places UTF-8
// text on it by display width. NextCharacter decodes one character at a time and answers the glyph
// and the columns it takes. Put and Columns both read text through NextCharacter, so what Columns
// measures matches what Put places, apart from clipping. A double-width glyph fills its second
// cell with an empty glyph, so RowText rebuilds the row with each glyph written once.
Screen::Screen(int width, int height, bool utf8)
    : width(width < 0 ? 0 : width), height(height < 0 ? 0 : height), utf8(utf8),
      cells(static_cast<std::size_t>(this->width) * static_cast<std::size_t>(this->height)) {}

void Screen::Set(int x, int y, const ScreenCell& cell) {
    // Writes outside the grid are dropped, and this is what clips Put at the edges.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    cells[static_cast<std::size_t>(y * width + x)] = cell;
}

void Screen::Fill(int y, Look look) {
    for (int x = 0; x < width; ++x) Set(x, y, ScreenCell{" ", look, 0});
}

void Screen::NextCharacter(const std::string& text, std::size_t& pos, std::string& glyph, int& columns) const {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        glyph.assign(1, IsControlCharacter(lead) ? '?' : static_cast<char>(lead));
        columns = 1;
        ++pos;
        return;
    }
    // Texts reach here as valid UTF-8 (the game converts single-byte titles); a broken sequence still
    // ends after its lead byte so that no text can stall the loop.
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // Keeps the lead byte's payload bits for the length: 3 bits for 4 bytes, 4 bits for 3 bytes, 5
    // bits otherwise.
    char32_t point = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
    // A lone continuation byte (0x80 to 0xBF) gets length 1 and counts as invalid, as does a
    // sequence cut off by the end of the text.
    bool valid = length > 1 && pos + static_cast<std::size_t>(length) <= text.size();
    for (int i = 1; valid && i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
        valid = (next & 0xC0) == 0x80;
        point = (point << 6) | (next & 0x3F);
    }
    if (!valid || !utf8) {
        glyph = "?";
        columns = 1;
        // A valid sequence on a non-UTF-8 screen becomes a single '?' for the whole character. An
        // invalid one gives up only its lead byte, and the bytes after it are read again.
        pos += valid ? static_cast<std::size_t>(length) : 1;
        return;
    }
    glyph = text.substr(pos, static_cast<std::size_t>(length));
    pos += static_cast<std::size_t>(length);
    const int w = ::wcwidth(static_cast<wchar_t>(point));
    if (w < 0 || IsControlCharacter(point)) {
        glyph = "?";
        columns = 1;
    } else {
        // Widths above 2 are clamped, so a character takes at most two cells.
        columns = w > 2 ? 2 : w;
    }
}

int Screen::Put(int x, int y, const std::string& text, Look look, int maxColumns) {
    int used = 0;
    std::string glyph;
    for (std::size_t pos = 0; pos < text.size();) {
        int columns = 0;
        NextCharacter(text, pos, glyph, columns);
        if (columns == 0) continue;  // combining marks are dropped rather than misplaced
        // Stops at the first character that does not fit whole, so a double-width glyph is never
        // split at the right edge.
        if (used + columns > maxColumns || x + used + columns > width) break;
        Set(x + used, y, ScreenCell{glyph, look, 0});
        if (columns == 2) Set(x + used + 1, y, ScreenCell{"", look, 0});
        used += columns;
    }
    return used;
}

int Screen::Columns(const std::string& text) const {
    int used = 0;
    std::string glyph;
    for (std::size_t pos = 0; pos < text.size();) {
        int columns = 0;
        NextCharacter(text, pos, glyph, columns);
        used += columns;
    }
    return used;
}

std::string Screen::RowText(int y) const {
    std::string row;
    if (y < 0 || y >= height) return row;
    for (int x = 0; x < width; ++x) row += At(x, y).glyph;
    return row;
}
