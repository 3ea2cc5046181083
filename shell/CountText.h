// A number with its noun in the right form for the count: "1 push", "2 pushes", "1,234 moves".
#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

inline QString CountText(std::int64_t n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(QLocale().toString(static_cast<qlonglong>(n)),
                                       QString::fromLatin1(n == 1 ? one : many));
}
