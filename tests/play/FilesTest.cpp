// Opening collections and choosing players after the file dialog, with every check and message.
#include "PlayFixture.h"
#include "play/ProgressKeeper.h"

#include <sys/stat.h>
#include <unistd.h>

class FilesTest : public PlayTest {
protected:
    // A record file holding the corridor's record, with every bucket root leading to that one record, so
    // that the trees share it, which is damage; another player is chosen meanwhile. Its path.
    std::string SolvedAndDamaged() {
        Open(Corridor, 1, WithPlayer::No);
        const std::string path = (folder.path / "damaged.fvpr").string();
        EXPECT_TRUE(play.SelectPlayer(path, "damaged"));
        Key('K');
        Key('K');
        RunOut();
        Tick();
        EXPECT_EQ(play.View().mode, PlayMode::Solved);
        EXPECT_TRUE(play.SelectPlayer((folder.path / "other.fvpr").string(), "other"));
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        const char record[4] = {0x00, 0x05, 0x00, 0x00};  // offset 1280
        for (int bucket = 0; bucket < 256; ++bucket) {
            file.seekp(256 + 4 * bucket);
            file.write(record, 4);
        }
        return path;
    }
};

namespace {

std::string NoPerson() { return " # # #\n# - $ . #\n # # #\n"; }

}  // namespace

