// Moves in progress survive every way of leaving a level, and closing; replacing an attempt keeps it as a
// snapshot first.
#include "PlayFixture.h"

#include <sys/stat.h>

#include <algorithm>

#include "play/ProgressKeeper.h"
#include "play/Session.h"
#include "records/PlayerHome.h"

namespace {

// Level 1 is the room, level 2 the corridor.
std::string TwoLevels() { return std::string(Room) + "\n" + Corridor; }

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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
        ASSERT_TRUE(stored.Save().Ok());
    }
    // The record file and the kept moves are in the data folder; nothing was written where the game started.
    EXPECT_TRUE(std::filesystem::exists(DataFolder() + "/default.fvpr"));
    EXPECT_TRUE(std::filesystem::exists(ProgressFileOf(DataFolder(), DataFolder() + "/default.fvpr")));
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

// A game that is killed or crashes never reaches its close: a pause in play has written the moves by then.
TEST_F(ProgressTest, APauseInPlayWritesTheMovesForAGameThatNeverCloses) {
    play.KeepProgressIn(DataFolder());
    Open(TwoLevels());
    play.StartTimer();
    PlaySome();
    const std::string levels = (folder.path / "levels.fvs").string();
    // What a game started after a kill would find: the player's file of moves in progress, as it is on disk.
    auto onDisk = [&] {
        ProgressKeeper fresh;
        fresh.SetFolder(DataFolder());
        std::string problems;
        fresh.OpenPlayer(PlayerPath(), problems);
        EXPECT_EQ(problems, "");
        const KeptMoves* kept = fresh.progress.Find(CollectionKey(levels), 1, std::string());
        return kept ? kept->history + "|" + kept->redo : std::string("nothing");
    };
    EXPECT_EQ(onDisk(), "nothing") << "written before play paused";
    for (int i = 0; i < KeepMovesAfterIdleTicks; ++i) play.OnTimer();
    EXPECT_EQ(onDisk(), play.View().history + "|" + play.View().redoText);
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
        window.ClearLog();
        row.replace();
        EXPECT_NE(play.View().history, history);
        if (row.redoHoldsAttempt) {
            EXPECT_EQ(play.View().redoText, std::string(history.rbegin(), history.rend()));
            EXPECT_TRUE(play.Snapshots().empty());
            EXPECT_TRUE(window.news.empty());
            continue;
        }
        // The player hears where the attempt went.
        EXPECT_EQ(window.news, std::vector<std::string>{"Kept your attempt as a snapshot"});
        const std::vector<KeptMoves> kept = play.Snapshots();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].history, history);
        EXPECT_EQ(kept[0].name, "Kept: 1 push, 1 move");
        RunOut();
        ASSERT_TRUE(play.RestoreSnapshot(kept[0].name));
        EXPECT_EQ(play.View().history, history);
        EXPECT_EQ(play.View().redoText, redo);
    }
}

