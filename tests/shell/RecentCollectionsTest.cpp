// The recent collections: order, limit, levels, the stored text and files that are gone.
#include "shell/RecentCollections.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList Paths(const RecentCollections& recent) {
    QStringList paths;
    for (const RecentCollection& entry : recent.Entries()) paths << QFileInfo(entry.path).fileName();
    return paths;
}

}  // namespace

TEST(RecentCollections, NewestFirstTenAtMostWithTheirLevels) {
    QTemporaryDir folder;
    RecentCollections recent;
    for (int i = 0; i < 12; ++i) recent.Open(folder.filePath(QStringLiteral("c%1.fvs").arg(i)));
    ASSERT_EQ(recent.Entries().size(), RecentCollections::Most);
    EXPECT_EQ(Paths(recent).front(), "c11.fvs");
    EXPECT_EQ(Paths(recent).back(), "c2.fvs");

    recent.SetLevel(folder.filePath("c5.fvs"), 7);
    recent.Open(folder.filePath("c9.fvs"));
    recent.Open(folder.filePath("./c5.fvs"));  // the same file under another spelling
    EXPECT_EQ(Paths(recent).mid(0, 3), (QStringList{"c5.fvs", "c9.fvs", "c11.fvs"}));
    EXPECT_EQ(recent.Entries().size(), RecentCollections::Most);
    EXPECT_EQ(recent.LevelOf(folder.filePath("c5.fvs")), 7u);
    EXPECT_EQ(recent.LevelOf(folder.filePath("unknown.fvs")), 1u);

    // Stored and read back as it was; broken lines are skipped.
    const RecentCollections back = RecentCollections::FromText(recent.ToText() + "\nnot a line\n\tnothing\n");
    EXPECT_EQ(Paths(back), Paths(recent));
    EXPECT_EQ(back.LevelOf(folder.filePath("c5.fvs")), 7u);

    // A name with a line end or a backslash stays one entry and comes back as it was.
    RecentCollections odd;
    odd.Open(folder.filePath("two\nlines\\x.fvs"));
    odd.SetLevel(folder.filePath("two\nlines\\x.fvs"), 4);
    const RecentCollections oddBack = RecentCollections::FromText(odd.ToText());
    ASSERT_EQ(oddBack.Entries().size(), 1u);
    EXPECT_EQ(oddBack.LevelOf(folder.filePath("two\nlines\\x.fvs")), 4u);
}

TEST(RecentCollections, FilesThatAreGoneAreDropped) {
    QTemporaryDir folder;
    QFile(folder.filePath("here.fvs")).open(QIODevice::WriteOnly);
    RecentCollections recent;
    recent.Open(folder.filePath("gone.fvs"));
    recent.Open(folder.filePath("here.fvs"));
    QDir(folder.path()).mkdir("folder.fvs");
    recent.Open(folder.filePath("folder.fvs"));
    recent.DropMissing();
    EXPECT_EQ(Paths(recent), QStringList{"here.fvs"});
}