TEST_F(FilesTest, RejectedCollectionsKeepTheGameInProgress) {
    Open(Corridor);
    Key('K');
    RunOut();
    window.ClearLog();
    const std::string inPlay = play.View().collectionPath;
    std::filesystem::create_directory(folder.path / "folder.fvs");
    // A pipe, as a remembered collection may have become: opened plainly, it waits for a writer forever.
    ASSERT_EQ(::mkfifo((folder.path / "pipe.fvs").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string path;
        const char* cause;
    } cases[] = {
        {"missing file", (folder.path / "missing.fvs").string(), "The file does not exist."},
        {"only keyword and text lines", WriteFile("words.fvs", "TITLE: Nothing\nsome text\n"),
         "No level was found in the file."},
        {"empty file", WriteFile("empty.fvs", ""), "The file is empty."},
        {"folder", (folder.path / "folder.fvs").string(), "This is a folder or a device, not a file."},
        {"pipe", (folder.path / "pipe.fvs").string(), "This is a folder or a device, not a file."},
        {"device", "/dev/zero", "This is a folder or a device, not a file."},
        {"random bytes", WriteFile("noise.fvs", std::string("\x89\x01\xfe\x00\x7f\r\x13", 7)),
         "No level was found in the file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.messages.clear();
        EXPECT_FALSE(play.OpenCollection(c.path, 1));
        // The line players know stays first; the file and the reason follow.
        EXPECT_EQ(window.messages,
                  std::vector<std::string>{"Invalid file with Favagon levels!\n" + c.path + "\n" + c.cause});
        EXPECT_EQ(play.View().history, "K");
        EXPECT_EQ(play.View().levelNo, 1u);
        EXPECT_EQ(play.View().collectionPath, inPlay);
    }
}

TEST_F(FilesTest, LevelsWithoutPersonAreReportedHighestFirstAndDropped) {
    std::string text = std::string(Corridor) + "\n" + NoPerson() + "\n" + Corridor + "\n" + Corridor + "\n" +
                       NoPerson();
    const std::string path = WriteFile("holes.fvs", text);
    EXPECT_TRUE(play.OpenCollection(path, 1));
    // One message for them all, so that a collection of many such levels does not open box after box.
    EXPECT_EQ(window.messages, (std::vector<std::string>{"2 Favagon levels have no person and are left out:\n"
                                                         "level 2 (lines 7 - 9)\nlevel 5 (lines 23 - 25)"}));
    EXPECT_EQ(window.Text(ControlId::LevelCount), "of 5");
    EXPECT_EQ(window.Text(ControlId::CollectionCombo), "holes.fvs");
    EXPECT_EQ(play.View().collectionPath, CollectionKey(path));
    EXPECT_FALSE(play.OpenCollection(path, 2));
    EXPECT_EQ(play.View().board, nullptr);
    EXPECT_EQ(window.Text(ControlId::CollectionCombo), "holes.fvs");

    EXPECT_TRUE(play.OpenCollection(WriteFile("named.fvs", "TITLE: Named\n" + std::string(Corridor)), 1));
    EXPECT_EQ(window.Text(ControlId::CollectionCombo), "Named");
    EXPECT_EQ(window.Text(ControlId::LevelCount), "of 1");
}

TEST_F(FilesTest, SelectingAPlayer) {
    Open(Corridor, 1, WithPlayer::No);
    const std::string first = (folder.path / "first.fvpr").string();
    EXPECT_TRUE(play.SelectPlayer(first, "first"));
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_EQ(window.Text(ControlId::PlayerCombo), "first");
    EXPECT_EQ(play.View().playerPath, first);
    EXPECT_EQ(play.View().playerName, "first");

    Key('K');
    Key('K');
    RunOut();
    Tick();
    ASSERT_EQ(play.View().mode, PlayMode::Solved);
    play.SetLevel(1);
    Tick();
    EXPECT_NE(play.View().record->recordPos, 0);
    const PlayerFile* kept = play.View().player;

    const std::string bad = WriteFile("bad.fvpr", std::string(1280, 'x'));
    EXPECT_FALSE(play.SelectPlayer(bad, "bad"));
    EXPECT_EQ(window.messages, std::vector<std::string>{"Can not open file <" + bad + ">!\n" +
                                                        FileCauseText(FileCause::NotRecordFile)});
    EXPECT_EQ(play.View().player, kept);
    EXPECT_EQ(window.Text(ControlId::PlayerCombo), "first");

    EXPECT_TRUE(play.SelectPlayer((folder.path / "second.fvpr").string(), "second"));
    EXPECT_FALSE(play.View().recordLookedUp);
    EXPECT_EQ(play.View().record->recordPos, 0);
    EXPECT_EQ(play.View().record->best.pushes, 0);
    Tick();
    EXPECT_EQ(window.Text(ControlId::ScoreText), " Not solved");
}

TEST(PlayerFromChosenFile, AddsTheExtensionAndNamesThePlayer) {
    const struct {
        const char* chosen;
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/a/anna", "/home/a/anna.fvpr", "anna"},
        {"/home/a/anna.fvpr", "/home/a/anna.fvpr", "anna"},
        {"/home/a.b/anna", "/home/a.b/anna.fvpr", "anna"},
        {"C:\\Games\\bob.dat", "C:\\Games\\bob.dat", "bob"},
        {"carl", "carl.fvpr", "carl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        std::string path = c.chosen;
        std::string name;
        PlayController::PlayerFromChosenFile(path, name);
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(name, c.name);
    }
}

TEST_F(FilesTest, SavedMovesReplayAtStartAndAreOfferedAtClose) {
    Open(Corridor);
    play.ReplaySavedMoves("lrR");
    EXPECT_EQ(play.View().mode, PlayMode::RunPlan);
    RunOut();
    EXPECT_EQ(play.View().history, "lrR");

    std::string saved;
    EXPECT_FALSE(play.MovesToSave(saved));  // auto-save is off
    ChangeSettings(play, [&](PlaySettings& s) { s.autoSave = 1; });
    EXPECT_TRUE(play.MovesToSave(saved));
    EXPECT_EQ(saved, "lrR");
    Key('K');
    RunOut();
    Tick();
    ASSERT_EQ(play.View().mode, PlayMode::Solved);
    EXPECT_FALSE(play.MovesToSave(saved));  // a solved level is not saved
}

TEST_F(FilesTest, ReplacingTheCollectionReleasesTheOldOne) {
    Open(Corridor);
    Key('K');
    Tick();
    ASSERT_TRUE(play.OpenCollection(WriteFile("other.fvs", Room), 1));
    EXPECT_EQ(play.View().board->origin, play.View().collection->levels[1].get());
    EXPECT_EQ(play.View().history, "");
    EXPECT_EQ(play.View().mode, PlayMode::Idle);
}

TEST_F(FilesTest, WithoutARecordFileThePlayerBoxSaysSo) {
    Open(Corridor, 1, WithPlayer::No);
    const std::string bad = WriteFile("bad.fvpr", std::string(1280, 'x'));
    EXPECT_FALSE(play.SelectPlayer(bad, "bad"));
    EXPECT_EQ(window.Text(ControlId::PlayerCombo), NotSavedPlayerText);
    EXPECT_EQ(play.View().player, nullptr);
    EXPECT_TRUE(play.SelectPlayer(PlayerPath(), "player"));
    EXPECT_EQ(window.Text(ControlId::PlayerCombo), "player");
}

// A damaged record file is rebuilt from what can still be read when it is chosen, and the player is told
// once, with both files named; the solved level keeps its record.
TEST_F(FilesTest, ADamagedPlayerFileIsRepairedWhenChosen) {
    const std::string path = SolvedAndDamaged();
    window.messages.clear();
    ASSERT_TRUE(play.SelectPlayer(path, "damaged"));
    EXPECT_EQ(window.messages, std::vector<std::string>{"The record file <" + path +
                                                        "> was damaged and has been repaired: 1 record kept, 0 "
                                                        "dropped.\nThe damaged file is kept as <" + path + ".bak>."});
    EXPECT_TRUE(std::filesystem::exists(path + ".bak"));
    play.SetLevel(1);
    Tick();
    EXPECT_EQ(play.View().record->best.pushes, 2);

    window.messages.clear();
    ASSERT_TRUE(play.SelectPlayer((folder.path / "other.fvpr").string(), "other"));
    ASSERT_TRUE(play.SelectPlayer(path, "damaged"));
    EXPECT_TRUE(window.messages.empty());
}

// A repair the player did not ask for never leaves out a record: when one cannot be read, the damaged
// file stays as it was and is played read-only, and the player is told how to rebuild it.
TEST_F(FilesTest, ADamagedPlayerFileThatWouldLoseARecordIsLeftAsItIs) {
    const std::string path = SolvedAndDamaged();
    // Besides, the record's solution no longer solves its level.
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(0, std::ios::end);
        const auto end = static_cast<std::streamoff>(file.tellp());
        file.seekp(end - 1);
        file.put('\x7f');
    }
    std::ifstream before(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    window.messages.clear();
    ASSERT_TRUE(play.SelectPlayer(path, "damaged"));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].find("1 record in it can no longer be read"), std::string::npos) << window.messages[0];
    EXPECT_NE(window.messages[0].find("read-only"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
    std::ifstream after(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), bytes);
}

TEST_F(FilesTest, CollectionsFromTextArePlayedButNotRemembered) {
    Open(Corridor);
    const std::string path = play.View().collectionPath;
    Key('K');
    RunOut();
    window.messages.clear();

    // Text without a level is refused and the game goes on.
    EXPECT_FALSE(play.OpenCollectionText("just words\n", "Clipboard", 1));
    EXPECT_EQ(window.messages, std::vector<std::string>{"No Favagon level was found in the text."});
    EXPECT_EQ(play.View().history, "K");

    // A pasted collection is played under its name; its levels without a person are dropped as a file's are.
    window.messages.clear();
    const std::string text = std::string(Corridor) + "\n" + NoPerson() + "\n" + Room;
    ASSERT_TRUE(play.OpenCollectionText(text, "Clipboard", 3));
    EXPECT_EQ(window.messages, std::vector<std::string>{"Invalid Favagon level 2 (lines 7 - 9) no person!"});
    EXPECT_EQ(window.Text(ControlId::CollectionCombo), "Clipboard");
    EXPECT_EQ(window.Text(ControlId::LevelCount), "of 3");
    EXPECT_EQ(play.View().levelNo, 3u);
    EXPECT_EQ(play.View().collectionPath, "");
    // Its moves are not kept, and the file's moves are still there when the file is opened again.
    Key('l');
    RunOut();
    ASSERT_TRUE(play.OpenCollection(path, 1));
    EXPECT_EQ(play.View().history, "K");
}

namespace {
// Notes what the top bar showed as each message box opened, and ticks the play timer inside the box, as the
// box's own event loop would.
struct PeekingWindow : RecordingWindow {
    PlayController* play = nullptr;
    std::vector<std::string> shownAtMessage;
    void ShowMessage(MessageKind kind, const std::string& text) override {
        shownAtMessage.push_back(Text(ControlId::CollectionCombo) + " | " + Text(ControlId::PlayerCombo));
        if (play) play->OnTimer();
        RecordingWindow::ShowMessage(kind, text);
    }
};
}  // namespace

// A message box opens only once the operation that told it has ended, so neither the player nor a tick inside
// the box finds the game half way through a change; each message says what kind it is.
TEST_F(FilesTest, MessagesWaitUntilTheirOperationHasEnded) {
    const std::string damaged = SolvedAndDamaged();
    const std::string holes = WriteFile("holes.fvs", std::string(Corridor) + "\n" + NoPerson());
    PeekingWindow peeking;
    PlayController peeked{peeking};
    peeking.play = &peeked;
    peeked.StartTimer();

    ASSERT_TRUE(peeked.OpenCollection(holes, 1));
    ASSERT_TRUE(peeked.SelectPlayer(damaged, "damaged"));
    EXPECT_FALSE(peeked.OpenCollection((folder.path / "missing.fvs").string(), 1));
    EXPECT_EQ(peeking.shownAtMessage,
              (std::vector<std::string>{"holes.fvs | ", "holes.fvs | damaged", "holes.fvs | damaged"}));
    EXPECT_EQ(peeking.messageKinds,
              (std::vector<MessageKind>{MessageKind::Failure, MessageKind::Notice, MessageKind::Failure}));
    EXPECT_EQ(peeked.View().levelNo, 1u);
    EXPECT_NE(peeked.View().board, nullptr);
}

// A record file that can only be read is told when it is chosen, in words that say what to do, and again
// after a solve it could not keep.
TEST_F(FilesTest, ARecordFileThatCanOnlyBeReadIsToldWhenChosen) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
    Open(Corridor, 1, WithPlayer::No);
    const std::string path = (folder.path / "locked.fvpr").string();
    ASSERT_TRUE(play.SelectPlayer(path, "locked"));
    ASSERT_TRUE(play.SelectPlayer((folder.path / "other.fvpr").string(), "other"));
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    window.messages.clear();
    ASSERT_TRUE(play.SelectPlayer(path, "locked"));
    EXPECT_EQ(window.messages, std::vector<std::string>{"The record file <" + path + "> can only be read: the file is "
                                                        "read-only.\nYour solutions are not kept while it stays so: "
                                                        "make the file writable, or choose another player."});
    Key('K');
    Key('K');
    RunOut();
    Tick();
    EXPECT_EQ(window.Text(ControlId::ScoreText), " Solved, but not saved: the file is read-only");
}
