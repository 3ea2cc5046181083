// Random levels in the window: Ctrl+F12 asks for a size, a difficulty and a seed, the level is made in the
// background, kept in the data folder's collection of random levels and opened; Esc stops the making, and
// the generator with it.
#include <QProgressBar>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include "MainDialogFixture.h"
#include "shell/RandomLevelDialog.h"
#include "shell/Settings.h"
#include "shell/SystemMenu.h"

namespace {

// Fills the dialog the first time it is seen and starts the making; later looks leave it alone.
std::function<void(QDialog&)> MakeOnce(const QString& seed, int size, int difficulty, bool& started) {
    return [seed, size, difficulty, &started](QDialog& shown) {
        auto* dialog = dynamic_cast<RandomLevelDialog*>(&shown);
        if (!dialog || started) return;
        started = true;
        dialog->seedEdit->setText(seed);
        dialog->sizeBox->setCurrentIndex(size);
        dialog->difficultyBox->setCurrentIndex(difficulty);
        dialog->Make();
    };
}

TEST_F(MainDialogTest, CtrlF12MakesASeededLevelAndOpensItFromTheRandomCollection) {
    WriteProfileString("collectionFname", Write("corridor.fvs", Corridor));
    auto dialog = Open();
    const PlayController& c = dialog->Controller();
    std::vector<std::uint8_t> first;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        bool started = false;
        closer.onDialog = MakeOnce("4242", 0, 1, started);
        QTest::keyClick(dialog.get(), Qt::Key_F12, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.View().levelNo == static_cast<std::uint32_t>(round) &&
                                                 c.View().collectionPath.find("random.fvs") != std::string::npos; },
                                    20000));
        EXPECT_TRUE(started);
        ASSERT_NE(c.View().level, nullptr);
        EXPECT_EQ(c.View().level->title, "Random 4242 (small, fair)");
        EXPECT_GT(c.View().level->openTargets, 0);
        // The same seed, size and difficulty make the same level again, kept as the collection's next one.
        if (round == 1) first = c.View().level->cells;
        else EXPECT_EQ(c.View().level->cells, first);
    }
    QFile kept(DataFile("random.fvs"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().startsWith("Title: Random levels\n"));
}

TEST_F(MainDialogTest, EscStopsTheMakingAndKeepsTheDialog) {
    WriteProfileString("collectionFname", Write("corridor.fvs", Corridor));
    auto dialog = Open();
    bool stopped = false;
    closer.onDialog = [&stopped](QDialog& shown) {
        auto* random = dynamic_cast<RandomLevelDialog*>(&shown);
        if (!random || stopped) return;
        // A large fierce level of seed 3 takes many seconds to make, so a generator left running shows.
        random->seedEdit->setText(QStringLiteral("3"));
        random->sizeBox->setCurrentIndex(2);
        random->difficultyBox->setCurrentIndex(3);
        // The progress bar shows only while a level is being made.
        EXPECT_FALSE(random->progress->isVisible());
        random->Make();
        EXPECT_TRUE(random->Making());
        EXPECT_TRUE(random->progress->isVisible());
        QTest::keyClick(random, Qt::Key_Escape);
        EXPECT_FALSE(random->Making());
        EXPECT_FALSE(random->progress->isVisible());
        EXPECT_TRUE(random->isVisible());
        EXPECT_EQ(random->status->text(), "Stopped.");
        // The generator itself stops soon after.
        EXPECT_TRUE(QTest::qWaitFor([random] { return random->WindingDown() == 0; }, 2000))
            << "the generation goes on after Esc";
        stopped = true;
        random->reject();
    };
    QTest::keyClick(dialog.get(), Qt::Key_F12, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped; }, 5000));
    QApplication::processEvents();
    // Nothing was made, so the collection in play stays.
    EXPECT_EQ(dialog->Controller().View().collectionPath.find("random.fvs"), std::string::npos);
    EXPECT_FALSE(QFile::exists(DataFile("random.fvs")));
}

}  // namespace
