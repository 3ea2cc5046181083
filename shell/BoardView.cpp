// The board in the main window: painting it and its sliding pieces, zooming it to its area, and the mouse on it.
#include "shell/BoardView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>

#include "shell/BoardPainter.h"
#include "shell/BuiltinSkin.h"
#include "shell/MainDialog.h"

namespace {

// How long a step's slide lasts: most of the tick, so that it ends before the next step; none at the pace
// of undo and redo, too fast to follow.
std::int32_t SlideDuration(std::int32_t pace) { return pace >= Pace::Run ? pace - pace / 8 : 0; }

// One frame of the screen the window is on.
int FrameInterval(const QScreen* screen) {
    const double rate = screen ? screen->refreshRate() : 60.0;
    return rate > 0 ? std::max(4, qRound(1000.0 / rate)) : 16;
}

}  // namespace

BoardView::BoardView(MainDialog& window, BoardGeometry& geometry, const TileTable& tileTable,
                     const TileSize& naturalTile, bool& zoomBoard)
    : window(window), geometry(geometry), tileTable(tileTable), naturalTile(naturalTile), zoomBoard(zoomBoard) {
    sinceStart.start();
    motionClock = [this] { return static_cast<std::int64_t>(sinceStart.elapsed()); };
    frameTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frameTimer, &QTimer::timeout, &window, [this] { OnFrame(); });
}

PixelRect BoardView::Area() const { return BoardArea(window.width(), window.height(), window.Margins()); }

void BoardView::Paint(QPaintEvent* event) {
    QPainter painter(&window);
    const PlayView view = window.Controller().View();
    const SkinSlots& skins = window.Skins();
    const Board* board = view.board;
    const QRect area = ToQRect(Area());
    const bool erase = eraseNext || board == nullptr;
    eraseNext = false;

    // Under the bars, and everywhere when asked or without a board, the window shows its own background.
    QRegion background = event->region();
    if (!erase) background -= area;
    for (const QRect& r : background) painter.fillRect(r, window.palette().window());
    // The controller moved the pieces already; the window only draws the way between the cells it showed.
    const std::int64_t now = motionClock();
    slides.Observe(board, view.history.size(), now, window.SmoothMotion() ? SlideDuration(view.pace) : 0);
    if (board == nullptr) return;

    const QRect clip = event->region().boundingRect() & area;
    if (clip.isEmpty() || skins.Current() == nullptr) return;
    // On a screen of two device pixels per pixel the tiles are made at twice the size, so they stay sharp.
    const std::int32_t factor = std::max(1, qRound(window.devicePixelRatioF()));
    const BoardGeometry paintGeometry = geometry.Scaled(factor);
    const Skin& skin = SkinAt(paintGeometry.tileWidth, paintGeometry.tileHeight);
    PaintState state;
    state.board = board;
    state.mode = view.mode;
    state.hintMap = &view.hintMap;
    state.selCol = view.selCol;
    state.selRow = view.selRow;
    state.animPhase = view.animPhase;
    if (slides.Sliding(now)) {
        state.slides = slides.Pieces();
        state.slideProgress = slides.Progress(now);
        if (!frameTimer.isActive()) frameTimer.start(FrameInterval(window.screen()));
    }
    QImage picture;
    const PixelRect clipRect{clip.left() * factor, clip.top() * factor, (clip.right() + 1) * factor,
                             (clip.bottom() + 1) * factor};
    PaintBoard(paintGeometry, skin, tileTable, state, clipRect, picture);
    if (picture.isNull()) return;
    picture.setDevicePixelRatio(factor);
    painter.drawImage(clip.topLeft(), picture);
}

PixelRect BoardView::SlideArea() const {
    const Board* board = window.Controller().View().board;
    PixelRect area;
    if (!board) return area;
    for (const SlidingPiece& piece : slides.Pieces()) {
        for (const std::int32_t cell : {piece.from, piece.to}) {
            if (cell < 0 || piece.to < 0) continue;
            const PixelRect r = geometry.CellRect(cell % board->width, cell / board->width);
            area = area.Empty() ? r
                                : PixelRect{std::min(area.left, r.left), std::min(area.top, r.top),
                                            std::max(area.right, r.right), std::max(area.bottom, r.bottom)};
        }
    }
    return area;
}

void BoardView::OnFrame() {
    Repaint(SlideArea());
    // The last frame, drawn at rest, is the one already asked for.
    if (!slides.Sliding(motionClock())) frameTimer.stop();
}

