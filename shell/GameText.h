// Texts of the game's files as the window shows them.
#pragma once

#include <QString>

#include <string>

#include "records/TextEncoding.h"

// Texts from level files are single-byte: UTF-8 where valid, else Windows-1252.
inline QString FromGameText(const std::string& text) { return QString::fromStdString(ToUtf8(text)); }
