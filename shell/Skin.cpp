// Measuring a skin bitmap: the tile width is a quarter of it, the tile height a sixth or a seventh.
#include "shell/Skin.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>

#include "art/SkinArtist.h"

TileSize MeasureSkin(std::int32_t bitmapWidth, std::int32_t bitmapHeight) {
    TileSize size;
    if (bitmapWidth == 0) return size;
    size.width = bitmapWidth / 4;
    const std::int32_t sixth = bitmapHeight / 6;
    const std::int32_t seventh = bitmapHeight / 7;
    if (bitmapHeight % 7 != 0) {
        size.height = sixth;
    } else if (bitmapHeight % 6 != 0) {
        size.height = seventh;
    } else {
        // Both divide it: take the height nearer that of a regular hexagon of this width; a tie keeps six rows.
        const auto regular = static_cast<std::int32_t>(std::floor(size.width / 0.866 + 0.5));
        size.height = std::abs(sixth - regular) > std::abs(seventh - regular) ? seventh : sixth;
    }
    return size;
}

namespace {

// A spread of 256 colours for pictures that bring no colour table: a 6 x 6 x 6 cube and a grey ramp.
QList<QRgb> HalftonePalette() {
    QList<QRgb> palette;
    palette.reserve(256);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) palette.append(qRgb(r * 51, g * 51, b * 51));
    while (palette.size() < 256) {
        const int level = static_cast<int>((palette.size() - 216) * 255 / 39);
        palette.append(qRgb(level, level, level));
    }
    return palette;
}

}  // namespace

bool LoadSkinFile(const QString& path, Skin& skin) {
    QImage image;
    if (!image.load(path, "BMP")) return false;
    const TileSize size = MeasureSkin(image.width(), image.height());
    // A bitmap narrower than four pixels or lower than six would give empty tiles, and every hit test
    // divides by the tile size.
    if (size.width < 1 || size.height < 1) return false;

    if (image.depth() <= 8) {
        skin.paletteKind = PaletteKind::ColourTable;
        skin.palette.clear();
        for (QRgb entry : image.colorTable()) skin.palette.append(qRgb(qRed(entry), qGreen(entry), qBlue(entry)));
        skin.palette.resize(256, qRgb(0, 0, 0));
    } else {
        skin.paletteKind = PaletteKind::Halftone;
        skin.palette = HalftonePalette();
    }
    skin.picture = image.convertToFormat(QImage::Format_RGB32);
    skin.design = OwnSkinDesign(skin.picture);
    return true;
}

std::int32_t OwnSkinDesign(const QImage& picture) {
    for (const SkinDesign& design : UserSkinDesigns()) {
        // Only a picture of the design's own size can be its drawing; the others need not be drawn to know.
        if (picture.width() != SkinColumns * design.tileWidth || picture.height() != SkinRows * design.tileHeight) {
            continue;
        }
        if (DrawSkin(design).convertToFormat(QImage::Format_RGB32) == picture.convertToFormat(QImage::Format_RGB32)) {
            return design.slot;
        }
    }
    return 0;
}

QImage SkinPictureAt(const Skin& skin, std::int32_t tileWidth, std::int32_t tileHeight) {
    if (!skin.Loaded() || tileWidth <= 0 || tileHeight <= 0) return {};
    const TileSize natural = MeasureSkin(skin.picture.width(), skin.picture.height());
    if (natural.width == tileWidth && natural.height == tileHeight) return skin.picture;
    if (skin.design >= 1 && skin.design <= static_cast<std::int32_t>(UserSkinDesigns().size())) {
        const SkinDesign& design = UserSkinDesigns()[static_cast<std::size_t>(skin.design - 1)];
        const QImage drawn = DrawSkin(design.theme, tileWidth, tileHeight);
        if (!drawn.isNull()) return drawn.convertToFormat(QImage::Format_RGB32);
    }
    // Tile by tile, so that no tile's edge takes colour from its neighbour in the bitmap.
    const std::int32_t rows = skin.picture.height() / std::max(1, natural.height);
    QImage scaled(SkinColumns * tileWidth, rows * tileHeight, QImage::Format_RGB32);
    scaled.fill(Qt::white);
    QPainter painter(&scaled);
    for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t column = 0; column < SkinColumns; ++column) {
            const QImage tile = skin.picture.copy(column * natural.width, row * natural.height, natural.width, natural.height);
            painter.drawImage(column * tileWidth, row * tileHeight,
                              tile.scaled(tileWidth, tileHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
    }
    return scaled;
}
