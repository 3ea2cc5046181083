// The data folder and the default record file follow the environment; an old record file moves in once;
// the book of kept moves reads back what it wrote and sets a damaged file aside.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "records/MovesBook.h"
#include "records/PlayerHome.h"

namespace {

// Sets an environment variable for the life of the object, then puts the old value back.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) before = old, had = true;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (had) {
            ::setenv(name, before.c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    const char* name;
    std::string before;
    bool had = false;
};

}  // namespace

TEST(PlayerHome, TheDataFolderFollowsTheEnvironment) {
    const struct {
        const char* name;
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"XDG_DATA_HOME wins", "/x/data", "/home/p", "/x/data/zelvorin"},
        {"a relative XDG_DATA_HOME is ignored", "rel", "/home/p", "/home/p/.local/share/zelvorin"},
        {"HOME alone", nullptr, "/home/p", "/home/p/.local/share/zelvorin"},
        {"no home at all", nullptr, nullptr, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EnvOverride xdg("XDG_DATA_HOME", row.xdg);
        EnvOverride home("HOME", row.home);
        EXPECT_EQ(UserDataFolder(), row.folder);
        EXPECT_EQ(DefaultPlayerFile(), *row.folder ? std::string(row.folder) + "/default.fvpr" : "");
        // An old relative setting names a file in the data folder; an absolute one stays as it is.
        if (*row.folder) {
            EXPECT_EQ(PlayerFileFromSetting("bob.fvpr"), std::string(row.folder) + "/bob.fvpr");
        }
        EXPECT_EQ(PlayerFileFromSetting("/else/where.fvpr"), "/else/where.fvpr");
    }
}

TEST(PlayerHome, AnOldRecordFileMovesInOnce) {
    TempFolder start;
    TempFolder data;
    const std::string folder = (data.path / "zelvorin").string();
    std::string message;
    EXPECT_EQ(MoveInOldRecordFile(folder, start.path.string(), message), MoveIn::Nothing);
    start.Write("default.fvpr", "records");
    EXPECT_EQ(MoveInOldRecordFile(folder, start.path.string(), message), MoveIn::Copied);
    EXPECT_NE(message.find(folder), std::string::npos) << message;
    std::ifstream copied(folder + "/default.fvpr");
    std::string text;
    std::getline(copied, text);
    EXPECT_EQ(text, "records");
    EXPECT_TRUE(std::filesystem::exists(start.File("default.fvpr")));
    // Once the data folder has its record file, nothing is copied over it.
    EXPECT_EQ(MoveInOldRecordFile(folder, start.path.string(), message), MoveIn::Nothing);
}

TEST(PlayerHome, PlayersAreTheRecordFilesOfTheFolderDefaultFirst) {
    TempFolder data;
    for (const char* name : {"zoe.fvpr", "default.fvpr", "anna.fvpr", "notes.txt"}) data.Write(name, "x");
    const std::vector<PlayerEntry> players = PlayersIn(data.path.string());
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[0].name, "default");
    EXPECT_EQ(players[1].name, "anna");
    EXPECT_EQ(players[2].name, "zoe");
    EXPECT_EQ(PlayerFileName("  Bob/the:great "), "Bob_the_great.fvpr");
    EXPECT_EQ(PlayerFileName("..."), "");
}

TEST(MovesBook, WhatIsSavedReadsBack) {
    TempFolder folder;
    MovesBook book;
    book.Put({"/a/levels.fvs", 3, "", "jkK", "lL \tr"});
    book.Put({"/a/with\ttab.fvs", 1, "first try", "i", ""});
    book.Put({"/a/levels.fvs", 3, "line\nbreak", "", "r"});
    book.Put({"/a/line\nfeed\\and\rreturn.fvs", 2, "", "k", ""});
    ASSERT_TRUE(book.Save(folder.File("p.progress")).Ok());
    MovesBook read;
    ASSERT_EQ(read.Load(folder.File("p.progress")), BookRead::Read);
    ASSERT_EQ(read.entries.size(), 4u);
    EXPECT_EQ(read.entries[0].redo, "lL \tr");
    EXPECT_EQ(read.entries[1].collection, "/a/with\ttab.fvs");
    EXPECT_EQ(read.entries[2].name, "line break");
    EXPECT_EQ(read.Of("/a/levels.fvs", 3).size(), 2u);
    EXPECT_EQ(read.entries[3].collection, "/a/line\nfeed\\and\rreturn.fvs");
    // Nothing but the book is left in the folder: no partial file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
}

TEST(MovesBook, ADamagedFileIsSetAside) {
    const char* damaged[] = {
        "",
        "some other file\n",
        "zelvorin moves 1\n3\tjk\n",
        "zelvorin moves 1\nx\tjk\t\t\t/a\n",
        "zelvorin moves 1\n1\tj?k\t\t\t/a\n",
        "zelvorin moves 1\n1\tjk\t\t\t\n",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        TempFolder folder;
        const std::string path = folder.Write("p.progress", text);
        MovesBook book;
        EXPECT_EQ(book.Load(path), BookRead::Damaged);
        EXPECT_TRUE(book.entries.empty());
        EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    MovesBook none;
    EXPECT_EQ(none.Load("/no/such/file"), BookRead::Missing);
}

// A book an earlier version wrote keeps its paths as they were, backslashes included.
TEST(MovesBook, AnEarlierBookIsReadAsItWasWritten) {
    TempFolder folder;
    const std::string path = folder.Write("p.progress", "zelvorin moves 1\n2\tjk\t\t\tC:\\new\\levels.fvs\n");
    MovesBook book;
    ASSERT_EQ(book.Load(path), BookRead::Read);
    ASSERT_EQ(book.entries.size(), 1u);
    EXPECT_EQ(book.entries[0].collection, "C:\\new\\levels.fvs");
}
