// Removing the program's settings: its own store, then the vendor level when nothing else is left in it.
#pragma once

#include <QString>

// Removes every setting of application under vendor in the user's native store, then the vendor level
// itself when no other application keeps anything there. True when the application's settings are gone
// (also when there were none); false when they could not be removed, and then nothing changed.
bool RemoveSettings(const QString& vendor = QStringLiteral("Qor"),
                    const QString& application = QStringLiteral("Zelvorin"));
