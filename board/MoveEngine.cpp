// The rule of a step and of taking it back, with the five counters.
#include "board/MoveEngine.h"

#include "board/MoveLetters.h"

// Refusals happen before any change, so a 0 result leaves the Board and the counters as they were.
char MoveEngine::Step(char letter) {
    if (!board || board->cells.empty() || board->personCell < 0) return 0;
    const int d = LetterDirection(letter);
    if (d < 0) return 0;
    std::vector<std::uint8_t>& cells = board->cells;
    const std::int32_t t = board->Neighbour(board->personCell, d);
    if (cells[t] & SolidMask) return 0;
    const bool upper = IsPushLetter(letter);
    if (!(cells[t] & BoxBit)) {
        if (upper) return 0;
        ++counts.moves;
        ++walksSincePush;
        board->personCell = t;
        return letter;
    }
    // A lower-case plain letter may only walk. An upper-case letter or a lower-case group letter
    // goes on to push.
    if (!upper && IsPlainLetter(letter)) return 0;
    const std::int32_t b = board->Neighbour(t, d);
    // BlockMask covers the solid bits and BoxBit, so either a wall or a second box behind the box
    // stops the push.
    if (cells[b] & BlockMask) return 0;

    // A push right after a walk, or at the start, begins a new step of the box work.
    if (walksSincePush > 0 || pushes.empty()) ++counts.steps;
    // The state saved here is what TakeBack restores. walksSincePush still holds the walks before
    // this push at this point.
    pushes.push_back({lastPush, walksSincePush});
    walksSincePush = 0;
    // lastPush.cell is where the previous push left its box. A push of another box raises both
    // change and inLine; the same box turned another way raises only inLine. For example, pushing
    // one box right twice adds nothing after the first push.
    if (lastPush.cell != t) {
        ++counts.change;
        ++counts.inLine;
    } else if (lastPush.direction != d) {
        ++counts.inLine;
    }
    lastPush = {b, d};
    cells[b] |= BoxBit;
    cells[t] &= static_cast<std::uint8_t>(~BoxBit);
    if (cells[b] & TargetBit) --board->openTargets;
    if (cells[t] & TargetBit) ++board->openTargets;
    ++counts.pushes;
    board->personCell = t;
    // A lower-case group letter that pushed comes back upper-case, so TakeBack later knows to pull
    // the box.
    return upper ? letter : static_cast<char>(letter - 'a' + 'A');
}

TakeBackOutcome MoveEngine::TakeBack(char letter) {
    if (!board || board->cells.empty() || board->personCell < 0) return TakeBackOutcome::PersonBlocked;
    const int d = LetterDirection(letter);
    if (d < 0) return TakeBackOutcome::PersonBlocked;
    std::vector<std::uint8_t>& cells = board->cells;
    const std::int32_t p = board->personCell;
    const std::int32_t back = board->Neighbour(p, Opposite(static_cast<Direction>(d)));
    // The person steps back opposite to d, so both the cell behind and the person's own cell must
    // be free of walls and boxes.
    if ((cells[back] & BlockMask) || (cells[p] & BlockMask)) return TakeBackOutcome::PersonBlocked;
    if (!IsPushLetter(letter)) {
        --counts.moves;
        if (walksSincePush > 0) --walksSincePush;
        board->personCell = back;
        return TakeBackOutcome::TakenBack;
    }
    const std::int32_t front = board->Neighbour(p, d);
    if (!(cells[front] & BoxBit)) return TakeBackOutcome::BoxMissing;

    // Without a record the push came before the history was forgotten: it began a step, as any first push.
    PushRecord record;
    if (!pushes.empty()) {
        record = pushes.back();
        pushes.pop_back();
    }
    lastPush = record.before;
    if (lastPush.cell != p) {
        --counts.change;
        --counts.inLine;
    } else if (lastPush.direction != d) {
        --counts.inLine;
    }
    walksSincePush = record.walksBefore;
    // After the pop, pushes.empty() matches its value before Step's push, so the steps counter
    // drops exactly when Step raised it.
    if (walksSincePush > 0 || pushes.empty()) --counts.steps;
    cells[p] |= BoxBit;
    cells[front] &= static_cast<std::uint8_t>(~BoxBit);
    if (cells[p] & TargetBit) --board->openTargets;
    if (cells[front] & TargetBit) ++board->openTargets;
    --counts.pushes;
    board->personCell = back;
    return TakeBackOutcome::TakenBack;
}

void MoveEngine::ForgetHistory() {
    pushes.clear();
    walksSincePush = 0;
}
