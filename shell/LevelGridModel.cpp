// The browser's list of levels and its filtering.
#include "shell/LevelGridModel.h"

#include <algorithm>

#include "shell/CountText.h"

// Every level starts out shown, in entry order, so shown is sorted from the first; the binary
// search in SetProgress depends on that order.
LevelGridModel::LevelGridModel(std::vector<LevelEntry> entries, QObject* parent)
    : QAbstractListModel(parent), levels(std::move(entries)) {
    shown.resize(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) shown[i] = static_cast<std::int32_t>(i);
}

bool LevelGridModel::Shows(const LevelEntry& entry) const {
    if (filter == LevelFilter::UnsolvedOnly && entry.mark == LevelMark::Solved) return false;
    return search.isEmpty() || entry.title.contains(search, Qt::CaseInsensitive);
}

// The model is reset rather than told of row moves, because any number of rows may come and go.
// Scanning levels in order keeps shown sorted.
void LevelGridModel::SetFilter(const QString& text, LevelFilter newFilter) {
    beginResetModel();
    search = text.trimmed();
    filter = newFilter;
    shown.clear();
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (Shows(levels[i])) shown.push_back(static_cast<std::int32_t>(i));
    endResetModel();
}

// An entry outside levels is ignored. Rows are only ever removed or redrawn here, never inserted:
// a level the filter hid earlier stays hidden until the next SetFilter, even if it now passes.
void LevelGridModel::SetProgress(std::size_t entry, const LevelProgress& progress, bool pushAddsMove) {
    if (entry >= levels.size()) return;
    LevelEntry& level = levels[entry];
    level.mark = progress.solved ? LevelMark::Solved : LevelMark::Unsolved;
    level.pushes = progress.best.pushes;
    // With pushAddsMove, pushes are added to moves: a best of 40 moves and 12 pushes gives 52
    // moves.
    level.moves = pushAddsMove ? progress.best.moves + progress.best.pushes : progress.best.moves;
    // Because shown is sorted, lower_bound finds the entry's row if it is shown. The row is the
    // count of shown entries before it.
    const auto at = std::lower_bound(shown.begin(), shown.end(), static_cast<std::int32_t>(entry));
    const bool isShown = at != shown.end() && *at == static_cast<std::int32_t>(entry);
    const int row = static_cast<int>(at - shown.begin());
    if (isShown && !Shows(level)) {
        beginRemoveRows(QModelIndex(), row, row);
        shown.erase(at);
        endRemoveRows();
    } else if (isShown) {
        emit dataChanged(index(row), index(row));
    }
}

// A linear search by level number, not by entry index.
int LevelGridModel::RowOf(std::int32_t number) const {
    for (std::size_t row = 0; row < shown.size(); ++row)
        if (levels[static_cast<std::size_t>(shown[row])].number == number) return static_cast<int>(row);
    return -1;
}

std::int32_t LevelGridModel::NumberAt(int row) const {
    // 0 stands for a row outside the shown list.
    if (row < 0 || row >= static_cast<int>(shown.size())) return 0;
    return levels[static_cast<std::size_t>(shown[static_cast<std::size_t>(row)])].number;
}

int LevelGridModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(shown.size());
}

QVariant LevelGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(shown.size())) return {};
    const LevelEntry& level = levels[static_cast<std::size_t>(shown[static_cast<std::size_t>(index.row())])];
    switch (role) {
    case Qt::DisplayRole: return level.title;
    case Qt::ToolTipRole: {
        // The number alone when the title is empty, so the tooltip is never blank.
        QString tip = level.title.isEmpty() ? QStringLiteral("Level %1").arg(level.number)
                                            : QStringLiteral("Level %1: %2").arg(level.number).arg(level.title);
        // The tile's small marks, said in words.
        if (level.inProgress) tip += QStringLiteral("\nMoves in progress: it opens where you left it");
        if (level.snapshots > 0) tip += QStringLiteral("\n") + CountText(level.snapshots, "snapshot", "snapshots");
        return tip;
    }
    case NumberRole: return level.number;
    case MarkRole: return static_cast<int>(level.mark);
    case PushesRole: return level.pushes;
    case MovesRole: return level.moves;
    case InProgressRole: return level.inProgress;
    case SnapshotsRole: return level.snapshots;
    default: return {};
    }
}
