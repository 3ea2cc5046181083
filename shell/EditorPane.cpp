// The level editor's window part: it forwards clicks and keys to the LevelDraft, draws it with the game's
// painter, and shows the checks and a background solver's answer after every stroke.
#include "shell/EditorPane.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>

#include <limits>
#include <map>

#include "editor/KeptDrawing.h"
#include "records/TextEncoding.h"
#include "records/WholeFile.h"
#include "shell/BoardPainter.h"

// The drawing surface: it only hands its paint and mouse events to the pane.
class EditorBoardView : public QWidget {
public:
    // The view is a child of the pane, so Qt deletes it with the pane. With mouse tracking off,
    // move events arrive only while a button is held, so BoardMove sees drags only. The view takes
    // no focus, so keys go to the pane, which takes focus itself on a press. It may be opaque
    // because PaintBoardView fills the whole area before drawing.
    explicit EditorBoardView(EditorPane* pane) : QWidget(pane), pane(pane) {
        setMouseTracking(false);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // The whole view rectangle is handed over each time, so the pane recomputes its geometry from
    // the view's current size at every paint.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        pane->PaintBoardView(painter, rect());
    }
    // The position is rounded to whole pixels in the view's own coordinates, and the button goes
    // along so that the right button can erase.
    void mousePressEvent(QMouseEvent* event) override { pane->BoardPress(event->position().toPoint(), event->button()); }
    void mouseMoveEvent(QMouseEvent* event) override { pane->BoardMove(event->position().toPoint()); }
    // The release carries no button: any release ends whatever stroke is under way.
    void mouseReleaseEvent(QMouseEvent*) override { pane->BoardRelease(); }

private:
    // Not owned: the pane is the parent and outlives the view.
    EditorPane* pane;
};

namespace {

// How often the side strip asks the solver how far it got.
constexpr int PollMs = 100;
// An edit is kept on disk this long after it, so a stroke's many cells make one write.
constexpr int KeepAfterMs = 500;
// The most bytes OpenKept will read back from the kept file, 16 MiB.
constexpr std::uint64_t KeptLargestBytes = 16 * 1024 * 1024;

// One row per tool: its button text, its letter key, and the letter shown in the tooltip.
struct ToolInfo {
    EditTool tool;
    const char* name;
    Qt::Key key;
    const char* keyName;
};

// The order matters twice. The constructor pushes the buttons in this order, and SetTool pairs
// toolButtons[k] with Tools[k]. The digit keys also follow it, so 1 is Wall, 3 is Box and 7 is
// Erase.
constexpr ToolInfo Tools[] = {
    {EditTool::Wall, "Wall", Qt::Key_W, "W"},
    {EditTool::Floor, "Floor", Qt::Key_F, "F"},
    {EditTool::Box, "Box", Qt::Key_B, "B"},
    {EditTool::Target, "Target", Qt::Key_T, "T"},
    {EditTool::BoxOnTarget, "Box on target", Qt::Key_X, "X"},
    {EditTool::Person, "Person", Qt::Key_P, "P"},
    {EditTool::Erase, "Erase", Qt::Key_E, "E"},
};

// Four kinds get the pane's own words. A CountMismatch, like any other value, falls through to
// FindingText with a full stop added.
QString FindingWords(const LevelFinding& finding) {
    switch (finding.kind) {
    case FindingKind::NoPerson: return QStringLiteral("No person: put one down with P.");
    case FindingKind::DeadBox: return QStringLiteral("A box (ringed in red) starts where it can reach no target.");
    case FindingKind::PersonOutside: return QStringLiteral("The person stands outside the walls.");
    case FindingKind::MissingWall: return QStringLiteral("Missing wall: the person can walk off the level.");
    case FindingKind::CountMismatch: break;
    }
    return QString::fromStdString(FindingText(finding)) + QLatin1Char('.');
}

// The number comes from QString::number, so it has no locale grouping: 1 gives "1 push", 12 gives
// "12 pushes".
QString Pushes(std::int32_t n) { return QString::number(n) + (n == 1 ? QStringLiteral(" push") : QStringLiteral(" pushes")); }

}  // namespace

