// The matching bound against trying every assignment, and its one-column update against a full solve.
#include "solver/Matching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Marks a forbidden pairing in the cost tables; the same value is handed to Solve as its limit.
constexpr std::int32_t Unreachable = 0xFFFF;

// Brute force: each permutation gives row r the column order[r], and only the first rows entries
// are used, so with more columns than rows the same assignment is tried several times. At most 7!
// = 5040 orders.
std::int64_t EveryAssignment(const std::vector<std::int32_t>& cost, int rows, int columns) {
    std::vector<int> order(static_cast<std::size_t>(columns));
    std::iota(order.begin(), order.end(), 0);
    std::int64_t best = Matching::NoMatching;
    do {
        std::int64_t total = 0;
        bool allowed = true;
        // Stops at the first forbidden entry; the partial total that results is then discarded.
        for (int r = 0; r < rows && allowed; ++r) {
            const std::int32_t v = cost[static_cast<std::size_t>(r * columns + order[static_cast<std::size_t>(r)])];
            allowed = v < Unreachable;
            total += v;
        }
        // A negative best counts as no assignment found yet; if no order is allowed, NoMatching is
        // returned unchanged.
        if (allowed && (best < 0 || total < best)) best = total;
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
}

TEST(Matching, AgreesWithEveryAssignmentAndUpdatesOneColumn) {
    // A fixed seed makes every round reproducible.
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        // From 1 to 5 rows and up to two extra columns, so there is always a distinct column for
        // each row.
        const int rows = 1 + static_cast<int>(random() % 5);
        const int columns = rows + static_cast<int>(random() % 3);
        std::vector<std::int32_t> cost(static_cast<std::size_t>(rows * columns));
        // About one entry in six is forbidden; the rest are costs from 0 to 19.
        for (auto& v : cost) v = random() % 6 == 0 ? Unreachable : static_cast<std::int32_t>(random() % 20);
        SCOPED_TRACE("round " + std::to_string(round));
        Matching matching;
        ASSERT_EQ(matching.Solve(cost, rows, columns, Unreachable), EveryAssignment(cost, rows, columns));
        // Every change is built from the original costs rather than from the previous change, and
        // the same matching object answers each Rematch.
        for (int change = 0; change < 4; ++change) {
            const int column = static_cast<int>(random() % static_cast<unsigned>(columns));
            std::vector<std::int32_t> changed = cost;
            for (int r = 0; r < rows; ++r)
                changed[static_cast<std::size_t>(r * columns + column)] =
                    random() % 6 == 0 ? Unreachable : static_cast<std::int32_t>(random() % 20);
            EXPECT_EQ(matching.Rematch(changed, column), EveryAssignment(changed, rows, columns));
        }
    }
}

// A push moves one box by one cell, so its column's entries change by little; most updates then keep the base
// assignment, and those must still answer the true least total.
TEST(Matching, UpdatesAColumnThatChangesByOne) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const int rows = 1 + static_cast<int>(random() % 5);
        const int columns = rows + static_cast<int>(random() % 3);
        std::vector<std::int32_t> cost(static_cast<std::size_t>(rows * columns));
        // Costs start at 1, so a step of -1 never makes them negative.
        for (auto& v : cost) v = random() % 8 == 0 ? Unreachable : static_cast<std::int32_t>(1 + random() % 6);
        SCOPED_TRACE("round " + std::to_string(round));
        Matching matching;
        ASSERT_EQ(matching.Solve(cost, rows, columns, Unreachable), EveryAssignment(cost, rows, columns));
        for (int column = 0; column < columns; ++column) {
            std::vector<std::int32_t> changed = cost;
            for (int r = 0; r < rows; ++r) {
                std::int32_t& v = changed[static_cast<std::size_t>(r * columns + column)];
                // random() % 3 - 1 gives -1, 0 or +1.
                if (v != Unreachable) v += static_cast<std::int32_t>(random() % 3) - 1;
                else if (random() % 4 == 0) v = 0;  // an entry that becomes allowed
            }
            EXPECT_EQ(matching.Rematch(changed, column), EveryAssignment(changed, rows, columns));
        }
    }
}

}  // namespace
