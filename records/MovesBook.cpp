// Reading and writing the book of kept moves, a text file of tab-separated lines.
#include "records/MovesBook.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "records/MoveText.h"
#include "records/TextEncoding.h"
#include "records/WholeFile.h"

namespace {

// Version 2 writes the collection's path by the line-text rule; version 1 wrote it as it was.
constexpr char Header[] = "zelvorin moves 2";
// Files with this header are still read, with their path taken as it stands; Text always writes
// Header.
constexpr char OldHeader[] = "zelvorin moves 1";

// Group ends of a redo text in a line that tabs already divide.
std::string EncodeRedo(const std::string& redo) {
    // ' ' and '\t' become '-' and '|', so a redo text cannot add field tabs to its line;
    // DecodeRedo turns them back.
    std::string out = redo;
    for (char& c : out) {
        if (c == ' ') c = '-';
        if (c == '\t') c = '|';
    }
    return out;
}

bool IsMoveText(const std::string& text, bool redo) {
    // An empty text passes, so a level with no history or no redo still reads.
    return std::all_of(text.begin(), text.end(), [redo](char c) {
        if (redo && (c == '-' || c == '|')) return true;
        return LetterDirection(c) >= 0;
    });
}

std::string DecodeRedo(const std::string& field) {
    std::string out = field;
    for (char& c : out) {
        if (c == '-') c = ' ';
        if (c == '|') c = '\t';
    }
    return out;
}

bool ParseLine(const std::string& line, bool escaped, KeptMoves& moves) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The path is last and may hold tabs of its own, so only the first four tabs divide.
    for (int k = 0; k < 4; ++k) {
        const std::size_t tab = line.find('\t', start);
        // A line with fewer than four tabs lacks a field and makes the book Damaged.
        if (tab == std::string::npos) return false;
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    const std::string& level = fields[0];
    // One to nine digits with no sign, so std::stoi cannot overflow: 999999999 fits in 32 bits.
    if (level.empty() || level.size() > 9 || !std::all_of(level.begin(), level.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    // The name may be empty, which marks the moves in progress; the path may not.
    if (!IsMoveText(fields[1], false) || !IsMoveText(fields[2], true) || fields[4].empty()) return false;
    moves.level = std::stoi(level);
    moves.history = fields[1];
    moves.redo = DecodeRedo(fields[2]);
    // As a write would leave it, so that the book in memory is the book in the file.
    moves.name = CleanSnapshotName(fields[3]);
    moves.collection = escaped ? UnescapeLineText(fields[4]) : fields[4];
    return true;
}

bool SameKey(const KeptMoves& a, const std::string& collection, std::int32_t level, const std::string& name) {
    // history and redo play no part in the key.
    return a.level == level && a.collection == collection && a.name == name;
}

}  // namespace

BookRead MovesBook::Read(const std::string& path, FileResult* why) {
    // Cleared first, so every outcome but Read leaves the book empty.
    entries.clear();
    std::string bytes;
    const FileResult file = ReadWholeFile(path, MaxBookBytes, bytes);
    if (why) *why = file;
    // Missing is told apart from the other failures, so a caller can start a new book.
    if (file.cause == FileCause::Missing) return BookRead::Missing;
    if (!file.Ok()) return BookRead::Unreadable;
    return Parse(bytes);
}

BookRead MovesBook::Parse(const std::string& bytes) {
    entries.clear();
    std::istringstream in(bytes);
    std::string line;
    // getline splits at '\n' only, so a first line that ends in '\r' matches neither header.
    if (!std::getline(in, line) || (line != Header && line != OldHeader)) return BookRead::Damaged;
    const bool escaped = line == Header;
    // Lines are parsed into a local vector and moved in only at the end, so a damaged line
    // anywhere leaves entries empty rather than half read.
    std::vector<KeptMoves> read;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        KeptMoves moves;
        if (!ParseLine(line, escaped, moves)) return BookRead::Damaged;
        read.push_back(std::move(moves));
    }
    entries = std::move(read);
    return BookRead::Read;
}

BookRead MovesBook::Load(const std::string& path, FileResult* why) {
    const BookRead result = Read(path, why);
    if (result == BookRead::Damaged || result == BookRead::Unreadable) {
        // The error_code overload does not throw, so a failed rename still returns the read
        // result.
        std::error_code ignored;
        std::filesystem::rename(path, path + ".damaged", ignored);
    }
    return result;
}

std::string MovesBook::Text() const {
    std::ostringstream out;
    out << Header << '\n';
    for (const KeptMoves& m : entries) {
        // Fields in the order ParseLine reads them; the path goes through EscapeLineText, the
        // counterpart of the unescaping that reading a version 2 file applies.
        out << m.level << '\t' << m.history << '\t' << EncodeRedo(m.redo) << '\t' << CleanSnapshotName(m.name) << '\t'
            << EscapeLineText(m.collection) << '\n';
    }
    return out.str();
}

FileResult MovesBook::Save(const std::string& path, const WholeWriteOptions& options) const {
    return WriteWholeFile(path, Text(), options);
}

const KeptMoves* MovesBook::Find(const std::string& collection, std::int32_t level, const std::string& name) const {
    // Linear search, first match; a later Put or Remove may invalidate the pointer it returns.
    for (const KeptMoves& m : entries) {
        if (SameKey(m, collection, level, name)) return &m;
    }
    return nullptr;
}

void MovesBook::Put(const KeptMoves& moves) {
    KeptMoves clean = moves;
    // The name is cleaned before comparing, so "a\tb" and "a b" replace each other.
    clean.name = CleanSnapshotName(moves.name);
    for (KeptMoves& m : entries) {
        if (SameKey(m, clean.collection, clean.level, clean.name)) {
            m = clean;
            return;
        }
    }
    entries.push_back(clean);
}

bool MovesBook::Remove(const std::string& collection, std::int32_t level, const std::string& name) {
    // Only the first entry with the key is removed; a file may hold more than one with the same
    // key.
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const KeptMoves& m) { return SameKey(m, collection, level, name); });
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
}

std::vector<KeptMoves> MovesBook::Of(const std::string& collection, std::int32_t level) const {
    std::vector<KeptMoves> found;
    for (const KeptMoves& m : entries) {
        if (m.level == level && m.collection == collection) found.push_back(m);
    }
    return found;
}

std::string CleanSnapshotName(const std::string& name) {
    std::string clean = name;
    for (char& c : clean) {
        // The cast keeps bytes of 0x80 and above from reading as negative, so UTF-8 names keep
        // them.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    return clean;
}
