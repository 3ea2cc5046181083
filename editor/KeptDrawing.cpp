// One header line, four tab-separated fields, then the inner rows of the drawing, one character a cell.
#include "editor/KeptDrawing.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "records/TextEncoding.h"

namespace {

// Version 2 writes the source's path by the line-text rule; version 1 wrote it with its tabs and line ends
// turned into spaces.
constexpr const char* Header = "zelvorin drawing 2";
constexpr const char* OldHeader = "zelvorin drawing 1";
// Larger than any level the editor lets grow; a bigger size is not a kept drawing.
constexpr std::int32_t LargestSide = 2000;

// Solid cells print as '#' whatever else they hold, and a box shows before a target; the person is
// not drawn here but travels as personCell on the size line.
char CellChar(std::uint8_t cell) {
    if ((cell & SolidMask) != 0) return '#';
    if ((cell & BoxBit) != 0) return (cell & TargetBit) != 0 ? '*' : '$';
    return (cell & TargetBit) != 0 ? '.' : '-';
}

// Inverse of CellChar for its five characters, so every solid cell comes back as WallCode; any
// other character, a space included, makes the whole text unreadable.
bool CellOf(char c, std::uint8_t& cell) {
    switch (c) {
    case '#': cell = WallCode; return true;
    case '-': cell = 0; return true;
    case '$': cell = BoxBit; return true;
    case '.': cell = TargetBit; return true;
    case '*': cell = BoxBit | TargetBit; return true;
    default: return false;
    }
}

// Texts stay on their line and in their field.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

// Splits at every tab and keeps empty fields, so "title\t" gives {"title", ""} and
// "size\t13\t11\t27" gives four fields; OneLine keeps titles from adding fields.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

template <typename Number>
bool ReadNumber(const std::string& text, Number& value) {
    // The whole text must be the number: "12x" stops before the end and fails, and an empty text
    // or a leading space or '+' fails in from_chars itself.
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

}  // namespace

std::string KeptDrawingText(const LevelDraft& draft, const std::string& sourcePath, std::int32_t level, const FileStamp& stamp) {
    const Board& board = draft.Picture();
    std::ostringstream out;
    out << Header << '\n';
    // The reader expects exactly five fields on this line, with the path as the last.
    out << "source\t" << level << '\t' << stamp.size << '\t' << stamp.modified << '\t' << EscapeLineText(sourcePath) << '\n';
    out << "title\t" << OneLine(draft.title) << '\n';
    out << "author\t" << OneLine(draft.author) << '\n';
    out << "size\t" << board.width << '\t' << board.height << '\t' << board.personCell << '\n';
    // Only the inner cells are written, width - 2 characters per row; the border ring comes back
    // as OutsideCode on reading, so a board of width 13 gives rows of 11 characters.
    for (std::int32_t r = 1; r < board.height - 1; ++r) {
        for (std::int32_t c = 1; c < board.width - 1; ++c) out << CellChar(board.cells[static_cast<std::size_t>(r * board.width + c)]);
        out << '\n';
    }
    return out.str();
}

KeptDrawing ReadKeptDrawing(const std::string& text) {
    KeptDrawing kept;
    std::istringstream in(text);
    std::string line;
    // The header alone decides whether the path is unescaped; any other first line leaves draft
    // null.
    if (!std::getline(in, line) || (line != Header && line != OldHeader)) return kept;
    const bool escaped = line == Header;
    std::vector<std::string> source, title, author, size;
    // The four lines must come in this order; a missing one leaves draft null.
    for (auto* fields : {&source, &title, &author, &size}) {
        if (!std::getline(in, line)) return kept;
        *fields = Fields(line);
    }
    Board board;
    // Sides from 3 to LargestSide leave at least one inner cell and keep the cell count small
    // enough to allocate.
    if (source.size() != 5 || source[0] != "source" || !ReadNumber(source[1], kept.level) || kept.level < 0 ||
        !ReadNumber(source[2], kept.stamp.size) || !ReadNumber(source[3], kept.stamp.modified) ||
        title.size() != 2 || title[0] != "title" || author.size() != 2 || author[0] != "author" || size.size() != 4 ||
        size[0] != "size" || !ReadNumber(size[1], board.width) || !ReadNumber(size[2], board.height) ||
        !ReadNumber(size[3], board.personCell) || board.width < 3 || board.height < 3 || board.width > LargestSide ||
        board.height > LargestSide) {
        return kept;
    }
    board.cells.assign(static_cast<std::size_t>(board.width) * static_cast<std::size_t>(board.height), OutsideCode);
    for (std::int32_t r = 1; r < board.height - 1; ++r) {
        // Each row must have exactly width - 2 characters; lines after the last row are not read.
        if (!std::getline(in, line) || static_cast<std::int32_t>(line.size()) != board.width - 2) return kept;
        for (std::int32_t c = 1; c < board.width - 1; ++c) {
            if (!CellOf(line[static_cast<std::size_t>(c - 1)], board.cells[static_cast<std::size_t>(r * board.width + c)])) return kept;
        }
    }
    // The person stands on an inner cell a person may stand on, or is not drawn yet.
    if (board.personCell != -1) {
        // A negative personCell gets row and column 0 only to avoid dividing it, and is then
        // turned away by the first test; with width 13, personCell 27 is row 2, column 1.
        const std::int32_t r = board.personCell >= 0 ? board.personCell / board.width : 0;
        const std::int32_t c = board.personCell >= 0 ? board.personCell % board.width : 0;
        if (board.personCell < 0 || r < 1 || r > board.height - 2 || c < 1 || c > board.width - 2 ||
            (board.cells[static_cast<std::size_t>(board.personCell)] & (SolidMask | BoxBit)) != 0) {
            return kept;
        }
    }
    board.title = title[1];
    board.author = author[1];
    // A version 1 path is taken as it stands.
    kept.sourcePath = escaped ? UnescapeLineText(source[4]) : source[4];
    // LevelDraft's constructor keeps only the playable cell values and adds floor around the
    // drawing, so the draft can be larger than the stored size.
    kept.draft = std::make_unique<LevelDraft>(board);
    return kept;
}
