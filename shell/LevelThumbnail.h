// Small pictures of whole levels for the level browser, in the current skin.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "shell/Skin.h"
#include "shell/SkinTileTable.h"

class Board;

// The colours of the plain drawing, which stands in for the skin where its tiles would be too small to
// read or where the skin is a bitmap that would turn to mud when shrunk.
struct ThumbnailColours {
    QColor floor{0xEC, 0xE6, 0xD8};
    QColor wall{0x5A, 0x64, 0x70};
    QColor wallEdge{0x48, 0x50, 0x5A};
    QColor target{0xC0, 0x50, 0x3C};
    QColor box{0xD9, 0x9A, 0x2B};
    QColor boxOnTarget{0x4E, 0x9A, 0x4A};
    QColor boxEdge{0x7A, 0x52, 0x12};
    QColor person{0x2F, 0x6D, 0xB5};
};

// The colours of a skin's floor, walls, boxes, targets and person, read from the middle of its tiles; the
// everyday skin's colours for a kind of cell the skin does not tell apart from its floor.
ThumbnailColours ColoursOfSkin(const Skin& skin);

// Draws level pictures with one skin. Draw may run on any number of threads at once.
class LevelThumbnail {
public:
    // skin may be null or empty: pictures are then plain drawings in the everyday skin's colours.
    explicit LevelThumbnail(const Skin* skin);

    // The walls and what they enclose, as large as fits in size and centred, on a transparent ground; ratio
    // is the screen's device-pixel ratio, and the image is that much larger and says so. One of our own
    // skins is drawn anew at the picture's tile size; a bitmap skin, or a level too large for tiles that
    // can be read, is drawn plainly in the skin's colours.
    QImage Draw(const Board& level, QSize size, qreal ratio) const;

    // The tile size Draw uses for the skin; a width of 0 when the picture is drawn plainly.
    TileSize SkinTileFor(const Board& level, QSize size, qreal ratio) const;

private:
    QImage SkinPicture(TileSize tile) const;

    Skin skin;
    bool ownSkin = false;  // the skin can be drawn sharp at any tile size
    TileTable tileTable;
    ThumbnailColours colours;
    // The skin drawn at the tile sizes asked for so far; levels of one collection share a few sizes.
    mutable std::mutex sizedMutex;
    mutable std::map<std::pair<std::int32_t, std::int32_t>, QImage> sized;
};
