// The author's checks: counts, walls and boxes that can never reach a target.
#include "editor/LevelChecks.h"

#include "board/Board.h"
#include "solver/Solver.h"

namespace {

struct PersonArea {
    bool leaks = false;       // the floor the person reaches touches the edge of the drawn rows
    bool holdsPieces = false; // a box or a target lies in it
};

// The floor the person reaches with boxes lifted away.
PersonArea FloodFromPerson(const Board& level) {
    PersonArea area;
    const std::int32_t size = level.Size();
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(size), 0);
    std::vector<std::int32_t> pending{level.personCell};
    seen[static_cast<std::size_t>(level.personCell)] = 1;
    for (std::size_t k = 0; k < pending.size(); ++k) {
        const std::uint8_t here = level.cells[static_cast<std::size_t>(pending[k])];
        if ((here & (BoxBit | TargetBit)) != 0) area.holdsPieces = true;
        for (int d = 0; d < 6; ++d) {
            const std::int32_t n = level.Neighbour(pending[k], d);
            if (n < 0 || n >= size) {
                area.leaks = true;
                continue;
            }
            const std::uint8_t c = level.cells[static_cast<std::size_t>(n)];
            if (c == OutsideCode) area.leaks = true;
            if (c == OutsideCode || (c & SolidMask) != 0 || seen[static_cast<std::size_t>(n)]) continue;
            seen[static_cast<std::size_t>(n)] = 1;
            pending.push_back(n);
        }
    }
    return area;
}

std::int32_t CountCells(const Board& level, std::uint8_t bit) {
    std::int32_t count = 0;
    for (std::uint8_t c : level.cells)
        if ((c & SolidMask) == 0 && (c & bit) != 0) ++count;
    return count;
}

std::string Counted(std::int32_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::vector<LevelFinding> CheckLevel(const Board& level) {
    std::vector<LevelFinding> findings;
    if (level.personCell < 0) findings.push_back({FindingKind::NoPerson});
    const std::int32_t boxes = CountCells(level, BoxBit);
    const std::int32_t targets = CountCells(level, TargetBit);
    if (boxes != targets) findings.push_back({FindingKind::CountMismatch, -1, boxes, targets});
    if (level.personCell < 0) return findings;
    const PersonArea area = FloodFromPerson(level);
    // A person that reaches the edge and none of the pieces was put down outside the level, not let out by
    // a gap: that is what the author wants to hear.
    if (area.leaks) findings.push_back({boxes + targets > 0 && !area.holdsPieces ? FindingKind::PersonOutside
                                                                               : FindingKind::MissingWall});
    for (std::int32_t cell : BoxesOnDeadCells(level)) findings.push_back({FindingKind::DeadBox, cell});
    return findings;
}

std::string FindingText(const LevelFinding& finding) {
    switch (finding.kind) {
    case FindingKind::NoPerson:
        return "no person";
    case FindingKind::CountMismatch:
        return Counted(finding.boxes, "box", "boxes") + " but " + Counted(finding.targets, "target", "targets");
    case FindingKind::MissingWall:
        return "missing wall: the person can reach the edge of the drawn rows";
    case FindingKind::PersonOutside:
        return "the person stands outside the walls";
    case FindingKind::DeadBox:
        return "the box on cell " + std::to_string(finding.cell) + " starts where it can reach no target";
    }
    return {};
}