const Skin& BoardView::SkinAt(std::int32_t tileWidth, std::int32_t tileHeight) {
    const SkinSlots& skins = window.Skins();
    const Skin& current = *skins.Current();
    if (tileWidth == naturalTile.width && tileHeight == naturalTile.height) return current;
    if (sizedSkin.source != current.picture.cacheKey() || sizedSkin.tileWidth != tileWidth ||
        sizedSkin.tileHeight != tileHeight) {
        sizedSkin.source = current.picture.cacheKey();
        sizedSkin.tileWidth = tileWidth;
        sizedSkin.tileHeight = tileHeight;
        sizedSkin.skin = current;
        sizedSkin.skin.picture = skins.CurrentSlot() == 0 ? BuiltinSkinAt(tileWidth, tileHeight)
                                                          : SkinPictureAt(current, tileWidth, tileHeight);
    }
    return sizedSkin.skin;
}

void BoardView::SetZoomBoard(bool on) {
    if (on == zoomBoard) return;
    zoomBoard = on;
    if (on) {
        ApplyZoom();  // the window keeps the size the player gave it
    } else {
        // The board goes back to the skin's own size, placed as a level change places it.
        window.FitWindowToBoard(true);
    }
    window.update();
}

void BoardView::ApplyZoom() {
    const Board* board = window.Controller().View().board;
    const SkinSlots& skins = window.Skins();
    // Full screen always zooms: the board at the skin's own size would sit small in a corner.
    if (!(zoomBoard || window.isFullScreen()) || !board || naturalTile.width <= 0) return;
    ZoomRequest request;
    request.boardWidth = board->width;
    request.boardHeight = board->height;
    request.naturalTileWidth = naturalTile.width;
    request.naturalTileHeight = naturalTile.height;
    request.area = Area();
    // Our own skins and the built-in one are drawn or scaled so that their tiles meet on whole pixels.
    request.wholeSteps = skins.CurrentSlot() == 0 || (skins.Current() != nullptr && skins.Current()->design != 0);
    if (geometry.ZoomToArea(request)) window.update();
}

void BoardView::Repaint(const PixelRect& rect) {
    if (!rect.Empty()) window.update(ToQRect(rect));
}

void BoardView::InvalidateCell(std::int32_t col, std::int32_t row) { Repaint(geometry.CellRect(col, row)); }

void BoardView::InvalidateBoard() {
    if (const Board* board = window.Controller().View().board) Repaint(geometry.BoardRect(board->width, board->height));
}

void BoardView::InvalidateClient(bool erase) {
    eraseNext = eraseNext || erase;
    window.update();
}

bool BoardView::HandleWheel(QWheelEvent* wheel) {
    // The wheel belongs to the game wherever the pointer is over the window.
    const int delta = wheel->angleDelta().y();
    if (delta == 0) return false;
    window.Controller().OnMouseWheel(MouseFlags(wheel->buttons(), wheel->modifiers()), delta);
    return true;
}

unsigned BoardView::MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const {
    unsigned flags = 0;
    if (buttons & Qt::LeftButton) flags |= MouseFlag::LeftButton;
    if (buttons & Qt::RightButton) flags |= MouseFlag::RightButton;
    if (buttons & Qt::MiddleButton) flags |= MouseFlag::MiddleButton;
    if (modifiers & Qt::ShiftModifier) flags |= MouseFlag::Shift;
    if (modifiers & Qt::ControlModifier) flags |= MouseFlag::Control;
    return flags;
}

CellPoint BoardView::CellAt(const QPoint& point) const {
    // The toolkit keeps sending to the window a button pressed in it after the pointer has left; such a
    // point is off the board.
    if (!window.rect().contains(point)) return {-1, -1};
    return geometry.CellFromPoint(point.x(), point.y());
}

void BoardView::HandleButtonDown(QMouseEvent* event) {
    const CellPoint cell = CellAt(event->position().toPoint());
    const unsigned flags = MouseFlags(event->buttons(), event->modifiers());
    switch (event->button()) {
    case Qt::LeftButton: window.Controller().OnLButtonDown(flags, cell.column, cell.row); break;
    case Qt::MiddleButton: window.Controller().OnMButtonDown(flags, cell.column, cell.row); break;
    case Qt::RightButton: window.Controller().OnRButtonDown(flags, cell.column, cell.row); break;
    default: break;
    }
}

void BoardView::HandleButtonUp(QMouseEvent* event) {
    const CellPoint cell = CellAt(event->position().toPoint());
    const unsigned flags = MouseFlags(event->buttons(), event->modifiers());
    switch (event->button()) {
    case Qt::LeftButton: window.Controller().OnLButtonUp(flags, cell.column, cell.row); break;
    case Qt::MiddleButton: window.Controller().OnMButtonUp(flags, cell.column, cell.row); break;
    case Qt::RightButton: window.Controller().OnRButtonUp(flags, cell.column, cell.row); break;
    default: break;
    }
}

