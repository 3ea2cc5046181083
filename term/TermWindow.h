// The play controller's window in a terminal: keeps the texts, the level number, the pace and the messages.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <cstdint>
#include <deque>
#include <string>

#include "play/PlayWindow.h"

class TermWindow : public PlayWindow {
public:
    // The screen must be drawn again before the next wait for input.
    bool dirty = true;
    // The play timer's interval and whether it was (re)started since the main loop last looked.
    std::int32_t timerInterval = 0;
    bool timerRestarted = false;
    // Messages for the player, oldest first; the screen shows the first until a key dismisses it.
    std::deque<std::string> messages;

    // What the controller last asked to show, in words; empty until it was asked.
    std::string collection;
    std::string levelCount;
    std::string player;
    std::array<std::string, 5> counters;  // in the order of AllCounters
    std::string score;
    std::string status;
    std::uint32_t LevelNumber() const { return levelNumber; }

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
    // A passing word that stays for as long as given, such as the goal at the first start.
    void ShowNewsFor(const std::string& text, std::chrono::steady_clock::duration shown);
    // Takes a passing word away once its time is over; the main loop asks at every turn.
    void ExpireNews(std::chrono::steady_clock::time_point now);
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

private:
    std::uint32_t levelNumber = 0;
    // The passing word in the status line and when it goes; none while newsUntil is unset.
    std::optional<std::chrono::steady_clock::time_point> newsUntil;
    void EndNews();
    // A terminal has no clipboard of its own to reach; copied moves stay here for a later paste.
    std::string clipboard;
};
