// The levels the browser lists: number, title and solved mark, with the filter and the title search.
#pragma once

#include <QAbstractListModel>
#include <QString>

#include <cstdint>
#include <vector>

#include "records/CollectionProgress.h"

enum class LevelMark { Unknown, Unsolved, Solved };

struct LevelEntry {
    std::int32_t number = 0;
    QString title;
    LevelMark mark = LevelMark::Unknown;
    std::int32_t pushes = 0;
    std::int32_t moves = 0;  // as the status line counts them
    bool inProgress = false;  // moves played and kept for the level
    std::int32_t snapshots = 0;
};

enum class LevelFilter { All, UnsolvedOnly };

class LevelGridModel : public QAbstractListModel {
public:
    enum Role { NumberRole = Qt::UserRole + 1, MarkRole, PushesRole, MovesRole, InProgressRole, SnapshotsRole };

    explicit LevelGridModel(std::vector<LevelEntry> levels, QObject* parent = nullptr);

    // The entry's mark from its record; the row is redrawn, or hidden or shown when the filter asks.
    void SetProgress(std::size_t entry, const LevelProgress& progress, bool pushAddsMove);
    // Keeps the levels whose title contains search, ignoring case; levels not yet looked up count as unsolved.
    void SetFilter(const QString& search, LevelFilter filter);

    const std::vector<LevelEntry>& Levels() const { return levels; }
    // The shown row of a level, or -1.
    int RowOf(std::int32_t number) const;
    std::int32_t NumberAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    bool Shows(const LevelEntry& entry) const;

    std::vector<LevelEntry> levels;
    std::vector<std::int32_t> shown;  // indexes into levels, in order
    QString search;
    LevelFilter filter = LevelFilter::All;
};
