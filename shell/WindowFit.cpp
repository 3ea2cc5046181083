// The main window's size: fitted to the board, kept on the screen, grown for the first look, full screen.
#include "shell/WindowFit.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "shell/BoardView.h"
#include "shell/MainDialog.h"

WindowFit::WindowFit(MainDialog& window, BoardGeometry& geometry, const TileSize& naturalTile, BoardView& view)
    : window(window), geometry(geometry), naturalTile(naturalTile), view(view) {}

void WindowFit::KeepMinimumTrack() {
    minTrackWidth = window.width();
    minTrackHeight = window.height();
    window.setMinimumSize(minTrackWidth, minTrackHeight);
}

void WindowFit::FitWindowToBoard(bool force) {
    const Board* board = window.Controller().View().board;
    if (!board || naturalTile.width == 0) return;
    // The window is fitted to the board at the skin's own size; a zoom then scales it to what it got.
    geometry.tileWidth = naturalTile.width;
    geometry.tileHeight = naturalTile.height;
    FitRequest request;
    request.boardWidth = board->width;
    request.boardHeight = board->height;
    request.clientWidth = window.width();
    request.clientHeight = window.height();
    const QSize outer = window.isVisible() ? window.frameGeometry().size() : window.size();
    request.windowWidth = outer.width();
    request.windowHeight = outer.height();
    request.margins = window.Margins();
    request.minBoardWidth = minBoardWidth;
    // The window never shrinks on its own: a size the player gave it stays through every level, restart and
    // collection, and a level that needs more room than it has grows it. So even a forced fit only grows.
    static_cast<void>(force);
    request.mode = FitMode::GrowOnly;
    const FitResult result = geometry.FitWindowToBoard(request);
    if (result.resize && !window.isFullScreen() && !window.isMaximized()) {
        const QSize wanted(result.clientWidth, result.clientHeight);
        window.resize(wanted.boundedTo(MaxClientSize()).expandedTo(window.minimumSize()));
        KeepOnScreen();
    }
    view.ApplyZoom();
}

QSize WindowFit::MaxClientSize() const {
    const QScreen* shown = window.screen();
    if (!shown) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize frame = window.isVisible() ? window.frameGeometry().size() - window.size() : QSize(0, 0);
    return shown->availableGeometry().size() - frame;
}

void WindowFit::KeepOnScreen() {
    if (window.isMaximized() || window.isFullScreen()) return;
    const QSize most = MaxClientSize();
    const QSize capped = window.size().boundedTo(most).expandedTo(window.minimumSize());
    if (capped != window.size()) window.resize(capped);
    if (!window.isVisible() || !window.screen()) return;
    // A window grown to the right or downwards is moved back so that its frame is whole on the screen.
    const QRect available = window.screen()->availableGeometry();
    QRect frame = window.frameGeometry();
    if (frame.right() > available.right()) frame.moveRight(available.right());
    if (frame.bottom() > available.bottom()) frame.moveBottom(available.bottom());
    if (frame.left() < available.left()) frame.moveLeft(available.left());
    if (frame.top() < available.top()) frame.moveTop(available.top());
    if (frame.topLeft() != window.frameGeometry().topLeft()) window.move(frame.topLeft());
}

void WindowFit::ToggleFullScreen() {
    if (window.isFullScreen()) {
        // Back to the window as it was, maximized included.
        if (maximizedBehindFullScreen) {
            window.showMaximized();
        } else {
            window.showNormal();
        }
        // Unzoomed, the board goes back to the skin's own size and the window to the board's.
        if (!window.ZoomBoard()) FitWindowToBoard(true);
    } else {
        placeBehindFullScreen = window.saveGeometry();
        maximizedBehindFullScreen = window.isMaximized();
        window.showFullScreen();
    }
    view.ApplyZoom();
    window.update();
}

void WindowFit::PlaceAtStart(const QString& stored) {
    if (!stored.isEmpty() && window.restoreGeometry(QByteArray::fromBase64(stored.toLatin1()))) {
        // A place stored on a screen that is gone or smaller now is brought back onto this one.
        KeepOnScreen();
        return;
    }
    const QScreen* shown = window.screen();
    if (!shown) return;
    // The first levels are small, and a window fitted to them is a stamp on a big screen: it opens at about
    // two thirds of the screen, never smaller than its controls need, and grows for bigger levels.
    const QRect available = shown->availableGeometry();
    const QSize comfortable(available.width() * 2 / 3, available.height() * 3 / 4);
    window.resize(comfortable.expandedTo(window.minimumSize()).boundedTo(MaxClientSize()));
    QRect frame(QPoint(0, 0), window.size());
    frame.moveCenter(available.center());
    window.move(frame.topLeft());
}

QString WindowFit::PlaceToKeep() const {
    const QByteArray place = window.isFullScreen() && !placeBehindFullScreen.isEmpty() ? placeBehindFullScreen
                                                                                     : window.saveGeometry();
    return QString::fromLatin1(place.toBase64());
}

void WindowFit::MakeRoomForFirstLook(const QSize& card) {
    // The first levels are small, and a window fitted to them would squeeze the card past reading and put
    // the choice over it: the window grows to hold both whole. A zoomed board fills what it gained.
    if (window.isMaximized() || window.isFullScreen()) return;
    const QRect area = ToQRect(view.Area());
    const QSize wanted(std::max(window.width(), card.width() + 16),
                       window.height() + std::max(0, card.height() + 12 - area.height()));
    if (wanted == window.size()) return;
    window.resize(wanted.boundedTo(MaxClientSize()));
    KeepOnScreen();
    view.ApplyZoom();
}

