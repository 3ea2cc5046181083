// Settings over QSettings. On Linux the native store keeps every value as text, so numbers are parsed back.
#include "shell/Settings.h"

#include <QSettings>

namespace {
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
