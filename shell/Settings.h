// The settings store: named integers and strings of the program's own key, each read with its default.
#pragma once

#include <QString>
#include <cstdint>

// The application's store: organisation "Qor", application "Zelvorin", native format. A missing or
// unreadable value reads as the default; failed writes are ignored.
std::int32_t GetProfileInt(const QString& name, std::int32_t defaultValue);
QString GetProfileString(const QString& name, const QString& defaultValue);
bool WriteProfileInt(const QString& name, std::int32_t value);
bool WriteProfileString(const QString& name, const QString& value);
