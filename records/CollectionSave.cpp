// The file is taken apart into lines with their own line ends, and only the lines of the saved level (its rows
// and its keyword lines) are replaced, so every other byte is written back as it was read.
#include "records/CollectionSave.h"

#include <algorithm>

#include "records/Collection.h"
#include "records/TextEncoding.h"
#include "records/WholeFile.h"

namespace {

struct Line {
    std::string text;
    std::string end;  // "\r\n", "\n", "\r" or empty for a last line without one
};

std::vector<Line> SplitLines(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = bytes.size();
        Line line{bytes.substr(pos, end - pos), {}};
        pos = end;
        if (pos < bytes.size()) {
            const std::size_t length = bytes.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
            line.end = bytes.substr(pos, length);
            pos += length;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Titles and authors are one line of text: line ends and other controls would break the file's lines.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// The keyword of a raw line (tabs as the loader expands them); empty when it is not a keyword line.
std::string KeyOf(const std::string& raw) {
    std::string line = raw;
    ExpandTabs(line);
    std::string key, value;
    return SplitKeyword(line, key, value) ? key : std::string();
}

// The same keyword line with another value; the key keeps its spelling.
std::string WithValue(const std::string& raw, const std::string& value) {
    return raw.substr(0, raw.find(':') + 1) + " " + value;
}

// The words a refused save shows for a failed write, with what to do about it.
std::string WriteReplacing(const std::string& path, const std::string& bytes, const WholeWriteOptions& options) {
    const FileResult written = WriteWholeFile(path, bytes, options);
    switch (written.cause) {
    case FileCause::None: return {};
    case FileCause::ReadOnlyFile:
        return DescribeFileResult(written) + "\nMake the file writable, or save the level as a new collection.";
    case FileCause::ReadOnlyFolder:
        return DescribeFileResult(written) + "\nSave the level as a new collection in a folder you may write to.";
    case FileCause::DiskFull: return DescribeFileResult(written) + "\nMake room on the disk, then save again.";
    default: return DescribeFileResult(written);
    }
}

SaveResult Refused(const std::string& path, const std::string& why) {
    SaveResult result;
    result.message = "The level was not saved in <" + path + ">.\n" + why;
    return result;
}

}  // namespace

SaveResult SaveLevelInCollection(const std::string& path, SavePlace place, std::int32_t level, const FileStamp& loaded,
                                 const LevelToSave& text, const WholeWriteOptions& options) {
    if (text.rows.empty()) return Refused(path, "The level has no rows.");
    std::string bytes;
    std::vector<Line> lines;
    Collection collection;
    if (place != SavePlace::NewCollection) {
        const FileStamp now = StampOf(path);
        if (now.size < 0) return Refused(path, "The file is no longer there.");
        if (now != loaded)
            return Refused(path, "The file was changed on disk since it was loaded. Open it again, then save.");
        if (now.size > MaxCollectionBytes) return Refused(path, "The file is too large.");
        if (const FileResult read = ReadWholeFile(path, MaxCollectionBytes, bytes); !read.Ok())
            return Refused(path, DescribeFileResult(read));
        lines = SplitLines(bytes);
        // Reading the same bytes as the loader does numbers the levels and their lines as the game saw them.
        collection.LoadText(bytes, path);
    }
    const bool utf8 = bytes.empty() || IsValidUtf8(bytes);
    auto encoded = [utf8](const std::string& t) { return utf8 ? OneLine(t) : FromUtf8(OneLine(t)); };
    const std::string title = encoded(text.title);
    const std::string author = encoded(text.author);

    // New lines end as the file's first line does.
    std::string lineEnd = "\n";
    for (const Line& line : lines)
        if (!line.end.empty()) {
            lineEnd = line.end;
            break;
        }

    std::vector<Line> levelLines;
    for (const std::string& row : text.rows) levelLines.push_back({row, lineEnd});
    SaveResult result;

    if (place == SavePlace::Replace) {
        if (!collection.IsLevel(level)) return Refused(path, "The collection has no level " + std::to_string(level) + ".");
        const Board& old = *collection.levels[static_cast<std::size_t>(level)];
        // The level's keyword lines run from its last row to the next level.
        std::size_t regionEnd = lines.size();
        for (std::int32_t n = level + 1; n < collection.SlotCount(); ++n) {
            if (collection.IsLevel(n)) {
                regionEnd = static_cast<std::size_t>(collection.levels[static_cast<std::size_t>(n)]->firstLine - 1);
                break;
            }
        }
        const std::size_t first = static_cast<std::size_t>(old.firstLine - 1);
        const std::size_t last = static_cast<std::size_t>(old.lastLine);  // one past the level's rows
        std::vector<Line> keywords(lines.begin() + static_cast<std::ptrdiff_t>(last),
                                   lines.begin() + static_cast<std::ptrdiff_t>(regionEnd));
        // The loader takes the last TITLE and the last AUTHOR line; those are the ones that change.
        auto put = [&](const char* key, const std::string& value, bool wanted) {
            for (std::size_t k = keywords.size(); k-- > 0;) {
                if (KeyOf(keywords[k].text) != key) continue;
                if (value.empty())
                    keywords.erase(keywords.begin() + static_cast<std::ptrdiff_t>(k));
                else
                    keywords[k].text = WithValue(keywords[k].text, value);
                return;
            }
            if (wanted) keywords.insert(keywords.begin(), {std::string(key[0] == 'T' ? "Title: " : "Author: ") + value, lineEnd});
        };
        put("AUTHOR", author, !author.empty() && author != collection.author);
        put("TITLE", title, !title.empty());
        // The level's own last row keeps its line end, and so does the file's last line.
        levelLines.back().end = lines[last - 1].end;
        if (!keywords.empty() && levelLines.back().end.empty()) levelLines.back().end = lineEnd;
        for (std::size_t k = 0; k + 1 < keywords.size(); ++k)
            if (keywords[k].end.empty()) keywords[k].end = lineEnd;
        levelLines.insert(levelLines.end(), keywords.begin(), keywords.end());
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.begin() + static_cast<std::ptrdiff_t>(regionEnd));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first), levelLines.begin(), levelLines.end());
        result.level = level;
    } else {
        if (!lines.empty()) {
            if (lines.back().end.empty()) lines.back().end = lineEnd;
            // Level rows right after the last ones would join that level.
            if (lines.back().text.find_first_not_of(" \t") != std::string::npos) lines.push_back({"", lineEnd});
        }
        lines.insert(lines.end(), levelLines.begin(), levelLines.end());
        if (!title.empty()) lines.push_back({"Title: " + title, lineEnd});
        if (!author.empty() && author != collection.author) lines.push_back({"Author: " + author, lineEnd});
        result.level = std::max<std::int32_t>(collection.SlotCount(), 1);
    }

    std::string written;
    written.reserve(bytes.size() + 256);
    for (const Line& line : lines) written += line.text + line.end;
    if (const std::string error = WriteReplacing(path, written, options); !error.empty()) return Refused(path, error);
    result.saved = true;
    result.stamp = StampOf(path);
    return result;
}
