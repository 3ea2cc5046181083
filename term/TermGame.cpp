// The main loop. The play timer is a deadline: the wait for input ends when the next tick is due, and
// the controller's (re)start of the timer moves that deadline, as the window's timer does. The solver runs
// on its own thread; the ticks only look at it, so the loop never waits for a search.
#include "term/TermGame.h"

#include <signal.h>

#include <algorithm>
#include <chrono>

#include "play/PlayController.h"
#include "play/PlayWindow.h"

namespace {
using Clock = std::chrono::steady_clock;

// Enter (LF or CR), space, Esc (27) and q dismiss the front message; OnKey swallows any other key
// while a message is queued.
bool DismissesMessage(int key) { return key == '\n' || key == '\r' || key == ' ' || key == 27 || key == 'q'; }

// The longest snapshot name typed; longer names would not fit a list row anyway.
constexpr std::size_t MostNameBytes = 120;

// Plural(1, "move", "moves") gives "1 move"; 0 and 2 both take the plural, as in "0 moves".
std::string Plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Takes the last character, all its UTF-8 bytes, off text.
void EraseLastCharacter(std::string& text) {
    // Continuation bytes (10xxxxxx) are popped and the loop goes on until a lead or ASCII byte has
    // gone: "aé" is 'a', 0xC3, 0xA9, so 0xA9 goes, then 0xC3 goes and stops the loop, leaving "a".
    // An empty text is left as it is.
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80) break;
    }
}
}  // namespace

TermGame::TermGame(Terminal& terminal, TermWindow& window, GameAdapter& game)
    : terminal(terminal), window(window), game(game) {}

// Each pass checks signals, then the timer, then ticks or draws and waits for one event, so a due
// tick always runs before input is read.
int TermGame::Run() {
    // Starting at now makes the first pass tick at once, unless the window has already asked for a
    // timer restart.
    Clock::time_point nextTick = Clock::now();
    window.dirty = true;
    while (!quit) {
        if (const int signal = Terminal::QuitSignal()) {
            // A signal that ends the game gives the shell's usual 128 + signal exit code, e.g. 130
            // for SIGINT (2).
            if (EndsOnSignal(signal)) return 128 + signal;
        }
        // A zero or negative interval from the window falls back to 100 ms.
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
                // With a 100 ms interval, a deadline of 1000 and a tick finishing at 1350, this
                // gives 1100, which is already past, so the next deadline becomes 1450 and the
                // missed ticks are skipped.
                nextTick += interval;
                if (nextTick <= now) nextTick = now + interval;
            }
            // Going round again lets the signal and restart checks run before any wait.
            continue;
        }
        // This comes before the draw, so the frame drawn reflects whatever the expiry changed.
        window.ExpireNews(now);
        if (window.dirty) Draw();
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - now).count();
        // The millisecond count is truncated, so 0.4 ms left reads as 0; the added 1 keeps the
        // read from ending before the deadline and spinning.
        const TermEvent event = terminal.Read(static_cast<int>(wait) + 1);
        switch (event.kind) {
        case TermEvent::Kind::Key: OnKey(event.key); break;
        case TermEvent::Kind::Mouse: OnMouse(event); break;
        // Draw reads the terminal's size afresh each time, so a resize only needs a redraw.
        case TermEvent::Kind::Resize: window.dirty = true; break;
        case TermEvent::Kind::None: break;
        }
    }
    return 0;
}

// Answers true to end the game: any signal other than SIGINT, a second Ctrl+C while the question
// is up, or nothing to lose. Otherwise the signal is cleared so the next pass does not see it
// again, and the question is opened.
bool TermGame::EndsOnSignal(int signal) {
    // Only Ctrl+C is the player's; a hang-up or termination ends the game at once, its moves kept all the same.
    if (signal != SIGINT || dialog == Dialog::ConfirmQuit || !game.HasMovesToLose()) return true;
    Terminal::ClearQuitSignal();
    dialog = Dialog::ConfirmQuit;
    window.dirty = true;
    return false;
}

