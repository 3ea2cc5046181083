// The compact numbering of a level's floor, its neighbour table, and box distances found by pulling from targets.
#include "solver/SolverLevel.h"

#include <algorithm>
#include <new>

#include "board/Board.h"

std::size_t SolverLevel::Bytes() const {
    const std::size_t count = boardCell.size();
    return count * (sizeof(std::int32_t) + 6 * sizeof(SolverCell) + 2) +
           (distance ? targets.size() * count * sizeof(std::uint16_t) : 0) +
           (fromStart ? startBoxes.size() * count * sizeof(std::uint16_t) : 0);
}

LevelBuild SolverLevel::Build(const Board& board, const SolverTechniques& techniques, StopCheck& check) {
    distance.reset();
    fromStart.reset();
    distanceRows = fromStartRows = 0;
    const std::int32_t size = board.Size();
    if (board.personCell < 0 || board.personCell >= size || board.cells.size() != static_cast<std::size_t>(size))
        return LevelBuild::TooLarge;
    const auto solid = [&board](std::int32_t i) { return (board.cells[static_cast<std::size_t>(i)] & SolidMask) != 0; };
    if (solid(board.personCell)) return LevelBuild::TooLarge;

    // Everything a box or the person can ever stand on: the floor joined to the person's cell.
    std::vector<std::int32_t> compactOf(static_cast<std::size_t>(size), -1);
    boardCell.assign(1, board.personCell);
    compactOf[static_cast<std::size_t>(board.personCell)] = 0;
    for (std::size_t k = 0; k < boardCell.size(); ++k) {
        if (check.Spend(6)) return LevelBuild::Interrupted;
        for (int d = 0; d < 6; ++d) {
            const std::int32_t n = board.Neighbour(boardCell[k], d);
            if (n < 0 || n >= size || solid(n) || compactOf[static_cast<std::size_t>(n)] >= 0) continue;
            if (boardCell.size() >= Wall) return LevelBuild::TooLarge;
            compactOf[static_cast<std::size_t>(n)] = static_cast<std::int32_t>(boardCell.size());
            boardCell.push_back(n);
        }
    }
    // Numbering in board order keeps the person's normalised cell (the smallest of its area) stable.
    std::sort(boardCell.begin(), boardCell.end());
    for (std::size_t k = 0; k < boardCell.size(); ++k)
        compactOf[static_cast<std::size_t>(boardCell[k])] = static_cast<std::int32_t>(k);
    const std::size_t count = boardCell.size();

    next.assign(count * 6, Wall);
    target.assign(count, 0);
    targets.clear();
    startBoxes.clear();
    for (std::size_t k = 0; k < count; ++k) {
        for (int d = 0; d < 6; ++d) {
            const std::int32_t n = board.Neighbour(boardCell[k], d);
            if (n >= 0 && n < size && compactOf[static_cast<std::size_t>(n)] >= 0)
                next[k * 6 + static_cast<std::size_t>(d)] = static_cast<SolverCell>(compactOf[static_cast<std::size_t>(n)]);
        }
        const std::uint8_t c = board.cells[static_cast<std::size_t>(boardCell[k])];
        if (c & TargetBit) {
            target[k] = 1;
            targets.push_back(static_cast<SolverCell>(k));
        }
        if (c & BoxBit) {
            startBoxes.push_back(static_cast<SolverCell>(k));
        }
    }
    startPerson = static_cast<SolverCell>(compactOf[static_cast<std::size_t>(board.personCell)]);

    // A target beyond the reachable floor can never get a box; one that already holds a box out there is done.
    hopeless = false;
    for (std::int32_t i = 0; i < size; ++i)
        if (!solid(i) && compactOf[static_cast<std::size_t>(i)] < 0 &&
            (board.cells[static_cast<std::size_t>(i)] & (TargetBit | BoxBit)) == TargetBit)
            hopeless = true;
    if (startBoxes.size() < targets.size()) hopeless = true;
    exactBoxes = startBoxes.size() == targets.size();
    if (check.Spend(static_cast<std::size_t>(size))) return LevelBuild::Interrupted;

    // Pulled from all targets at once, the floor shows the cells from which no box reaches any target.
    dead.assign(count, 0);
    if (techniques.deadCells && exactBoxes) {
        std::vector<std::uint16_t> reach(count, Unreachable);
        std::vector<SolverCell> pending;
        Pull(targets, reach.data(), pending);
        for (std::size_t k = 0; k < count; ++k) dead[k] = reach[k] == Unreachable ? 1 : 0;
        for (SolverCell b : startBoxes)
            if (dead[b]) hopeless = true;
    }
    return LevelBuild::Built;
}

