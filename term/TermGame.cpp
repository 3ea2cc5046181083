// The main loop. The play timer is a deadline: the wait for input ends when the next tick is due, and
// the controller's (re)start of the timer moves that deadline, as the window's timer does.
#include "term/TermGame.h"

#include <chrono>

#include "play/PlayWindow.h"

namespace {
using Clock = std::chrono::steady_clock;

bool DismissesMessage(int key) { return key == '\n' || key == '\r' || key == ' ' || key == 27 || key == 'q'; }
}  // namespace

TermGame::TermGame(Terminal& terminal, TermWindow& window, GameAdapter& game)
    : terminal(terminal), window(window), game(game) {}

int TermGame::Run() {
    Clock::time_point nextTick = Clock::now();
    window.dirty = true;
    while (!quit) {
        if (const int signal = Terminal::QuitSignal()) return 128 + signal;
        const Clock::duration interval = std::chrono::milliseconds(window.timerInterval > 0 ? window.timerInterval : 100);
        Clock::time_point now = Clock::now();
        if (window.timerRestarted) {
            window.timerRestarted = false;
            nextTick = now + interval;
        }
        if (now >= nextTick) {
            game.Tick();
            // A tick that restarted the timer set its own deadline; a late tick is not made up for.
            if (!window.timerRestarted) {
                nextTick += interval;
                if (nextTick <= now) nextTick = now + interval;
            }
            continue;
        }
        if (window.dirty) Draw();
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - now).count();
        const TermEvent event = terminal.Read(static_cast<int>(wait) + 1);
        switch (event.kind) {
        case TermEvent::Kind::Key: OnKey(event.key); break;
        case TermEvent::Kind::Mouse: OnMouse(event); break;
        case TermEvent::Kind::Resize: window.dirty = true; break;
        case TermEvent::Kind::None: break;
        }
    }
    return 0;
}

void TermGame::Draw() {
    Frame frame;
    frame.game = game.Snapshot();
    BarTexts& bars = frame.bars;
    bars.collection = window.Text(ControlId::CollectionCombo);
    bars.levelNumber = window.LevelNumber();
    bars.levelCount = window.Text(ControlId::LevelCount);
    bars.player = window.Text(ControlId::PlayerCombo);
    const int counters[] = {ControlId::PushesText, ControlId::MovesText, ControlId::InLineText, ControlId::ChangeText,
                            ControlId::StepsText};
    for (std::size_t i = 0; i < bars.counters.size(); ++i) bars.counters[i] = window.Text(counters[i]);
    bars.score = window.Text(ControlId::ScoreText);
    frame.overlay = overlay;
    if (overlay == Overlay::None && !window.messages.empty()) {
        frame.overlay = Overlay::Message;
        frame.message = window.messages.front();
    }
    Screen screen(terminal.Width(), terminal.Height(), terminal.Utf8());
    place = ComposeScreen(frame, screen);
    terminal.Show(screen);
    window.dirty = false;
}

void TermGame::OnKey(int key) {
    // Whatever stands over the board takes the key first.
    if (overlay == Overlay::ConfirmQuit) {
        quit = key == 'y' || key == 'Y' || key == 'q' || key == 'Q';
        overlay = Overlay::None;
        window.dirty = true;
        return;
    }
    if (overlay == Overlay::Help) {
        overlay = Overlay::None;
        window.dirty = true;
        return;
    }
    if (!window.messages.empty()) {
        if (DismissesMessage(key)) {
            window.messages.pop_front();
            window.dirty = true;
        }
        return;
    }
    const KeyAction action = TranslateKey(key, terminal.Arrows());
    switch (action.kind) {
    case KeyAction::Kind::None: break;
    case KeyAction::Kind::Help:
        overlay = Overlay::Help;
        window.dirty = true;
        break;
    case KeyAction::Kind::Quit:
        if (game.HasMovesToLose()) {
            overlay = Overlay::ConfirmQuit;
            window.dirty = true;
        } else {
            quit = true;
        }
        break;
    case KeyAction::Kind::Game: game.Key(action.virtualKey, action.ctrl, action.shift); break;
    }
}

void TermGame::OnMouse(const TermEvent& event) {
    if (overlay != Overlay::None || !window.messages.empty()) return;
    if (event.button == 4 || event.button == 5) {
        // One notch of the wheel, up or away from the player, as the window's wheel reports it.
        game.Wheel(event.button == 4 ? 120 : -120);
        return;
    }
    const GameSnapshot snapshot = game.Snapshot();
    std::int32_t col = -1;
    std::int32_t row = -1;
    if (snapshot.board) CellAtPoint(*snapshot.board, place, event.x, event.y, col, row);
    const MouseButton button = event.button == 1 ? MouseButton::Left : event.button == 2 ? MouseButton::Middle : MouseButton::Right;
    if (event.action != TermEvent::Action::Release) game.ButtonDown(button, col, row);
    if (event.action != TermEvent::Action::Press) game.ButtonUp(button, col, row);
}
