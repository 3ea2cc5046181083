// Moves in progress survive every way of leaving a level, and closing; replacing an attempt keeps it as a
// snapshot first.
#include "PlayFixture.h"

#include "play/Session.h"
#include "records/PlayerHome.h"

namespace {

// Level 1 is the room, level 2 the corridor.
std::string TwoLevels() { return std::string(Room) + "\n" + Corridor; }

}  // namespace

class ProgressTest : public PlayTest {
protected:
    std::string DataFolder() const { return (folder.path / "data").string(); }

    // One push to the right, a second one taken back: history and redo both hold something.
    void PlaySome() {
        Key('K');
        RunOut();
        Key('K');
        RunOut();
        Key(Vk::Back);
        RunOut();
        ASSERT_FALSE(play.View().history.empty());
        ASSERT_FALSE(play.View().redoText.empty());
    }
};

TEST_F(ProgressTest, LeavingALevelAndComingBackKeepsItsMovesAndRedo) {
    const std::string other = WriteFile("other.fvs", Corridor);
    const std::string levels = (folder.path / "levels.fvs").string();
    const struct {
        const char* name;
        std::function<void()> leave;
        std::function<void()> back;
    } cases[] = {
        {"Ctrl+Right, Ctrl+Left", [&] { Key(Vk::Right, true); }, [&] { Key(Vk::Left, true); }},
        {"the level's number typed", [&] { window.levelEdit = 2; play.OnLevelEdit(); },
         [&] { window.levelEdit = 1; play.OnLevelEdit(); }},
        {"the spin button", [&] { std::int32_t d = -1; play.OnLevelSpin(d); }, [&] { std::int32_t d = 1; play.OnLevelSpin(d); }},
        {"another collection", [&] { play.OpenCollection(other, 1); },
         [&] { play.OpenCollection(levels, 1); }},
    };
    play.KeepProgressIn(DataFolder());
    Open(TwoLevels());
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        play.SetLevel(1);
        PlaySome();
        const std::string history = play.View().history;
        const std::string redo = play.View().redoText;
        const std::string picture = Picture();
        row.leave();
        ASSERT_EQ(play.View().history, "");
        row.back();
        ASSERT_EQ(play.View().levelNo, 1u);
        EXPECT_EQ(play.View().history, history);
        EXPECT_EQ(play.View().redoText, redo);
        EXPECT_EQ(Picture(), picture);
        EXPECT_EQ(window.Text(ControlId::PushesText), " Pushes 1");
    }
}

TEST_F(ProgressTest, ClosingAndStartingAgainResumesEveryLevel) {
    const std::string settingsPath = (folder.path / "settings").string();
    const std::string levels = WriteFile("levels.fvs", TwoLevels());
    SessionStart start;
    start.collectionPath = levels;
    start.dataFolder = DataFolder();
    start.startFolder = folder.path.string();
    std::string history1, redo1, history2;
    {
        // The first run ends, and lets its record file go, before the second starts.
        RecordingWindow first;
        PlayController game(first);
        auto key = [&](int k, bool ctrl = false) {
            game.PreTranslateKey(k, ctrl, false, KeyFocus::TopBar);
            for (int i = 0; i < 100 && game.View().mode != PlayMode::Idle; ++i) game.OnTimer();
        };
        SettingsFile stored(settingsPath);
        ASSERT_TRUE(StartSession(game, first, stored, start));
        game.StartTimer();
        key(Vk::Right, true);
        key('H');
        history2 = game.View().history;
        key(Vk::Left, true);
        key('K');
        key('K');
        key(Vk::Back);
        history1 = game.View().history;
        redo1 = game.View().redoText;
        ASSERT_FALSE(history1.empty());
        ASSERT_FALSE(redo1.empty());
        CloseSession(game, stored, game.View().levelNo);
        ASSERT_TRUE(stored.Save());
    }
    // The record file and the kept moves are in the data folder; nothing was written where the game started.
    EXPECT_TRUE(std::filesystem::exists(DataFolder() + "/default.fvpr"));
    EXPECT_TRUE(std::filesystem::exists(DataFolder() + "/default.progress"));
    EXPECT_FALSE(std::filesystem::exists(folder.path / "default.fvpr"));

    RecordingWindow again;
    PlayController next(again);
    SettingsFile stored(settingsPath);
    start.collectionPath.clear();  // no arguments: the last collection and level
    ASSERT_TRUE(StartSession(next, again, stored, start));
    EXPECT_EQ(next.View().levelNo, 1u);
    EXPECT_EQ(next.View().playerName, "default");
    EXPECT_EQ(next.View().history, history1);
    EXPECT_EQ(next.View().redoText, redo1);
    next.PreTranslateKey(Vk::Right, true, false, KeyFocus::TopBar);
    EXPECT_EQ(next.View().history, history2);
    EXPECT_TRUE(again.messages.empty()) << again.messages[0];
}

TEST_F(ProgressTest, ReplacingAnAttemptKeepsItAsASnapshot) {
    const struct {
        const char* name;
        std::function<void()> replace;
        bool redoHoldsAttempt;  // Esc keeps the attempt as redo, as before, rather than as a snapshot
    } cases[] = {
        {"the level's number typed again", [&] { window.levelEdit = 1; play.OnLevelEdit(); }, false},
        {"F2", [&] { Key(Vk::F2); }, false},
        {"Esc", [&] { Key(Vk::Escape); }, true},
    };
    play.KeepProgressIn(DataFolder());
    Open(TwoLevels());
    // A stored solution for F2 to replay.
    Collection& collection = Internals::OpenCollection(play);
    ASSERT_TRUE(Internals::Player(play)->Store(*collection.levels[1], collection.RecordOf(1), "nrrdDsRluuulDDsRR"));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        for (const KeptMoves& s : play.Snapshots()) play.DeleteSnapshot(s.name);
        play.SetLevel(1);
        Tick();
        PlaySome();
        const std::string history = play.View().history;
        const std::string redo = play.View().redoText;
        row.replace();
        EXPECT_NE(play.View().history, history);
        if (row.redoHoldsAttempt) {
            EXPECT_EQ(play.View().redoText, std::string(history.rbegin(), history.rend()));
            EXPECT_TRUE(play.Snapshots().empty());
            continue;
        }
        const std::vector<KeptMoves> kept = play.Snapshots();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].history, history);
        EXPECT_EQ(kept[0].name, "Kept: 1 pushes, 1 moves");
        RunOut();
        ASSERT_TRUE(play.RestoreSnapshot(kept[0].name));
        EXPECT_EQ(play.View().history, history);
        EXPECT_EQ(play.View().redoText, redo);
    }
}

TEST_F(ProgressTest, ADamagedProgressFileIsSetAsideAndTheGameGoesOn) {
    std::filesystem::create_directories(DataFolder());
    std::ofstream(DataFolder() + "/player.progress") << "not a progress file\n";
    play.KeepProgressIn(DataFolder());
    ASSERT_TRUE(play.SelectPlayer(PlayerPath(), "player"));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].find("was damaged"), std::string::npos) << window.messages[0];
    EXPECT_TRUE(std::filesystem::exists(DataFolder() + "/player.progress.damaged"));
    Open(TwoLevels());
    EXPECT_NE(play.View().board, nullptr);
    PlaySome();
    play.KeepProgress();
    MovesBook book;
    ASSERT_EQ(book.Load(DataFolder() + "/player.progress"), BookRead::Read);
    ASSERT_EQ(book.entries.size(), 1u);
    EXPECT_EQ(book.entries[0].history, play.View().history);
}
