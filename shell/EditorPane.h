// The level editor over the main window: a tool strip, the board view to draw on, and a side strip with the
// checks and the solver's answer, all of it drawn from the Qt-free LevelDraft.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/LevelChecks.h"
#include "editor/LevelDraft.h"
#include "play/SolverTask.h"
#include "records/CollectionSave.h"
#include "shell/BoardGeometry.h"
#include "shell/Skin.h"
#include "shell/SkinTileTable.h"

class QLabel;
class QToolButton;
class EditorBoardView;

// Where the level being edited comes from, which says where it can be saved.
struct EditorSource {
    QString path;               // the collection file; empty for none
    std::int32_t level = 0;     // the level's number there; 0 for a new level
    FileStamp stamp;            // the file as it was loaded
    std::string pastedText;     // a collection pasted from the clipboard, saved whole as a new collection
    bool players = false;       // the collection file is the player's own: not one of the game's, and writable
};

// Where the save dialog may put the level: its own place, the end of its collection, the player's own
// collection in the data folder, or a new collection.
enum class SaveTarget { Replace, Append, MyLevels, NewCollection };

// What the save dialog offers for the level in hand.
struct SaveOffer {
    std::vector<SaveTarget> targets;  // in the dialog's order
    SaveTarget chosen = SaveTarget::NewCollection;
    QString author;        // the author the dialog starts with
    QString folder;        // where a new collection's file dialog opens
};

// What the pane needs of the window to draw the board as the game does.
struct EditorLook {
    std::function<const Skin&(std::int32_t tileWidth, std::int32_t tileHeight)> skinAt;
    const TileTable* tileTable = nullptr;
    TileSize naturalTile;
    bool zoom = true;         // the window's ZoomBoard option: fill the area, else the skin's own size
    bool wholeSteps = true;   // tiles meet on whole pixels at every size
};

// What the solver knows of the drawing.
enum class SolverState { Waiting, Searching, Fewest, Solvable, NoSolution, GaveUp };

class EditorPane : public QWidget {
public:
    EditorPane(QWidget* parent, std::function<EditorLook()> look);
    ~EditorPane() override;

    // Starts editing the draft; whatever was edited before is dropped.
    void Open(std::unique_ptr<LevelDraft> draft, const EditorSource& source);
    LevelDraft& Draft() { return *draft; }
    const EditorSource& Source() const { return source; }

    EditTool Tool() const { return tool; }
    void SetTool(EditTool chosen);
    void Undo();
    void Redo();
    // A stroke with the current tool over these cells (Board coordinates of the drawing as it is then).
    void PaintStroke(EditTool with, const std::vector<CellPoint>& cells);

    // The checks as the side strip shows them.
    const std::vector<LevelFinding>& Findings() const { return findings; }
    SolverState Solver() const { return solverState; }
    std::int32_t SolverPushes() const { return solverPushes; }
    QString SideText() const;
    // The board view, for tests that click on it; and where a cell of the drawing lies in it.
    QWidget* BoardView() const;
    QPoint CellCentre(std::int32_t column, std::int32_t row);

    // The level's text as a collection of one level; empty, with the reason in why, when it cannot be written.
    std::string LevelText(QString* why = nullptr) const;
    // Saves with the given texts; a NewCollection goes to path, the others to the source's file. On success
    // the source becomes the saved level. The result's message says why nothing was saved.
    SaveResult Save(SavePlace place, const QString& path, const QString& title, const QString& author);
    // Adds the level at the end of the player's own collection in the data folder, made when missing.
    SaveResult SaveToMyLevels(const QString& title, const QString& author);
    // The player's own collection (in the data folder) and the author of their last save, from the window.
    void SetPlayersPlaces(const QString& myLevelsPath, const QString& lastAuthor);
    SaveOffer Offer() const;
    // Whether something was drawn since the level was opened or saved.
    bool Changed() const;

    // An unsaved drawing is kept in the file at path (written half a second after each edit, removed once
    // saved or given up), so that a game ended without a save gives it back. Empty: nothing is kept.
    void KeepDrawingAt(const QString& path);
    // Writes the drawing now if it is unsaved (else removes the kept one); false when it could not be kept.
    bool KeepNow();
    // The player gave the drawing up: the kept one goes too.
    void ForgetKept();
    // A drawing kept by an earlier game, not offered back yet; until it is, nothing is kept over it.
    bool HasEarlierDrawing() const;
    // Opens the kept drawing, unsaved, with the collection and level it came from; false (and the file
    // removed) when it cannot be read.
    // False, with problem in words for the player, when it cannot be read; it is then set aside.
    bool OpenKept(QString& problem);

    // The window's part: play the level's text, close the pane, take a saved level into play.
    std::function<void(const std::string& text)> onTest;
    std::function<void()> onClose;
    std::function<void(const QString& path, std::int32_t level)> onSaved;
    // A save went through with this author, for the next save's dialog.
    std::function<void(const QString& author)> onAuthorUsed;

    // The board view's drawing, called by it.
    void PaintBoardView(QPainter& painter, const QRect& area);
    void BoardPress(const QPoint& at, Qt::MouseButton button);
    void BoardMove(const QPoint& at);
    void BoardRelease();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Edited();
    void StartSolver();
    void PollSolver();
    void RefreshSide();
    void RunTest();
    void RunSaveDialog();
    // After a save to target: the source becomes the saved level, the kept drawing goes.
    void SavedAt(const QString& target, const SaveResult& result, const QString& author);
    QString myLevels;
    QString lastAuthor;
    void RequestClose();
    void UpdateGeometry(const QRect& area);

    std::function<EditorLook()> look;
    std::unique_ptr<LevelDraft> draft;
    EditorSource source;
    EditTool tool = EditTool::Wall;
    std::uint64_t savedRevision = 0;
    BoardGeometry geometry;
    CellPoint lastPainted{-1, -1};
    bool drawing = false;

    std::vector<LevelFinding> findings;
    SaveCheck saveCheck;
    SolverTask solver;
    SolverState solverState = SolverState::Waiting;
    std::int32_t solverPushes = 0;
    QTimer pollTimer;
    QString keptPath;
    QTimer keepTimer;
    bool earlierKept = false;
    QString keptProblem;  // why the last keep failed; empty once one works

    EditorBoardView* view = nullptr;
    QLabel* side = nullptr;
    std::vector<QToolButton*> toolButtons;
    QToolButton* undoButton = nullptr;
    QToolButton* redoButton = nullptr;
};

// The side strip's words for a SaveProblem.
QString SaveProblemText(const SaveCheck& check);
