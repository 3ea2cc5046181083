// The terminal's status line: a passing word goes after its time or with its level, collection or player.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "term/TermWindow.h"

// Each case starts a fresh window on level 1 with one passing word, applies a single action, and
// checks whether the status line was cleared.
TEST(TermWindow, PassingWordsGoAfterTheirTimeOrWithTheirLevel) {
    // Seven seconds on: the cases expect a passing word to outlive an expiry check at the present
    // moment but not one at this time.
    const auto later = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(7); };
    const struct {
        const char* name;
        std::function<void(TermWindow&)> act;
        bool gone;
    } cases[] = {
        {"a moment later", [](TermWindow& w) { w.ExpireNews(std::chrono::steady_clock::now()); }, false},
        {"its time over", [&](TermWindow& w) { w.ExpireNews(later()); }, true},
        {"another level", [](TermWindow& w) { w.WriteLevelNumber(2); }, true},
        {"the same level again", [](TermWindow& w) { w.WriteLevelNumber(1); }, false},
        {"another collection", [](TermWindow& w) { w.ShowCollection("Other", 3); }, true},
        {"another player", [](TermWindow& w) { w.ShowPlayer("bob"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TermWindow window;
        // The level is written before the news, so the word belongs to level 1. Writing 1 again
        // keeps it; writing 2 clears it.
        window.WriteLevelNumber(1);
        window.ShowNews("No moves to keep in a snapshot yet");
        c.act(window);
        // A cleared word leaves the status empty rather than bringing back an earlier text.
        EXPECT_EQ(window.status, c.gone ? "" : "No moves to keep in a snapshot yet");
    }
    // The controller's own words stay until it takes them back.
    TermWindow window;
    // Text set by ShowStatus, unlike ShowNews, survives both the late expiry check and the level
    // change below.
    window.ShowStatus("Hint: push the marked box onto the marked cell (F3 does it)");
    window.ExpireNews(later());
    window.WriteLevelNumber(4);
    EXPECT_EQ(window.status, "Hint: push the marked box onto the marked cell (F3 does it)");
}
