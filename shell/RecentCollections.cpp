// The recent collections: kept in order, limited in number, stored as text lines.
#include "shell/RecentCollections.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstddef>

#include "records/TextEncoding.h"

namespace {
// Two names of one file, however they were written, are one collection.
QString Canonical(const QString& path) { return QFileInfo(path).absoluteFilePath(); }
}  // namespace

// Each line is read as a level, a tab and an escaped path, so "3\t/games/a" gives level 3 for the
// canonical form of /games/a; lines with no tab, a tab first or nothing after it are skipped.
RecentCollections RecentCollections::FromText(const QString& text) {
    RecentCollections recent;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0 || tab + 1 >= line.size()) continue;
        bool ok = false;
        const std::uint32_t level = line.left(tab).toUInt(&ok);
        const QString path = Canonical(QString::fromStdString(UnescapeLineText(line.mid(tab + 1).toStdString())));
        // A bad number, a path already taken (the first line for it wins) or a list already at
        // Most drops the line, so the stored text can never make the list longer than Open allows.
        if (!ok || recent.IndexOf(path) < recent.entries.size() || recent.entries.size() >= Most) continue;
        // A stored level of 0 is read as 1.
        recent.entries.push_back({path, std::max<std::uint32_t>(level, 1)});
    }
    return recent;
}

QString RecentCollections::ToText() const {
    QStringList lines;
    for (const RecentCollection& entry : entries)
        lines << QString::number(entry.level) + QLatin1Char('\t') + QString::fromStdString(EscapeLineText(entry.path.toStdString()));
    return lines.join(QLatin1Char('\n'));
}

// Answers entries.size() when the path is absent, which is why every caller compares the result
// with the size.
std::size_t RecentCollections::IndexOf(const QString& path) const {
    const QString canonical = Canonical(path);
    std::size_t i = 0;
    while (i < entries.size() && entries[i].path != canonical) ++i;
    return i;
}

// An entry opened again keeps its level and moves to the front; a new one starts at level 1, and
// the oldest is dropped past Most.
void RecentCollections::Open(const QString& path) {
    RecentCollection entry{Canonical(path), 1};
    if (const std::size_t i = IndexOf(path); i < entries.size()) {
        entry = entries[i];
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
    entries.insert(entries.begin(), entry);
    if (entries.size() > Most) entries.resize(Most);
}

void RecentCollections::SetLevel(const QString& path, std::uint32_t level) {
    // Unknown paths and a level of 0 are ignored, so a stored level stays at least 1.
    if (const std::size_t i = IndexOf(path); i < entries.size() && level != 0) entries[i].level = level;
}

std::uint32_t RecentCollections::LevelOf(const QString& path) const {
    const std::size_t i = IndexOf(path);
    // An unknown path reads as level 1.
    return i < entries.size() ? entries[i].level : 1;
}

void RecentCollections::DropMissing() {
    // Drops every entry whose path is no longer an existing file, folders included.
    std::erase_if(entries, [](const RecentCollection& e) { return !QFileInfo(e.path).isFile(); });
}
