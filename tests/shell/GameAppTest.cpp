// The program's start: whether a window can be shown, what the command line asks for, where the data lies.
#include "shell/GameApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(GameApp, DisplayIsAvailableWhenNamedOrAPlatformIsChosen) {
    const struct {
        const char* name;
        const char* display;
        const char* wayland;
        const char* platform;
        bool available;
    } cases[] = {
        {"nothing set", "", "", "", false},
        {"X display", ":0", "", "", true},
        {"Wayland display", "", "wayland-0", "", true},
        {"platform chosen", "", "", "offscreen", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayAvailable(c.display, c.wayland, c.platform), c.available);
    }
}

TEST(GameApp, CommandLineNamesTheCollectionLevelAndPlayer) {
    const struct {
        QStringList arguments;
        QString collection;
        std::uint32_t level;
        QString player;
        bool help, version, refused;
    } cases[] = {
        {{"zelvorin"}, "", 0, "", false, false, false},
        {{"zelvorin", "levels/a.fvs"}, "levels/a.fvs", 0, "", false, false, false},
        // A desktop entry without a file hands over an empty word.
        {{"zelvorin", "", "b.txt"}, "b.txt", 0, "", false, false, false},
        {{"zelvorin", "--level", "7", "--player", "me.fvpr", "c.fvs"}, "c.fvs", 7, "me.fvpr", false, false, false},
        {{"zelvorin", "--level=3"}, "", 3, "", false, false, false},
        {{"zelvorin", "--help"}, "", 0, "", true, false, false},
        {{"zelvorin", "-h", "a.fvs"}, "", 0, "", true, false, false},
        {{"zelvorin", "--version"}, "", 0, "", false, true, false},
        {{"zelvorin", "--level", "0"}, "", 0, "", false, false, true},
        {{"zelvorin", "--level", "x"}, "", 0, "", false, false, true},
        {{"zelvorin", "--level", "-2"}, "", 0, "", false, false, true},
        {{"zelvorin", "--level"}, "", 0, "", false, false, true},
        {{"zelvorin", "--player", ""}, "", 0, "", false, false, true},
        {{"zelvorin", "a.fvs", "b.fvs"}, "", 0, "", false, false, true},
        {{"zelvorin", "--colour"}, "", 0, "", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const GameCommandLine line = ParseGameCommandLine(c.arguments);
        EXPECT_EQ(line.help, c.help);
        EXPECT_EQ(line.version, c.version);
        EXPECT_EQ(!line.error.isEmpty(), c.refused) << line.error.toStdString();
        if (c.refused) continue;
        EXPECT_EQ(line.collectionPath, c.collection);
        EXPECT_EQ(line.levelNo, c.level);
        EXPECT_EQ(line.playerPath, c.player);
    }
}

TEST(GameApp, EarlyReadingFindsHelpAmongTheToolkitsOptions) {
    // Before the toolkit has taken its options out, they must neither be refused nor read as -h or -v.
    const GameCommandLine plain =
        ParseGameCommandLine({"zelvorin", "-platform", "offscreen", "-reverse", "a.fvs"}, UnknownOptions::Ignore);
    EXPECT_FALSE(plain.help);
    EXPECT_FALSE(plain.version);
    EXPECT_TRUE(plain.error.isEmpty());
    EXPECT_TRUE(ParseGameCommandLine({"zelvorin", "-style", "fusion", "--version"}, UnknownOptions::Ignore).version);
    EXPECT_TRUE(ParseGameCommandLine({"zelvorin", "--help-all"}, UnknownOptions::Ignore).help);
    // The game's own options are checked all the same, so a wrong level is told even without a display.
    EXPECT_FALSE(ParseGameCommandLine({"zelvorin", "-platform", "xcb", "--level", "0"}, UnknownOptions::Ignore)
                     .error.isEmpty());
    EXPECT_TRUE(GameHelpText().contains("--level <N>"));
}

TEST(GameApp, DataLiesBesideTheProgramInABuildAndInShareWhenInstalled) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    // An installed layout: the program in games/, its data in share/zelvorin.
    ASSERT_TRUE(dir.mkpath("usr/games"));
    ASSERT_TRUE(dir.mkpath("usr/share/zelvorin/levels"));
    QFile levels(dir.filePath("usr/share/zelvorin/levels/starter.fvs"));
    ASSERT_TRUE(levels.open(QIODevice::WriteOnly));
    levels.close();
    const QString installed = GameApp::DataFolder(dir.filePath("usr/games"));
    EXPECT_EQ(installed, QDir(dir.filePath("usr/share/zelvorin")).canonicalPath());
    EXPECT_EQ(GameApp::BundledCollection(installed), QFileInfo(levels).canonicalFilePath());

    // A build: the skins beside the program win over an installed copy.
    QFile skin(dir.filePath("usr/games/f_skin1.bmp"));
    ASSERT_TRUE(skin.open(QIODevice::WriteOnly));
    skin.close();
    EXPECT_EQ(GameApp::DataFolder(dir.filePath("usr/games")), dir.filePath("usr/games"));
    EXPECT_EQ(GameApp::BundledCollection(dir.filePath("usr/games")), "");
}
