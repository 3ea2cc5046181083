// The level editor in the window: drawing with the mouse and keys, the checks, testing, saving, and levels
// through the clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QToolButton>

#include "MainDialogFixture.h"
#include "editor/LevelDraft.h"
#include "records/Collection.h"
#include "shell/EditorPane.h"
#include "shell/Settings.h"
#include "shell/SystemMenu.h"

namespace {

// A drag over the cells with the tool the key chose, as a player draws it.
void DragOver(EditorPane& pane, Qt::Key toolKey, const std::vector<CellPoint>& cells) {
    QTest::keyClick(&pane, toolKey);
    QWidget* view = pane.BoardView();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, pane.CellCentre(cells.front().column, cells.front().row));
    for (CellPoint cell : cells) QTest::mouseMove(view, pane.CellCentre(cell.column, cell.row));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, pane.CellCentre(cells.back().column, cells.back().row));
}

std::string Joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

std::string ReadAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

TEST_F(MainDialogTest, EditorDrawsTestsSolvesAndSavesALevel) {
    const QString collection = Write("fixtures.fvs", Corridor);
    WriteProfileString("collectionFname", collection);
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    ASSERT_NE(c.View().board, nullptr);

    dialog->OnSysCommand(SystemCommand::NewLevel);
    EditorPane* pane = dialog->Editor();
    ASSERT_TRUE(pane->isVisible());
    // The window of a one-row level grows until no tool's caption is cut.
    for (const QToolButton* tool : pane->findChildren<QToolButton*>())
        EXPECT_GE(tool->width(), tool->sizeHint().width()) << tool->text().toStdString();
    // A corridor: walls above and below, the person, a box and a target between two walls.
    DragOver(*pane, Qt::Key_W, {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}});
    DragOver(*pane, Qt::Key_W, {{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}});
    DragOver(*pane, Qt::Key_W, {{3, 4}});
    DragOver(*pane, Qt::Key_W, {{8, 4}});
    DragOver(*pane, Qt::Key_P, {{4, 4}});
    DragOver(*pane, Qt::Key_B, {{5, 4}});
    // A count that does not match is reported at once.
    ASSERT_EQ(pane->Findings().size(), 1u);
    EXPECT_EQ(pane->Findings()[0].kind, FindingKind::CountMismatch);
    DragOver(*pane, Qt::Key_T, {{7, 4}});
    EXPECT_TRUE(pane->Findings().empty());
    // Undo takes the target away, redo puts it back.
    QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pane->Findings().size(), 1u);
    QTest::keyClick(pane, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(pane->Findings().empty());
    // The right button erases.
    QTest::mouseClick(pane->BoardView(), Qt::RightButton, Qt::NoModifier, pane->CellCentre(6, 6));
    const std::string drawn = Joined(pane->Draft().Rows());
    EXPECT_EQ(drawn,
              " # # # # # #\n"
              "# @ $   . #\n"
              " # # # # # #\n");

    // The solver answers in the background while drawing could go on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->Solver() != SolverState::Searching; }, 20000));
    EXPECT_EQ(pane->Solver(), SolverState::Fewest);
    EXPECT_EQ(pane->SolverPushes(), 2);
    EXPECT_TRUE(pane->SideText().contains("solvable in 2 pushes (fewest)"));

    // Test: the level is played as a collection of its own, and solved.
    QTest::keyClick(pane, Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(dialog->TestingLevel());
    EXPECT_FALSE(pane->isVisible());
    ASSERT_NE(c.View().board, nullptr);
    EXPECT_EQ(c.View().collection->SlotCount(), 2);
    for (int push = 0; push < 2; ++push) QTest::keyClick(dialog.get(), Qt::Key_Right);
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.View().mode == PlayMode::Solved; }, 3000));
    EXPECT_EQ(c.View().history, "KK");

    // Ctrl+E leaves the test: the collection played before is back, and the editor has the drawing as it was.
    QTest::keyClick(dialog.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(dialog->TestingLevel());
    ASSERT_TRUE(pane->isVisible());
    EXPECT_EQ(Joined(pane->Draft().Rows()), drawn);
    EXPECT_EQ(c.View().collection->SlotCount(), 3);

    // Saved at the end of the collection in play: the game goes on there at the new level.
    const std::string before = ReadAll(collection);
    const SaveResult saved = pane->Save(SavePlace::Append, {}, "Drawn", "Me");
    ASSERT_TRUE(saved.saved) << saved.message;
    EXPECT_EQ(saved.level, 3);
    EXPECT_EQ(ReadAll(collection).substr(0, before.size()), before);
    EXPECT_EQ(c.View().levelNo, 3u);
    EXPECT_EQ(c.View().level->title, "Drawn");
    EXPECT_EQ(c.View().level->author, "Me");
    std::vector<std::string> rows = pane->Draft().Rows();
    EXPECT_EQ(c.View().level->cells, BuildBoard(rows, 1)->cells);

    // A second save replaces that level; Esc then closes the editor without asking, as nothing is unsaved.
    DragOver(*pane, Qt::Key_W, {{6, 4}, {6, 3}});
    ASSERT_TRUE(pane->Changed());
    const SaveResult again = pane->Save(SavePlace::Replace, {}, "Drawn", "Me");
    ASSERT_TRUE(again.saved) << again.message;
    EXPECT_EQ(again.level, 3);
    EXPECT_EQ(c.View().collection->SlotCount(), 4);
    QTest::keyClick(pane, Qt::Key_Escape);
    EXPECT_FALSE(pane->isVisible());
    EXPECT_TRUE(closer.messages.isEmpty()) << closer.messages.join("\n").toStdString();
}

