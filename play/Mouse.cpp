// Mouse commands: selecting the person or a box, walking, push plans, pushable hints and button roles.
#include "play/PlayController.h"

#include "records/MoveText.h"

namespace {
// The three axes of the grid, each as its two opposite directions.
constexpr int Axes[3][2] = {{Left, Right}, {UpLeft, DownRight}, {DownLeft, UpRight}};
}  // namespace

bool PlayController::IsPushable(std::int32_t cell) const {
    const auto& cells = board->cells;
    for (const auto& axis : Axes) {
        const std::int32_t a = board->Neighbour(cell, axis[0]);
        const std::int32_t b = board->Neighbour(cell, axis[1]);
        // Along an axis the box needs both neighbours open: the person stands on one side and the
        // box moves into the other.
        if ((cells[a] & BlockMask) || (cells[b] & BlockMask)) continue;
        // A non-negative walk distance to either side is enough, because pushing from side a moves
        // the box toward side b, and the other way round.
        if (board->WalkDistance(board->personCell, a, false) >= 0 ||
            board->WalkDistance(board->personCell, b, false) >= 0) {
            return true;
        }
    }
    return false;
}

std::int32_t PlayController::HintAt(std::int32_t col, std::int32_t row) const {
    if (hintMap.empty() || !IsInnerCell(col, row)) return 0;
    // The map is indexed row-major like board cells; an index beyond a shorter map reads as no
    // mark.
    const std::size_t index = static_cast<std::size_t>(row * board->width + col);
    return index < hintMap.size() ? hintMap[index] : 0;
}

// Cell 0 counts as no auto-selection here, the same as -1.
bool PlayController::AutoSelected() const { return !hintMap.empty() && autoSelectCell > 0; }

void PlayController::SelectPerson() {
    Select(board->personCell);
    autoSelectCell = -1;
    if (settings.showPushHints) {
        hintMap = board->DistanceMap(board->personCell);
        // The person's own cell gets 0, so it is not marked as a destination.
        if (!hintMap.empty()) hintMap[static_cast<std::size_t>(board->personCell)] = 0;
        SetMode(PlayMode::PersonSelected);
        InvalidateBoard();
    } else {
        SetMode(PlayMode::PersonSelected);
        // Stale marks are cleared and the board redrawn only when there were marks to clear.
        if (!hintMap.empty()) {
            hintMap = CellMap();
            InvalidateBoard();
        }
    }
}

void PlayController::ShowPushable(std::int32_t cell) {
    const bool hadMarks = !hintMap.empty();
    autoSelectCell = -1;
    // BoxesReaching also writes the candidate box into autoSelectCell.
    hintMap = board->BoxesReaching(cell, autoSelectCell);
    if (!hintMap.empty()) {
        const std::int32_t autoSelect = settings.autoSelectPushable;
        // Setting 0 never auto-selects and setting 1 auto-selects only when the clicked cell is a
        // target; any other value keeps the candidate box.
        if (autoSelect == 0 || (autoSelect == 1 && !(board->cells[static_cast<std::size_t>(cell)] & TargetBit))) {
            autoSelectCell = -1;
        }
        // The clicked cell becomes the destination mark (-1). A release on it then pushes the
        // auto-selected box there.
        hintMap[static_cast<std::size_t>(cell)] = -1;
        InvalidateBoard();
    } else {
        autoSelectCell = -1;
        if (hadMarks) InvalidateBoard();
    }
}

void PlayController::AutoSelectBox() {
    if (hintMap.empty() || autoSelectCell < 0) return;
    Select(autoSelectCell);
    SetMode(PlayMode::BoxSelected);
    InvalidateCell();
}

