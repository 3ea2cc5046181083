// The settings the play controller works with, their defaults taken from the settings schema.
#pragma once

#include <array>
#include <cstdint>

#include "play/SettingsSchema.h"

// What a mouse button does, as chosen in the Options dialog.
namespace MouseRole {
constexpr int SelectMovePerson = 0;
constexpr int ShowPushableOnTargets = 1;
constexpr int ShowPushableAlways = 2;
constexpr int Undo = 3;
constexpr int Redo = 4;
}  // namespace MouseRole

struct PlaySettings {
    std::array<std::int32_t, 6> keyBindings{Setting::KeyBindings[0].byDefault, Setting::KeyBindings[1].byDefault,
                                            Setting::KeyBindings[2].byDefault, Setting::KeyBindings[3].byDefault,
                                            Setting::KeyBindings[4].byDefault, Setting::KeyBindings[5].byDefault};
    bool showPushHints = Setting::ShowPushHints.byDefault;
    bool pushAddsMove = Setting::PushAddsMove.byDefault;
    bool wheelUndo = Setting::WheelUndo.byDefault;
    bool wheelRedo = Setting::WheelRedo.byDefault;
    bool mouseSupport = Setting::MouseSupport.byDefault;
    std::int32_t autoSave = Setting::AutoSave.byDefault;
    std::int32_t autoSelectPushable = Setting::AutoSelectPushable.byDefault;
    std::int32_t leftMouse = Setting::LeftMouse.byDefault;
    std::int32_t middleMouse = Setting::MiddleMouse.byDefault;
    std::int32_t rightMouse = Setting::RightMouse.byDefault;

    bool operator==(const PlaySettings&) const = default;
};

// Calls visit(setting, field) for every stored setting that PlaySettings holds, field being the member
// (bool for a FlagSetting, std::int32_t for a NumberSetting), so that start-up reads them and the dialogs
// write them from one list. Settings is PlaySettings or const PlaySettings.
template <class Settings, class Visit>
void ForEachPlaySetting(Settings& s, Visit&& visit) {
    visit(Setting::ShowPushHints, s.showPushHints);
    visit(Setting::AutoSelectPushable, s.autoSelectPushable);
    visit(Setting::LeftMouse, s.leftMouse);
    visit(Setting::MiddleMouse, s.middleMouse);
    visit(Setting::RightMouse, s.rightMouse);
    visit(Setting::AutoSave, s.autoSave);
    visit(Setting::PushAddsMove, s.pushAddsMove);
    visit(Setting::WheelUndo, s.wheelUndo);
    visit(Setting::WheelRedo, s.wheelRedo);
    visit(Setting::MouseSupport, s.mouseSupport);
    for (std::size_t i = 0; i < s.keyBindings.size(); ++i) visit(Setting::KeyBindings[i], s.keyBindings[i]);
}