TEST_F(MainDialogTest, EditorRefusesAFileChangedSinceItWasLoaded) {
    const QString collection = Write("fixtures.fvs", Corridor);
    WriteProfileString("collectionFname", collection);
    auto dialog = Open();
    QTest::keyClick(dialog.get(), Qt::Key_E, Qt::ControlModifier);
    EditorPane* pane = dialog->Editor();
    ASSERT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->Source().level, 1);
    // Somebody else saves the file meanwhile, one second later by its clock.
    const QByteArray changed = QByteArray(Corridor) + "\n; changed\n";
    Write("fixtures.fvs", changed);
    QFile file(collection);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    file.close();
    const SaveResult result = pane->Save(SavePlace::Replace, {}, "T", "");
    EXPECT_FALSE(result.saved);
    EXPECT_NE(result.message.find("changed on disk"), std::string::npos) << result.message;
    EXPECT_EQ(ReadAll(collection), changed.toStdString());
}

TEST_F(MainDialogTest, LevelsTravelThroughTheClipboard) {
    const QString collection = Write("fixtures.fvs", Corridor);
    WriteProfileString("collectionFname", collection);
    auto dialog = Open();
    PlayController& c = dialog->Controller();
    dialog->OnSysCommand(SystemCommand::CopyLevel);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied.toStdString(),
              " # # # # # # #\n"
              "# . $     @ #\n"
              " # # # # # # #\n");

    // A whole collection pasted: played as a collection of its own, named after the clipboard.
    QGuiApplication::clipboard()->setText(QString::fromLatin1(Corridor));
    dialog->OnSysCommand(SystemCommand::OpenFromClipboard);
    ASSERT_NE(c.View().collection, nullptr);
    EXPECT_EQ(c.View().collection->SlotCount(), 3);
    EXPECT_TRUE(c.View().collectionPath.empty());
    EXPECT_EQ(Text(*dialog, ControlId::CollectionCombo), "Fixtures");
    // It is saved whole as a new collection, with the edited level in its place.
    c.SetLevel(2);
    dialog->OnSysCommand(SystemCommand::EditLevel);
    EditorPane* pane = dialog->Editor();
    ASSERT_TRUE(pane->isVisible());
    DragOver(*pane, Qt::Key_W, {{3, 3}});
    const QString saved = folder.filePath("pasted.fvs");
    const SaveResult result = pane->Save(SavePlace::NewCollection, saved, "", "Someone");
    ASSERT_TRUE(result.saved) << result.message;
    Collection reloaded;
    reloaded.Load(QFile::encodeName(saved).toStdString());
    ASSERT_EQ(reloaded.SlotCount(), 3);
    EXPECT_EQ(reloaded.title, "Fixtures");
    std::vector<std::string> rows = pane->Draft().Rows();
    EXPECT_EQ(reloaded.levels[2]->cells, BuildBoard(rows, 2)->cells);
    EXPECT_EQ(c.View().collectionPath, QFileInfo(saved).absoluteFilePath().toStdString());

    // Text without a level is refused with a message, and the game goes on.
    QGuiApplication::clipboard()->setText("just words");
    pane->hide();
    EXPECT_FALSE(dialog->OpenFromClipboard());
    EXPECT_EQ(c.View().collection->SlotCount(), 3);
}

