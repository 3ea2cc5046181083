// The terminal window: the controller's requests become a redraw of the whole screen, which curses
// reduces to the characters that changed.
#include "term/TermWindow.h"

namespace {
// The one timer of the game, with the number the window gives it.
constexpr int PlayTimerId = 357;
}  // namespace

std::string TermWindow::Text(int controlId) const {
    auto it = texts.find(controlId);
    return it == texts.end() ? std::string() : it->second;
}

void TermWindow::InvalidateCell(std::int32_t, std::int32_t) { dirty = true; }

void TermWindow::InvalidateBoard() { dirty = true; }

void TermWindow::InvalidateClient(bool) { dirty = true; }

void TermWindow::InvalidateSolvedArea() { dirty = true; }

void TermWindow::FitWindowToBoard(bool) { dirty = true; }

void TermWindow::SetControlText(int controlId, const std::string& text) {
    std::string& current = texts[controlId];
    if (current == text) return;
    current = text;
    dirty = true;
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
    levelNumber = levelNo;
    dirty = true;
}

void TermWindow::ShowMessage(const std::string& text) {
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
