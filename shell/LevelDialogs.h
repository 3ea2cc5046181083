// The dialogs over the main window about the collection's levels: the level browser and the snapshots.
#pragma once

#include <QString>

class MainDialog;
class TopBar;

class LevelDialogs {
public:
    LevelDialogs(MainDialog& window, TopBar& bar);

    // The level browser over the window; a level chosen in it is opened as if its number had been typed.
    // playerPath: the record file in use, or the one that failed to open, which the browser speaks of.
    void ShowLevelBrowser(const QString& playerPath);
    // Asks a name for a snapshot of the position in play, the counters and the time offered.
    void AskSnapshotName();
    // Saves the snapshot and says so in the status strip; an empty name gets the offered one.
    void SaveSnapshotAs(const QString& name);
    // The level's snapshots, to restore, rename or delete.
    void ShowSnapshots();

private:
    MainDialog& window;
    TopBar& bar;
};