// None gives an empty string. The row problems put check.row into the text just as it is. The
// final return covers values outside the enum.
QString SaveProblemText(const SaveCheck& check) {
    switch (check.problem) {
    case SaveProblem::None: return {};
    case SaveProblem::Empty: return QStringLiteral("Nothing is drawn yet.");
    case SaveProblem::NoPerson: return QStringLiteral("A level without a person cannot be saved or played.");
    case SaveProblem::RowWithoutWall:
        return QStringLiteral("Row %1 is empty: a level's rows must follow one another.").arg(check.row);
    case SaveProblem::PieceBeforeWall:
        return QStringLiteral("Row %1 must begin with a wall: nothing may stand left of it.").arg(check.row);
    }
    return {};
}

// A blank LevelDraft is made at once so that draft is never null, even before Open. The layout
// puts the tool strip above a row holding the board view and the side strip.
EditorPane::EditorPane(QWidget* parent, std::function<EditorLook()> lookOfWindow)
    : QWidget(parent), look(std::move(lookOfWindow)), draft(std::make_unique<LevelDraft>()) {
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Level editor"));

    auto* strip = new QHBoxLayout;
    // A QButtonGroup is exclusive by default, so checking one tool button unchecks the others.
    auto* group = new QButtonGroup(this);
    for (const ToolInfo& info : Tools) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromLatin1(info.name));
        button->setToolTip(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(info.name), QString::fromLatin1(info.keyName)));
        button->setCheckable(true);
        // Buttons take no focus, so after a click the keyboard focus stays with the pane and its
        // key shortcuts keep working.
        button->setFocusPolicy(Qt::NoFocus);
        group->addButton(button);
        // The tool is copied into the lambda by value; info is only the loop's reference.
        const EditTool t = info.tool;
        connect(button, &QToolButton::clicked, this, [this, t] { SetTool(t); });
        strip->addWidget(button);
        // Pushed in Tools order, which SetTool relies on.
        toolButtons.push_back(button);
    }
    strip->addSpacing(12);
    // The lambda captures strip by reference and is used only inside the constructor. It returns
    // the button so Undo and Redo can be enabled or disabled in Edited.
    auto addCommand = [&](const QString& text, const QString& tip, auto handler) {
        auto* button = new QToolButton(this);
        button->setText(text);
        button->setToolTip(tip);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, handler);
        strip->addWidget(button);
        return button;
    };
    undoButton = addCommand(QStringLiteral("Undo"), QStringLiteral("Undo (Ctrl+Z)"), [this] { Undo(); });
    redoButton = addCommand(QStringLiteral("Redo"), QStringLiteral("Redo (Ctrl+Y)"), [this] { Redo(); });
    strip->addStretch(1);
    addCommand(QStringLiteral("Test"), QStringLiteral("Play the level (Ctrl+T); Ctrl+E comes back"), [this] { RunTest(); });
    addCommand(QStringLiteral("Save..."), QStringLiteral("Save the level (Ctrl+S)"), [this] { RunSaveDialog(); });
    addCommand(QStringLiteral("Close"), QStringLiteral("Back to the game (Esc)"), [this] { RequestClose(); });

    view = new EditorBoardView(this);
    side = new QLabel(this);
    side->setWordWrap(true);
    side->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    side->setTextFormat(Qt::RichText);
    // The side strip has a fixed width so its rich text wraps, and the board view gets the
    // remaining width through its stretch factor.
    side->setFixedWidth(220);
    side->setMargin(6);
    side->setAccessibleName(QStringLiteral("Checks"));

    auto* middle = new QHBoxLayout;
    middle->addWidget(view, 1);
    middle->addWidget(side);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addLayout(strip);
    column->addLayout(middle, 1);

    // The timer is single shot and Edited restarts it at each edit, so a run of edits less than
    // 500 ms apart ends in one write.
    keepTimer.setSingleShot(true);
    keepTimer.setInterval(KeepAfterMs);
    connect(&keepTimer, &QTimer::timeout, this, [this] { KeepNow(); });
    // This timer repeats, and runs only while a search is under way.
    pollTimer.setInterval(PollMs);
    connect(&pollTimer, &QTimer::timeout, this, [this] { PollSolver(); });
    // Done last, once toolButtons is filled, so the Wall button starts checked.
    SetTool(EditTool::Wall);
}

// The background search is stopped before the members it reports to are destroyed.
EditorPane::~EditorPane() { solver.Cancel(); }

// savedRevision takes the new draft's revision, so Changed() is false until an edit. drawing is
// reset so that a stroke begun on the old draft stops. Edited then recomputes checks, restarts the
// solver and arms the keep timer.
void EditorPane::Open(std::unique_ptr<LevelDraft> fresh, const EditorSource& from) {
    draft = std::move(fresh);
    source = from;
    savedRevision = draft->Revision();
    drawing = false;
    Edited();
}

