// The game session: what is in play and where it came from, the recent collections, the way back from a
// test, and what a close leaves for the next start.
#include "PlayFixture.h"

#include <functional>

#include "play/ProgressKeeper.h"
#include "play/Session.h"

namespace {

// Level 1 is the room, level 2 the corridor.
std::string TwoLevels() { return std::string(Room) + "\n" + Corridor; }

}  // namespace

class SessionTest : public ::testing::Test {
protected:
    TempFolder folder;
    SettingsFile stored{""};  // in memory: the settings a close leaves for the next start

    std::string DataFolder() const { return (folder.path / "data").string(); }

    // One game from start to close: a controller on its own recording window, as each run of the game has.
    struct Game {
        RecordingWindow window;
        PlayController play{window};
        GameSession session;
        Game(SettingsFile& stored) : session(play, stored) {}

        void Key(int key, bool ctrl = false) {
            play.PreTranslateKey(key, ctrl, false, KeyFocus::TopBar);
            for (int i = 0; i < 100 && play.View().mode != PlayMode::Idle && play.View().mode != PlayMode::Solved; ++i)
                play.OnTimer();
        }
    };

    SessionStart Start(const std::string& collection = {}, std::uint32_t level = 0) const {
        SessionStart start;
        start.collectionPath = collection;
        start.level = level;
        start.dataFolder = DataFolder();
        start.startFolder = folder.path.string();
        return start;
    }
};

// Closing over a text collection leaves the file collection as it was played: its level and its moves come
// back at the next start, and nothing played in the text is replayed there.
TEST_F(SessionTest, ClosingOverATextCollectionKeepsTheFileCollection) {
    const struct {
        const char* name;
        std::function<bool(GameSession&)> leave;
    } cases[] = {
        {"a pasted collection", [](GameSession& s) { return s.OpenPasted(std::string(Corridor) + "\n" + Room); }},
        {"a level under test", [](GameSession& s) { return s.StartTest(Corridor); }},
    };
    const std::string levels = folder.Write("levels.fvs", TwoLevels());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(DataFolder());
        stored.Parse("");
        std::string played;
        {
            Game game(stored);
            ASSERT_TRUE(game.session.Start(game.window, Start(levels, 2)));
            game.Key('H');
            played = game.play.View().history;
            ASSERT_FALSE(played.empty());
            ASSERT_TRUE(c.leave(game.session));
            EXPECT_TRUE(game.session.InTextCollection());
            EXPECT_EQ(game.session.CollectionPath(), "");
            game.Key('K');
            ASSERT_FALSE(game.play.View().history.empty());
            game.session.Close(game.play.View().levelNo);
        }
        Game next(stored);
        ASSERT_TRUE(next.session.Start(next.window, Start()));
        EXPECT_EQ(next.play.View().collectionPath, CollectionKey(levels));
        EXPECT_EQ(next.play.View().levelNo, 2u);
        EXPECT_EQ(next.play.View().history, played);
    }
}

// The recent collections remember the level of each, across opens and across starts; the terminal game
// keeps them in its settings file as the window does in its store.
TEST_F(SessionTest, RecentCollectionsRememberTheirLevelsAcrossStarts) {
    const std::string first = folder.Write("first.fvs", TwoLevels());
    const std::string second = folder.Write("second.fvs", Corridor);
    {
        Game game(stored);
        ASSERT_TRUE(game.session.Start(game.window, Start(first, 2)));
        ASSERT_TRUE(game.session.OpenCollection(second, 0));
        EXPECT_EQ(game.play.View().levelNo, 1u);
        ASSERT_TRUE(game.session.OpenCollection(first, 0));
        EXPECT_EQ(game.play.View().levelNo, 2u);
        ASSERT_TRUE(game.session.OpenCollection(second, 0));
        game.session.Close(game.play.View().levelNo);
    }
    const std::string path = (folder.path / "zelvorin-term.conf").string();
    {
        SettingsFile file(path);
        file.Parse(stored.Text());
        ASSERT_TRUE(file.Save().Ok());
    }
    SettingsFile again(path);
    Game next(again);
    ASSERT_TRUE(next.session.Start(next.window, Start()));
    EXPECT_EQ(next.session.CollectionPath(), CollectionKey(second));
    ASSERT_EQ(next.session.Recent().Entries().size(), 2u);
    EXPECT_EQ(next.session.Recent().LevelOf(first), 2u);
    ASSERT_TRUE(next.session.OpenCollection(first, 0));
    EXPECT_EQ(next.play.View().levelNo, 2u);
}

// Ending a test goes back to what was played before it, at its level: a file, or a pasted text.
TEST_F(SessionTest, AnEndedTestGoesBackToWhatWasPlayed) {
    const std::string levels = folder.Write("levels.fvs", TwoLevels());
    Game game(stored);
    ASSERT_TRUE(game.session.Start(game.window, Start(levels, 2)));
    ASSERT_TRUE(game.session.StartTest(Room));
    EXPECT_EQ(game.session.InPlay(), GameSession::Source::UnderTest);
    game.session.EndTest();
    EXPECT_EQ(game.session.InPlay(), GameSession::Source::File);
    EXPECT_EQ(game.play.View().collectionPath, CollectionKey(levels));
    EXPECT_EQ(game.play.View().levelNo, 2u);

    const std::string pasted = std::string(Corridor) + "\n" + Room;
    ASSERT_TRUE(game.session.OpenPasted(pasted));
    game.Key(Vk::Right, true);
    ASSERT_EQ(game.play.View().levelNo, 2u);
    // A refused test leaves the pasted text in play.
    EXPECT_FALSE(game.session.StartTest("no level here\n"));
    EXPECT_EQ(game.session.InPlay(), GameSession::Source::Pasted);
    ASSERT_TRUE(game.session.StartTest(Room));
    EXPECT_EQ(game.session.PastedText(), pasted);
    game.session.EndTest();
    EXPECT_EQ(game.session.InPlay(), GameSession::Source::Pasted);
    EXPECT_EQ(game.play.View().levelNo, 2u);
    EXPECT_EQ(game.window.Text(ControlId::CollectionCombo), GameSession::ClipboardName);
}

// Copy level gives the rows of the level in play with its title and author, as a collection reads them.
TEST_F(SessionTest, TheLevelInPlayAsText) {
    const std::string levels = folder.Write("levels.fvs", std::string(Corridor) + "Title: Narrow\nAuthor: Ann\n");
    Game game(stored);
    EXPECT_EQ(game.session.LevelText(), "");
    ASSERT_TRUE(game.session.Start(game.window, Start(levels, 1)));
    const std::string text = game.session.LevelText();
    Collection back;
    back.LoadText(text, "copy");
    ASSERT_EQ(back.SlotCount(), 2);  // slot 0 stays empty
    ASSERT_TRUE(back.levels[1]);
    EXPECT_EQ(back.levels[1]->title, "Narrow");
    EXPECT_EQ(back.levels[1]->author, "Ann");
    EXPECT_EQ(back.levels[1]->cells, game.play.View().level->cells);
}
