// The board in the main window: painting it and its sliding pieces, zooming it to its area, and the mouse on it.
#pragma once

#include <QElapsedTimer>
#include <QRect>
#include <QTimer>
#include <Qt>

#include <cstdint>
#include <functional>

#include "shell/BoardGeometry.h"
#include "shell/Skin.h"
#include "shell/SkinTileTable.h"
#include "shell/SlideTracker.h"

class MainDialog;
class QMouseEvent;
class QPaintEvent;
class QPoint;
class QWheelEvent;

// The toolkit's rectangle for a pixel rectangle of the board.
inline QRect ToQRect(const PixelRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Paints over the window's own area; the window keeps the skins, the geometry and the options, and this
// reads them from it.
class BoardView {
public:
    BoardView(MainDialog& window, BoardGeometry& geometry, const TileTable& tileTable, const TileSize& naturalTile,
              bool& zoomBoard);

    // Between the top bar and the status strip.
    PixelRect Area() const;
    // What the window's paint event does.
    void Paint(QPaintEvent* event);
    void Repaint(const PixelRect& rect);
    void InvalidateCell(std::int32_t col, std::int32_t row);
    void InvalidateBoard();
    void InvalidateClient(bool erase);
    // The current skin with tiles of this size, drawn or scaled once and kept until the size changes.
    const Skin& SkinAt(std::int32_t tileWidth, std::int32_t tileHeight);

    void SetZoomBoard(bool on);
    // Scales the board to the board area when zooming is on.
    void ApplyZoom();

    // The milliseconds that slides are timed by.
    void SetMotionClock(std::function<std::int64_t()> now) { motionClock = std::move(now); }
    void StopFrames() { frameTimer.stop(); }

    void HandleButtonDown(QMouseEvent* event);
    void HandleButtonUp(QMouseEvent* event);
    // True when the wheel turned and the game was told.
    bool HandleWheel(QWheelEvent* wheel);

private:
    unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const;
    CellPoint CellAt(const QPoint& point) const;
    // Every pixel the sliding pieces cross: what each frame of a slide repaints.
    PixelRect SlideArea() const;
    void OnFrame();

    MainDialog& window;
    BoardGeometry& geometry;
    const TileTable& tileTable;
    const TileSize& naturalTile;  // the current skin's own tile size
    bool& zoomBoard;

    bool eraseNext = false;
    SlideTracker slides;
    QElapsedTimer sinceStart;
    std::function<std::int64_t()> motionClock;
    struct {
        qint64 source = 0;  // cache key of the picture it was made from
        std::int32_t tileWidth = 0;
        std::int32_t tileHeight = 0;
        Skin skin;
    } sizedSkin;
    QTimer frameTimer;  // repaints sliding pieces at the display's pace while they move
};
