// What both forms of the whole-file writer and reader share: the words of a result and the bounded read.
#include "records/WholeFile.h"

std::string DescribeFileResult(const FileResult& result) {
    if (result.Ok()) return {};
    std::string text = result.path + ": " + FileCauseText(result.cause);
    if (!result.system.empty()) text += " (" + result.system + ")";
    return text + ".";
}

FileResult ReadWholeFile(const std::string& path, std::uint64_t limit, std::string& bytes) {
    bytes.clear();
    FileResult result;
    std::FILE* file = OpenRegularFile(path, limit, result);
    if (!file) return result;
    // The file may grow while it is read: one byte past the limit tells.
    char chunk[1 << 16];
    std::size_t n;
    while (bytes.size() <= limit && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
    if (std::ferror(file)) result = {FileCause::Failed, path, "a read error"};
    else if (bytes.size() > limit) result = {FileCause::Oversized, path, {}};
    std::fclose(file);
    if (!result.Ok()) bytes.clear();
    return result;
}