void EditorPane::SetTool(EditTool chosen) {
    tool = chosen;
    // Each button is set or cleared by comparing its own Tools row with the chosen tool; this is
    // what keeps a key choice and the strip in step.
    for (std::size_t k = 0; k < toolButtons.size(); ++k) toolButtons[k]->setChecked(Tools[k].tool == chosen);
}

// Edited runs only when the draft reports that something was undone, so an empty history neither
// restarts the solver nor arms the keep timer.
void EditorPane::Undo() {
    if (draft->Undo()) Edited();
}

void EditorPane::Redo() {
    if (draft->Redo()) Edited();
}

// The cells form one stroke, so one undo takes them all back, and the checks and solver run once
// at the end, as after a mouse drag.
void EditorPane::PaintStroke(EditTool with, const std::vector<CellPoint>& cells) {
    draft->BeginStroke(with);
    for (CellPoint cell : cells) draft->Paint(cell.column, cell.row);
    draft->EndStroke();
    Edited();
}

// Any edit, undo or redo changes the revision, so undoing back to the saved picture can still
// count as changed.
bool EditorPane::Changed() const { return draft->Revision() != savedRevision; }

void EditorPane::KeepDrawingAt(const QString& path) {
    keptPath = path;
    // A file already at path belongs to an earlier game. While earlierKept is set, KeepNow leaves
    // it alone until OpenKept or ForgetKept clears the flag.
    earlierKept = !path.isEmpty() && QFileInfo(path).isFile();
}

// The timer is stopped first, so a direct call does not lead to a second write half a second
// later. When the draft is unchanged, the kept file is removed and the call reports true without
// checking the removal.
bool EditorPane::KeepNow() {
    keepTimer.stop();
    if (keptPath.isEmpty() || earlierKept) return false;
    if (!Changed()) {
        QFile::remove(keptPath);
        return true;
    }
    // The kept file's folder is made first, since it may not exist yet.
    QDir().mkpath(QFileInfo(keptPath).absolutePath());
    // A level of a pasted collection has no file to go back to: it comes back as a new level.
    const std::int32_t level = source.path.isEmpty() ? 0 : source.level;
    const std::string text = KeptDrawingText(*draft, QFile::encodeName(source.path).toStdString(), level, source.stamp);
    const FileResult written = WriteWholeFile(QFile::encodeName(keptPath).toStdString(), text);
    // Said in the side panel while it lasts, rather than in a message at every edit; it goes when a later
    // keep works.
    const QString problem = written.Ok() ? QString() : QString::fromStdString(DescribeFileResult(written));
    // The side strip is redrawn only when the problem text changes, so the same failure at every
    // edit does not rebuild it.
    if (problem != keptProblem) {
        keptProblem = problem;
        RefreshSide();
    }
    return written.Ok();
}

// Clearing earlierKept lets later edits be kept at this path again.
void EditorPane::ForgetKept() {
    keepTimer.stop();
    earlierKept = false;
    if (!keptPath.isEmpty()) QFile::remove(keptPath);
}

// The file is checked again because it may have gone since KeepDrawingAt looked.
bool EditorPane::HasEarlierDrawing() const { return earlierKept && QFileInfo(keptPath).isFile(); }

bool EditorPane::OpenKept(QString& problem) {
    problem.clear();
    KeptDrawing kept;
    // A kept drawing is small; a file far larger than any is not one.
    std::string bytes;
    // A failed read leaves kept at its default, with no draft, and so takes the path below.
    const FileResult read = ReadWholeFile(QFile::encodeName(keptPath).toStdString(), KeptLargestBytes, bytes);
    if (read.Ok()) kept = ReadKeptDrawing(bytes);
    if (!kept.draft) {
        // Set aside, not deleted: it may still hold the player's work for another way to bring back.
        const QString why = read.Ok() ? QStringLiteral("it is not a drawing the game keeps")
                                      : QString::fromStdString(DescribeFileResult(read));
        // Any earlier .damaged file is removed first, because QFile::rename fails when its target
        // exists.
        const QString aside = keptPath + QStringLiteral(".damaged");
        QFile::remove(aside);
        if (QFile::rename(keptPath, aside)) {
            problem = QStringLiteral("The drawing left unsaved when the game last ended cannot be opened: %1.\n"
                                     "It is set aside as %2.").arg(why, aside);
        } else {
            problem = QStringLiteral("The drawing left unsaved when the game last ended cannot be opened: %1.\n"
                                     "It is left where it is, and new drawings are not kept for a crash until it "
                                     "is moved away.").arg(why);
            // A file that could not be moved is not written over by the next drawing.
            keptProblem = problem;
            // With keptPath empty, KeepNow returns false and Edited no longer arms the keep timer,
            // so the unmovable file stays as it is. keptProblem puts the reason in the side strip.
            keptPath.clear();
        }
        earlierKept = false;
        return false;
    }
    // The flag is cleared before Open, because Open runs Edited, and the keep that follows must be
    // allowed to write.
    earlierKept = false;
    Open(std::move(kept.draft), EditorSource{QFile::decodeName(QByteArray::fromStdString(kept.sourcePath)), kept.level, kept.stamp, {}});
    // Never saved: it stays unsaved, and kept, until the player saves it or gives it up.
    savedRevision = std::numeric_limits<std::uint64_t>::max();
    return true;
}

