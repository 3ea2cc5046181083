// Keyboard commands: direction keys queue group letters; the other keys run the play commands.
#include "play/PlayController.h"

#include "records/MoveText.h"

#include <algorithm>

namespace {
bool PasteAllowed(PlayMode mode) { return static_cast<int>(mode) < static_cast<int>(PlayMode::BoxStuck); }

// Digits, the keys that move the caret or delete, and the usual Ctrl shortcuts of a text box.
bool IsLevelEditKey(int key, bool ctrl) {
    switch (key) {
    case Vk::Back:
    case Vk::Delete:
    case Vk::Left:
    case Vk::Right:
    case Vk::Up:
    case Vk::Down:
    case Vk::Home:
    case Vk::End:
        return true;
    default:
        break;
    }
    if ((key >= '0' && key <= '9') || (key >= Vk::Numpad0 && key <= Vk::Numpad9)) return !ctrl;
    return ctrl && (key == 'A' || key == Vk::C || key == Vk::V || key == 'X' || key == 'Z' || key == 'Y');
}
}  // namespace

bool PlayController::OnComboPress(int controlId) {
    if (controlId == ControlId::CollectionCombo) {
        window.RunCollectionCommand();
        return true;
    }
    if (controlId == ControlId::PlayerCombo) {
        window.RunPlayerCommand();
        return true;
    }
    return false;
}

bool PlayController::PreTranslateKey(int key, bool ctrl, bool shift, KeyFocus focus) {
    const Operation operation(*this);
    if (key == Vk::Return || key == Vk::Tab) {
        window.FocusTopBar();
        if (key == Vk::Return && mode == PlayMode::Solved && collection) GoOnAfterSolve();
        return true;
    }
    if (key == Vk::Escape) {
        // While the solver runs, Esc only stops it.
        if (Searching()) {
            CancelSearch();
        } else {
            RestartWithRedo();
        }
        return true;
    }
    if (focus == KeyFocus::LevelEdit) {
        // The edit keeps the keys that edit its number; every other key plays.
        if (IsLevelEditKey(key, ctrl)) return false;
        window.FocusTopBar();
    } else if (focus == KeyFocus::Other) {
        window.FocusTopBar();
    }

    bool fromTable = true;
    char letter = 0;
    switch (key) {
    case Vk::Left:
        if (ctrl) {
            StepLevel(-1, shift);
            return true;
        }
        letter = 'j';
        break;
    case Vk::Right:
        if (ctrl) {
            StepLevel(+1, shift);
            return true;
        }
        letter = 'k';
        break;
    case Vk::Up:
    case Vk::Down:
        if (ctrl) {
            StepLevel(key == Vk::Up ? +1 : -1, shift);
            return true;
        }
        letter = 0;  // no direction on this grid: the run in progress stops at this character
        break;
    case Vk::Home: letter = 'i'; break;
    case Vk::End: letter = 'm'; break;
    case Vk::Prior: letter = 'o'; break;
    case Vk::Next: letter = 'p'; break;
    case Vk::Space:
        Redo();
        return true;
    case Vk::Back:
        Undo();
        return true;
    case Vk::F2:
        ReplayStoredSolution(ctrl ? PlayAs::Redo : PlayAs::Run);
        return true;
    case Vk::F3:
        SearchFromHere(ctrl ? SearchGoal::Solve : SearchGoal::Hint);
        return true;
    case Vk::F9:
        ToggleHints();
        return true;
    case Vk::Insert:
        if (ctrl && !shift) {
            CopyMoves();
        } else if (shift && PasteAllowed(mode)) {
            PasteMoves(ctrl ? PlayAs::Redo : PlayAs::Run);
        }
        return true;
    case Vk::C:
        if (ctrl) {
            CopyMoves();
            return true;
        }
        fromTable = false;
        break;
    case Vk::V:
        if (ctrl && PasteAllowed(mode)) {
            PasteMoves(shift ? PlayAs::Redo : PlayAs::Run);
            return true;
        }
        fromTable = false;
        break;
    default:
        if (key >= Vk::F4 && key <= Vk::F8) {
            window.SelectSkin(key - Vk::F4);
            return true;
        }
        fromTable = false;
        break;
    }

    if (!fromTable) {
        // Of several entries bound to the same key, the lowest one wins.
        int entry = -1;
        for (int i = 5; i >= 0; --i) {
            if (settings.keyBindings[static_cast<std::size_t>(i)] == key) entry = i;
        }
        if (entry < 0) return false;
        letter = GroupStepLetters[entry];
    }

    if (mode == PlayMode::Solved) return true;
    InvalidateCell();
    SetMode(PlayMode::RunKeys);
    // The first key runs before a planned walk, paste or replay still queued; each further key runs after
    // the keys typed before it.
    const std::size_t waiting = std::min(typedKeys, moveQueue.size());
    moveQueue.insert(moveQueue.size() - waiting, 1, letter);
    typedKeys = waiting + 1;
    return true;
}

void PlayController::ReplayStoredSolution(PlayAs how) {
    // Until the first idle tick after a level change, storedSolution still belongs to the level before.
    LookUpRecordOnce();
    // The solution is played over the attempt, which stays within reach as a snapshot, redo and all.
    if (!storedSolution.empty()) KeepAttempt();
    redoText.clear();
    if (storedSolution.empty()) return;
    SetLevel(levelNo, LevelStart::Fresh);
    window.FocusTopBar();
    if (how == PlayAs::Run) {
        moveQueue = storedSolution;
        SetMode(PlayMode::RunPlan);
    } else {
        redoText = storedSolution;
        GroupRedoByBox();
        SetMode(PlayMode::Redoing);
        SetReplayPace();
    }
    recordLookedUp = true;
    RecordCache* record = CurrentRecord();
    if (player && record) player->Lookup(*board->Level(), *record, storedSolution);
    ShowScore();
}

void PlayController::ToggleHints() {
    settings.showPushHints = !settings.showPushHints;
    const bool selecting = mode == PlayMode::PersonSelected || mode == PlayMode::BoxSelected;
    if (!settings.showPushHints) {
        hintMap = CellMap();
    } else if (board && mode == PlayMode::PersonSelected) {
        hintMap = board->DistanceMap(board->personCell);
    } else if (board && mode == PlayMode::BoxSelected) {
        hintMap = board->PushReachMap(selRow * board->width + selCol);
    }
    if (selecting && board) {
        const std::int32_t selected = selRow * board->width + selCol;
        if (!hintMap.empty() && selected >= 0 && selected < static_cast<std::int32_t>(hintMap.size())) {
            hintMap[static_cast<std::size_t>(selected)] = 0;
        }
        InvalidateBoard();
    }
}