// Builds a Frame from the window's texts and the open dialog, then composes a fresh Screen at the
// current terminal size.
void TermGame::Draw() {
    Frame frame;
    frame.game = game.Snapshot();
    BarTexts& bars = frame.bars;
    bars.collection = window.collection;
    bars.levelNumber = window.LevelNumber();
    bars.levelCount = window.levelCount;
    bars.player = window.player;
    bars.counters = window.counters;
    bars.score = window.score;
    bars.status = window.status;
    switch (dialog) {
    case Dialog::None: break;
    case Dialog::Help:
        frame.overlay = Overlay::Help;
        frame.helpPage = helpPage;
        frame.helpKeys = CurrentHelpKeys();
        break;
    case Dialog::ConfirmQuit: frame.overlay = Overlay::ConfirmQuit; break;
    case Dialog::Levels:
        frame.overlay = Overlay::List;
        frame.list = LevelsPanel();
        break;
    case Dialog::Snapshots:
        frame.overlay = Overlay::List;
        frame.list = SnapshotsPanel();
        break;
    case Dialog::SaveSnapshot:
    case Dialog::RenameSnapshot:
        frame.overlay = Overlay::Input;
        frame.input.prompt = dialog == Dialog::SaveSnapshot ? "Save a snapshot of this position as:" : "Rename the snapshot to:";
        frame.input.text = typed;
        frame.input.keys = "Enter: " + std::string(dialog == Dialog::SaveSnapshot ? "save" : "rename") + "    Esc: cancel" +
                           (typedIsOffer ? "    typing replaces the name" : "");
        break;
    }
    // A queued message shows only when no dialog is open, the oldest first.
    if (frame.overlay == Overlay::None && !window.messages.empty()) {
        frame.overlay = Overlay::Message;
        frame.message = window.messages.front();
    }
    Screen screen(terminal.Width(), terminal.Height(), terminal.Utf8());
    // The board's place is kept so that OnMouse can map a click back to a cell.
    place = ComposeScreen(frame, screen);
    terminal.Show(screen);
    window.dirty = false;
}

void TermGame::OnKey(int key) {
    window.dirty = true;
    // Whatever stands over the board takes the key first.
    switch (dialog) {
    case Dialog::ConfirmQuit:
        // Any key answers the question; only y, Y, q and Q quit, and every other key goes back to
        // the game.
        quit = key == 'y' || key == 'Y' || key == 'q' || key == 'Q';
        dialog = Dialog::None;
        return;
    case Dialog::Help:
        // Every key turns the page. The pages are counted again at the current size, so turning
        // past the last one closes the help; Draw clamps the page number if a resize made fewer
        // pages.
        if (++helpPage >= static_cast<int>(HelpPages(CurrentHelpKeys(), terminal.Width(), terminal.Height()).size()))
            dialog = Dialog::None;
        return;
    case Dialog::Levels: OnLevelsKey(key); return;
    case Dialog::Snapshots: OnSnapshotsKey(key); return;
    case Dialog::SaveSnapshot:
    case Dialog::RenameSnapshot: OnTypingKey(key); return;
    case Dialog::None: break;
    }
    if (!window.messages.empty()) {
        if (DismissesMessage(key)) window.messages.pop_front();
        return;
    }
    const KeyAction action = TranslateKey(key, terminal.Arrows());
    if (action.command) {
        // A command not allowed in the present state of play drops the key altogether.
        if (!CommandAllowed(action.command->id, StateOfPlay(game.Controller().View()))) return;
        if (action.command->runner == CommandRunner::FrontEnd) {
            RunCommand(action.command->id);
            return;
        }
    }
    // Keys bound to commands that the game runs, and keys with no command at all, reach the game
    // as their chord.
    if (action.chord.key != 0) game.Key(action.chord.key, action.chord.ctrl, action.chord.shift);
}

HelpKeys TermGame::CurrentHelpKeys() {
    HelpKeys keys;
    keys.directions = game.Controller().View().settings.keyBindings;
    keys.arrows = terminal.Arrows();
    return keys;
}

void TermGame::RunCommand(std::int32_t id) {
    // Command ids other than these five do nothing here.
    switch (id) {
    case CommandNo::Help:
        dialog = Dialog::Help;
        helpPage = 0;
        break;
    case CommandNo::Quit:
        if (game.HasMovesToLose()) {
            dialog = Dialog::ConfirmQuit;
        } else {
            quit = true;
        }
        break;
    case CommandNo::LevelBrowser: OpenLevels(); break;
    case CommandNo::SaveSnapshot: StartSaveSnapshot(); break;
    case CommandNo::Snapshots: OpenSnapshots(0); break;
    default: break;
    }
}

// Answers true when the key moved the choice, so the caller stops there. For example, with 10
// rows, row 2 chosen and a page of 5, PageUp gives 0, and PageDown gives 7, then 9. An empty list
// answers false, so Esc and the other keys still work.
bool TermGame::MoveChoice(int key, std::size_t count) {
    if (count == 0) return false;
    const std::size_t page = static_cast<std::size_t>(std::max(1, terminal.Height() - 8));
    switch (TranslateListKey(key)) {
    case ListKey::Up: chosen = chosen > 0 ? chosen - 1 : 0; break;
    case ListKey::Down: chosen = std::min(chosen + 1, count - 1); break;
    case ListKey::PageUp: chosen = chosen > page ? chosen - page : 0; break;
    case ListKey::PageDown: chosen = std::min(chosen + page, count - 1); break;
    case ListKey::First: chosen = 0; break;
    case ListKey::Last: chosen = count - 1; break;
    default: return false;
    }
    return true;
}

