// The level browser: every level of the collection as a picture, with solved marks, a filter, a title
// search and the player's statistics; Enter or a double click chooses a level.
#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "records/CollectionProgress.h"

class Collection;
class LevelGridModel;
class LevelTileDelegate;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QThread;
struct RecordListing;
struct Skin;

// What a level keeps besides its record: moves in progress, and how many snapshots.
struct KeptMarks {
    bool inProgress = false;
    std::int32_t snapshots = 0;
};

// What the browser shows and reads. It writes nothing: its lookups only read the record file.
struct BrowserSource {
    const Collection* collection = nullptr;  // null: no collection is open
    // Looks one level's record up in the game's open record file; empty: no file is open, so no marks.
    std::function<LevelProgress(std::int32_t)> lookUp;
    // A level's moves in progress and snapshots; empty: none are marked.
    std::function<KeptMarks(std::int32_t)> kept;
    QString playerPath;  // the record file in use, or the one that failed to open
    std::uint32_t currentLevel = 0;
    bool pushAddsMove = true;
    const Skin* skin = nullptr;  // the game's current skin, for the level pictures; null: plain pictures
};

class LevelBrowser : public QDialog {
public:
    explicit LevelBrowser(const BrowserSource& source, QWidget* parent = nullptr);
    ~LevelBrowser() override;

    // The level chosen with Enter or a double click; 0 when none was.
    std::uint32_t ChosenLevel() const { return chosen; }
    // True once every level has been looked up (at once when there are no marks to look up).
    bool MarksComplete() const { return next >= order.size(); }

    QListView* Grid() const { return grid; }
    QLineEdit* SearchBox() const { return search; }
    QCheckBox* UnsolvedOnlyBox() const { return unsolvedOnly; }
    const LevelGridModel& Model() const { return *model; }
    const LevelTileDelegate& Tiles() const { return *tiles; }
    QString StatisticsText() const;
    QString NoticeText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyFilter();
    void LookUpSlice();
    void ShowProgress();
    void Choose(const QModelIndex& index);
    void StartRecordListing();

    BrowserSource source;
    std::uint32_t chosen = 0;
    LevelGridModel* model = nullptr;
    LevelTileDelegate* tiles = nullptr;
    QListView* grid = nullptr;
    QLineEdit* search = nullptr;
    QCheckBox* unsolvedOnly = nullptr;
    QLabel* statistics = nullptr;
    QLabel* notice = nullptr;

    // Record lookups run in short slices between the play timer's ticks.
    QTimer slices;
    std::vector<std::size_t> order;  // entries in the order they are looked up
    std::size_t next = 0;
    std::vector<LevelProgress> progress;  // per entry; number 0 until looked up

    // The whole record file is listed on a thread of its own to count the records of other collections.
    QThread* listingThread = nullptr;
    std::shared_ptr<RecordListing> listing;
    bool listingReady = false;
};
