// The window's own commands: choosing the collection and the player, the menu of extra commands, the level
// edit's typing, and what the window looks like at start (labels, icon).
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "MainDialogFixture.h"
#include "records/DiskFile.h"
#include "shell/FirstLookCard.h"
#include "shell/OptionsDialog.h"
#include "shell/Settings.h"
#include "shell/SystemMenu.h"
#include "shell/WindowIcon.h"

namespace {

// Five small levels; 2 and 5 have no person.
const char* const Gaps =
    "TITLE: Gaps\n"
    "\n"
    "  # # # # #\n"
    " # . $ @ #\n"
    "  # # # # #\n"
    "\n"
    "  # # # # #\n"
    " # . $   #\n"
    "  # # # # #\n"
    "\n"
    "  # # # # #\n"
    " # . $ @ #\n"
    "  # # # # #\n"
    "\n"
    "  # # # # #\n"
    " # @ $ . #\n"
    "  # # # # #\n"
    "\n"
    "  # # # # #\n"
    " # .   $ #\n"
    "  # # # # #\n";

TEST_F(MainDialogTest, TheCollectionListOffersRecentCollectionsAtTheirLevels) {
    const QString first = Write("first.fvs", Gaps);
    const QString second = Write("second.fvs", Corridor);
    const QString third = Write("third.fvs", Corridor);
    auto dialog = Open();
    ASSERT_TRUE(dialog->OpenCollection(first, 3));
    ASSERT_TRUE(dialog->OpenCollection(second, 2));
    ASSERT_TRUE(dialog->OpenCollection(third, 1));
    QFile::remove(second);
    auto* combo = qobject_cast<QComboBox*>(dialog->Control(ControlId::CollectionCombo));
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    // The collection in play, the others newest first, then the file choice.
    EXPECT_EQ(items, (QStringList{"Fixtures", "second.fvs", "first.fvs", "", "Open collection..."}));

    closer.messages.clear();
    ChooseFromCollectionList(*dialog, "first.fvs");
    PlayController& c = dialog->Controller();
    EXPECT_EQ(c.View().levelNo, 3u);  // where the player was in it
    EXPECT_EQ(Text(*dialog, ControlId::CollectionCombo), "Gaps");

    // A collection whose file is gone is reported and leaves the list.
    closer.messages.clear();
    ChooseFromCollectionList(*dialog, "second.fvs");
    ASSERT_EQ(closer.messages.size(), 1);
    EXPECT_TRUE(closer.messages[0].contains("The file does not exist."));
    EXPECT_EQ(combo->findText("second.fvs"), -1);
    EXPECT_EQ(Text(*dialog, ControlId::CollectionCombo), "Gaps");

    // Remembered across starts, with the level reached.
    dialog->reject();
    dialog.reset();
    auto again = Open();
    EXPECT_EQ(again->Controller().View().levelNo, 3u);
    EXPECT_EQ(again->Recent().Entries().size(), 2u);
}

// Every collection that comes with the game is offered beside the one in play, played before or not.
TEST_F(MainDialogTest, TheCollectionListOffersTheGamesOwnCollections) {
    QDir(folder.path()).mkpath("levels");
    StartOptions options;
    options.bundledCollection = Write("levels/starter.fvs", Corridor);
    const QString other = Write("levels/workshop.fvs", Gaps);
    auto dialog = Open(options);
    auto* combo = qobject_cast<QComboBox*>(dialog->Control(ControlId::CollectionCombo));
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    EXPECT_EQ(items, (QStringList{"Fixtures", "workshop.fvs", "", "Open collection..."}));
    ChooseFromCollectionList(*dialog, "workshop.fvs");
    EXPECT_EQ(Text(*dialog, ControlId::CollectionCombo), "Gaps");
    // The starter collection, now played before, is listed once.
    items.clear();
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    EXPECT_EQ(items, (QStringList{"Gaps", "starter.fvs", "", "Open collection..."}));
    EXPECT_EQ(combo->itemData(1).toString(), QFileInfo(options.bundledCollection).absoluteFilePath());
    EXPECT_EQ(dialog->Controller().View().collectionPath, QFileInfo(other).absoluteFilePath().toStdString());
}

TEST_F(MainDialogTest, CollectionCommandChecksTheFileBeforeReplacingTheCollection) {
    const QString corridor = Write("corridor.fvs", Corridor);
    const QString gaps = Write("gaps.fvs", Gaps);
    const QString keywordsOnly = Write("keywords.fvs", "TITLE: Nothing here\nAUTHOR: Nobody\n");
    const struct {
        const char* name;
        QString chosen;  // empty: the dialog is cancelled
        QStringList messages;
        bool replaced;
        const char* count;  // the count label afterwards
        std::uint32_t level;  // shown afterwards; 0: no level
    } cases[] = {
        {"levels without a person are reported in one message and still counted", gaps,
         {"2 Favagon levels have no person and are left out:\nlevel 2 (lines 7 - 9)\nlevel 5 (lines 19 - 21)"}, true,
         "of 5", 1},
        {"a file with no level rows", keywordsOnly,
         {"Invalid file with Favagon levels!\n" + keywordsOnly + "\nNo level was found in the file."}, false, "of 2", 2},
        {"a file that does not exist", folder.filePath("missing.fvs"),
         {"Invalid file with Favagon levels!\n" + folder.filePath("missing.fvs") + "\nThe file does not exist."}, false,
         "of 2", 2},
        {"the dialog cancelled", "", {}, false, "of 2", 2},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        UseStore(row.name);
        WriteProfileString("collectionFname", corridor);
        WriteProfileInt("levelNo", 2);
        auto dialog = Open();
        PlayController& c = dialog->Controller();
        ASSERT_EQ(c.View().levelNo, 2u);
        const Collection* before = c.View().collection;
        closer.messages.clear();

        QStringList captions;
        QStringList filters;
        closer.onFileDialog = [&](QFileDialog& fileDialog) {
            captions << fileDialog.windowTitle();
            filters = fileDialog.nameFilters();
            Choose(row.chosen)(fileDialog);
        };
        ChooseFromCollectionList(*dialog, "Open collection...");

        EXPECT_EQ(captions, QStringList{"Select collection"});
        ASSERT_EQ(filters.size(), 4);
        EXPECT_EQ(filters[0], "Favagon levels (*.fvs *.hsb *.txt)");
        EXPECT_EQ(filters[1], "Favagon collections (*.fvs)");
        EXPECT_EQ(filters[2], "Text files (*.txt)");
        EXPECT_TRUE(filters[3].startsWith("All Files (*"));
        EXPECT_EQ(closer.messages, row.messages);
        EXPECT_EQ(c.View().collection != before, row.replaced);
        EXPECT_EQ(GetProfileString("collectionFname", "?"), row.replaced ? row.chosen : corridor);
        EXPECT_EQ(Text(*dialog, ControlId::LevelCount), row.count);
        EXPECT_EQ(Text(*dialog, ControlId::CollectionCombo), row.replaced ? "Gaps" : "Fixtures");
        EXPECT_EQ(c.View().board ? c.View().levelNo : 0u, row.level);
    }
}

TEST_F(MainDialogTest, CollectionWithDroppedLevelsSelectsNoLevelThere) {
    WriteProfileString("collectionFname", Write("gaps.fvs", Gaps));
    WriteProfileInt("levelNo", 2);
    auto dialog = Open();
    const PlayController& c = dialog->Controller();
    EXPECT_EQ(closer.messages.size(), 1);  // both levels without a person, in one message
    EXPECT_EQ(c.View().board, nullptr);
    EXPECT_EQ(Text(*dialog, ControlId::LevelCount), "of 5");
    ASSERT_NE(c.View().collection, nullptr);
    EXPECT_FALSE(c.View().collection->IsLevel(2));
    EXPECT_TRUE(c.View().collection->IsLevel(3));
}

TEST_F(MainDialogTest, PlayerCommandKeepsTheCurrentPlayerWhenTheFileIsRefused) {
    QByteArray garbage(HeaderSize, 'x');
    const QString bad = Write("bad.fvpr", garbage);
    const struct {
        const char* name;
        QString chosen;  // empty: the dialog is cancelled
        QString file;    // the file that becomes the player's; empty: the player stays
        const char* player;
        QStringList messages;
    } cases[] = {
        {"a new name without extension gets one", folder.filePath("carol"), folder.filePath("carol.fvpr"), "carol", {}},
        {"a name with another extension keeps it", folder.filePath("dave.rec"), folder.filePath("dave.rec"), "dave", {}},
        {"a file whose header is not valid", bad, "", "default",
         {"Can not open file <" + bad + ">!\n" + QString::fromLatin1(FileCauseText(FileCause::NotRecordFile))}},
        {"the dialog cancelled", "", "", "default", {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        UseStore(row.name);
        WriteProfileString("collectionFname", Write("corridor.fvs", Corridor));
        auto dialog = Open();
        PlayController& c = dialog->Controller();
        const PlayerFile* before = c.View().player;
        ASSERT_NE(before, nullptr);
        Internals::RecordLookedUp(c) = true;
        closer.messages.clear();

        QStringList captions;
        QStringList filters;
        closer.onFileDialog = [&](QFileDialog& fileDialog) {
            captions << fileDialog.windowTitle();
            filters = fileDialog.nameFilters();
            Choose(row.chosen)(fileDialog);
        };
        ChooseFromPlayerList(*dialog, OtherRecordFile);

        EXPECT_EQ(captions, QStringList{"Select a player"});
        EXPECT_EQ(filters, QStringList{"Player description files (*.fvpr)"});
        EXPECT_EQ(closer.messages, row.messages);
        EXPECT_EQ(Text(*dialog, ControlId::PlayerCombo), row.player);
        EXPECT_EQ(GetProfileString("user", "?"), row.player);
        const bool changed = !row.file.isEmpty();
        EXPECT_EQ(c.View().player != before, changed);
        EXPECT_EQ(GetProfileString("userFname", "?"), changed ? row.file : folder.filePath(QString(row.name) + "/data/zelvorin/default.fvpr"));
        if (changed) {
            EXPECT_TRUE(QFile::exists(row.file));
        }
        // A refused file leaves the lookup done; a new player makes the level look its record up again, which
        // the play timer, running while the list closes, may already have done.
        if (!changed) {
            EXPECT_TRUE(c.View().recordLookedUp);
        }
    }
}

QStringList ItemTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) texts << (action->isSeparator() ? QString("-") : action->text());
    return texts;
}

QAction* Item(const QMenu& menu, int command) {
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator() && action->data().toInt() == command) return action;
    }
    return nullptr;
}

