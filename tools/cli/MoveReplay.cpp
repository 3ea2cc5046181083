// Step rules and live counters for replaying move texts outside the play controller.
#include "cli/MoveReplay.h"

#include "board/Board.h"

bool MoveReplay::Step(char letter) {
    const int d = LetterDirection(letter);
    if (d < 0 || board.personCell < 0) return false;
    const bool upper = letter >= 'A' && letter <= 'Z';
    const std::int32_t p = board.personCell;
    const std::int32_t t = board.Neighbour(p, d);
    const auto cellAt = [this](std::int32_t i) -> std::uint8_t& { return board.cells[static_cast<std::size_t>(i)]; };
    if ((cellAt(t) & SolidMask) != 0) return false;
    char recorded = letter;
    if ((cellAt(t) & BoxBit) != 0) {
        if (!upper && !IsGroupLetter(letter)) return false;
        const std::int32_t b = board.Neighbour(t, d);
        if ((cellAt(b) & BlockMask) != 0) return false;
        if (!upper) recorded = static_cast<char>(letter - 'a' + 'A');
        if (lastPushCell != t) {
            ++counts.change;
            ++counts.inLine;
        } else if (lastPushDirection != d) {
            ++counts.inLine;
        }
        lastPushCell = b;
        lastPushDirection = d;
        if (history.empty() || history.back() > 'Z') ++counts.steps;
        cellAt(b) |= BoxBit;
        cellAt(t) &= static_cast<std::uint8_t>(~BoxBit);
        if ((cellAt(b) & TargetBit) != 0) --board.openTargets;
        if ((cellAt(t) & TargetBit) != 0) ++board.openTargets;
        ++counts.pushes;
    } else if (upper) {
        return false;
    } else {
        ++counts.moves;
    }
    board.personCell = t;
    history += recorded;
    return true;
}

ReplayReport ReplayMoves(Board& board, const std::string& moves) {
    ReplayReport report;
    MoveReplay replay(board);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (!replay.Step(moves[i])) {
            report.legal = false;
            report.firstIllegal = static_cast<std::int32_t>(i);
            break;
        }
    }
    report.counts = replay.counts;
    report.solved = board.openTargets == 0;
    return report;
}
