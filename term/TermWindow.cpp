// The terminal window: the controller's requests become a redraw of the whole screen, which curses
// reduces to the characters that changed.
#include "term/TermWindow.h"

#include "play/ShownTexts.h"

namespace {
// The one timer of the game, with the number the window gives it.
constexpr int PlayTimerId = 357;
}  // namespace

void TermWindow::InvalidateCell(std::int32_t, std::int32_t) { dirty = true; }

void TermWindow::InvalidateBoard() { dirty = true; }

void TermWindow::InvalidateClient(bool) { dirty = true; }

void TermWindow::InvalidateSolvedArea() { dirty = true; }

void TermWindow::FitWindowToBoard(bool) { dirty = true; }

namespace {
// Marks the screen for drawing only when the shown value changes: the controller repeats itself every tick.
template <typename T> void Keep(T& shown, const T& value, bool& dirty) {
    if (shown == value) return;
    shown = value;
    dirty = true;
}
}  // namespace

void TermWindow::ShowCollection(const std::string& name, std::uint32_t count) {
    EndNews();
    Keep(collection, name, dirty);
    Keep(levelCount, LevelCountText(count), dirty);
}

void TermWindow::ShowPlayer(const std::string& name) {
    EndNews();
    Keep(player, PlayerText(name), dirty);
}

void TermWindow::ShowCounters(const MoveCounts& counts) {
    for (std::size_t i = 0; i < counters.size(); ++i) Keep(counters[i], CounterText(AllCounters[i], counts), dirty);
}

void TermWindow::ShowScore(const std::string& text) { Keep(score, text, dirty); }

void TermWindow::ShowStatus(const std::string& text) {
    newsUntil.reset();
    Keep(status, text, dirty);
}

void TermWindow::ShowNews(const std::string& text) { ShowNewsFor(text, std::chrono::seconds(6)); }

void TermWindow::ShowNewsFor(const std::string& text, std::chrono::steady_clock::duration shown) {
    Keep(status, text, dirty);
    newsUntil = std::chrono::steady_clock::now() + shown;
}

void TermWindow::ExpireNews(std::chrono::steady_clock::time_point now) {
    if (newsUntil && now >= *newsUntil) EndNews();
}

void TermWindow::EndNews() {
    if (!newsUntil) return;
    newsUntil.reset();
    Keep(status, std::string(), dirty);
}

// The terminal's own title stays the player's; the top line names the level.
void TermWindow::SetCaption(const std::string&) {}

int TermWindow::SetTimer(std::int32_t intervalMs) {
    timerInterval = intervalMs;
    timerRestarted = true;
    return PlayTimerId;
}

void TermWindow::FocusTopBar() {}

bool TermWindow::ReadLevelNumber(std::uint32_t& levelNo) {
    levelNo = levelNumber;
    return true;
}

void TermWindow::WriteLevelNumber(std::uint32_t levelNo) {
    if (levelNo != levelNumber) EndNews();
    levelNumber = levelNo;
    dirty = true;
}

void TermWindow::ShowMessage(MessageKind, const std::string& text) {
    messages.push_back(text);
    dirty = true;
}

ClipboardWrite TermWindow::WriteClipboardText(const std::string& text) {
    clipboard = text;
    return ClipboardWrite::Done;
}

bool TermWindow::ReadClipboardText(std::string& text) {
    text = clipboard;
    return true;
}

// One look only: the terminal's colours.
void TermWindow::SelectSkin(int) {}

// File choice needs the window's dialogs; in the terminal the collection and player come from the command line.
void TermWindow::RunCollectionCommand() {}

void TermWindow::RunPlayerCommand() {}