// ---- The level list ----

void TermGame::OpenLevels() {
    // The list is fetched anew on each opening, and the choice starts at the level in play.
    levels = game.Levels();
    note.clear();
    dialog = Dialog::Levels;
    FilterLevels(static_cast<std::int32_t>(game.LevelInPlay()));
}

void TermGame::FilterLevels(std::int32_t keep) {
    // The chosen row becomes the last shown row numbered at most keep, or the first row when there
    // is none. With levels 1, 3 and 5 shown and keep 4, row 1 (level 3) is chosen.
    shownLevels.clear();
    chosen = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (unsolvedOnly && levels[i].solved) continue;
        // The level that was chosen stays chosen, or the first one after it that is still shown.
        if (levels[i].number <= keep) chosen = shownLevels.size();
        shownLevels.push_back(i);
    }
}

ListPanel TermGame::LevelsPanel() const {
    ListPanel panel;
    std::size_t solved = 0;
    // Each solved flag counts as 1.
    for (const LevelRow& level : levels) solved += level.solved;
    panel.title = "Levels: " + std::to_string(solved) + " of " + std::to_string(levels.size()) + " solved" +
                  (unsolvedOnly ? ", unsolved shown" : "");
    const std::uint32_t inPlay = game.LevelInPlay();
    for (const std::size_t i : shownLevels) {
        const LevelRow& level = levels[i];
        std::string number = std::to_string(level.number);
        // Numbers are right-aligned in 4 columns, so the markers and titles line up below 10000.
        if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
        std::string row = number + (level.inProgress ? " > " : "   ");
        row += level.solved ? "solved " : "       ";
        std::string title = level.title.empty() ? "(no title)" : level.title;
        // A title longer than 24 bytes is cut to 23 and ends with ~; shorter ones are padded to
        // 24.
        if (title.size() > 24) title = title.substr(0, 23) + "~";
        title.resize(std::max<std::size_t>(title.size(), 24), ' ');
        row += title;
        if (level.solved) row += "  " + Plural(static_cast<std::size_t>(level.pushes), "push", "pushes") + ", " +
                                 Plural(static_cast<std::size_t>(level.moves), "move", "moves");
        if (level.snapshots > 0) row += "  [" + Plural(static_cast<std::size_t>(level.snapshots), "snapshot", "snapshots") + "]";
        if (static_cast<std::uint32_t>(level.number) == inPlay) row += "  (in play)";
        panel.rows.push_back(row);
    }
    panel.chosen = chosen;
    panel.empty = unsolvedOnly ? "Every level is solved." : "No levels.";
    panel.keys = "Enter: play    u: unsolved only " + std::string(unsolvedOnly ? "(on)" : "(off)") + "    Esc: back";
    panel.note = note;
    return panel;
}

void TermGame::OnLevelsKey(int key) {
    if (MoveChoice(key, shownLevels.size())) return;
    const ListKey listKey = TranslateListKey(key);
    if (listKey == ListKey::Back || key == 'q' || key == '\t') {
        dialog = Dialog::None;
    } else if (listKey == ListKey::Enter && chosen < shownLevels.size()) {
        dialog = Dialog::None;
        game.OpenLevel(levels[shownLevels[chosen]].number);
    } else if (key == 'u' || key == 'U') {
        // The chosen level's number is kept so the choice survives the filter switch; 0 is used
        // when the list was empty.
        const std::int32_t keep = chosen < shownLevels.size() ? levels[shownLevels[chosen]].number : 0;
        unsolvedOnly = !unsolvedOnly;
        FilterLevels(keep);
    }
}

// ---- Snapshots ----

void TermGame::StartSaveSnapshot() {
    if (!game.HasMovesToKeep()) {
        window.ShowNews("No moves to keep in a snapshot yet");
        return;
    }
    // The default name is only an offer: OnTypingKey drops it at the first key typed.
    typed = game.DefaultSnapshotName();
    typedIsOffer = true;
    dialog = Dialog::SaveSnapshot;
}

void TermGame::OpenSnapshots(std::size_t choose) {
    snapshots = game.Snapshots();
    // The choice is clamped to the last row, e.g. after the last snapshot has been deleted.
    chosen = snapshots.empty() ? 0 : std::min(choose, snapshots.size() - 1);
    // A note is kept when the list is only being refreshed, so the answer to a delete or undo
    // stays on screen.
    if (dialog != Dialog::Snapshots) note.clear();
    dialog = Dialog::Snapshots;
}

