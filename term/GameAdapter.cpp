// Everything the terminal front end reads of the play controller or asks of it goes through here.
#include "term/GameAdapter.h"

#include "play/PlayController.h"
#include "records/TextEncoding.h"

// Owns a PlayController built on the given window and starts its timer at once, so ticks work from
// the first command. Each query copies the controller's View into plain structs (GameSnapshot,
// LevelRow, SnapshotRow) that the terminal draws from. Commands, keys and mouse events go straight
// to the controller's handlers. The one state kept here is a copy of the snapshot deleted last, so
// a single undo can hand it back.
GameAdapter::GameAdapter(PlayWindow& window) : play(std::make_unique<PlayController>(window)) {
    play->StartTimer();
}

GameAdapter::~GameAdapter() = default;

bool GameAdapter::SelectPlayer(const std::string& path) {
    std::string file = path;
    std::string name;
    // The chosen path is copied, and an empty name is passed with it, so that PlayerFromChosenFile
    // can work on both before the controller selects the player.
    PlayController::PlayerFromChosenFile(file, name);
    return play->SelectPlayer(file, name);
}

bool GameAdapter::OpenCollection(const std::string& path, std::uint32_t level) {
    return play->OpenCollection(path, level);
}

GameSnapshot GameAdapter::Snapshot() const {
    const PlayView view = play->View();
    GameSnapshot s;
    s.board = view.board;
    const PlayMode mode = view.mode;
    // A selection only counts in the three selecting modes. The cell is row times width plus
    // column: row 2, column 3 on a board 10 wide gives 23. A cell outside the board falls back to
    // -1.
    if (s.board && (mode == PlayMode::PersonSelected || mode == PlayMode::BoxSelected || mode == PlayMode::BoxStuck)) {
        s.selectedCell = view.selRow * s.board->width + view.selCol;
        if (s.selectedCell < 0 || s.selectedCell >= s.board->Size()) s.selectedCell = -1;
    }
    s.stuck = mode == PlayMode::BoxStuck;
    s.solved = mode == PlayMode::Solved;
    // Widened to 64 bits so that levelNo + 1 cannot wrap. The next level must be a slot of the
    // collection and must hold a level.
    const std::int64_t next = static_cast<std::int64_t>(view.levelNo) + 1;
    s.hasNextLevel = view.collection && next < view.collection->SlotCount() &&
                     view.collection->IsLevel(static_cast<std::int32_t>(next));
    s.running = mode == PlayMode::RunPlan || mode == PlayMode::RunKeys || mode == PlayMode::Undoing ||
                mode == PlayMode::Redoing;
    s.hints = &view.hintMap;
    s.animPhase = view.animPhase;
    if (view.level) s.levelTitle = view.level->title;
    return s;
}

bool GameAdapter::HasMovesToLose() const {
    const PlayView view = play->View();
    // Moves count as lost only when the level is unsolved, some history exists, and the keeper has
    // no progress path to write them to.
    return view.mode != PlayMode::Solved && !view.history.empty() && play->Keeper().ProgressPath().empty();
}

std::vector<LevelRow> GameAdapter::Levels() {
    std::vector<LevelRow> rows;
    const PlayView view = play->View();
    if (!view.collection) return rows;
    // Slot numbers start at 1. Slots that hold no level are skipped, so row numbers can have gaps.
    for (std::int32_t n = 1; n < view.collection->SlotCount(); ++n) {
        if (!view.collection->IsLevel(n)) continue;
        LevelRow row;
        row.number = n;
        row.title = ToUtf8(view.collection->levels[static_cast<std::size_t>(n)]->title);
        const LevelProgress record = play->LevelRecord(n);
        row.solved = record.solved;
        row.pushes = record.best.pushes;
        // With pushAddsMove set, pushes are added to the moves: 30 moves and 12 pushes show as 42.
        row.moves = view.settings.pushAddsMove ? record.best.moves + record.best.pushes : record.best.moves;
        row.inProgress = play->HasProgress(n);
        row.snapshots = play->SnapshotCount(n);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Answers 0 when no board is loaded, which no real level number uses.
std::uint32_t GameAdapter::LevelInPlay() const { return play->View().board ? play->View().levelNo : 0; }

void GameAdapter::OpenLevel(std::int32_t n) {
    // Zero, negative numbers and the level already in play are ignored, so its moves are not
    // reloaded.
    if (n <= 0 || static_cast<std::uint32_t>(n) == LevelInPlay()) return;
    play->SetLevel(static_cast<std::uint32_t>(n), LevelStart::Resume);
}

std::vector<SnapshotRow> GameAdapter::Snapshots() const {
    std::vector<SnapshotRow> rows;
    for (const KeptMoves& s : play->Snapshots()) {
        SnapshotRow row{s.name, s.history.size(), 0};
        // Only characters other than spaces and tabs count, so "lR uL" counts as 4 moves to redo.
        for (const char c : s.redo) row.redo += c != ' ' && c != '\t';
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string GameAdapter::DefaultSnapshotName() const { return play->DefaultSnapshotName(std::time(nullptr)); }

std::string GameAdapter::SaveSnapshot(const std::string& name) { return play->SaveSnapshot(name); }

bool GameAdapter::RestoreSnapshot(const std::string& name) { return play->RestoreSnapshot(name); }

bool GameAdapter::DeleteSnapshot(const std::string& name) {
    // A copy is taken before the controller deletes the snapshot, and it is kept only if the
    // delete succeeds. A failed delete leaves nothing to undo.
    deleted.reset();
    for (const KeptMoves& snapshot : play->Snapshots())
        if (snapshot.name == name) deleted = snapshot;
    if (play->DeleteSnapshot(name)) return true;
    deleted.reset();
    return false;
}

bool GameAdapter::UndoDeleteSnapshot() {
    if (!deleted) return false;
    // The copy is cleared whether or not it goes back, so each delete can be undone at most once.
    const bool back = play->PutBackSnapshot(*deleted);
    deleted.reset();
    return back;
}

bool GameAdapter::RenameSnapshot(const std::string& from, const std::string& to) { return play->RenameSnapshot(from, to); }

bool GameAdapter::HasMovesToKeep() const {
    const PlayView view = play->View();
    return view.board && (!view.history.empty() || !view.redoText.empty());
}

void GameAdapter::Tick() { play->OnTimer(); }

void GameAdapter::Key(int virtualKey, bool ctrl, bool shift) {
    play->PreTranslateKey(virtualKey, ctrl, shift, KeyFocus::TopBar);
}

void GameAdapter::ButtonDown(MouseButton button, std::int32_t col, std::int32_t row) {
    switch (button) {
    case MouseButton::Left: play->OnLButtonDown(MouseFlag::LeftButton, col, row); break;
    case MouseButton::Middle: play->OnMButtonDown(MouseFlag::MiddleButton, col, row); break;
    case MouseButton::Right: play->OnRButtonDown(MouseFlag::RightButton, col, row); break;
    }
}

void GameAdapter::ButtonUp(MouseButton button, std::int32_t col, std::int32_t row) {
    switch (button) {
    // Button releases pass no button flags, unlike the presses above.
    case MouseButton::Left: play->OnLButtonUp(0, col, row); break;
    case MouseButton::Middle: play->OnMButtonUp(0, col, row); break;
    case MouseButton::Right: play->OnRButtonUp(0, col, row); break;
    }
}

void GameAdapter::Wheel(std::int32_t delta) { play->OnMouseWheel(0, delta); }
