// The level browser dialog: the grid, its filter and search, record lookups in slices, and the statistics.
#include "shell/LevelBrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

#include "records/Collection.h"
#include "records/PlayerFile.h"
#include "records/RecordListing.h"
#include "records/TextEncoding.h"
#include "shell/CountText.h"
#include "shell/GameText.h"
#include "shell/LevelGridModel.h"
#include "shell/LevelTileDelegate.h"
#include "shell/ThreadHandOff.h"

namespace {

// One slice of lookups stays well inside the shortest tick of the play timer (10 ms).
constexpr qint64 SliceMilliseconds = 4;

// Formats with the user's locale grouping, so 12345 shows as "12,345" in an English locale.
QString Count(std::int64_t n) { return QLocale().toString(static_cast<qlonglong>(n)); }

// Why the game has no record file open. A look without the lock tells why the game was refused; a file
// that opens that way is one another running game holds.
QString NoMarksReason(const QString& path) {
    if (path.isEmpty()) return QStringLiteral("No player is chosen, so no level shows a solved mark.");
    // An Open that answers 0 is taken as success, so a file that opens read-only is reported as
    // Locked; any other answer takes the cause the failed open left in file.
    PlayerFile file;
    const FileCause cause =
        file.Open(QFile::encodeName(path).toStdString(), PlayerFile::Mode::ReadOnly) == 0 ? FileCause::Locked : file.Cause();
    return QStringLiteral("No solved marks: %1 cannot be used, as %2.")
        .arg(QFileInfo(path).fileName(), QString::fromLatin1(FileCauseText(cause)));
}

}  // namespace