TEST_F(MainDialogTest, MenuButtonAndTopBarOpenTheMenuOfExtraCommands) {
    WriteProfileString("collectionFname", Write("corridor.fvs", Corridor));
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    QMenu* menu = dialog->SystemMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ItemTexts(*menu),
              (QStringList{"Open &collection...", "Choose &player...", "&Level Browser...", "Sa&ve snapshot...",
                           "S&napshots...", "&Edit level", "Ne&w level", "Cop&y level", "Open from clip&board",
                           "&Hint\tF3", "&Solve from here\tCtrl+F3", "&Random level...\tCtrl+F12", "-",
                           "&Uninstall", "-", "&Options", "&Keyboard Settings", "-",
                           "Keys and &mouse\tF1", "&About favagon...", "-", "&Full screen\tF11", "&Quit\tCtrl+Q"}));

    auto* button = qobject_cast<QToolButton*>(dialog->Control(MainDialog::SystemMenuButtonId));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->menu(), menu);
    // Tab reaches it; a click leaves the focus on the board.
    EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
    // It sits at the right end of the top bar, clear of the player box, and follows the right edge.
    const QRect bar = dialog->Control(ControlId::TopBar)->geometry();
    const QRect player = dialog->Control(ControlId::PlayerCombo)->geometry();
    EXPECT_GT(button->geometry().left(), player.right());
    EXPECT_LE(button->geometry().right(), bar.right());
    EXPECT_LE(button->geometry().bottom(), bar.bottom());
    const QRect before = button->geometry();
    dialog->resize(dialog->width() + 100, dialog->height());
    QApplication::processEvents();
    EXPECT_EQ(button->geometry(), before.translated(100, 0));

    // The right button on the top bar opens the menu and is not the board's right-button role (undo).
    QTest::keyClick(dialog.get(), Qt::Key_H);
    Ticks(*dialog, 3);
    ASSERT_EQ(c.View().history, "j");
    QTest::mouseClick(dialog->Control(ControlId::TopBar), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    Ticks(*dialog, 3);
    EXPECT_EQ(c.View().history, "j");
}