ListPanel TermGame::SnapshotsPanel() const {
    ListPanel panel;
    panel.title = "Snapshots of level " + std::to_string(game.LevelInPlay());
    for (const SnapshotRow& s : snapshots) {
        std::string row = s.name + "  (" + Plural(s.played, "move", "moves");
        if (s.redo > 0) row += ", " + std::to_string(s.redo) + " to redo";
        panel.rows.push_back(row + ")");
    }
    panel.chosen = chosen;
    panel.empty = "None yet: F12 or + saves the position in play.";
    panel.keys = "Enter: restore    r: rename    d: delete    Esc: back";
    panel.note = note;
    return panel;
}

void TermGame::OnSnapshotsKey(int key) {
    if (MoveChoice(key, snapshots.size())) return;
    const ListKey listKey = TranslateListKey(key);
    if (listKey == ListKey::Back || key == 'q' || key == '=') {
        dialog = Dialog::None;
        return;
    }
    // An undo works on an empty list too: the last snapshot may be the one deleted.
    if (key == 'u' || key == 'U') {
        // An undo that brings nothing back leaves no note.
        note = game.UndoDeleteSnapshot() ? std::string("The snapshot is back.") : std::string();
        OpenSnapshots(chosen);
        return;
    }
    // The keys below need a chosen snapshot, so an empty list ignores them.
    if (chosen >= snapshots.size()) return;
    // The name is copied because OpenSnapshots replaces the rows that snapshots[chosen] refers to.
    const std::string name = snapshots[chosen].name;
    if (listKey == ListKey::Enter) {
        dialog = Dialog::None;
        // Enter closes the list even when the restore fails; the news appears only on success.
        if (game.RestoreSnapshot(name)) window.ShowNews("Restored \"" + name + "\"");
    } else if (key == 'd' || key == 'D' || listKey == ListKey::Delete) {
        note = game.DeleteSnapshot(name) ? "Deleted \"" + name + "\". u: undo" : std::string();
        OpenSnapshots(chosen);
    } else if (key == 'r' || key == 'R') {
        // The old name is kept for the rename, since typed changes while the player types.
        renaming = name;
        typed = name;
        typedIsOffer = true;
        dialog = Dialog::RenameSnapshot;
    }
}

void TermGame::OnTypingKey(int key) {
    switch (TranslateListKey(key)) {
    case ListKey::Back:
        // Esc while renaming returns to the snapshot list at the same row; Esc while saving goes
        // back to the game.
        if (dialog == Dialog::RenameSnapshot) {
            OpenSnapshots(chosen);
        } else {
            dialog = Dialog::None;
        }
        return;
    // The name offered goes as a whole at the first key typed, as a selected name in a box would.
    case ListKey::Erase:
        // Erase on an offered name clears it whole, and erasing from an empty name does nothing.
        if (typedIsOffer) typed.clear();
        typedIsOffer = false;
        EraseLastCharacter(typed);
        return;
    case ListKey::Text:
        if (typedIsOffer) typed.clear();
        typedIsOffer = false;
        // Each text key adds one byte, and typing stops at MostNameBytes bytes.
        if (typed.size() < MostNameBytes) typed += static_cast<char>(key);
        return;
    case ListKey::Enter: break;
    default: return;
    }
    if (dialog == Dialog::SaveSnapshot) {
        dialog = Dialog::None;
        // An empty answer means nothing was saved, and no news is shown.
        const std::string saved = game.SaveSnapshot(typed);
        if (!saved.empty()) window.ShowNews("Snapshot \"" + saved + "\" saved; = lists them");
        return;
    }
    note = game.RenameSnapshot(renaming, typed) ? std::string()
                                                : "Not renamed: the name is empty or another snapshot has it.";
    // The list is reloaded whether or not the rename worked, with the failure given as the note.
    OpenSnapshots(chosen);
}

void TermGame::OnMouse(const TermEvent& event) {
    // The mouse is ignored while a dialog or a message covers the board.
    if (dialog != Dialog::None || !window.messages.empty()) return;
    if (event.button == 4 || event.button == 5) {
        // One notch of the wheel, up or away from the player, as the window's wheel reports it.
        game.Wheel(event.button == 4 ? 120 : -120);
        return;
    }
    const GameSnapshot snapshot = game.Snapshot();
    std::int32_t col = -1;
    std::int32_t row = -1;
    // Off the board, or with no board, col and row stay -1 and still go to the game.
    if (snapshot.board) CellAtPoint(*snapshot.board, place, event.x, event.y, col, row);
    // Button 1 is left and 2 is middle; any other number counts as right.
    const MouseButton button = event.button == 1 ? MouseButton::Left : event.button == 2 ? MouseButton::Middle : MouseButton::Right;
    // A press sends only the down and a release only the up; any other action sends both, down
    // first.
    if (event.action != TermEvent::Action::Release) game.ButtonDown(button, col, row);
    if (event.action != TermEvent::Action::Press) game.ButtonUp(button, col, row);
}