TEST_F(ProgressTest, SnapshotsAreSavedRestoredRenamedAndDeletedPerLevel) {
    play.KeepProgressIn(DataFolder());
    Open(TwoLevels());
    // Noon, so that the date is the same in every time zone but the farthest.
    const std::time_t noon = 1767268800;  // 2026-01-01 12:00 UTC
    EXPECT_EQ(play.SaveSnapshot("", noon), "") << "no moves, nothing to keep";
    PlaySome();
    const std::string history = play.View().history;
    const std::string redo = play.View().redoText;
    const std::string picture = Picture();
    const std::string first = play.SaveSnapshot("", noon);
    EXPECT_EQ(first.rfind("1 push, 1 move, 2026-01-01 ", 0), 0u) << first;
    EXPECT_EQ(play.SaveSnapshot("", noon), first + " (2)");
    ASSERT_TRUE(play.DeleteSnapshot(first + " (2)"));
    Key(Vk::Space);
    RunOut();
    const std::string later = play.View().history;
    ASSERT_NE(later, history);
    EXPECT_EQ(play.SaveSnapshot("before\tthe end"), "before the end");
    EXPECT_EQ(play.SaveSnapshot("line\nbreak"), "line break");
    Key('H');
    RunOut();

    // Restoring gives back the position, the history and the redo; the attempt it replaces is kept.
    ASSERT_TRUE(play.RestoreSnapshot(first));
    EXPECT_EQ(play.View().history, history);
    EXPECT_EQ(play.View().redoText, redo);
    EXPECT_EQ(Picture(), picture);
    EXPECT_EQ(window.Text(ControlId::PushesText), " Pushes 1");
    std::vector<std::string> names;
    for (const KeptMoves& s : play.Snapshots()) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{first, "before the end", "line break", "Kept: 2 pushes, 3 moves"}));
    EXPECT_FALSE(play.RestoreSnapshot("no such name"));

    // Renaming keeps the order; it refuses an empty name and one in use.
    EXPECT_FALSE(play.RenameSnapshot(first, "line break"));
    EXPECT_FALSE(play.RenameSnapshot(first, "  "));
    EXPECT_FALSE(play.RenameSnapshot("no such name", "x"));
    ASSERT_TRUE(play.RenameSnapshot(first, "start"));
    EXPECT_EQ(play.Snapshots()[0].name, "start");
    ASSERT_TRUE(play.DeleteSnapshot("line break"));
    EXPECT_FALSE(play.DeleteSnapshot("line break"));

    // Another level has snapshots of its own; the level browser's count sees both.
    play.SetLevel(2);
    EXPECT_TRUE(play.Snapshots().empty());
    EXPECT_EQ(play.SnapshotCount(1), 3);
    EXPECT_EQ(play.SnapshotCount(2), 0);

    // They are in the player's file in the data folder, where the next game finds them once this one
    // lets the record file go.
    ASSERT_TRUE(play.SelectPlayer((folder.path / "other.fvpr").string(), "other"));
    EXPECT_EQ(play.SnapshotCount(1), 0);
    RecordingWindow otherWindow;
    PlayController next(otherWindow);
    next.KeepProgressIn(DataFolder());
    ASSERT_TRUE(next.SelectPlayer(PlayerPath(), "player"));
    ASSERT_TRUE(next.OpenCollection((folder.path / "levels.fvs").string(), 1));
    ASSERT_EQ(next.Snapshots().size(), 3u);
    ASSERT_TRUE(next.RestoreSnapshot("before the end"));
    EXPECT_EQ(next.View().history, later);
}

TEST_F(ProgressTest, ADamagedFileOfKeptMovesIsSetAsideAndTheGameGoesOn) {
    TempFolder data;
    const std::string progressFile = ProgressFileOf(data.Path().string(), PlayerPath());
    const std::string snapshotsFile = SnapshotsFileOf(data.Path().string(), PlayerPath());
    for (const std::string& file : {progressFile, snapshotsFile}) {
        SCOPED_TRACE(file);
        for (const std::string& left : {progressFile, snapshotsFile, progressFile + ".damaged", snapshotsFile + ".damaged"})
            std::filesystem::remove(left);
        RecordingWindow shown;
        PlayController game(shown);
        std::ofstream(file) << "not a file of kept moves\n";
        game.KeepProgressIn(data.Path().string());
        ASSERT_TRUE(game.SelectPlayer(PlayerPath(), "player"));
        const std::string record = ReadBytes(PlayerPath());
        ASSERT_EQ(shown.messages.size(), 1u);
        EXPECT_NE(shown.messages[0].find("was damaged"), std::string::npos) << shown.messages[0];
        EXPECT_TRUE(std::filesystem::exists(file + ".damaged"));
        ASSERT_TRUE(game.OpenCollection(WriteFile("levels.fvs", TwoLevels()), 1));
        ASSERT_NE(game.View().board, nullptr);
        game.StartTimer();
        game.PreTranslateKey('K', false, false, KeyFocus::TopBar);
        for (int i = 0; i < 100 && game.View().mode != PlayMode::Idle; ++i) game.OnTimer();
        ASSERT_FALSE(game.SaveSnapshot("mine").empty());
        game.KeepProgress();
        // The record file is not the damaged file's business.
        EXPECT_EQ(ReadBytes(PlayerPath()), record);
        MovesBook progress;
        ASSERT_EQ(progress.Load(progressFile), BookRead::Read);
        ASSERT_EQ(progress.entries.size(), 1u);
        EXPECT_EQ(progress.entries[0].history, game.View().history);
        MovesBook snapshots;
        ASSERT_EQ(snapshots.Load(snapshotsFile), BookRead::Read);
        ASSERT_EQ(snapshots.entries.size(), 1u);
        EXPECT_EQ(snapshots.entries[0].name, "mine");
    }
}