TEST_F(MainDialogTest, MenuItemsRunTheirDialogs) {
    WriteProfileString("collectionFname", Write("corridor.fvs", Corridor));
    auto dialog = Open();
    QMenu* menu = dialog->SystemMenu();
    const struct {
        int command;
        const char* title;
    } cases[] = {
        {SystemCommand::Uninstall, "Uninstall"},
        {SystemCommand::Options, "Options"},
        {SystemCommand::KeyboardSettings, "Keyboard configuration"},
        {SystemCommand::About, "About favagon"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.title);
        closer.dialogTitles.clear();
        QAction* item = Item(*menu, row.command);
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !closer.dialogTitles.isEmpty(); }, 2000));
        EXPECT_EQ(closer.dialogTitles, QStringList{row.title});
        // Cancelled, so the window goes on.
        EXPECT_TRUE(dialog->isVisible());
    }
}

// What would do nothing now is greyed out when the menu opens: the searches once the level is solved.
TEST_F(MainDialogTest, TheMenuGreysOutWhatWouldDoNothing) {
    WriteProfileString("collectionFname", Write("corridor.fvs", Corridor));
    auto dialog = Open();
    QMenu* menu = dialog->SystemMenu();
    const auto enabled = [&] {
        emit menu->aboutToShow();
        QStringList items;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator() && action->isEnabled()) items << action->text();
        return items;
    };
    const QStringList whilePlaying = enabled();
    EXPECT_EQ(whilePlaying.size(), 19) << whilePlaying.join(", ").toStdString();
    for (int i = 0; i < 3; ++i) QTest::keyClick(dialog.get(), Qt::Key_H);
    Ticks(*dialog, 10);
    ASSERT_EQ(dialog->Controller().View().mode, PlayMode::Solved) << dialog->Controller().View().history;
    QStringList solved = whilePlaying;
    solved.removeAll("&Hint\tF3");
    solved.removeAll("&Solve from here\tCtrl+F3");
    EXPECT_EQ(enabled(), solved);
}