void PlayController::OnLButtonDown(unsigned flags, std::int32_t col, std::int32_t row) {
    const Operation operation(*this);
    // A press on the board takes the focus back from the level edit even when the mouse cannot play.
    window.FocusTopBar();
    if (!board || mouseDisabled) return;
    InvalidateCell();
    if (!IsInnerCell(col, row)) return;
    const std::int32_t cell = row * board->width + col;
    const auto& cells = board->cells;
    // A press on the person selects them when the person is already selected, when the left
    // button's role is to select and move the person, or when the right button is held; this does
    // not apply while a box is selected.
    if (mode != PlayMode::BoxSelected && cell == board->personCell &&
        (mode == PlayMode::PersonSelected || settings.leftMouse == MouseRole::SelectMovePerson ||
         (flags & MouseFlag::RightButton))) {
        SelectPerson();
        return;
    }
    if (cells[static_cast<std::size_t>(cell)] & BoxBit) {
        autoSelectCell = -1;
        Select(cell);
        // A box that no axis allows to be pushed is shown as stuck until the release returns to
        // Idle.
        if (!IsPushable(cell)) {
            SetMode(PlayMode::BoxStuck);
            InvalidateCell();
        } else if (settings.showPushHints) {
            hintMap = board->PushReachMap(cell);
            // The box's own cell gets 0, so it carries no mark.
            if (!hintMap.empty()) hintMap[static_cast<std::size_t>(cell)] = 0;
            SetMode(PlayMode::BoxSelected);
            InvalidateBoard();
            InvalidateCell();
        } else {
            SetMode(PlayMode::BoxSelected);
            if (!hintMap.empty()) {
                hintMap = CellMap();
                InvalidateBoard();
            }
            InvalidateCell();
        }
        return;
    }
    const std::uint8_t v = cells[static_cast<std::size_t>(cell)];
    if (mode == PlayMode::Idle) {
        if ((settings.leftMouse == MouseRole::ShowPushableOnTargets && (v & TargetBit)) ||
            (settings.leftMouse == MouseRole::ShowPushableAlways && !(v & SolidMask))) {
            // A selCol of -1 records that this press only showed pushable boxes; the Idle release
            // reads it to know not to walk.
            selCol = -1;
            ShowPushable(cell);
        }
        return;
    }
    if (mode == PlayMode::PersonSelected || mode == PlayMode::BoxSelected) return;  // the release decides
    // In any other mode a press clears leftover marks, the auto-selection and the selection.
    if (!hintMap.empty()) {
        hintMap = CellMap();
        autoSelectCell = -1;
        selCol = -1;
        InvalidateBoard();
    }
}

void PlayController::OnLButtonUp(unsigned, std::int32_t col, std::int32_t row) {
    const Operation operation(*this);
    if (!board || mouseDisabled) return;
    hitCol = col;
    hitRow = row;
    // Off-board hits get no cell index, so they can never alias a cell of another row.
    const std::int32_t hit = IsInnerCell(col, row) ? row * board->width + col : -1;
    if (mode == PlayMode::Solved) {
        // After a solve, any release goes on to the next level.
        GoOnAfterSolve();
        return;
    }
    if (mode == PlayMode::Idle) {
        if (!hintMap.empty()) {
            // A release after a press that showed pushable boxes selects the candidate box, if
            // there is one, instead of walking.
            AutoSelectBox();
            return;
        }
        if (hit >= 0 && hit == board->personCell) {
            SelectPerson();
        } else if (selCol < 0) {
            // The press only showed pushable boxes and found none: this release walks nowhere.
            selCol = 0;
            selRow = 0;
            return;
        } else {
            // An Idle release away from the person walks from the person's cell.
            Select(board->personCell);
        }
    }
    // Nothing is planned when the release falls on the selected cell itself.
    if (selCol != hitCol || selRow != hitRow) {
        if (mode == PlayMode::Undoing) {
            moveQueue.clear();
            SetMode(PlayMode::Idle);
            ShowCounters();
        }
        InvalidateCell();
        std::string path;
        // The plan needs a release on the board, a selection on the board, and a target cell that
        // does not block.
        if (hit >= 0 && IsInnerCell(selCol, selRow) && !(board->cells[static_cast<std::size_t>(hit)] & BlockMask)) {
            const std::int32_t selected = selRow * board->width + selCol;
            if (mode == PlayMode::PersonSelected || (mode == PlayMode::Idle && hintMap.empty())) {
                if (board->WalkPath(selected, hit, path) > 0) SetMode(PlayMode::RunPlan);
            } else if (mode == PlayMode::BoxSelected) {
                // With an auto-selected box, only a release on the destination mark (-1) pushes; a
                // release anywhere else plans nothing.
                if (!(AutoSelected() && HintAt(hitCol, hitRow) != -1)) {
                    if (board->PushPath(selected, hit, path) > 0) SetMode(PlayMode::RunPlan);
                }
            }
            if (mode == PlayMode::RunPlan && !path.empty()) {
                // The plan is one undo group: its first move becomes a group letter.
                path.back() = PlainToGroup(path.back());
                // The queue is stored reversed, with the next move last, so putting the plan in
                // front runs it after any moves already queued.
                moveQueue = path + moveQueue;
            }
        }
        // When no plan came out, a selection ends here and play goes back to Idle.
        if (mode != PlayMode::RunPlan) SetMode(PlayMode::Idle);
    }
    if (mode == PlayMode::BoxStuck) {
        InvalidateCell();
        SetMode(PlayMode::Idle);
    }
}

