// The one place that writes a file whole and renames it into place.
#include "records/WholeFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

WholeWrite WriteWholeFile(const std::string& path, const std::string& bytes, const std::string& partialSuffix, std::string* why) {
    const std::string partial = path + partialSuffix;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return WholeWrite::NotCreated;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::remove(partial.c_str());
            return WholeWrite::NotWritten;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::remove(partial.c_str());
        if (why) *why = error.message();
        return WholeWrite::NotReplaced;
    }
    return WholeWrite::Done;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