TEST_F(MainDialogTest, ConfirmedOptionsReachThePlayAtOnce) {
    WriteProfileString("collectionFname", Write("corridor.fvs", Corridor));
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    ASSERT_FALSE(c.View().settings.wheelUndo);
    ASSERT_FALSE(c.View().mouseDisabled);
    closer.onDialog = [](QDialog& options) {
        auto& o = static_cast<OptionsDialog&>(options);
        static_cast<QCheckBox*>(o.Control(1035))->click();  // mouse wheel undoes
        static_cast<QCheckBox*>(o.Control(1037))->click();  // mouse support off
        static_cast<QPushButton*>(o.Control(1))->click();
    };
    Item(*dialog->SystemMenu(), SystemCommand::Options)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.View().settings.wheelUndo; }, 2000));
    EXPECT_FALSE(c.View().settings.mouseSupport);
    EXPECT_TRUE(c.View().mouseDisabled);
    EXPECT_EQ(GetProfileInt("WheelUndo", 0), 1);
}

TEST_F(MainDialogTest, ConfirmedUninstallEndsTheWindowAndWritesNothingAtClose) {
    WriteProfileString("collectionFname", Write("corridor.fvs", Corridor));
    auto dialog = Open();
    const QString store = QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin").fileName();
    ASSERT_TRUE(QFile::exists(store));
    closer.onDialog = [](QDialog& uninstall) { uninstall.accept(); };
    Item(*dialog->SystemMenu(), SystemCommand::Uninstall)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 2000));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->SettingsCleared());
    // Close would have written the level number and the skin; the store stays gone.
    EXPECT_FALSE(QFile::exists(store));
}