// With no collection the entry list stays empty, so the grid shows nothing and the notice points
// to the Collection box.
LevelBrowser::LevelBrowser(const BrowserSource& from, QWidget* parent) : QDialog(parent), source(from) {
    setSizeGripEnabled(true);
    std::vector<LevelEntry> entries;
    if (source.collection) {
        for (const std::int32_t n : LevelNumbers(*source.collection)) {
            // The collection's levels are indexed by the level number itself, not by the entry's
            // position in the list.
            entries.push_back({n, FromGameText(source.collection->levels[static_cast<std::size_t>(n)]->title)});
            // Kept moves are in memory already, so every level gets its marks at once.
            if (source.kept) {
                const KeptMarks marks = source.kept(n);
                entries.back().inProgress = marks.inProgress;
                entries.back().snapshots = marks.snapshots;
            }
        }
    }
    // One progress slot per entry, in the same order as the model's Levels(), so LookUpSlice can
    // index both with one entry number.
    progress.resize(entries.size());

    model = new LevelGridModel(std::move(entries), this);
    tiles = new LevelTileDelegate(source.collection, source.skin, this);

    search = new QLineEdit(this);
    search->setPlaceholderText(QStringLiteral("Search titles"));
    search->setClearButtonEnabled(true);
    unsolvedOnly = new QCheckBox(QStringLiteral("&Unsolved only"), this);
    // Without a lookup there are no solved marks to filter on, so the box stays disabled.
    unsolvedOnly->setEnabled(static_cast<bool>(source.lookUp));
    auto* top = new QHBoxLayout;
    top->addWidget(search, 1);
    top->addWidget(unsolvedOnly);

    grid = new QListView(this);
    grid->setViewMode(QListView::IconMode);
    grid->setMovement(QListView::Static);
    grid->setResizeMode(QListView::Adjust);
    grid->setUniformItemSizes(true);
    grid->setWrapping(true);
    grid->setSpacing(4);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid->setModel(model);
    grid->setItemDelegate(tiles);
    // Tile pictures may finish after a tile is painted; repainting the viewport then makes the new
    // picture show.
    tiles->OnPictureReady([this] { grid->viewport()->update(); });
    // Scrolling is per pixel, so one arrow or wheel step moves a quarter tile: a 120-pixel tile
    // scrolls 30 pixels per step.
    grid->verticalScrollBar()->setSingleStep(tiles->TileSize().height() / 4);

    notice = new QLabel(this);
    notice->setWordWrap(true);
    statistics = new QLabel(this);
    statistics->setWordWrap(true);
    statistics->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QDialogButtonBox(this);
    // The box's accepted signal is not connected; Open accepts only through Choose, which ignores
    // an invalid index.
    QPushButton* open = buttons->addButton(QStringLiteral("&Open"), QDialogButtonBox::AcceptRole);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    // Enter belongs to the grid and the search box, which open the current level themselves.
    for (QPushButton* b : {open, close}) b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    layout->addWidget(notice);
    layout->addWidget(statistics);
    layout->addWidget(buttons);

    QObject::connect(search, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    QObject::connect(unsolvedOnly, &QCheckBox::toggled, this, [this] { ApplyFilter(); });
    QObject::connect(grid, &QListView::doubleClicked, this, [this](const QModelIndex& index) { Choose(index); });
    QObject::connect(open, &QPushButton::clicked, this, [this] { Choose(grid->currentIndex()); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Both filters route Enter and the up/down keys through eventFilter below.
    grid->installEventFilter(this);
    search->installEventFilter(this);

    // About four rows of five tiles, within the screen. Each tile takes its spacing on both sides, and the
    // scroll bar and the frames take their own share, or the fifth column would not fit.
    const QSize tile = tiles->TileSize();
    const int spacing = grid->spacing();
    const QMargins margins = layout->contentsMargins();
    // Example: 100-pixel tiles with spacing 4 take 5 × 108 = 540, plus a 16-pixel scroll bar, 2
    // for a one-pixel frame on each side and 2 more: 560.
    const int gridWidth = 5 * (tile.width() + 2 * spacing) + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                          2 * grid->frameWidth() + 2;
    // Four tile rows, plus room for the search row, notice, statistics and buttons, reckoned as
    // four search-box heights and 60 pixels.
    QSize size(gridWidth + margins.left() + margins.right(),
               tile.height() * 4 + 4 * search->sizeHint().height() + 60);
    // With no parent there is no screen to bound by, so the size stays unbounded.
    const QScreen* screen = parent ? parent->screen() : nullptr;
    if (screen && !screen->availableGeometry().isEmpty())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);

    // RowOf answers a negative row for a level not in the grid; the first row is then made current
    // instead.
    const int row = model->RowOf(static_cast<std::int32_t>(source.currentLevel));
    grid->setCurrentIndex(model->index(std::max(row, 0)));
    grid->setFocus(Qt::OtherFocusReason);
    // Once the view has laid its tiles out, the current level is brought to the middle.
    QTimer::singleShot(0, this, [this] {
        if (grid->currentIndex().isValid()) grid->scrollTo(grid->currentIndex(), QAbstractItemView::PositionAtCenter);
    });

    // Lookups start at the current level and spread out both ways, so the tiles in view get their marks first.
    if (source.lookUp) {
        const std::size_t count = model->Levels().size();
        // A negative row (current level not found) centres the lookups on the first entry.
        const std::size_t centre = row > 0 ? static_cast<std::size_t>(row) : 0;
        order.reserve(count);
        if (count > 0) order.push_back(centre);
        // Each entry goes in once. With 5 entries and centre 1 the order is 1, 2, 0, 3, 4; the
        // loop stops when all 5 are in, and with 0 entries it never runs.
        for (std::size_t d = 1; order.size() < count; ++d) {
            if (centre + d < count) order.push_back(centre + d);
            if (d <= centre) order.push_back(centre - d);
        }
        // A zero interval fires whenever the event loop is idle, so each slice runs between other
        // events.
        slices.setInterval(0);
        QObject::connect(&slices, &QTimer::timeout, this, [this] { LookUpSlice(); });
        slices.start();
        StartRecordListing();
    }
    // Called even without lookups, so the title and the notice are set from the start.
    ShowProgress();
}

// Stopping the timer first means no slice runs while the dialog is torn down; waiting lets the
// listing thread end before the shared result's other owner and its child thread object go away.
LevelBrowser::~LevelBrowser() {
    slices.stop();
    if (listingThread) listingThread->wait();
}

void LevelBrowser::StartRecordListing() {
    // With no record file there is no listing, listingReady stays false, and the statistics never
    // get the other-collections sentence.
    if (source.playerPath.isEmpty()) return;
    listing = std::make_shared<RecordListing>();
    const std::string path = QFile::encodeName(source.playerPath).toStdString();
    // The thread owns a share of the result, so nothing it touches goes away under it.
    std::shared_ptr<RecordListing> result = listing;
    // The thread gets copies of the path and of the shared pointer, never a pointer to the dialog.
    listingThread = QThread::create([path, result] {
        *result = ListRecords(path);
        // HandOver is called on the listing thread once the result is written; TakeOver gets the
        // same pointer in the finished handler on the dialog's thread, before listingReady is set.
        HandOver(result.get());
    });
    listingThread->setParent(this);
    // With this as the context, the finished handler runs on the dialog's thread, not on the
    // listing thread.
    QObject::connect(listingThread, &QThread::finished, this, [this] {
        TakeOver(listing.get());
        listingReady = true;
        ShowProgress();
    });
    listingThread->start(QThread::LowPriority);
}

void LevelBrowser::LookUpSlice() {
    QElapsedTimer clock;
    clock.start();
    const auto& levels = model->Levels();
    // The clock starts at 0, so every slice looks at least one level up, however slow a single
    // lookup is.
    while (next < order.size() && clock.elapsed() < SliceMilliseconds) {
        const std::size_t entry = order[next++];
        progress[entry] = source.lookUp(levels[entry].number);
        model->SetProgress(entry, progress[entry], source.pushAddsMove);
    }
    // Once every entry is looked up the timer stops, and MarksComplete answers true from then on.
    if (next >= order.size()) slices.stop();
    ShowProgress();
}

void LevelBrowser::ShowProgress() {
    const QString name = source.collection ? FromGameText(source.collection->DisplayName()) : QStringLiteral("Levels");
    const std::int64_t total = static_cast<std::int64_t>(model->Levels().size());
    // The solved count shows only once every level is looked up, e.g. "Mine: 12 of 40 solved";
    // until then the title gives the level total.
    if (source.lookUp && MarksComplete()) {
        setWindowTitle(QStringLiteral("%1: %2 of %3 solved").arg(name, Count(SumProgress(progress).solved), Count(total)));
    } else {
        setWindowTitle(QStringLiteral("%1: %2").arg(name, CountText(total, "level", "levels")));
    }
    statistics->setText(StatisticsText());
    // An empty text hides the label, so it takes no room in the layout.
    statistics->setVisible(!statistics->text().isEmpty());
    notice->setText(NoticeText());
    notice->setVisible(!notice->text().isEmpty());
}

QString LevelBrowser::NoticeText() const {
    if (!source.collection) return QStringLiteral("No collection is open: choose one in the Collection box.");
    if (!source.lookUp) return NoMarksReason(source.playerPath);
    // Shows how many levels are done so far, e.g. "Looking up your records: 12 of 40 levels".
    if (!MarksComplete())
        return QStringLiteral("Looking up your records: %1 of %2")
            .arg(Count(static_cast<std::int64_t>(next)), CountText(static_cast<std::int64_t>(order.size()), "level", "levels"));
    return {};
}

QString LevelBrowser::StatisticsText() const {
    if (!source.lookUp || !MarksComplete()) return {};
    const ProgressTotals totals = SumProgress(progress);
    QString text = QStringLiteral("Solved %1 of %2").arg(Count(totals.solved), CountText(totals.levels, "level", "levels"));
    if (totals.solved > 0) {
        // With pushAddsMove the move count shown includes the pushes: 100 moves and 30 pushes show
        // as 130 moves.
        const std::int64_t moves = source.pushAddsMove ? totals.moves + totals.pushes : totals.moves;
        text += QStringLiteral(", with %1 and %2 in the best %3")
                    .arg(CountText(totals.pushes, "push", "pushes"), CountText(moves, "move", "moves"),
                         QString::fromLatin1(totals.solved == 1 ? "solution" : "solutions"));
    }
    text += QLatin1Char('.');
    // The other-collections sentence needs the listing to have finished without error.
    if (listingReady && listing && listing->error.empty()) {
        const std::int32_t others = RecordsOfOtherLevels(*listing, progress);
        if (others > 0)
            text += others == 1 ? QStringLiteral(" Your record file also holds 1 solved level of other collections.")
                                : QStringLiteral(" Your record file also holds %1 solved levels of other collections.")
                                      .arg(Count(others));
    }
    return text;
}

void LevelBrowser::ApplyFilter() {
    const std::int32_t current = model->NumberAt(grid->currentIndex().row());
    model->SetFilter(search->text(), unsolvedOnly->isChecked() ? LevelFilter::UnsolvedOnly : LevelFilter::All);
    // The level that was current stays current when it is still shown; otherwise the first one shown is.
    const int row = std::max(model->RowOf(current), 0);
    // When the filter leaves no level, the current index is left as it was.
    if (model->rowCount() > 0) {
        grid->setCurrentIndex(model->index(row));
        grid->scrollTo(model->index(row));
    }
}

void LevelBrowser::Choose(const QModelIndex& index) {
    // An invalid index, or a row whose number is not positive, chooses nothing and the dialog
    // stays open.
    const std::int32_t number = index.isValid() ? model->NumberAt(index.row()) : 0;
    if (number <= 0) return;
    // Set before accept, so ChosenLevel answers it once exec returns.
    chosen = static_cast<std::uint32_t>(number);
    accept();
}

bool LevelBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Choose(grid->currentIndex());
        // Consumed here, so the grid and search box never get Enter and the dialog's default
        // button does not fire.
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // From the search box the keys that move up and down the grid move in it.
        if (watched == search) {
            // A copy with the same key and modifiers goes to the grid, and the original is
            // consumed so the search box does not also act on it.
            QKeyEvent copy(key->type(), key->key(), key->modifiers());
            QApplication::sendEvent(grid, &copy);
            return true;
        }
        break;
    default:
        break;
    }
    // Other keys, and up and down within the grid itself, take the normal way.
    return QDialog::eventFilter(watched, event);
}
