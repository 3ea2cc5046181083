// Copying moves to the clipboard and pasting text from it, with every failure of the clipboard.
#include "PlayFixture.h"

#include "records/MoveText.h"

using ClipboardTest = PlayTest;

// History is copied as plain letters in lines of 40, each full line ending in CRLF: 40 letters
// give one line with its CRLF, 41 put the last letter on a second line, and "jKpR" comes out as
// "lRdR".
TEST_F(ClipboardTest, CopiesPlainLettersInLinesOfForty) {
    const struct {
        std::string history;
        std::string clipboard;
    } cases[] = {
        {std::string(40, 'l'), std::string(40, 'l') + "\r\n"},
        {std::string(41, 'l'), std::string(40, 'l') + "\r\nl"},
        {"jKpR", "lRdR"},
        {std::string(80, 'r'), std::string(40, 'r') + "\r\n" + std::string(40, 'r') + "\r\n"},
    };
    Open(Corridor, 1, WithPlayer::No);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.history);
        // Sets the history directly, without playing the moves.
        Internals::History(play) = c.history;
        Key(Vk::C, true);
        EXPECT_EQ(window.clipboard, c.clipboard);
    }
}

TEST_F(ClipboardTest, WithoutHistoryCopiesTheStoredSolution) {
    // Pasting "lrRR" and playing it out solves the corridor; SetLevel(1) then reloads it with an
    // empty history, so copying must fall back to the stored solution.
    Open(Corridor);
    window.clipboard = "lrRR";
    Key(Vk::V, true);
    RunOut();
    Tick();
    play.SetLevel(1);
    Tick();
    ASSERT_EQ(play.View().history, "");
    window.clipboard = "old";
    Key(Vk::C, true);
    EXPECT_EQ(window.clipboard, "lrRR");

    // With neither history nor stored solution, the clipboard is emptied and no message is shown.
    Internals::StoredSolution(play).clear();
    Key(Vk::C, true);
    EXPECT_EQ(window.clipboard, "");  // emptied, nothing put on it
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(ClipboardTest, ClipboardFailuresAreReported) {
    const struct {
        const char* name;
        bool openFails, emptyFails, setFails;
        bool paste;
        const char* message;
    } cases[] = {
        {"copy, cannot open", true, false, false, false, "Cannot open the Clipboard"},
        {"copy, cannot empty", false, true, false, false, "Cannot empty the Clipboard"},
        {"copy, cannot set", false, false, true, false, "Unable to set Clipboard data"},
        {"paste, cannot open", true, false, false, true, "Cannot open the Clipboard"},
    };
    // Each failing clipboard step gives exactly one message, leaves play Idle and queues no move;
    // the flags are reset so the next case starts clean.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Corridor, 1, WithPlayer::No);
        Internals::History(play) = "lr";
        window.clipboard = "r";
        window.clipboardOpenFails = c.openFails;
        window.clipboardEmptyFails = c.emptyFails;
        window.clipboardSetFails = c.setFails;
        Key(c.paste ? Vk::V : Vk::C, true);
        EXPECT_EQ(window.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(play.View().mode, PlayMode::Idle);
        EXPECT_EQ(play.View().moveQueue, "");
        window.clipboardOpenFails = window.clipboardEmptyFails = window.clipboardSetFails = false;
    }
}

TEST_F(ClipboardTest, PastedTextIsReadWithCountsOrNotAtAll) {
    const struct {
        const char* name;
        std::string text;
        const char* queued;  // playing order
    } cases[] = {
        {"counts", "3r 2L", "rrrLL"},
        {"a count with no letter is dropped", "r3", "r"},
        {"white space anywhere", " l\r\n\tr 1l 0r", "lrlr"},
        {"a group letter makes it invalid", "lrj", ""},
        {"any other character makes it invalid", "lr.", ""},
        {"an embedded zero byte makes it invalid", std::string("l\0r", 3), ""},
        {"a count that overflows", "99999999999r", ""},
        {"a count beyond any level", "16777217r", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Corridor, 1, WithPlayer::No);
        Internals::RedoText(play) = "l";
        window.clipboard = c.text;
        Key(Vk::V, true);
        const std::string queued = c.queued;
        EXPECT_EQ(play.View().moveQueue, std::string(queued.rbegin(), queued.rend()));
        // Every paste enters RunPlan even when nothing was queued; one tick later an empty plan
        // has returned to Idle and the redo text is gone.
        EXPECT_EQ(play.View().mode, PlayMode::RunPlan);
        Tick();
        EXPECT_EQ(play.View().redoText, "");  // every paste ends the chance to redo
        if (queued.empty()) {
            EXPECT_EQ(play.View().mode, PlayMode::Idle);
        }
    }
}

TEST_F(ClipboardTest, ALongPasteIsPlayedOneLetterPerTick) {
    Open(Corridor, 1, WithPlayer::No);
    // The queue holds all 1,000,001 letters, yet three ticks later it is empty and play is Idle,
    // with only "l" in the history.
    window.clipboard = "1000000lr";  // a million steps left: the first hits the wall
    Key(Vk::V, true);
    EXPECT_EQ(play.View().moveQueue.size(), 1000001u);
    Tick(3);
    EXPECT_EQ(play.View().history, "l");
    EXPECT_EQ(play.View().mode, PlayMode::Idle);
    EXPECT_EQ(play.View().moveQueue, "");
}

// Moves played by key are copied, Escape is pressed, and the copy is pasted; the board must match
// the played one and the history its plain letters.
TEST_F(ClipboardTest, CopiedMovesPastedAfterEscReplayTheSame) {
    Open(Room);
    for (int key : {'K', 'I', 'H', 'M', 'K'}) {
        Key(key);
        RunOut();
    }
    const std::string played = Picture();
    const std::string history = play.View().history;
    Key(Vk::C, true);
    Key(Vk::Escape);
    Key(Vk::V, true);
    RunOut();
    EXPECT_EQ(Picture(), played);
    EXPECT_EQ(play.View().history, PlainLetters(history));
}
