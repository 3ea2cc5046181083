// Loading a collection file into level Boards.
#include "records/Collection.h"

#include <algorithm>
#include <filesystem>

void ExpandTabs(std::string& line) {
    if (line.find('\t') == std::string::npos) return;
    std::string expanded;
    expanded.reserve(line.size() + 8);
    for (char c : line) {
        if (c == '\t')
            expanded.append(8 - expanded.size() % 8, ' ');
        else
            expanded += c;
    }
    line.swap(expanded);
}

namespace {

void StripTrailingSpaces(std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
}

void StripSpaces(std::string& text) {
    StripTrailingSpaces(text);
    text.erase(0, text.find_first_not_of(' '));
}

void UpperCase(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

// Applies one keyword line to the Collection (target null) or to the level built last.
void ApplyKeyword(const std::string& line, Collection& collection, Board* target) {
    std::string key, value;
    if (!SplitKeyword(line, key, value)) return;
    if (key == "TITLE") {
        (target ? target->title : collection.title) = value;
    } else if (key == "AUTHOR") {
        (target ? target->author : collection.author) = value;
    } else if (key == "MOUSE") {
        UpperCase(value);
        if (value == "ON" || value == "OFF") (target ? target->mouseAllowed : collection.mouseAllowed) = value == "ON";
    }
}

}  // namespace

bool IsLevelRow(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first != std::string::npos && line[first] == '#';
}

bool SplitKeyword(const std::string& line, std::string& key, std::string& value) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || IsLevelRow(line)) return false;
    key = line.substr(0, colon);
    value = line.substr(colon + 1);
    UpperCase(key);
    StripSpaces(key);
    StripSpaces(value);
    return true;
}

TextLineReader::TextLineReader(std::FILE* file, std::int64_t limit, std::size_t bufferSize)
    : file(file), left(limit), buffer(std::max<std::size_t>(bufferSize, 1)) {}

bool TextLineReader::Fill() {
    pos = end = 0;
    if (left <= 0) return false;
    const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(buffer.size())));
    end = std::fread(buffer.data(), 1, wanted, file);  // short only at the end or on a read error
    left = end < wanted ? 0 : left - static_cast<std::int64_t>(end);
    return end > 0;
}

bool TextLineReader::Next(std::string& line) {
    line.clear();
    if (pos == end && !Fill()) return false;
    for (;;) {
        std::size_t i = pos;
        while (i < end && buffer[i] != '\r' && buffer[i] != '\n') ++i;
        if (line.size() < MaxLineLength) line.append(buffer.data() + pos, std::min(i - pos, MaxLineLength - line.size()));
        pos = i;
        if (i < end) break;
        if (!Fill()) {
            ExpandTabs(line);
            return true;
        }
    }
    // A CR LF may be split by the buffer's end: the byte after the CR decides.
    if (buffer[pos++] == '\r' && (pos < end || Fill()) && buffer[pos] == '\n') ++pos;
    ExpandTabs(line);
    return true;
}

Collection::~Collection() {
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) it->reset();
    levels.clear();
}

void Collection::Load(const std::string& path) {
    // The stamp is taken before reading, so a write that comes while the file is read counts as a change.
    const FileStamp before = StampOf(path);
    std::FILE* file = OpenRegularFile(path, static_cast<std::uint64_t>(MaxCollectionBytes), loaded);
    if (loaded.cause == FileCause::Oversized) tooLarge = true;
    if (!file) return;
    fileTitle = std::filesystem::path(path).filename().string();
    stamp = before;
    // A failed read keeps what it got but ends the load, so a bad medium never loops; the limit holds a
    // file that grows while it is read.
    TextLineReader reader(file, MaxCollectionBytes);
    ReadLines([&reader](std::string& line) { return reader.Next(line); });
    std::fclose(file);
    ResetRecords();
}

void Collection::LoadText(const std::string& text, const std::string& name) {
    fileTitle = name;
    std::size_t pos = 0;
    ReadLines([&](std::string& line) {
        if (pos >= text.size()) return false;
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        line.assign(text, pos, std::min(end - pos, MaxLineLength));
        pos = end;
        if (pos < text.size() && text[pos++] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        ExpandTabs(line);
        return true;
    });
    ResetRecords();
}

template <typename NextLine>
void Collection::ReadLines(NextLine&& next) {
    std::int32_t lineNo = 0;
    std::int32_t first = 0;
    std::int32_t built = 0;
    Board* target = nullptr;
    std::vector<std::string> rows;
    std::string line;

    auto finishLevel = [&](std::int32_t last) {
        std::unique_ptr<Board> board = BuildBoard(rows, built + 1, target ? target->neighbours : nullptr);
        if (board) {
            board->firstLine = first;
            board->lastLine = last;
            board->mouseAllowed = mouseAllowed;
            board->author = author;
            target = board.get();
            if (levels.size() < static_cast<std::size_t>(built) + 2) levels.resize(static_cast<std::size_t>(built) + 2);
            levels[static_cast<std::size_t>(built) + 1] = std::move(board);
            ++built;
        } else {
            dropped.emplace_back(first, last);
        }
        first = 0;
    };

    while (next(line)) {
        ++lineNo;
        if (IsLevelRow(line)) {
            if (first == 0) first = lineNo;
            StripTrailingSpaces(line);
            const std::size_t index = static_cast<std::size_t>(lineNo - first);
            // Rows past the largest level are not kept: the level is dropped as too large all the same.
            if (index <= static_cast<std::size_t>(MaxLevelSide)) {
                if (rows.size() < index + 1) rows.resize(index + 1);
                rows[index].swap(line);
            }
        } else {
            if (first != 0) finishLevel(lineNo - 1);
            ApplyKeyword(line, *this, target);
        }
    }
    if (first != 0) finishLevel(lineNo);
}

bool Collection::IsLevel(std::int32_t n) const {
    return n >= 0 && n < SlotCount() && levels[static_cast<std::size_t>(n)] != nullptr;
}

std::unique_ptr<Board> Collection::CopyLevel(std::int32_t n) const {
    if (!IsLevel(n)) return nullptr;
    return CopyBoard(*levels[static_cast<std::size_t>(n)]);
}

RecordCache& Collection::RecordOf(std::int32_t n) {
    // Levels may have been put in by hand (tests), so the caches follow the slots on demand.
    if (records.size() < levels.size()) records.resize(levels.size());
    return records[static_cast<std::size_t>(n)];
}

const RecordCache& Collection::RecordOf(std::int32_t n) const {
    static const RecordCache none;
    return static_cast<std::size_t>(n) < records.size() ? records[static_cast<std::size_t>(n)] : none;
}

void Collection::ResetRecords() {
    for (RecordCache& record : records) record.Forget();
}