// A full disk or a read-only book must not lose the moves without a word, nor say it at every rest.
TEST_F(ProgressTest, AFailedWriteOfTheMovesIsToldOnceRetriedAndItsRecoveryTold) {
    play.KeepProgressIn(DataFolder());
    Open(TwoLevels());
    const std::string book = Internals::Keeper(play).ProgressPath();
    ASSERT_FALSE(book.empty());
    std::filesystem::create_directories(DataFolder());
    std::ofstream(book) << "zelvorin moves 2\n";
    ASSERT_EQ(::chmod(book.c_str(), 0444), 0);
    window.messages.clear();
    PlaySome();
    for (int rest = 0; rest < 3; ++rest)
        for (int i = 0; i < KeepMovesAfterIdleTicks; ++i) play.OnTimer();
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].find("could not be written"), std::string::npos) << window.messages[0];
    EXPECT_NE(window.messages[0].find(book), std::string::npos) << window.messages[0];

    ASSERT_EQ(::chmod(book.c_str(), 0644), 0);
    for (int rest = 0; rest < 3; ++rest)
        for (int i = 0; i < KeepMovesAfterIdleTicks; ++i) play.OnTimer();
    ASSERT_EQ(window.messages.size(), 2u);
    EXPECT_NE(window.messages[1].find("written again"), std::string::npos) << window.messages[1];
    MovesBook written;
    ASSERT_EQ(written.Load(book), BookRead::Read);
    ASSERT_EQ(written.entries.size(), 1u);
    EXPECT_EQ(written.entries[0].history, play.View().history);
}

TEST_F(ProgressTest, AnUnreadableFileOfKeptMovesIsSetAsideAndTold) {
    TempFolder data;
    const std::string book = ProgressFileOf(data.Path().string(), PlayerPath());
    ASSERT_EQ(::mkfifo(book.c_str(), 0600), 0);  // opened plainly, it would wait for a writer forever
    play.KeepProgressIn(data.Path().string());
    ASSERT_TRUE(play.SelectPlayer(PlayerPath(), "player"));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].find("could not be read"), std::string::npos) << window.messages[0];
    EXPECT_NE(window.messages[0].find(book), std::string::npos) << window.messages[0];
    EXPECT_TRUE(std::filesystem::is_fifo(book + ".damaged"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(book)));
}

// Two games on one data folder and one record file, each playing its own level: neither's write of the
// book hides the other's moves, and a level one of them cleared stays cleared.
TEST(ProgressKeeper, TwoGamesSharingABookKeepEachOthersLevels) {
    TempFolder folder;
    const std::string record = folder.File("bob.fvpr");
    std::string problems;
    ProgressKeeper first, second;
    for (ProgressKeeper* game : {&first, &second}) {
        game->SetFolder(folder.File("data"));
        game->OpenPlayer(record, problems);
    }
    first.PutProgress({"/levels.fvs", 1, "", "jk", ""});
    ASSERT_TRUE(first.SaveProgress().Ok());
    second.PutProgress({"/levels.fvs", 2, "", "JK", ""});
    ASSERT_TRUE(second.SaveProgress().Ok());
    first.RemoveProgress("/levels.fvs", 1);
    first.PutProgress({"/levels.fvs", 3, "", "i", ""});
    ASSERT_TRUE(first.SaveProgress().Ok());
    second.PutProgress({"/levels.fvs", 2, "", "JKL", ""});
    ASSERT_TRUE(second.SaveProgress().Ok());
    EXPECT_EQ(problems, "");

    ProgressKeeper later;
    later.SetFolder(folder.File("data"));
    later.OpenPlayer(record, problems);
    EXPECT_EQ(later.progress.Find("/levels.fvs", 1, ""), nullptr);
    ASSERT_NE(later.progress.Find("/levels.fvs", 2, ""), nullptr);
    EXPECT_EQ(later.progress.Find("/levels.fvs", 2, "")->history, "JKL");
    ASSERT_NE(later.progress.Find("/levels.fvs", 3, ""), nullptr);
    EXPECT_EQ(later.progress.entries.size(), 2u);
}

