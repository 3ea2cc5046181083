// The settings store: named integers and strings of the program's own key, each read with its default.
#pragma once

#include <QString>
#include <cstdint>

#include "play/PlaySettings.h"
#include "play/Session.h"
#include "play/SettingsSchema.h"

// The application's store: organisation "Qor", application "Zelvorin", native format. A missing or
// unreadable value reads as the default; failed writes are ignored.
std::int32_t GetProfileInt(const QString& name, std::int32_t defaultValue);
QString GetProfileString(const QString& name, const QString& defaultValue);
bool WriteProfileInt(const QString& name, std::int32_t value);
bool WriteProfileString(const QString& name, const QString& value);

// The same store read and written by the settings schema's names, types and defaults.
std::int32_t ReadSetting(const NumberSetting& setting);
bool ReadSetting(const FlagSetting& setting);
QString ReadSetting(const TextSetting& setting);
bool WriteSetting(const NumberSetting& setting, std::int32_t value);
bool WriteSetting(const FlagSetting& setting, bool value);
bool WriteSetting(const TextSetting& setting, const QString& value);

// Every setting of the play controller, each missing or unreadable one at its default.
PlaySettings ReadPlaySettings();

// The session's start-up and close read and write this same store.
class StoredSessionSettings : public SessionSettings {
public:
    std::int32_t Read(const NumberSetting& setting) override;
    std::string Read(const TextSetting& setting) override;
    void Write(const NumberSetting& setting, std::int32_t value) override;
    void Write(const TextSetting& setting, const std::string& value) override;
};