// Pulling a box backwards from the given cells: a box reaches x from y by a push in direction d when y is x's
// neighbour against d and the person can stand behind y. row gets the fewest pushes from each cell to the
// nearest of them; it must hold Unreachable everywhere.
void SolverLevel::Pull(const std::vector<SolverCell>& from, std::uint16_t* row, std::vector<SolverCell>& pending) const {
    pending = from;
    for (SolverCell t : pending) row[t] = 0;
    for (std::size_t k = 0; k < pending.size(); ++k) {
        const SolverCell x = pending[k];
        for (int d = 0; d < 6; ++d) {
            const int back = Opposite(static_cast<Direction>(d));
            const SolverCell y = Next(x, back);
            if (y == Wall || row[y] != Unreachable) continue;
            if (Next(y, back) == Wall) continue;
            row[y] = static_cast<std::uint16_t>(row[x] + 1);
            pending.push_back(y);
        }
    }
}

LevelBuild SolverLevel::BuildDistances(DistanceTable which, StopCheck& check, std::size_t memoryLimit) {
    const bool toTargets = which == DistanceTable::ToTargets;
    std::unique_ptr<std::uint16_t[]>& table = toTargets ? distance : fromStart;
    std::size_t& filled = toTargets ? distanceRows : fromStartRows;
    const std::vector<SolverCell>& starts = toTargets ? targets : startBoxes;
    const std::size_t count = boardCell.size();
    if (table && filled == starts.size()) return LevelBuild::Built;
    if (check.Look()) return LevelBuild::Interrupted;  // nothing is allocated for a search that cannot run
    if (!table) {
        if (Bytes() > memoryLimit ||
            (count != 0 && starts.size() > (memoryLimit - Bytes()) / sizeof(std::uint16_t) / count))
            return LevelBuild::MemoryLimit;
        try {
            table = std::make_unique_for_overwrite<std::uint16_t[]>(starts.size() * count);
        } catch (const std::bad_alloc&) {
            return LevelBuild::MemoryLimit;
        }
        filled = 0;
    }
    std::vector<SolverCell> pending;
    for (std::size_t& s = filled; s < starts.size(); ++s) {
        std::uint16_t* row = table.get() + s * count;
        std::fill(row, row + count, Unreachable);
        if (which == DistanceTable::ToTargets) {
            Pull({targets[s]}, row, pending);
        } else {
            // Pushing forwards from each start box: the bound of the search that pulls back to the start.
            pending.assign(1, startBoxes[s]);
            row[startBoxes[s]] = 0;
            for (std::size_t k = 0; k < pending.size(); ++k) {
                const SolverCell x = pending[k];
                for (int d = 0; d < 6; ++d) {
                    const SolverCell y = Next(x, d);
                    if (y == Wall || row[y] != Unreachable) continue;
                    if (Next(x, Opposite(static_cast<Direction>(d))) == Wall) continue;
                    row[y] = static_cast<std::uint16_t>(row[x] + 1);
                    pending.push_back(y);
                }
            }
        }
        if (check.Spend(count * 6)) {
            ++s;
            return LevelBuild::Interrupted;
        }
    }
    return LevelBuild::Built;
}