// Closing with an unsaved drawing keeps it, without a question, and the next start offers it back on
// Ctrl+E: "Yes" opens it as it was, unsaved, with its way back to the collection; "No" gives it up. Only a
// drawing that cannot be kept needs the player's word before it is lost.
TEST_F(MainDialogTest, AnUnsavedDrawingIsKeptAtCloseAndOfferedBackAtTheNextStart) {
    for (const int answer : {int(QMessageBox::Yes), int(QMessageBox::No)}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "yes" : "no");
        WriteProfileString("collectionFname", Write("fixtures.fvs", Corridor));
        std::vector<std::uint8_t> drawn;
        {
            auto dialog = Open();
            dialog->OnSysCommand(SystemCommand::EditLevel);
            EditorPane* pane = dialog->Editor();
            // A box on a target beside the person, on the corridor's floor.
            const Board& picture = pane->Draft().Picture();
            const std::int32_t beside = picture.personCell - 1;
            pane->PaintStroke(EditTool::BoxOnTarget, {{beside % picture.width, beside / picture.width}});
            ASSERT_TRUE(pane->Changed());
            drawn = pane->Draft().Picture().cells;
            dialog->close();
            EXPECT_TRUE(closer.messages.isEmpty()) << closer.messages.value(0).toStdString();
            EXPECT_FALSE(dialog->isVisible());
        }
        auto dialog = Open();
        EXPECT_TRUE(dialog->StatusMessage().contains("Ctrl+E")) << dialog->StatusMessage().toStdString();
        closer.messageAnswer = answer;
        dialog->OnSysCommand(SystemCommand::EditLevel);
        closer.messageAnswer = QMessageBox::Ok;
        ASSERT_EQ(closer.messages.size(), 1);
        EXPECT_TRUE(closer.messages.takeFirst().contains("left unsaved"));
        EditorPane* pane = dialog->Editor();
        ASSERT_TRUE(pane->isVisible());
        EXPECT_EQ(pane->Draft().Picture().cells == drawn, answer == QMessageBox::Yes);
        EXPECT_EQ(pane->Changed(), answer == QMessageBox::Yes);
        if (answer == QMessageBox::Yes) {
            // Saved in place, the kept copy goes, and nothing is offered at the start after.
            EXPECT_TRUE(pane->Save(SavePlace::Replace, QString(), QStringLiteral("Walls"), QString()).saved);
        }
        dialog->close();
        dialog.reset();
        auto after = Open();
        after->OnSysCommand(SystemCommand::EditLevel);
        EXPECT_TRUE(closer.messages.isEmpty()) << closer.messages.value(0).toStdString();
    }
}

// A kept drawing that cannot be read is neither opened nor lost without a word: it is set aside beside
// its place, and the player is told why.
TEST_F(MainDialogTest, AKeptDrawingThatCannotBeReadIsSetAsideAndTold) {
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"not a drawing", "these are not the lines of a kept drawing\n", "not a drawing"},
        {"far too large", std::string(17 * 1024 * 1024, 'x'), "larger than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfileString("collectionFname", Write("fixtures.fvs", Corridor));
        QDir().mkpath(QFileInfo(DataFile("unsaved-drawing.txt")).absolutePath());
        {
            QFile kept(DataFile("unsaved-drawing.txt"));
            ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
            kept.write(c.bytes.data(), static_cast<qint64>(c.bytes.size()));
        }
        auto dialog = Open();
        closer.messageAnswer = QMessageBox::Yes;
        dialog->OnSysCommand(SystemCommand::EditLevel);
        closer.messageAnswer = QMessageBox::Ok;
        ASSERT_EQ(closer.messages.size(), 2);
        EXPECT_TRUE(closer.messages[0].contains("left unsaved"));
        EXPECT_TRUE(closer.messages[1].contains(c.says)) << closer.messages[1].toStdString();
        EXPECT_TRUE(closer.messages[1].contains(".damaged")) << closer.messages[1].toStdString();
        closer.messages.clear();
        EXPECT_FALSE(QFileInfo::exists(DataFile("unsaved-drawing.txt")));
        QFile aside(DataFile("unsaved-drawing.txt.damaged"));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.size(), static_cast<qint64>(c.bytes.size()));
        aside.close();
        aside.remove();
        dialog->close();
    }
}

TEST_F(MainDialogTest, ClosingTheWindowAsksBeforeADrawingThatCannotBeKeptIsLost) {
    WriteProfileString("collectionFname", Write("fixtures.fvs", Corridor));
    auto dialog = Open();
    dialog->OnSysCommand(SystemCommand::NewLevel);
    EditorPane* pane = dialog->Editor();
    // Its place lies under a file, so no folder can be made for it.
    Write("a-file", "");
    pane->KeepDrawingAt(QDir(folder.path()).filePath("a-file/unsaved-drawing.txt"));
    pane->PaintStroke(EditTool::Wall, {{3, 3}, {4, 3}});
    ASSERT_TRUE(pane->Changed());
    // The side panel says so while it lasts, naming the file, instead of a message at every edit.
    EXPECT_FALSE(pane->KeepNow());
    EXPECT_TRUE(pane->SideText().contains("Not kept")) << pane->SideText().toStdString();
    EXPECT_TRUE(pane->SideText().contains("unsaved-drawing.txt")) << pane->SideText().toStdString();
    // The fixture's closer answers the question with anything but Yes.
    dialog->close();
    ASSERT_EQ(closer.messages.size(), 1);
    EXPECT_TRUE(closer.messages[0].contains("level editor")) << closer.messages[0].toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(pane->isVisible());
    EXPECT_TRUE(pane->Changed());
}

