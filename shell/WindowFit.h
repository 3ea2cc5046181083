// The main window's size: fitted to the board, kept on the screen, grown for the first look, full screen.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <cstdint>

#include "shell/BoardGeometry.h"
#include "shell/Skin.h"

class BoardView;
class MainDialog;
class QWidget;

class WindowFit {
public:
    WindowFit(MainDialog& window, BoardGeometry& geometry, const TileSize& naturalTile, BoardView& view);

    // The window's size as its controls were laid out becomes the least the player can make it.
    void KeepMinimumTrack();
    // The board area is never narrower than the top bar.
    void SetMinBoardWidth(std::int32_t width) { minBoardWidth = width; }

    void FitWindowToBoard(bool force);
    // Shrinks the window to the screen's available area and moves it back onto it where it stands out.
    void KeepOnScreen();
    // The largest client size whose window fits the screen's available area.
    QSize MaxClientSize() const;
    // Full screen with the board zoomed to fit it, or back to the window as it was, maximized or not.
    void ToggleFullScreen();
    // Where the window opens: where it was at the last close (stored, as PlaceToKeep gave it), or, the first
    // time, at a comfortable size in the middle of the screen.
    void PlaceAtStart(const QString& stored);
    // The window's size, place and maximized state to store at close; full screen keeps the window behind it.
    QString PlaceToKeep() const;
    // Grows the window to hold the first look's card whole, at its natural size.
    void MakeRoomForFirstLook(const QSize& card);

private:
    MainDialog& window;
    BoardGeometry& geometry;
    const TileSize& naturalTile;
    BoardView& view;

    QByteArray placeBehindFullScreen;  // the window's place when full screen began
    bool maximizedBehindFullScreen = false;
    std::int32_t minBoardWidth = 0;
    std::int32_t minTrackWidth = 0;
    std::int32_t minTrackHeight = 0;
};
