// Draws one level of the browser's grid: its picture, number, title, solved mark and best counts.
#pragma once

#include <QCache>
#include <QImage>
#include <QStyledItemDelegate>

#include <cstdint>

class Collection;

class LevelTileDelegate : public QStyledItemDelegate {
public:
    // collection may be null; it must outlive the delegate.
    LevelTileDelegate(const Collection* collection, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QSize TileSize() const { return tile; }
    // How many level pictures have been drawn so far; each is drawn once, when it first shows.
    std::int32_t PicturesDrawn() const { return drawn; }

private:
    const QImage* Picture(std::int32_t number, qreal ratio) const;

    const Collection* collection;
    QSize tile;
    QSize picture;
    mutable QCache<std::int32_t, QImage> pictures;
    mutable qreal pictureRatio = 0;
    mutable std::int32_t drawn = 0;
};
