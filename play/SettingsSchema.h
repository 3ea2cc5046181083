// Every stored setting of the program in one table: its name in the store, its type and its default.
#pragma once

#include <array>
#include <cstdint>

// The three kinds of stored value. A flag is stored as the number 0 or 1 and read as set when not 0.
struct NumberSetting {
    const char* name;
    std::int32_t byDefault;
};
struct FlagSetting {
    const char* name;
    bool byDefault;
};
struct TextSetting {
    const char* name;
    const char* byDefault;
};

namespace Setting {

// What the play controller works with (PlaySettings).
inline constexpr FlagSetting ShowPushHints{"ShowPushHints", false};
inline constexpr NumberSetting AutoSelectPushable{"AutoSelectPushable", 1};  // 0 never, 1 only on a target, 2 always
inline constexpr NumberSetting LeftMouse{"LeftMouse", 0};                    // a MouseRole
inline constexpr NumberSetting MiddleMouse{"MiddleMouse", 4};
inline constexpr NumberSetting RightMouse{"RightMouse", 3};
inline constexpr NumberSetting AutoSave{"AutoSave", 0};  // a check box that may also hold 2
inline constexpr FlagSetting PushAddsMove{"pushAddsMove", true};
inline constexpr FlagSetting WheelUndo{"WheelUndo", false};
inline constexpr FlagSetting WheelRedo{"WheelRedo", false};
inline constexpr FlagSetting MouseSupport{"MouseSupport", true};
// The six direction keys as virtual-key codes, in Direction order.
inline constexpr std::array<NumberSetting, 6> KeyBindings = {{
    {"kbd_Left", 72},
    {"kbd_Right", 75},
    {"kbd_Up", 85},
    {"kbd_South", 78},
    {"kbd_North", 73},
    {"kbd_Down", 77},
}};

// What the window keeps between runs.
inline constexpr NumberSetting LoadPlayer{"loadPlayer", 1};  // a check box that may also hold 2
inline constexpr TextSetting PlayerFile{"userFname", "default.fvpr"};
inline constexpr TextSetting PlayerName{"user", "default"};
inline constexpr TextSetting CollectionFile{"collectionFname", ""};
inline constexpr NumberSetting LevelNumber{"levelNo", 1};
inline constexpr TextSetting SavedMoves{"AutoSaved", ""};
inline constexpr NumberSetting Skin{"skin", 3};  // 0 the built-in skin, 1 to 4 a user slot
inline constexpr FlagSetting ZoomBoard{"ZoomBoard", true};  // the board scales with the window
inline constexpr FlagSetting SmoothMotion{"SmoothMotion", true};  // pieces slide from cell to cell
inline constexpr FlagSetting FirstLookSeen{"FirstLookSeen", false};  // the first-start card was dismissed
// The window's size, place and maximized state at the last close, as the window system words it (base64).
inline constexpr TextSetting WindowPlace{"WindowPlace", ""};
// The author the player gave their last saved level, offered for the next.
inline constexpr TextSetting EditorAuthor{"EditorAuthor", ""};
// Up to ten collections, newest first, a line each: the level in play, a tab, the full path.
inline constexpr TextSetting RecentCollections{"RecentCollections", ""};
// The skin file of each user slot; a default is a file name in the program's own folder.
inline constexpr std::array<TextSetting, 4> SkinFiles = {{
    {"skinFname1", "f_skin1.bmp"},
    {"skinFname2", "f_skin2.bmp"},
    {"skinFname3", "f_skin3.bmp"},
    {"skinFname4", "f_skin4.bmp"},
}};

}  // namespace Setting
