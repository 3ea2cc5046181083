// The Hungarian method with potentials, O(rows^2 x columns); forbidden pairs cost more than any full matching.
#include "solver/Matching.h"

#include <algorithm>
#include <limits>

std::int64_t Matching::Solve(const std::vector<std::int32_t>& cost, int rows, int columns, std::int32_t unreachable) {
    if (rows == 0) return 0;
    if (rows > columns) return NoMatching;
    // Larger than any sum of allowed entries, so one forbidden pair shows in the total.
    const std::int64_t forbidden = static_cast<std::int64_t>(unreachable) * (rows + 1);
    constexpr std::int64_t infinity = std::numeric_limits<std::int64_t>::max() / 4;
    const auto entry = [&](int r, int c) -> std::int64_t {
        const std::int32_t value = cost[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
        return value >= unreachable ? forbidden : value;
    };
    const auto n = static_cast<std::size_t>(columns) + 1;
    rowPotential.assign(static_cast<std::size_t>(rows) + 1, 0);
    columnPotential.assign(n, 0);
    matchedRow.assign(n, 0);
    way.assign(n, 0);
    for (int r = 1; r <= rows; ++r) {
        matchedRow[0] = r;
        std::size_t column = 0;
        slack.assign(n, infinity);
        used.assign(n, 0);
        do {
            used[column] = 1;
            const int row = matchedRow[column];
            std::int64_t delta = infinity;
            std::size_t nextColumn = 0;
            for (std::size_t c = 1; c < n; ++c) {
                if (used[c]) continue;
                const std::int64_t reduced = entry(row - 1, static_cast<int>(c) - 1) - rowPotential[static_cast<std::size_t>(row)] - columnPotential[c];
                if (reduced < slack[c]) {
                    slack[c] = reduced;
                    way[c] = static_cast<int>(column);
                }
                if (slack[c] < delta) {
                    delta = slack[c];
                    nextColumn = c;
                }
            }
            for (std::size_t c = 0; c < n; ++c) {
                if (used[c]) {
                    rowPotential[static_cast<std::size_t>(matchedRow[c])] += delta;
                    columnPotential[c] -= delta;
                } else {
                    slack[c] -= delta;
                }
            }
            column = nextColumn;
        } while (matchedRow[column] != 0);
        do {
            const auto previous = static_cast<std::size_t>(way[column]);
            matchedRow[column] = matchedRow[previous];
            column = previous;
        } while (column != 0);
    }
    const std::int64_t total = -columnPotential[0];
    return total >= forbidden ? NoMatching : total;
}
