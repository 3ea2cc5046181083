// Fuzz target: the terminal game's settings file, read and written back, and any value written into it.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "play/Session.h"

namespace {

constexpr TextSetting Texts[] = {Setting::PlayerFile, Setting::PlayerName, Setting::CollectionFile, Setting::SavedMoves,
                                 Setting::RecentCollections};
constexpr NumberSetting Numbers[] = {Setting::LevelNumber, Setting::LoadPlayer};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    SettingsFile settings("");
    settings.Parse(input);
    const std::string text = settings.Text();
    SettingsFile again("");
    again.Parse(text);
    Check(again.Text() == text, "a written file reads back the same");
    for (const TextSetting& s : Texts) Check(again.Read(s) == settings.Read(s), "a text setting reads back");
    for (const NumberSetting& s : Numbers) Check(again.Read(s) == settings.Read(s), "a number reads back");

    // Any text, the input itself among them, is kept whole and on its line.
    const std::size_t half = input.size() / 2;
    settings.Write(Setting::CollectionFile, input);
    settings.Write(Setting::SavedMoves, input.substr(half));
    settings.Write(Setting::LevelNumber, static_cast<std::int32_t>(size) - 1000);
    SettingsFile written("");
    written.Parse(settings.Text());
    Check(written.Read(Setting::CollectionFile) == input, "a written text reads back");
    Check(written.Read(Setting::SavedMoves) == input.substr(half), "a second text reads back");
    Check(written.Read(Setting::LevelNumber) == static_cast<std::int32_t>(size) - 1000, "a written number reads back");
    return 0;
}