TEST_F(MainDialogTest, TheLevelBoxTakesWholeNumbersAndNeverTrapsThePlayer) {
    WriteProfileString("collectionFname", Write("gaps.fvs", Gaps));
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    auto* edit = qobject_cast<QLineEdit*>(dialog->Control(ControlId::LevelEdit));
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(c.View().levelNo, 1u);
    closer.messages.clear();  // the levels without a person

    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_3);
    EXPECT_EQ(edit->text(), "3");
    EXPECT_EQ(c.View().levelNo, 3u);
    // Digits stay in the box, so numbers of several digits can be typed.
    EXPECT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_4);
    EXPECT_EQ(edit->text(), "34");
    // No level 34: the level in play stays, and Enter goes back to the board showing its number.
    ASSERT_NE(c.View().board, nullptr);
    EXPECT_EQ(c.View().level, c.View().collection->levels[3].get());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog->Control(ControlId::TopBar));
    EXPECT_EQ(edit->text(), "3");

    // Ctrl+A selects the number, and an emptied box brings up no box of its own.
    edit->setFocus();
    edit->setCursorPosition(1);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit->selectedText(), "3");
    QTest::keyClick(dialog->Control(ControlId::TopBar), Qt::Key_H);  // a move, which the empty box must keep
    Ticks(*dialog, 3);
    ASSERT_FALSE(c.View().history.empty());
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "");
    EXPECT_FALSE(c.View().history.empty());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(closer.messages, QStringList{});
    EXPECT_EQ(QApplication::focusWidget(), dialog->Control(ControlId::TopBar));
    // The level was solved, so Enter goes on to the next one, and the box shows its number.
    EXPECT_EQ(edit->text(), "4");
    EXPECT_EQ(c.View().levelNo, 4u);
}

TEST_F(MainDialogTest, LabelsShowTheirWholeText) {
    auto dialog = Open();
    int checked = 0;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        SCOPED_TRACE(label->text().toStdString());
        // A label with a buddy shows its letter underlined, without the '&' that marks it.
        QString shown = label->text();
        if (label->buddy()) shown.remove('&');
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(shown));
        EXPECT_GE(label->height(), label->fontMetrics().height());
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

TEST(WindowIcon, IsABoxOnAHexagonAtEverySize) {
    const QIcon icon = WindowIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 32, 128}) {
        SCOPED_TRACE(size);
        const QImage picture = icon.pixmap(size, size).toImage();
        ASSERT_EQ(picture.size(), QSize(size, size));
        // Transparent in the corners outside the hexagon, solid in the middle.
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(picture.pixel(size - 1, size - 1)), 0);
        EXPECT_EQ(qAlpha(picture.pixel(size / 2, size / 2)), 255);
    }
}

}  // namespace

