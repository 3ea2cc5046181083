// One skin: the bitmap of hexagon tiles, 4 columns by 6 or 7 rows, and the palette that came with it.
#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

#include <cstdint>

// Where a palette came from. Painting is true-colour, so the palette is kept only as the slot's record.
enum class PaletteKind {
    None,         // the built-in skin
    ColourTable,  // a bitmap of 8 bits per pixel or fewer: its colour table, padded to 256 entries
    Halftone,     // a deeper bitmap: a general-purpose 256-colour palette
};

struct Skin {
    QImage picture;  // Format_RGB32; null while the slot holds no bitmap
    PaletteKind paletteKind = PaletteKind::None;
    QList<QRgb> palette;
    // 1 to 4 when the picture is exactly one of the skins the game draws itself (our f_skin files), which
    // can then be drawn again at any tile size; 0 for any other picture.
    std::int32_t design = 0;

    bool Loaded() const { return !picture.isNull(); }
};

struct TileSize {
    std::int32_t width = 24;
    std::int32_t height = 28;
    bool operator==(const TileSize&) const = default;
};

// The tile size of a skin bitmap of this size. A bitmap has four tile columns and six or seven tile rows;
// a height that allows both is read as the one whose tiles are nearer a regular hexagon.
TileSize MeasureSkin(std::int32_t bitmapWidth, std::int32_t bitmapHeight);

// The skin's picture with tiles of tileWidth x tileHeight, in Format_RGB32: one of our own skins drawn anew
// at that size, so that it stays sharp; any other picture scaled tile by tile, smoothly. Touches no shared
// state, so any thread may call it. Null when the skin is empty or the size is not positive.
QImage SkinPictureAt(const Skin& skin, std::int32_t tileWidth, std::int32_t tileHeight);

// The number of our own skin whose drawing picture is, pixel for pixel; 0 when it is none of them.
std::int32_t OwnSkinDesign(const QImage& picture);

// Reads a skin from a bitmap file. False, with skin untouched, when the file is missing, cannot be read as
// a whole bitmap (cut short, or not a bitmap at all) or is not a whole number of tiles: a width of 4 tiles
// and a height of 7 or 6. problem, when given, then says what is wrong, naming the file; it stays empty for
// a file that does not exist, which a slot without a skin of its own is not worth a message.
bool LoadSkinFile(const QString& path, Skin& skin, QString* problem = nullptr);
