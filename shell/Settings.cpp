// Settings over QSettings. On Linux the native store keeps every value as text, so numbers are parsed back.
#include "shell/Settings.h"

#include <QSettings>

namespace {
// Each call makes a fresh store of its own, so no state is shared between calls and every value is
// read from the store as it stands then.
class ProfileStore : public QSettings {
public:
    ProfileStore() : QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin") {}
};
}

std::int32_t GetProfileInt(const QString& name, std::int32_t defaultValue) {
    ProfileStore store;
    const QVariant value = store.value(name);
    if (!value.isValid()) return defaultValue;
    bool ok = false;
    // Text values parse as well as numbers, so the text "4294967295" reads as 4294967295 and then
    // wraps to -1; text that is no number reads as the default.
    const qlonglong number = value.toLongLong(&ok);
    if (!ok) return defaultValue;
    // Stored values are 32-bit registry numbers: larger ones wrap as the registry would hold them.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
}

QString GetProfileString(const QString& name, const QString& defaultValue) {
    ProfileStore store;
    const QVariant value = store.value(name);
    if (!value.isValid()) return defaultValue;
    return value.toString();
}

bool WriteProfileInt(const QString& name, std::int32_t value) {
    ProfileStore store;
    // Each write is synced at once and its status reported, so false means this value did not
    // reach the store.
    store.setValue(name, value);
    store.sync();
    return store.status() == QSettings::NoError;
}

bool WriteProfileString(const QString& name, const QString& value) {
    ProfileStore store;
    store.setValue(name, value);
    store.sync();
    return store.status() == QSettings::NoError;
}

std::int32_t ReadSetting(const NumberSetting& setting) {
    return GetProfileInt(QString::fromLatin1(setting.name), setting.byDefault);
}

bool ReadSetting(const FlagSetting& setting) {
    // Any stored value other than 0 reads as true, and a default of true stands for 1.
    return GetProfileInt(QString::fromLatin1(setting.name), setting.byDefault ? 1 : 0) != 0;
}

QString ReadSetting(const TextSetting& setting) {
    return GetProfileString(QString::fromLatin1(setting.name), QString::fromLatin1(setting.byDefault));
}

bool WriteSetting(const NumberSetting& setting, std::int32_t value) {
    return WriteProfileInt(QString::fromLatin1(setting.name), value);
}

bool WriteSetting(const FlagSetting& setting, bool value) {
    return WriteProfileInt(QString::fromLatin1(setting.name), value ? 1 : 0);
}

bool WriteSetting(const TextSetting& setting, const QString& value) {
    return WriteProfileString(QString::fromLatin1(setting.name), value);
}

PlaySettings ReadPlaySettings() {
    PlaySettings settings;
    // ForEachPlaySetting pairs each schema setting with its field, and the setting's type picks
    // the ReadSetting overload, so each field's type must take that overload's result.
    ForEachPlaySetting(settings, [](const auto& setting, auto& field) { field = ReadSetting(setting); });
    return settings;
}

std::int32_t StoredSessionSettings::Read(const NumberSetting& setting) { return ReadSetting(setting); }

std::string StoredSessionSettings::Read(const TextSetting& setting) { return ReadSetting(setting).toStdString(); }

// The result of the write is dropped here, so the session never learns that a value was not
// stored.
void StoredSessionSettings::Write(const NumberSetting& setting, std::int32_t value) { WriteSetting(setting, value); }

void StoredSessionSettings::Write(const TextSetting& setting, const std::string& value) {
    WriteSetting(setting, QString::fromStdString(value));
}