TEST(ProgressKeeper, RecordFilesOfOneNameHaveBooksOfTheirOwnAndFindTheOldBook) {
    TempFolder folder;
    const std::string data = folder.File("data");
    std::filesystem::create_directories(data);
    const std::string a = folder.File("a/bob.fvpr"), b = folder.File("b/bob.fvpr");
    EXPECT_NE(ProgressFileOf(data, a), ProgressFileOf(data, b));
    EXPECT_NE(SnapshotsFileOf(data, a), SnapshotsFileOf(data, b));
    EXPECT_EQ(std::filesystem::path(ProgressFileOf(data, a)).parent_path(), std::filesystem::path(data));

    // A book an earlier version named after the stem alone is still read until the new one is written.
    MovesBook old;
    old.Put({"/levels.fvs", 4, "", "kk", ""});
    ASSERT_TRUE(old.Save(data + "/bob.progress").Ok());
    std::string problems;
    ProgressKeeper game;
    game.SetFolder(data);
    game.OpenPlayer(a, problems);
    EXPECT_NE(game.progress.Find("/levels.fvs", 4, ""), nullptr);
    game.PutProgress({"/levels.fvs", 5, "", "j", ""});
    ASSERT_TRUE(game.SaveProgress().Ok());
    MovesBook written;
    ASSERT_EQ(written.Load(ProgressFileOf(data, a)), BookRead::Read);
    EXPECT_EQ(written.entries.size(), 2u);
}

// Started with no arguments, the remembered level may no longer exist: the collection shrank, or the level
// stored is 0. The game plays level 1 rather than refusing to start, without the moves saved for the other.
TEST_F(ProgressTest, ARememberedLevelThatIsGoneStartsAtLevelOne) {
    const std::string levels = WriteFile("levels.fvs", TwoLevels());
    for (const std::int32_t remembered : {0, 3, 99}) {
        SCOPED_TRACE(remembered);
        const std::string settingsPath = (folder.path / ("settings" + std::to_string(remembered))).string();
        {
            SettingsFile stored(settingsPath);
            stored.Write(Setting::CollectionFile, levels);
            stored.Write(Setting::LevelNumber, remembered);
            stored.Write(Setting::SavedMoves, "K");
            ASSERT_TRUE(stored.Save().Ok());
        }
        RecordingWindow shown;
        PlayController game(shown);
        SettingsFile stored(settingsPath);
        SessionStart start;
        start.dataFolder = DataFolder();
        start.startFolder = folder.path.string();
        ASSERT_TRUE(StartSession(game, shown, stored, start));
        EXPECT_EQ(game.View().levelNo, 1u);
        EXPECT_EQ(game.View().history, "");
    }
}

// The settings file holds paths on lines of their own: one with a line end comes back whole, and a file
// that is not a regular file is refused at once with words naming it.
TEST_F(ProgressTest, TheSettingsFileKeepsAnyPathAndRefusesAPipe) {
    const std::string settingsPath = (folder.path / "settings").string();
    // A backslash before an escaped line end, and one at the end, must not be read as part of an escape.
    const std::string odd = "/home/ann/two\nlines\\and\ra tab\t.fvs";
    const std::string strange = std::string("/home/ann/two\nlines\\") + "\n" + "x\r\t.fvs";
    for (const std::string& value : {odd, strange, std::string("C:\\levels\\")}) {
        SCOPED_TRACE(value);
        {
            SettingsFile stored(settingsPath);
            stored.Write(Setting::CollectionFile, value);
            ASSERT_TRUE(stored.Save().Ok());
        }
        SettingsFile stored(settingsPath);
        EXPECT_EQ(stored.Read(Setting::CollectionFile), value);
        EXPECT_EQ(stored.Problem(), "");
    }
    const std::string pipe = (folder.path / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    SettingsFile stored(pipe);
    EXPECT_NE(stored.Problem().find(pipe), std::string::npos) << stored.Problem();
    EXPECT_EQ(stored.Read(Setting::LevelNumber), Setting::LevelNumber.byDefault);
}
