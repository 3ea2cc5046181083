// The recent collections: order, limit, levels, the stored text and files that are gone.
#include "play/RecentCollections.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"

namespace {

std::vector<std::string> Names(const RecentCollections& recent) {
    std::vector<std::string> names;
    for (const RecentCollection& entry : recent.Entries()) names.push_back(std::filesystem::path(entry.path).filename().string());
    return names;
}

}  // namespace

TEST(RecentCollections, NewestFirstTenAtMostWithTheirLevels) {
    TempFolder folder;
    RecentCollections recent;
    for (int i = 0; i < 12; ++i) recent.Open(folder.File("c" + std::to_string(i) + ".fvs"));
    ASSERT_EQ(recent.Entries().size(), RecentCollections::Most);
    EXPECT_EQ(Names(recent).front(), "c11.fvs");
    EXPECT_EQ(Names(recent).back(), "c2.fvs");

    recent.SetLevel(folder.File("c5.fvs"), 7);
    recent.Open(folder.File("c9.fvs"));
    recent.Open(folder.File("./c5.fvs"));  // the same file under another spelling
    const std::vector<std::string> names = Names(recent);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3), (std::vector<std::string>{"c5.fvs", "c9.fvs", "c11.fvs"}));
    EXPECT_EQ(recent.Entries().size(), RecentCollections::Most);
    EXPECT_EQ(recent.LevelOf(folder.File("c5.fvs")), 7u);
    EXPECT_EQ(recent.LevelOf(folder.File("unknown.fvs")), 1u);

    // Stored and read back as it was; broken lines are skipped.
    const RecentCollections back = RecentCollections::FromText(recent.ToText() + "\nnot a line\n\tnothing\n-3\tx\n");
    EXPECT_EQ(back.Entries(), recent.Entries());

    // A name with a line end or a backslash stays one entry and comes back as it was.
    RecentCollections odd;
    odd.Open(folder.File("two\nlines\\x.fvs"));
    odd.SetLevel(folder.File("two\nlines\\x.fvs"), 4);
    const RecentCollections oddBack = RecentCollections::FromText(odd.ToText());
    ASSERT_EQ(oddBack.Entries().size(), 1u);
    EXPECT_EQ(oddBack.LevelOf(folder.File("two\nlines\\x.fvs")), 4u);
}

TEST(RecentCollections, FilesThatAreGoneAreDropped) {
    TempFolder folder;
    folder.Write("here.fvs", "");
    RecentCollections recent;
    recent.Open(folder.File("gone.fvs"));
    recent.Open(folder.File("here.fvs"));
    std::filesystem::create_directory(folder.File("folder.fvs"));
    recent.Open(folder.File("folder.fvs"));
    recent.DropMissing();
    EXPECT_EQ(Names(recent), std::vector<std::string>{"here.fvs"});
}
