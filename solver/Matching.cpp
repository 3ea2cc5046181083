// The Hungarian method with potentials, O(columns^3), and a one-column update from a kept solution.
#include "solver/Matching.h"

#include <algorithm>
#include <limits>

namespace {
constexpr std::int64_t Infinity = std::numeric_limits<std::int64_t>::max() / 4;
}

std::int64_t Matching::Entry(const std::vector<std::int32_t>& cost, int row, std::size_t column) const {
    if (row > rows) return 0;  // a stand-in row: the spare boxes it takes stay where they are
    const std::int32_t value = cost[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns) + column - 1];
    return value >= unreachable ? forbidden : value;
}

bool Matching::Augment(const std::vector<std::int32_t>& cost, int row, StopCheck* check) {
    const auto n = static_cast<std::size_t>(columns) + 1;
    matchedRow[0] = row;
    std::size_t column = 0;
    slack.assign(n, Infinity);
    used.assign(n, 0);
    // The inner loops run for every step of every update, so they read plain arrays and one row of costs.
    std::int64_t* const rowPotentials = rowPotential.data();
    std::int64_t* const columnPotentials = columnPotential.data();
    std::int64_t* const slacks = slack.data();
    std::uint8_t* const done = used.data();
    const int* const matched = matchedRow.data();
    do {
        if (check && check->Spend(n)) return false;
        done[column] = 1;
        const int r = matched[column];
        const std::int64_t potential = rowPotentials[static_cast<std::size_t>(r)];
        // A stand-in row has no costs: the spare boxes it takes stay where they are.
        const std::int32_t* const costs =
            r <= rows ? cost.data() + static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(columns) : nullptr;
        std::int64_t delta = Infinity;
        std::size_t nextColumn = 0;
        for (std::size_t c = 1; c < n; ++c) {
            if (done[c]) continue;
            std::int64_t entry = 0;
            if (costs) entry = costs[c - 1] >= unreachable ? forbidden : costs[c - 1];
            const std::int64_t reduced = entry - potential - columnPotentials[c];
            if (reduced < slacks[c]) {
                slacks[c] = reduced;
                way[c] = static_cast<int>(column);
            }
            if (slacks[c] < delta) {
                delta = slacks[c];
                nextColumn = c;
            }
        }
        for (std::size_t c = 0; c < n; ++c) {
            if (done[c]) {
                rowPotentials[static_cast<std::size_t>(matched[c])] += delta;
                columnPotentials[c] -= delta;
            } else {
                slacks[c] -= delta;
            }
        }
        column = nextColumn;
    } while (matchedRow[column] != 0);
    do {
        const auto previous = static_cast<std::size_t>(way[column]);
        matchedRow[column] = matchedRow[previous];
        column = previous;
    } while (column != 0);
    return true;
}

std::int64_t Matching::Total(const std::vector<std::int32_t>& cost) const {
    std::int64_t total = 0;
    for (std::size_t c = 1; c <= static_cast<std::size_t>(columns); ++c) total += Entry(cost, matchedRow[c], c);
    return total >= forbidden ? NoMatching : total;
}

std::int64_t Matching::Solve(const std::vector<std::int32_t>& cost, int rowCount, int columnCount,
                             std::int32_t unreachableCost, StopCheck* check) {
    rows = rowCount;
    columns = columnCount;
    unreachable = unreachableCost;
    if (rows > columns) return NoMatching;
    // Larger than any sum of allowed entries, so one forbidden pair shows in the total.
    forbidden = static_cast<std::int64_t>(unreachable) * (rows + 1);
    const auto n = static_cast<std::size_t>(columns) + 1;
    // With spare boxes, stand-in rows make the problem square, so that every column is matched and its
    // potential may move freely; Rematch relies on that.
    rowPotential.assign(n, 0);
    columnPotential.assign(n, 0);
    matchedRow.assign(n, 0);
    way.assign(n, 0);
    // Each row starts at its least entry and takes a free column where that entry lies: the potentials stay
    // feasible and every pair made is tight, so only the rows left over need an augmenting path.
    for (int r = 1; r <= columns; ++r) {
        std::int64_t least = Infinity;
        for (std::size_t c = 1; c < n; ++c) least = std::min(least, Entry(cost, r, c));
        rowPotential[static_cast<std::size_t>(r)] = least;
        for (std::size_t c = 1; c < n; ++c)
            if (matchedRow[c] == 0 && Entry(cost, r, c) == least) {
                matchedRow[c] = r;
                break;
            }
    }
    if (check && check->Spend(n * n)) {
        baseMatchedRow.clear();
        return Interrupted;
    }
    std::vector<std::uint8_t>& rowMatched = used;  // free until the augmenting steps use it
    rowMatched.assign(n, 0);
    for (std::size_t c = 1; c < n; ++c) rowMatched[static_cast<std::size_t>(matchedRow[c])] = 1;
    pending.clear();
    for (int r = 1; r <= columns; ++r)
        if (!rowMatched[static_cast<std::size_t>(r)]) pending.push_back(r);
    for (int r : pending)
        if (!Augment(cost, r, check)) {
            baseMatchedRow.clear();
            return Interrupted;
        }
    baseRowPotential = rowPotential;
    baseColumnPotential = columnPotential;
    baseMatchedRow = matchedRow;
    baseCost = cost;
    baseTotal = Total(cost);
    return baseTotal;
}

std::int64_t Matching::Rematch(const std::vector<std::int32_t>& cost, int column, StopCheck* check) {
    if (rows > columns) return NoMatching;
    if (baseMatchedRow.empty()) return Interrupted;
    const auto c = static_cast<std::size_t>(column) + 1;
    // Every choice takes one entry of the changed column, so none gains more than the column's largest fall;
    // when the base's own entry falls that much (or rises least), the base is still a best choice and its
    // total is the answer, without the augmenting step.
    if (baseTotal != NoMatching) {
        std::int64_t least = Infinity;
        std::int64_t own = 0;
        for (int r = 1; r <= columns; ++r) {
            const std::int64_t change = Entry(cost, r, c) - Entry(baseCost, r, c);
            least = std::min(least, change);
            if (r == baseMatchedRow[c]) own = change;
        }
        if (check && check->Spend(static_cast<std::size_t>(columns))) return Interrupted;
        if (own == least && baseTotal + own < forbidden) return baseTotal + own;
    }
    rowPotential = baseRowPotential;
    columnPotential = baseColumnPotential;
    matchedRow = baseMatchedRow;
    const int freed = matchedRow[c];
    matchedRow[c] = 0;
    // Lowering the column's potential keeps every reduced cost of the changed column non-negative.
    std::int64_t lowest = Infinity;
    for (int r = 1; r <= columns; ++r)
        lowest = std::min(lowest, Entry(cost, r, c) - rowPotential[static_cast<std::size_t>(r)]);
    columnPotential[c] = lowest;
    if (check && check->Spend(static_cast<std::size_t>(columns))) return Interrupted;
    if (!Augment(cost, freed, check)) return Interrupted;
    return Total(cost);
}
