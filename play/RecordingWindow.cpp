// The recording null window: every request is kept so that a test or a script can look at it.
#include "play/RecordingWindow.h"

#include <iterator>

#include "play/ShownTexts.h"

// Only the request logs are reset: texts, caption, the level edit, the clipboard, its failure
// flags and nextTimerId stay as they were.
void RecordingWindow::ClearLog() {
    cells.clear();
    boardInvalidations = 0;
    clientInvalidations = 0;
    erasingInvalidations = 0;
    solvedInvalidations = 0;
    fits.clear();
    timerIntervals.clear();
    focusMoves = 0;
    messages.clear();
    messageKinds.clear();
    news.clear();
    skins.clear();
    collectionCommands = 0;
    playerCommands = 0;
}

// Every call is appended, repeats included, so a test can count how often one cell was asked for.
void RecordingWindow::InvalidateCell(std::int32_t col, std::int32_t row) { cells.emplace_back(col, row); }

void RecordingWindow::InvalidateBoard() { ++boardInvalidations; }

// An erasing request counts in both totals, so erasingInvalidations never exceeds
// clientInvalidations.
void RecordingWindow::InvalidateClient(bool erase) {
    ++clientInvalidations;
    if (erase) ++erasingInvalidations;
}

void RecordingWindow::InvalidateSolvedArea() { ++solvedInvalidations; }

void RecordingWindow::FitWindowToBoard(bool force) { fits.push_back(force); }

void RecordingWindow::ShowCollection(const std::string& name, std::uint32_t levelCount) {
    texts[ControlId::CollectionCombo] = name;
    texts[ControlId::LevelCount] = LevelCountText(levelCount);
}

void RecordingWindow::ShowPlayer(const std::string& name) { texts[ControlId::PlayerCombo] = PlayerText(name); }

void RecordingWindow::ShowCounters(const MoveCounts& counts) {
    // Counters and AllCounters are paired by position, so both must list the counters in the same
    // order.
    for (std::size_t i = 0; i < std::size(ControlId::Counters); ++i)
        texts[ControlId::Counters[i]] = CounterText(AllCounters[i], counts);
}

void RecordingWindow::ShowScore(const std::string& text) { texts[ControlId::ScoreText] = text; }

void RecordingWindow::ShowStatus(const std::string& text) { texts[ControlId::StatusStrip] = text; }

// News writes the status strip just as ShowStatus does, and is also logged in news, which is the
// only way to tell them apart.
void RecordingWindow::ShowNews(const std::string& text) {
    texts[ControlId::StatusStrip] = text;
    news.push_back(text);
}

void RecordingWindow::SetCaption(const std::string& text) { caption = text; }

// Every call returns the same id unless a test changes nextTimerId.
int RecordingWindow::SetTimer(std::int32_t intervalMs) {
    timerIntervals.push_back(intervalMs);
    return nextTimerId;
}

void RecordingWindow::FocusTopBar() { ++focusMoves; }

bool RecordingWindow::ReadLevelNumber(std::uint32_t& levelNo) {
    // While the edit is invalid, levelNo is left untouched.
    if (!levelEditValid) return false;
    levelNo = levelEdit;
    return true;
}

void RecordingWindow::WriteLevelNumber(std::uint32_t levelNo) {
    levelEdit = levelNo;
    // Writing a number makes the edit valid again.
    levelEditValid = true;
}

void RecordingWindow::ShowMessage(MessageKind kind, const std::string& text) {
    messages.push_back(text);
    // Kind and text are pushed together, so messageKinds[i] belongs to messages[i].
    messageKinds.push_back(kind);
}

ClipboardWrite RecordingWindow::WriteClipboardText(const std::string& text) {
    // Failures are tried in a platform's order: open, then empty. After emptying, the clipboard
    // holds no text, so a set failure leaves it empty, and empty text reports Done without ever
    // trying the set.
    if (clipboardOpenFails) return ClipboardWrite::CannotOpen;
    if (clipboardEmptyFails) return ClipboardWrite::CannotEmpty;
    clipboard.clear();
    if (text.empty()) return ClipboardWrite::Done;
    if (clipboardSetFails) return ClipboardWrite::CannotSet;
    clipboard = text;
    return ClipboardWrite::Done;
}

bool RecordingWindow::ReadClipboardText(std::string& text) {
    if (clipboardOpenFails) return false;
    // An empty clipboard still reads as success, giving empty text.
    text = clipboard;
    return true;
}

void RecordingWindow::SelectSkin(int n) { skins.push_back(n); }

void RecordingWindow::RunCollectionCommand() { ++collectionCommands; }

void RecordingWindow::RunPlayerCommand() { ++playerCommands; }

std::string RecordingWindow::Text(int controlId) const {
    // find, not operator[], so asking about a control never adds it to texts.
    auto it = texts.find(controlId);
    return it == texts.end() ? std::string() : it->second;
}