TEST_F(MainDialogTest, EditorPicture) {
    const QByteArray folderName = qgetenv("ZELVORIN_SHOT_DIR");
    if (folderName.isEmpty()) GTEST_SKIP() << "ZELVORIN_SHOT_DIR is not set";
    WriteProfileString("collectionFname", Write("fixtures.fvs", Corridor));
    auto dialog = Open();
    dialog->resize(900, 560);
    dialog->OnSysCommand(SystemCommand::NewLevel);
    EditorPane* pane = dialog->Editor();
    // A room with a gap in its right wall and a box in a corner it can never leave.
    pane->PaintStroke(EditTool::Wall, {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}});
    pane->PaintStroke(EditTool::Wall, {{3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}, {8, 7}, {9, 7}});
    pane->PaintStroke(EditTool::Wall, {{3, 4}, {3, 5}, {3, 6}, {9, 4}, {9, 6}});
    pane->PaintStroke(EditTool::Box, {{4, 4}, {6, 5}});
    pane->PaintStroke(EditTool::Target, {{7, 5}, {6, 6}});
    pane->PaintStroke(EditTool::Person, {{5, 6}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->Solver() != SolverState::Searching; }, 20000));
    QApplication::processEvents();
    EXPECT_TRUE(dialog->grab().save(QString::fromLocal8Bit(folderName) + "/editor.png"));
}

}  // namespace

// The save dialog never offers the game's own collections by default: a level from one goes to the player's
// own levels in the data folder, with the author of the player's last save rather than the game's team; a
// level of the player's own collection keeps its place, its author and its folder.
TEST_F(MainDialogTest, SavingOffersThePlayersOwnPlaces) {
    QDir(folder.path()).mkpath("levels");
    StartOptions options;
    options.bundledCollection = Write("levels/starter.fvs", QByteArray("Author: The Team\n") + Corridor);
    WriteProfileString("collectionFname", options.bundledCollection);
    auto dialog = Open(options);
    EditorPane* pane = dialog->Editor();
    const QString myLevels = DataFile("my-levels.fvs");
    const struct {
        const char* name;
        std::int32_t command;
        std::vector<SaveTarget> targets;
        const char* author;
        QString folder;
    } rows[] = {
        {"a level of the game's own", SystemCommand::EditLevel, {SaveTarget::MyLevels, SaveTarget::NewCollection}, "",
         QFileInfo(myLevels).absolutePath()},
        {"a new level beside the game's own", SystemCommand::NewLevel, {SaveTarget::MyLevels, SaveTarget::NewCollection},
         "", QFileInfo(myLevels).absolutePath()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        dialog->OnSysCommand(row.command);
        ASSERT_TRUE(pane->isVisible());
        const SaveOffer offer = pane->Offer();
        EXPECT_EQ(offer.targets, row.targets);
        EXPECT_EQ(offer.chosen, row.targets.front());
        EXPECT_EQ(offer.author.toStdString(), row.author);
        EXPECT_EQ(offer.folder, row.folder);
        QTest::keyClick(pane, Qt::Key_Escape);
    }

    // Saved to the player's own levels: the file is made in the data folder, the game goes on there, and the
    // author is offered again next time; there, the level keeps its place and its author.
    dialog->OnSysCommand(SystemCommand::EditLevel);
    const std::string bundledBefore = ReadAll(options.bundledCollection);
    const SaveResult saved = pane->SaveToMyLevels("Mine", "Ann");
    ASSERT_TRUE(saved.saved) << saved.message;
    EXPECT_EQ(ReadAll(options.bundledCollection), bundledBefore);
    EXPECT_TRUE(QFileInfo::exists(myLevels));
    EXPECT_EQ(dialog->Controller().View().collectionPath, QFileInfo(myLevels).absoluteFilePath().toStdString());
    EXPECT_EQ(GetProfileString("EditorAuthor", "?"), "Ann");
    const SaveOffer own = pane->Offer();
    EXPECT_EQ(own.targets, (std::vector<SaveTarget>{SaveTarget::Replace, SaveTarget::Append, SaveTarget::NewCollection}));
    EXPECT_EQ(own.author, "Ann");
    EXPECT_EQ(own.folder, QFileInfo(myLevels).absolutePath());
}
