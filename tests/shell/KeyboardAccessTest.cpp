// The window without a mouse: the menu's keys, the file commands' keys, Tab through the top bar, the labels'
// letters, the menu's letters and the names a screen reader says.
#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

#include <set>

#include "MainDialogFixture.h"
#include "shell/Settings.h"

namespace {

QWidget* Focused() { return QApplication::focusWidget(); }

// Sends a key to whatever has the focus, as the keyboard would.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* target = Focused() ? Focused() : QApplication::activeWindow();
    QTest::keyClick(target, key, modifiers);
    QApplication::processEvents();
}

}  // namespace

TEST_F(MainDialogTest, F10ShiftF10AndTheMenuKeyOpenTheMenu) {
    WriteProfileString("collectionFname", Write("corridor.fvs", Corridor));
    auto dialog = Open();
    QMenu* menu = dialog->SystemMenu();
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"F10", Qt::Key_F10, {}},
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
        {"Menu key", Qt::Key_Menu, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Press(c.key, c.modifiers);
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), menu);
        // The first item is chosen, so Enter or the arrows work at once.
        EXPECT_EQ(menu->activeAction(), menu->actions().constFirst());
        QTest::keyClick(menu, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(menu->isVisible());
    }
    // A letter in the open menu runs its item: Alt is not needed.
    Press(Qt::Key_F10);
    QTest::keyClick(menu, Qt::Key_M);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(closer.dialogTitles, QStringList{"Keys and mouse"});
}

TEST_F(MainDialogTest, CtrlOOpensTheCollectionDialogAndCtrlPThePlayerList) {
    const QString corridor = Write("corridor.fvs", Corridor);
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    ASSERT_EQ(c.View().collection, nullptr);

    QString title;
    closer.onFileDialog = [&title, corridor](QFileDialog& fileDialog) {
        title = fileDialog.windowTitle();
        Choose(corridor)(fileDialog);
    };
    Press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&c] { return c.View().collection != nullptr; }, 3000));
    EXPECT_EQ(title, "Select collection");
    EXPECT_EQ(Text(*dialog, ControlId::CollectionCombo), "Fixtures");
    // The board has the focus again once the window is active again.
    EXPECT_EQ(dialog->focusWidget(), dialog->Control(ControlId::TopBar));
    QApplication::setActiveWindow(dialog.get());

    // Ctrl+P opens the player box's list, as a click on the box does; another record file is looked for in the
    // data folder, and a name typed there makes the new player's file there, not where the game started.
    Press(Qt::Key_P, Qt::ControlModifier);
    auto* players = qobject_cast<QComboBox*>(dialog->Control(ControlId::PlayerCombo));
    ASSERT_TRUE(QTest::qWaitFor([players] { return players->view()->isVisible(); }, 3000));
    QString startFolder;
    closer.onFileDialog = [&](QFileDialog& fileDialog) {
        title = fileDialog.windowTitle();
        startFolder = fileDialog.directory().absolutePath();
        Choose("keyboard")(fileDialog);
    };
    players->view()->setCurrentIndex(players->model()->index(players->findText(OtherRecordFile), 0));
    QTest::keyClick(players->view(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return Text(*dialog, ControlId::PlayerCombo).startsWith("keyboard"); }, 3000));
    EXPECT_EQ(title, "Select a player");
    EXPECT_EQ(startFolder, QFileInfo(DataFile("")).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(DataFile("keyboard.fvpr")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("keyboard.fvpr")));
}

TEST_F(MainDialogTest, TabWalksThroughTheTopBarAndBackToTheBoard) {
    WriteProfileString("collectionFname", Write("corridor.fvs", Corridor));
    auto dialog = Open();
    QWidget* board = dialog->Control(ControlId::TopBar);
    const std::vector<QWidget*> ring = {board, dialog->Control(ControlId::CollectionCombo),
                                        dialog->Control(ControlId::LevelEdit), dialog->Control(ControlId::PlayerCombo),
                                        dialog->Control(MainDialog::SystemMenuButtonId)};
    ASSERT_EQ(Focused(), board);
    for (std::size_t i = 1; i <= ring.size(); ++i) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(Focused(), ring[i % ring.size()]) << i;
    }
    for (std::size_t i = ring.size(); i-- > 0;) {
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Focused(), ring[i]) << i;
    }

    // A box with the focus opens on Enter; Esc brings the focus back to the board without restarting.
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focused(), ring[1]);
    auto* combo = qobject_cast<QComboBox*>(ring[1]);
    Press(Qt::Key_Return);
    EXPECT_TRUE(combo->view()->isVisible());
    combo->hidePopup();
    QApplication::processEvents();
    Press(Qt::Key_Escape);
    EXPECT_EQ(Focused(), board);

    // The menu button opens its menu on Space.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(Focused(), ring[4]);
    Press(Qt::Key_Space);
    EXPECT_TRUE(dialog->SystemMenu()->isVisible());
    dialog->SystemMenu()->hide();

    // A game key with a box focused goes back to the board and plays.
    ring[3]->setFocus();
    Press(Qt::Key_H);
    Ticks(*dialog, 3);
    EXPECT_EQ(Focused(), board);
    EXPECT_EQ(dialog->Controller().View().history, "j");
}

TEST_F(MainDialogTest, LabelLettersTakeTheFocusToTheirControls) {
    auto dialog = Open();
    const struct {
        Qt::Key letter;
        int control;
    } cases[] = {
        {Qt::Key_C, ControlId::CollectionCombo},
        {Qt::Key_L, ControlId::LevelEdit},
        {Qt::Key_P, ControlId::PlayerCombo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        dialog->FocusTopBar();
        Press(c.letter, Qt::AltModifier);
        EXPECT_EQ(Focused(), dialog->Control(c.control));
    }
}

TEST_F(MainDialogTest, MenuLettersAreUniqueAndEveryControlHasAName) {
    auto dialog = Open();
    std::set<QChar> letters;
    for (const QAction* action : dialog->SystemMenu()->actions()) {
        if (action->isSeparator()) continue;
        const QString text = action->text();
        const qsizetype amp = text.indexOf('&');
        ASSERT_GE(amp, 0) << text.toStdString() << " has no letter";
        const QChar letter = text.at(amp + 1).toLower();
        EXPECT_TRUE(letters.insert(letter).second) << text.toStdString() << " repeats the letter " << letter.toLatin1();
    }

    // Every visible control of the window tells a screen reader what it is, by a name or by its own text.
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->parentWidget() != dialog.get()) continue;
        const auto* label = qobject_cast<QLabel*>(widget);
        const bool named = !widget->accessibleName().isEmpty() || (label && !label->text().isEmpty());
        EXPECT_TRUE(named) << widget->metaObject()->className() << " at " << widget->x() << "," << widget->y();
    }
}
