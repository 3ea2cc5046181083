// The user's data folder, the default record file in it and the players found there.
#include "records/PlayerHome.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Unset and set-but-empty variables both come back empty, so every caller treats them alike.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

// Tried in order: LOCALAPPDATA on Windows, then an absolute XDG_DATA_HOME, then HOME (or
// USERPROFILE on Windows) plus .local/share. For example, XDG_DATA_HOME=rel with HOME=/home/a
// gives /home/a/.local/share/zelvorin.
std::string UserDataFolder() {
#if defined(_WIN32)
    const std::string local = Env("LOCALAPPDATA");
    if (!local.empty()) return (fs::path(local) / "zelvorin").string();
#endif
    // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
    const std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "zelvorin").string();
    std::string home = Env("HOME");
#if defined(_WIN32)
    if (home.empty()) home = Env("USERPROFILE");
#endif
    // An empty result means no data folder. DefaultPlayerFile, PlayerFileFromSetting,
    // MoveInOldRecordFile and PlayersIn each check for it.
    if (home.empty()) return {};
    return (fs::path(home) / ".local" / "share" / "zelvorin").string();
}

bool MakeFolder(const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code error;
    // create_directories reports false for a folder that already exists, so its result is ignored
    // and is_directory decides. A plain file of that name gives false.
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

std::string DefaultPlayerFile() {
    const std::string folder = UserDataFolder();
    return folder.empty() ? std::string() : (fs::path(folder) / DefaultPlayerFileName).string();
}

std::string PlayerFileFromSetting(const std::string& stored) {
    // Examples: "" gives the default file, "/x/a.fvpr" stays as it is, and "bob.fvpr" becomes
    // <data folder>/bob.fvpr.
    if (stored.empty()) return DefaultPlayerFile();
    if (fs::path(stored).is_absolute()) return stored;
    const std::string folder = UserDataFolder();
    // With no data folder, a relative name is returned unchanged and so is opened relative to the
    // current working directory.
    if (folder.empty()) return stored;
    return (fs::path(folder) / stored).string();
}

MoveIn MoveInOldRecordFile(const std::string& dataFolder, const std::string& startFolder, std::string& message) {
    if (dataFolder.empty() || startFolder.empty()) return MoveIn::Nothing;
    std::error_code error;
    const fs::path target = fs::path(dataFolder) / DefaultPlayerFileName;
    const fs::path old = fs::path(startFolder) / DefaultPlayerFileName;
    // A target that already exists is never overwritten. In every Nothing case, message is left
    // untouched.
    if (fs::exists(target, error) || !fs::is_regular_file(old, error)) return MoveIn::Nothing;
    if (fs::equivalent(fs::path(dataFolder), fs::path(startFolder), error)) return MoveIn::Nothing;
    if (!MakeFolder(dataFolder)) {
        message = "The record file " + old.string() + " could not be moved in: the folder " + dataFolder +
                  " cannot be made.";
        return MoveIn::Failed;
    }
    // Copied to a temporary name first, so that a copy cut short never passes for the record file.
    const fs::path partial = fs::path(dataFolder) / (std::string(DefaultPlayerFileName) + ".moving");
    // overwrite_existing replaces a .moving file left by an earlier attempt that was cut short.
    fs::copy_file(old, partial, fs::copy_options::overwrite_existing, error);
    // The rename runs only after a complete copy. It reuses error, so a failure in either step
    // reaches the same cleanup.
    if (!error) fs::rename(partial, target, error);
    if (error) {
        fs::remove(partial, error);
        message = "The record file " + old.string() + " could not be copied to " + target.string() + ".";
        return MoveIn::Failed;
    }
    message = "Your records were copied from " + old.string() + " to " + target.string() +
              ", where the game keeps them from now on, whatever folder it starts from.";
    // The old file is only copied, never removed, so it can still be found in startFolder
    // afterwards.
    return MoveIn::Copied;
}

std::vector<PlayerEntry> PlayersIn(const std::string& folder) {
    std::vector<PlayerEntry> players;
    std::error_code error;
    // An empty list means no folder or no record files. Iteration stops at the first directory
    // error and keeps the entries gathered so far.
    if (folder.empty() || !fs::is_directory(folder, error)) return players;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& p = it->path();
        // The extension test is case-sensitive, so "x.FVPR" is not listed.
        if (p.extension() != ".fvpr" || !it->is_regular_file(error)) continue;
        players.push_back({p.stem().string(), p.string()});
    }
    // "default" sorts first, then names in byte order, where capitals come before lower case:
    // {"bob","default","Ann"} gives default, Ann, bob.
    std::sort(players.begin(), players.end(), [](const PlayerEntry& a, const PlayerEntry& b) {
        const bool aDefault = a.name == "default";
        const bool bDefault = b.name == "default";
        if (aDefault != bDefault) return aDefault;
        return a.name < b.name;
    });
    return players;
}

std::string PlayerFileName(const std::string& typed) {
    std::string name;
    for (const char c : typed) {
        // Bytes of 0x80 and above are kept, so multibyte UTF-8 letters pass through whole. "a/b?"
        // becomes "a_b_".
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                          c == '-' || c == '_' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
        name.push_back(kept ? c : '_');
    }
    // Leading dots would hide the file; spaces at either end are typing slips.
    const std::size_t first = name.find_first_not_of(" .");
    // A name made only of spaces and dots, or nothing at all, yields the empty result.
    if (first == std::string::npos) return {};
    // Trailing dots are kept; only trailing spaces go. Because name[first] is not a space, last >=
    // first and the cut keeps at least one byte.
    const std::size_t last = name.find_last_not_of(' ');
    name = name.substr(first, last - first + 1);
    // A typed ".fvpr" is stripped once so that it is not doubled: "x.fvpr" gives "x.fvpr", not
    // "x.fvpr.fvpr".
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".fvpr") == 0) name.resize(name.size() - 5);
    return name.empty() ? std::string() : name + ".fvpr";
}