void PlayController::ButtonDown(unsigned flags, std::int32_t col, std::int32_t row, int role) {
    window.FocusTopBar();
    if (!board || mouseDisabled) return;
    if (mode == PlayMode::RunPlan || mode == PlayMode::Undoing) return;  // the release stops them
    const bool showsPushable = role == MouseRole::ShowPushableOnTargets || role == MouseRole::ShowPushableAlways;
    // A press on the destination of an auto-selected box keeps the selection, so that the release
    // can push the box.
    if (mode == PlayMode::BoxSelected && showsPushable && AutoSelected() && HintAt(col, row) == -1) return;
    InvalidateCell();
    SetMode(PlayMode::Idle);
    // Without the left button held, the press cell is stored so ButtonUp can check that the
    // release fell on the same cell.
    if (flags & MouseFlag::LeftButton) {
        selCol = -1;
        selRow = -1;
    } else {
        selCol = col;
        selRow = row;
    }
}

void PlayController::ButtonUp(unsigned flags, std::int32_t col, std::int32_t row, int role) {
    if (!board || mouseDisabled) return;
    // While the left button is held, OnLButtonUp is the one that handles the release.
    if (flags & MouseFlag::LeftButton) return;
    if (mode == PlayMode::Idle) {
        hitCol = col;
        hitRow = row;
        if (hitCol != selCol || hitRow != selRow) return;  // pressed and released on different cells
        const bool inner = IsInnerCell(col, row);
        // Off-board cells read as OutsideCode, which fails the target and open-floor tests below.
        const std::uint8_t v = inner ? board->cells[static_cast<std::size_t>(row * board->width + col)] : OutsideCode;
        switch (role) {
        case MouseRole::SelectMovePerson:
            SelectPerson();
            // After selecting the person, a release on any other cell is handled as a left
            // release, which walks the person there.
            if (col != PersonCol() || row != PersonRow()) OnLButtonUp(flags, col, row);
            break;
        case MouseRole::ShowPushableOnTargets:
            if (inner && (v & TargetBit)) {
                ShowPushable(row * board->width + col);
                AutoSelectBox();
            }
            break;
        case MouseRole::ShowPushableAlways:
            if (inner && !(v & SolidMask)) {
                ShowPushable(row * board->width + col);
                AutoSelectBox();
            }
            break;
        case MouseRole::Undo:
            Undo();
            break;
        case MouseRole::Redo:
            Redo();
            break;
        default:
            break;
        }
        return;
    }
    // Releasing this button stops a running plan or undo, and drops the moves still queued.
    if (mode == PlayMode::RunPlan || mode == PlayMode::Undoing) {
        moveQueue.clear();
        SetMode(PlayMode::Idle);
        ShowCounters();
        return;
    }
    const bool showsPushable = role == MouseRole::ShowPushableOnTargets || role == MouseRole::ShowPushableAlways;
    // A release while an auto-selected box waits is handed to the left-button path, which pushes
    // only when the release is on the destination.
    if (mode == PlayMode::BoxSelected && showsPushable && AutoSelected() && HintAt(hitCol, hitRow) == -1) {
        OnLButtonUp(flags, col, row);
    }
}

void PlayController::OnMButtonDown(unsigned flags, std::int32_t col, std::int32_t row) {
    const Operation operation(*this);
    // The middle button does whatever role the settings give it, using the same code as the right
    // button.
    ButtonDown(flags, col, row, settings.middleMouse);
}

void PlayController::OnMButtonUp(unsigned flags, std::int32_t col, std::int32_t row) {
    const Operation operation(*this);
    ButtonUp(flags, col, row, settings.middleMouse);
}

void PlayController::OnRButtonDown(unsigned flags, std::int32_t col, std::int32_t row) {
    const Operation operation(*this);
    ButtonDown(flags, col, row, settings.rightMouse);
}

void PlayController::OnRButtonUp(unsigned flags, std::int32_t col, std::int32_t row) {
    const Operation operation(*this);
    ButtonUp(flags, col, row, settings.rightMouse);
}
