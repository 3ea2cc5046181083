// Draws one level of the browser's grid: its picture, number, title, solved mark and best counts.
#pragma once

#include <QCache>
#include <QEvent>
#include <QImage>
#include <QStyledItemDelegate>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class Collection;
class LevelThumbnail;
struct Skin;

class LevelTileDelegate : public QStyledItemDelegate {
public:
    // collection may be null; it must outlive the delegate. Pictures are drawn in skin, or plainly when
    // it is null.
    LevelTileDelegate(const Collection* collection, const Skin* skin, QObject* parent = nullptr);
    // Waits for the picture being drawn, which reads the collection.
    ~LevelTileDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QSize TileSize() const { return tile; }
    QSize PictureSize() const { return picture; }
    // How many level pictures have been drawn so far; each is drawn once, when it first shows.
    std::int32_t PicturesDrawn() const { return drawn; }
    // Pictures asked for and not drawn yet.
    std::int32_t PicturesPending() const { return static_cast<std::int32_t>(pending.size()); }
    // Called on the interface's thread whenever a picture has come, so the view can show it.
    void OnPictureReady(std::function<void()> ready) { pictureReady = std::move(ready); }

private:
    // The cached picture, or null after asking for it to be drawn in the background.
    const QImage* Picture(std::int32_t number, qreal ratio) const;
    void Deliver(std::int32_t number, qreal ratio, const QImage& image);
    // Takes the pictures the painting thread has finished, on the interface's thread.
    void customEvent(QEvent*) override;

    const Collection* collection;
    QSize tile;
    QSize picture;
    mutable QCache<std::int32_t, QImage> pictures;
    mutable qreal pictureRatio = 0;
    mutable std::int32_t drawn = 0;
    std::shared_ptr<const LevelThumbnail> thumbnails;
    // Pictures are drawn one at a time beside the interface's thread, newest request first.
    mutable QThreadPool painters;
    mutable std::set<std::int32_t> pending;
    mutable int requests = 0;
    std::function<void()> pictureReady;

    // Finished pictures wait here: a plain lock, which thread checkers see, carries them across threads.
    struct Finished {
        std::int32_t number;
        qreal ratio;
        QImage image;
    };
    std::mutex inboxLock;
    std::vector<Finished> inbox;
    const QEvent::Type picturesArrived;
};
