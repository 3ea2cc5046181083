// A terminal screen as a grid of character cells with their looks, filled before curses shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a cell shows; the terminal chooses colours or attributes for each.
enum class Look : std::uint8_t { Plain, Bar, Panel, Wall, Floor, Target, Box, BoxOnTarget, Person, PersonOnTarget };

// Marks laid over a board cell's look.
namespace CellMark {
constexpr std::uint8_t Selected = 0x01;
constexpr std::uint8_t Stuck = 0x02;
constexpr std::uint8_t Reachable = 0x04;
constexpr std::uint8_t Destination = 0x08;
constexpr std::uint8_t Flash = 0x10;  // the solved level's boxes, two frames on and two off
}  // namespace CellMark

struct ScreenCell {
    std::string glyph = " ";  // one character in UTF-8; empty for the right half of a double-width one
    Look look = Look::Plain;
    std::uint8_t marks = 0;
};

class Screen {
public:
    // utf8: the terminal shows UTF-8; otherwise every character beyond ASCII becomes '?'.
    Screen(int width, int height, bool utf8);

    int Width() const { return width; }
    int Height() const { return height; }
    const ScreenCell& At(int x, int y) const { return cells[static_cast<std::size_t>(y * width + x)]; }
    // Cells outside the screen are silently dropped.
    void Set(int x, int y, const ScreenCell& cell);
    void Fill(int y, Look look);
    // Writes UTF-8 text from column x, at most maxColumns columns (and never beyond the right edge), in
    // this look; answers the number of columns used.
    int Put(int x, int y, const std::string& text, Look look, int maxColumns = 1 << 30);
    // Columns the text would take, with the same rules as Put.
    int Columns(const std::string& text) const;
    // The characters of row y, for tests and captures.
    std::string RowText(int y) const;

private:
    int width;
    int height;
    bool utf8;
    std::vector<ScreenCell> cells;

    // Splits the next character off text at pos: its glyph and its width in columns (0 to 2).
    void NextCharacter(const std::string& text, std::size_t& pos, std::string& glyph, int& columns) const;
};