// The order matters: checks and the save check are computed before RefreshSide reads them, and
// StartSolver sets the solver state shown in the same refresh. The view repaints last, with the
// dead-box rings from the new findings.
void EditorPane::Edited() {
    if (!keptPath.isEmpty()) keepTimer.start();
    findings = CheckLevel(draft->Picture());
    saveCheck = draft->CheckSave();
    undoButton->setEnabled(draft->CanUndo());
    redoButton->setEnabled(draft->CanRedo());
    StartSolver();
    RefreshSide();
    view->update();
}

// Each call cancels any running search and clears the push count. A drawing with no person, where
// personCell is negative, is not searched at all.
void EditorPane::StartSolver() {
    solver.Cancel();
    solverPushes = 0;
    if (draft->Picture().personCell < 0) {
        solverState = SolverState::Waiting;
        pollTimer.stop();
        return;
    }
    // The search reads its own copy, so drawing goes on while it runs; the next stroke cancels it.
    solver.Start(draft->Picture(), GameSearchOptions(SearchGoal::Solve));
    solverState = SolverState::Searching;
    pollTimer.start();
}

// With no result yet, the strip is refreshed so the position count moves every 100 ms. Once the
// task is no longer active, polling stops.
void EditorPane::PollSolver() {
    SolveResult result;
    if (!solver.TakeResult(result)) {
        if (!solver.Active()) pollTimer.stop();
        RefreshSide();
        return;
    }
    pollTimer.stop();
    switch (result.outcome) {
    case SolveOutcome::Solved:
        // A proven answer counts as the fewest pushes; an unproven one counts as a solution found
        // so far.
        solverState = result.proven ? SolverState::Fewest : SolverState::Solvable;
        solverPushes = result.pushes;
        break;
    case SolveOutcome::NoSolution: solverState = SolverState::NoSolution; break;
    case SolveOutcome::GaveUp: solverState = SolverState::GaveUp; break;
    // A stopped search is shown as waiting again.
    case SolveOutcome::Stopped: solverState = SolverState::Waiting; break;
    }
    RefreshSide();
}

QString EditorPane::SideText() const {
    QString text = QStringLiteral("<b>Checks</b><ul style='margin-left:-20px'>");
    // "Nothing to report" appears only when there are no findings and no save problem.
    if (findings.empty() && saveCheck.problem == SaveProblem::None) text += QStringLiteral("<li>Nothing to report.</li>");
    // Findings are HTML-escaped because the label renders rich text.
    for (const LevelFinding& finding : findings) text += QStringLiteral("<li>%1</li>").arg(FindingWords(finding).toHtmlEscaped());
    // A missing person is already named above.
    if (saveCheck.problem != SaveProblem::None && saveCheck.problem != SaveProblem::NoPerson)
        text += QStringLiteral("<li>%1</li>").arg(SaveProblemText(saveCheck).toHtmlEscaped());
    text += QStringLiteral("</ul><b>Solver</b><br>");
    switch (solverState) {
    case SolverState::Waiting: text += QStringLiteral("waits for a person"); break;
    case SolverState::Searching:
        // The position count uses the user's locale, so it shows grouping separators.
        text += QStringLiteral("still searching (%1 positions)").arg(QLocale().toString(static_cast<qulonglong>(solver.Positions())));
        break;
    case SolverState::Fewest: text += QStringLiteral("solvable in %1 (fewest)").arg(Pushes(solverPushes)); break;
    case SolverState::Solvable: text += QStringLiteral("solvable, %1 so far").arg(Pushes(solverPushes)); break;
    case SolverState::NoSolution: text += QStringLiteral("no solution"); break;
    case SolverState::GaveUp: text += QStringLiteral("no answer within the time limit"); break;
    }
    // The reason is escaped and sits inside a sentence, so it should read as a clause ending in
    // its own full stop.
    if (!keptProblem.isEmpty())
        text += QStringLiteral("<br><br><b>Not kept</b><br>The drawing could not be kept for a crash: %1 Save it to keep it.")
                    .arg(keptProblem.toHtmlEscaped());
    text += QStringLiteral("<br><br><b>Keys</b><br>W F B T X P E: tools<br>right button: erase<br>"
                           "Ctrl+Z / Ctrl+Y: undo / redo<br>Ctrl+T: test, Ctrl+E: back<br>Ctrl+S: save, Esc: close");
    return text;
}