// A note longer than the score field, such as why a solve was not saved, takes room over the counters and is
// shown whole; one longer than the whole strip is shortened to fit, and the tooltip tells it whole; the
// score's own explanation stays in the tooltip.
TEST_F(MainDialogTest, LongScoreNotesAreShortenedAndToldByTheTooltip) {
    WriteProfileString("collectionFname", Write("corridor.fvs", Corridor));
    auto dialog = Open();
    auto* score = qobject_cast<QLabel*>(dialog->Control(ControlId::ScoreText));
    ASSERT_NE(score, nullptr);
    const QRect field = score->geometry();
    dialog->ShowScore(" Solved, but not saved: no record file");
    EXPECT_EQ(score->text(), " Solved, but not saved: no record file");
    EXPECT_GT(score->width(), field.width());
    EXPECT_EQ(score->geometry().right(), field.right());

    // Longer than any status strip: the reason repeated.
    std::string note = " Solved, but not saved:";
    for (int i = 0; i < 6; ++i) note += " the record file is damaged where this level's record belongs;";
    dialog->ShowScore(note);
    EXPECT_LE(score->fontMetrics().horizontalAdvance(score->text()), score->contentsRect().width());
    EXPECT_TRUE(score->text().startsWith(" Solved, but not saved")) << score->text().toStdString();
    EXPECT_TRUE(score->toolTip().startsWith(QString::fromStdString(note).trimmed()));
    EXPECT_TRUE(score->toolTip().contains("Fewer pushes is better"));
    dialog->ShowScore(" Congratulations");
    EXPECT_EQ(score->text(), " Congratulations");
    EXPECT_FALSE(score->toolTip().contains("not saved"));
    // Back in its own field once the note is gone, also after the window changed size.
    EXPECT_EQ(score->geometry(), field);
    dialog->resize(dialog->width() + 40, dialog->height());
    QApplication::processEvents();
    EXPECT_EQ(score->geometry().right(), field.right() + 40);
    EXPECT_LT(score->geometry().left(), field.left() + 40);  // the field takes its share of the new width
    EXPECT_GT(score->geometry().left(), field.left());
}

// F3 in the real window: the hint is searched while the window's timer runs, then a second F3 pushes.
TEST_F(MainDialogTest, F3ShowsAHintAndASecondF3MakesThePush) {
    WriteProfileString("collectionFname", Write("corridor.fvs", Corridor));
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    auto* band = dialog->findChild<QLabel*>("statusMessage");
    ASSERT_NE(band, nullptr);
    QTest::keyClick(dialog.get(), Qt::Key_F3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->StatusMessage().startsWith("Hint:"); }, 10000))
        << dialog->StatusMessage().toStdString();
    EXPECT_FALSE(c.View().hintMap.empty());
    EXPECT_EQ(c.View().pushes, 0);
    // The message stands over the foot of the board: the counters and the score stay in view.
    EXPECT_TRUE(band->isVisible());
    for (const int id : {ControlId::PushesText, ControlId::MovesText, ControlId::StepsText, ControlId::ScoreText})
        EXPECT_FALSE(band->geometry().intersects(dialog->Control(id)->geometry())) << id;
    QTest::keyClick(dialog.get(), Qt::Key_F3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.View().mode == PlayMode::Solved; }, 10000));
    EXPECT_EQ(c.View().pushes, 1);
    // Solved, the window says so and what comes next.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->StatusMessage().startsWith("Solved."); }, 3000))
        << dialog->StatusMessage().toStdString();
    EXPECT_TRUE(band->isVisible());

    // Ctrl+F3 from the start again puts a solution into the redo list without moving anything.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.View().pushes == 0 && c.View().mode == PlayMode::Idle; }, 10000));
    QTest::keyClick(dialog.get(), Qt::Key_F3, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->StatusMessage().startsWith("Solution:"); }, 10000))
        << dialog->StatusMessage().toStdString();
    EXPECT_FALSE(c.View().redoText.empty());
    EXPECT_EQ(c.View().pushes, 0);
}

