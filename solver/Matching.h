// Internal to solver/: the minimum-cost assignment of targets to boxes, the solver's lower bound.
#pragma once

#include <cstdint>
#include <vector>

class Matching {
public:
    static constexpr std::int64_t NoMatching = -1;

    // cost holds rows x columns entries (rows <= columns); entries of unreachable or more are forbidden.
    // Answers the least total of a choice of one distinct column per row, or NoMatching when every choice
    // uses a forbidden entry.
    std::int64_t Solve(const std::vector<std::int32_t>& cost, int rows, int columns, std::int32_t unreachable);

private:
    // The scratch of the Hungarian method, kept between calls so that a search allocates once.
    std::vector<std::int64_t> rowPotential, columnPotential, slack;
    std::vector<int> matchedRow, way;
    std::vector<std::uint8_t> used;
};
