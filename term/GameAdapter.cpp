// Everything the terminal front end reads of the play controller or asks of it goes through here.
#include "term/GameAdapter.h"

#include "play/PlayController.h"

GameAdapter::GameAdapter(PlayWindow& window) : play(std::make_unique<PlayController>(window)) {
    play->StartTimer();
}

GameAdapter::~GameAdapter() = default;

bool GameAdapter::SelectPlayer(const std::string& path) {
    std::string file = path;
    std::string name;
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
    if (s.board && (mode == PlayMode::PersonSelected || mode == PlayMode::BoxSelected || mode == PlayMode::BoxStuck)) {
        s.selectedCell = view.selRow * s.board->width + view.selCol;
        if (s.selectedCell < 0 || s.selectedCell >= s.board->Size()) s.selectedCell = -1;
    }
    s.stuck = mode == PlayMode::BoxStuck;
    s.solved = mode == PlayMode::Solved;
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
    return view.mode != PlayMode::Solved && !view.history.empty();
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
    case MouseButton::Left: play->OnLButtonUp(0, col, row); break;
    case MouseButton::Middle: play->OnMButtonUp(0, col, row); break;
    case MouseButton::Right: play->OnRButtonUp(0, col, row); break;
    }
}

void GameAdapter::Wheel(std::int32_t delta) { play->OnMouseWheel(0, delta); }