// A new player sees the goal and the keys over the board once; the first key or click takes the card away
// and still plays, and the help brings it back.
// At a first start a new player chooses among the game's own collections under the card; a key or a click
// elsewhere keeps the one in play.
TEST_F(MainDialogTest, TheFirstStartOffersTheGamesOwnCollections) {
    QDir(folder.path()).mkpath("levels");
    StartOptions options;
    options.bundledCollection = Write("levels/starter.fvs", Corridor);
    Write("levels/workshop.fvs", Gaps);
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin").remove(Setting::FirstLookSeen.name);
    auto dialog = Open(options);
    ASSERT_TRUE(dialog->FirstLookShown());
    const QWidget* choice = dialog->findChild<QWidget*>("firstChoice");
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->isVisible());
    EXPECT_TRUE(dialog->rect().contains(choice->geometry()));
    // The small first level does not squeeze the card, and the choice lies inside it, under its words: not
    // over the board or the counters.
    const auto* card = dialog->findChild<FirstLookCard*>("firstLookCard");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->size(), card->NaturalSize());
    EXPECT_TRUE(card->geometry().contains(choice->geometry()));
    EXPECT_GT(choice->geometry().top(), card->geometry().top() + 286);
    QStringList names;
    QPushButton* gaps = nullptr;
    for (QPushButton* button : choice->findChildren<QPushButton*>()) {
        names << button->text();
        if (button->text() == "Gaps") gaps = button;
    }
    EXPECT_EQ(names, (QStringList{"Fixtures", "Gaps"}));
    ASSERT_NE(gaps, nullptr);
    QTest::mouseClick(gaps, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(dialog->FirstLookShown());
    EXPECT_FALSE(choice->isVisible());
    EXPECT_EQ(Text(*dialog, ControlId::CollectionCombo), "Gaps");
    EXPECT_EQ(dialog->Controller().View().levelNo, 1u);

    // The card again from the help: a key takes it and the buttons away, and the collection stays.
    dialog->ShowFirstLook();
    EXPECT_TRUE(choice->isVisible());
    QTest::keyClick(dialog->Control(ControlId::TopBar), Qt::Key_Left);
    EXPECT_FALSE(choice->isVisible());
    EXPECT_EQ(Text(*dialog, ControlId::CollectionCombo), "Gaps");
}

TEST_F(MainDialogTest, TheFirstStartCardShowsOnceAndGoesAtTheFirstKeyOrClick) {
    WriteProfileString("collectionFname", Write("corridor.fvs", Corridor));
    const struct {
        const char* name;
        bool click;
    } cases[] = {{"a key", false}, {"a click", true}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Qor", "Zelvorin").remove(Setting::FirstLookSeen.name);
        auto dialog = Open();
        ASSERT_TRUE(dialog->FirstLookShown());
        const QWidget* card = dialog->findChild<QWidget*>("firstLookCard");
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(dialog->rect().contains(card->geometry()));
        const std::int32_t column = dialog->Controller().PersonCol();
        if (t.click) {
            // The person is selected by the click that also takes the card away.
            QTest::mouseClick(dialog.get(), Qt::LeftButton, {}, CellCentre(*dialog, column, dialog->Controller().PersonRow()));
            EXPECT_EQ(dialog->Controller().View().mode, PlayMode::PersonSelected);
        } else {
            QTest::keyClick(dialog->Control(ControlId::TopBar), Qt::Key_Left);
            Ticks(*dialog, 2);
            EXPECT_EQ(dialog->Controller().PersonCol(), column - 1);
        }
        EXPECT_FALSE(dialog->FirstLookShown());
        dialog->close();
        dialog.reset();

        dialog = Open();
        EXPECT_FALSE(dialog->FirstLookShown()) << "shown on the second start";
        closer.onDialog = [](QDialog& help) {
            if (auto* again = help.findChild<QPushButton*>("showFirstLook")) again->click();
        };
        QTest::keyClick(dialog->Control(ControlId::TopBar), Qt::Key_F1);
        QApplication::processEvents();
        QTest::qWait(50);
        closer.onDialog = nullptr;
        EXPECT_EQ(closer.dialogTitles.value(closer.dialogTitles.size() - 1), "Keys and mouse");
        EXPECT_TRUE(dialog->FirstLookShown()) << "asked for from the help";
    }
}

