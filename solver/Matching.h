// Internal to solver/: the minimum-cost assignment of targets to boxes, the solver's lower bound.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/StopCheck.h"

class Matching {
public:
    static constexpr std::int64_t NoMatching = -1;
    static constexpr std::int64_t Interrupted = -2;  // the check fired; the base is not usable

    // cost holds rows x columns entries (rows <= columns); entries of unreachable or more are forbidden.
    // Answers the least total of a choice of one distinct column per row, or NoMatching when every choice
    // uses a forbidden entry. The assignment found is kept as the base of Rematch. With hundreds of boxes a
    // solve takes seconds, so it heeds check when one is given.
    std::int64_t Solve(const std::vector<std::int32_t>& cost, int rows, int columns, std::int32_t unreachable,
                       StopCheck* check = nullptr);

    // The same for the base's matrix with only the given column changed (cost is the whole changed matrix);
    // one augmenting step from the base assignment instead of a full solve. The base is kept.
    std::int64_t Rematch(const std::vector<std::int32_t>& cost, int column, StopCheck* check = nullptr);

private:
    std::int64_t Entry(const std::vector<std::int32_t>& cost, int row, std::size_t column) const;
    // Matches row (1-based; rows past the real ones stand in for spare boxes) along a shortest augmenting
    // path; the potentials stay feasible. False when check fired first, leaving the matching half done.
    bool Augment(const std::vector<std::int32_t>& cost, int row, StopCheck* check);
    std::int64_t Total(const std::vector<std::int32_t>& cost) const;

    int rows = 0, columns = 0;
    std::int32_t unreachable = 0;
    std::int64_t forbidden = 0;
    // The Hungarian method's potentials and assignment (1-based, column 0 the virtual start), and its scratch.
    std::vector<std::int64_t> rowPotential, columnPotential, slack;
    std::vector<int> matchedRow, way;
    std::vector<std::uint8_t> used;
    std::vector<int> pending;  // rows the first greedy pass left unmatched
    std::vector<std::int64_t> baseRowPotential, baseColumnPotential;
    std::vector<int> baseMatchedRow;
    std::vector<std::int32_t> baseCost;  // the matrix the base was solved for
    std::int64_t baseTotal = 0;
};
