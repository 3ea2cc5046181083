// A null window that draws nothing and records every request, for the tests and the command-line player.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "play/PlayWindow.h"

class RecordingWindow : public PlayWindow {
public:
    // What the controller asked for, in the order asked.
    std::map<int, std::string> texts;  // latest words per control id, as the window shows them
    std::vector<std::pair<std::int32_t, std::int32_t>> cells;   // InvalidateCell requests
    int boardInvalidations = 0;
    int clientInvalidations = 0;
    int erasingInvalidations = 0;  // how many of clientInvalidations asked to erase
    int solvedInvalidations = 0;
    std::vector<bool> fits;        // FitWindowToBoard requests with their force flag
    std::string caption;
    std::vector<std::int32_t> timerIntervals;
    int focusMoves = 0;
    std::vector<std::string> messages;
    std::vector<MessageKind> messageKinds;  // beside messages
    std::vector<std::string> news;
    std::vector<int> skins;
    int collectionCommands = 0;
    int playerCommands = 0;

    // The window's own state, which tests may set to play the user or a failing platform.
    std::uint32_t levelEdit = 0;      // the number in edit 1004
    bool levelEditValid = true;       // false: the edit holds something that is not an unsigned number
    std::string clipboard;            // plain text on the clipboard; empty means no text
    bool clipboardOpenFails = false;
    bool clipboardEmptyFails = false;
    bool clipboardSetFails = false;
    int nextTimerId = 357;

    // Forgets the recorded requests (not the window's own state), so a test can look at one step.
    void ClearLog();

    void InvalidateCell(std::int32_t col, std::int32_t row) override;
    void InvalidateBoard() override;
    void InvalidateClient(bool erase) override;
    void InvalidateSolvedArea() override;
    void FitWindowToBoard(bool force) override;
    void ShowCollection(const std::string& name, std::uint32_t levelCount) override;
    void ShowPlayer(const std::string& name) override;
    void ShowCounters(const MoveCounts& counts) override;
    void ShowScore(const std::string& text) override;
    void ShowStatus(const std::string& text) override;
    void ShowNews(const std::string& text) override;
    void SetCaption(const std::string& text) override;
    int SetTimer(std::int32_t intervalMs) override;
    void FocusTopBar() override;
    bool ReadLevelNumber(std::uint32_t& levelNo) override;
    void WriteLevelNumber(std::uint32_t levelNo) override;
    void ShowMessage(MessageKind kind, const std::string& text) override;
    ClipboardWrite WriteClipboardText(const std::string& text) override;
    bool ReadClipboardText(std::string& text) override;
    void SelectSkin(int n) override;
    void RunCollectionCommand() override;
    void RunPlayerCommand() override;

    // The latest text of a control, empty when it was never set.
    std::string Text(int controlId) const;
};