void EditorPane::RefreshSide() { side->setText(SideText()); }

QWidget* EditorPane::BoardView() const { return view; }

// The geometry is recomputed from the view's current rectangle first, so the answer is right even
// before any paint. The centre uses integer halves: a cell from 40 to 80 gives 60.
QPoint EditorPane::CellCentre(std::int32_t column, std::int32_t row) {
    UpdateGeometry(view->rect());
    const PixelRect r = geometry.CellRect(column, row);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The area becomes a PixelRect with exclusive right and bottom edges, because QRect's are
// inclusive: an 800-pixel-wide view from 0 gives right() 799, stored as 800.
void EditorPane::UpdateGeometry(const QRect& area) {
    const EditorLook l = look();
    const Board& board = draft->Picture();
    ZoomRequest request;
    request.boardWidth = board.width;
    request.boardHeight = board.height;
    request.naturalTileWidth = l.naturalTile.width;
    request.naturalTileHeight = l.naturalTile.height;
    request.area = {area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    request.wholeSteps = l.wholeSteps;
    if (l.zoom) {
        geometry.ZoomToArea(request);
        return;
    }
    // At the skin's own size the drawing sits in the middle when it fits and at the top left when not.
    geometry.tileWidth = l.naturalTile.width;
    geometry.tileHeight = l.naturalTile.height;
    geometry.boardColOffset = 0;
    geometry.boardRowOffset = 0;
    const PixelRect all = geometry.BoardRect(board.width, board.height);
    geometry.originX = std::max(0, (area.width() - (all.right - all.left)) / 2) - all.left;
    geometry.originY = std::max(0, (area.height() - (all.bottom - all.top)) / 2) - all.top;
}

// The background is filled first, which the view's opaque attribute needs. Without a skin or tile
// table, only the background is shown.
void EditorPane::PaintBoardView(QPainter& painter, const QRect& area) {
    painter.fillRect(area, palette().window());
    UpdateGeometry(area);
    const EditorLook l = look();
    if (!l.skinAt || !l.tileTable) return;
    // The device pixel ratio is rounded to a whole factor of at least 1, so 1.5 gives 2. The board
    // is drawn at that many device pixels per pixel and tagged with the ratio, so it lands at its
    // logical size.
    const std::int32_t factor = std::max(1, qRound(devicePixelRatioF()));
    const BoardGeometry scaled = geometry.Scaled(factor);
    PaintState state;
    state.board = &draft->Picture();
    QImage picture;
    // The clip is in device pixels, matching the scaled geometry.
    const PixelRect clip{0, 0, area.width() * factor, area.height() * factor};
    PaintBoard(scaled, l.skinAt(scaled.tileWidth, scaled.tileHeight), *l.tileTable, state, clip, picture);
    if (!picture.isNull()) {
        picture.setDevicePixelRatio(factor);
        painter.drawImage(QPoint(0, 0), picture);
    }
    // Boxes that can never reach a target are ringed, so the author sees which one the strip means.
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is a tenth of the tile width and at least 2: a 40-pixel tile gives 4. It uses the
    // unscaled geometry because the painter works in logical pixels.
    painter.setPen(QPen(QColor(220, 30, 30), std::max(2, geometry.tileWidth / 10)));
    const std::int32_t width = draft->Picture().width;
    for (const LevelFinding& finding : findings) {
        if (finding.kind != FindingKind::DeadBox) continue;
        // A cell index becomes column and row through the width: cell 23 on a width of 10 is
        // column 3, row 2.
        const PixelRect r = geometry.CellRect(finding.cell % width, finding.cell / width);
        painter.drawEllipse(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top).adjusted(1, 1, -1, -1));
    }
}

// Other buttons are ignored, so no stroke begins and BoardRelease does nothing. lastPainted is
// reset so that the first cell is painted even if it was the last cell of the stroke before. The
// right button always erases, whatever the tool.
void EditorPane::BoardPress(const QPoint& at, Qt::MouseButton button) {
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    setFocus(Qt::MouseFocusReason);
    drawing = true;
    lastPainted = {-1, -1};
    draft->BeginStroke(button == Qt::RightButton ? EditTool::Erase : tool);
    BoardMove(at);
}

// A point left of or above the view is skipped. A cell equal to the last one is skipped, so each
// cell the pointer enters is painted once. Only the view repaints during a drag; the checks and
// the solver wait for the release.
void EditorPane::BoardMove(const QPoint& at) {
    if (!drawing || at.x() < 0 || at.y() < 0) return;
    CellPoint cell = geometry.CellFromPoint(at.x(), at.y());
    if (cell == lastPainted) return;
    lastPainted = cell;
    const std::int32_t width = draft->Picture().width;
    if (draft->Paint(cell.column, cell.row)) {
        // The drawing may have grown under the pointer: the painted cell is where the pointer stays.
        if (draft->Picture().width != width) lastPainted = {-1, -1};
        view->update();
    }
}

// The guard ignores a release with no stroke begun, such as after a middle-button press. Each
// stroke ends with exactly one Edited.
void EditorPane::BoardRelease() {
    if (!drawing) return;
    drawing = false;
    draft->EndStroke();
    Edited();
}

// An empty string is the failure signal, so callers test text.empty(). Each row ends in a newline,
// then optional Title and Author lines follow: three rows and a title give four lines.
std::string EditorPane::LevelText(QString* why) const {
    const SaveCheck check = draft->CheckSave();
    if (check.problem != SaveProblem::None) {
        if (why) *why = SaveProblemText(check);
        return {};
    }
    std::string text;
    for (const std::string& row : draft->Rows()) text += row + "\n";
    if (!draft->title.empty()) text += "Title: " + draft->title + "\n";
    if (!draft->author.empty()) text += "Author: " + draft->author + "\n";
    return text;
}

// The reason from LevelText follows the message's first line. onTest may be unset, and then
// nothing happens.
void EditorPane::RunTest() {
    QString why;
    const std::string text = LevelText(&why);
    if (text.empty()) {
        QMessageBox::information(this, QStringLiteral("Test"), QStringLiteral("The level cannot be played yet.\n") + why);
        return;
    }
    if (onTest) onTest(text);
}

// Only a changed drawing asks first. Declining returns with the editor still open; accepting
// removes the kept file. In every closing path the search and the polling stop before onClose
// runs.
void EditorPane::RequestClose() {
    if (Changed()) {
        const auto answer = QMessageBox::question(this, QStringLiteral("Level editor"),
                                                  QStringLiteral("Leave the editor? What was drawn since the last save is lost."));
        if (answer != QMessageBox::Yes) return;
        ForgetKept();
    }
    solver.Cancel();
    pollTimer.stop();
    if (onClose) onClose();
}

void EditorPane::keyPressEvent(QKeyEvent* event) {
    // Only Ctrl, Shift and Alt count, so other modifier bits, such as the keypad flag, do not stop
    // a match.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int key = event->key();
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Z: Undo(); return;
        case Qt::Key_Y: Redo(); return;
        case Qt::Key_T: RunTest(); return;
        case Qt::Key_S: RunSaveDialog(); return;
        default: break;
        }
    }
    // Ctrl+Shift+Z also redoes.
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_Z) {
        Redo();
        return;
    }
    if (mods == Qt::NoModifier) {
        if (key == Qt::Key_Escape) {
            RequestClose();
            return;
        }
        for (const ToolInfo& info : Tools) {
            if (key == info.key) {
                SetTool(info.tool);
                return;
            }
        }
        // The digit keys run from 1 up to the number of tools: with seven tools, Key_7 is the last
        // and picks Erase.
        if (key >= Qt::Key_1 && key < Qt::Key_1 + static_cast<int>(std::size(Tools))) {
            SetTool(Tools[key - Qt::Key_1].tool);
            return;
        }
    }
    // Every key, handled or not, ends here or in a return above, so none goes up to the parent
    // window.
    event->accept();  // nothing of the game's keys may reach the window underneath
}