// Quit and full screen work from their keys and from the menu; full screen zooms the board even when the
// window does not.
TEST_F(MainDialogTest, QuitAndFullScreenFromKeysAndMenu) {
    WriteProfileString("collectionFname", Write("corridor.fvs", Corridor));
    WriteSetting(Setting::ZoomBoard, false);
    const struct {
        const char* name;
        bool menu;
    } cases[] = {{"keys", false}, {"menu", true}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        auto dialog = Open();
        QWidget* keys = dialog->Control(ControlId::TopBar);
        const auto fullScreen = [&] {
            if (t.menu) {
                dialog->OnSysCommand(SystemCommand::FullScreen);
            } else {
                QTest::keyClick(keys, Qt::Key_F11);
            }
            QApplication::processEvents();
        };
        const std::int32_t tile = dialog->Geometry().tileWidth;
        const QSize size = dialog->size();
        fullScreen();
        EXPECT_TRUE(dialog->isFullScreen());
        EXPECT_EQ(dialog->size(), dialog->screen()->geometry().size());
        EXPECT_GT(dialog->Geometry().tileWidth, tile);
        fullScreen();
        EXPECT_FALSE(dialog->isFullScreen());
        EXPECT_EQ(dialog->Geometry().tileWidth, tile);
        EXPECT_EQ(dialog->size(), size);

        if (t.menu) {
            dialog->OnSysCommand(SystemCommand::Quit);
        } else {
            QTest::keyClick(keys, Qt::Key_Q, Qt::ControlModifier);
        }
        QApplication::processEvents();
        EXPECT_FALSE(dialog->isVisible());
        // Closing by Quit keeps what a close keeps: the level in play.
        EXPECT_EQ(ReadSetting(Setting::LevelNumber), 1);
    }
}

// A message at start-up waits until the window is on the screen, so that it sits over the window.
TEST_F(MainDialogTest, MessagesAtStartUpSitOverTheWindow) {
    WriteProfileString("collectionFname", folder.filePath("missing.fvs"));
    StartOptions options;
    options.fileDialogs = FileDialogKind::Widget;
    MainDialog dialog(options);
    ASSERT_EQ(closer.messages.size(), 1);
    ASSERT_TRUE(closer.messageOffsets[0].has_value()) << "shown before the window";
    EXPECT_LE(closer.messageOffsets[0]->manhattanLength(), 4);
}

// A word about something done (the level copied) shows for a while and goes with the level it was about.
TEST_F(MainDialogTest, PassingWordsGoWithTheirLevel) {
    WriteProfileString("collectionFname", Write("two.fvs", QByteArray(Corridor) + "\n" + Corridor));
    auto dialog = Open();
    auto* band = dialog->findChild<QLabel*>("statusMessage");
    ASSERT_NE(band, nullptr);
    dialog->OnSysCommand(SystemCommand::CopyLevel);
    EXPECT_EQ(dialog->StatusMessage(), "Level 1 copied to the clipboard as text");
    EXPECT_TRUE(band->isVisible());
    dialog->Controller().StepLevel(+1, false);
    QApplication::processEvents();
    EXPECT_EQ(dialog->StatusMessage(), "");
    EXPECT_FALSE(band->isVisible());

    dialog->OnSysCommand(SystemCommand::CopyLevel);
    EXPECT_EQ(dialog->StatusMessage(), "Level 2 copied to the clipboard as text");
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->StatusMessage().isEmpty(); }, 9000));
    EXPECT_FALSE(band->isVisible());
}

// A record file held by another running game: the player is told, and the player box says play is not saved
// rather than showing its first command.
TEST_F(MainDialogTest, ARecordFileInUseLeavesPlayNotSaved) {
    WriteProfileString("collectionFname", Write("corridor.fvs", Corridor));
    QDir().mkpath(DataFile(""));
    PlayerFile other;
    ASSERT_EQ(other.Create(DataFile("default.fvpr").toStdString()), 0);
    auto dialog = Open();
    ASSERT_EQ(closer.messages.size(), 1);
    EXPECT_TRUE(closer.messages[0].contains("locked by another running game")) << closer.messages[0].toStdString();
    EXPECT_EQ(Text(*dialog, ControlId::PlayerCombo), NotSavedPlayerText);
}
