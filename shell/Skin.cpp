// Measuring a skin bitmap: the tile width is a quarter of it, the tile height a sixth or a seventh.
#include "shell/Skin.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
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

std::uint32_t Get16(const QByteArray& bytes, int at) {
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8;
}

std::uint32_t Get32(const QByteArray& bytes, int at) { return Get16(bytes, at) | Get16(bytes, at + 2) << 16; }

// The bytes a bitmap file needs by its own headers, or 0 when they do not tell. The image reader fills the
// rows of a file cut short with whatever memory held, and says nothing, so the length is checked first.
qint64 BitmapFileLength(const QByteArray& head) {
    constexpr int FileHeader = 14;
    if (head.size() < FileHeader + 16 || head[0] != 'B' || head[1] != 'M') return 0;
    const qint64 pixelsAt = Get32(head, 10);
    const std::uint32_t infoSize = Get32(head, FileHeader);
    qint64 width = 0;
    qint64 height = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageBytes = 0;
    if (infoSize == 12) {  // the old core header: 16-bit sizes, never compressed
        width = Get16(head, 18);
        height = Get16(head, 20);
        bits = Get16(head, 24);
    } else if (infoSize >= 40 && head.size() >= FileHeader + 40) {
        width = static_cast<std::int32_t>(Get32(head, 18));
        height = std::abs(static_cast<qint64>(static_cast<std::int32_t>(Get32(head, 22))));
        bits = Get16(head, 28);
        compression = Get32(head, 30);
        imageBytes = Get32(head, 34);
    } else {
        return 0;
    }
    constexpr std::uint32_t Plain = 0;
    constexpr std::uint32_t Run8 = 1;
    constexpr std::uint32_t Run4 = 2;
    constexpr std::uint32_t BitFields = 3;
    constexpr std::uint32_t AlphaBitFields = 6;
    if (compression == Plain || compression == BitFields || compression == AlphaBitFields) {
        // Sizes this large are left to the reader, which refuses them, and cannot overflow the sum.
        if (width <= 0 || width > 0x7FFFFF || height > 0x7FFFFF || bits == 0 || bits > 32) return 0;
        return pixelsAt + (width * bits + 31) / 32 * 4 * height;
    }
    if (compression == Run8 || compression == Run4) return imageBytes > 0 ? pixelsAt + imageBytes : 0;
    return 0;
}

// The skin's bitmap as read from path, or a null image with why saying what is wrong (empty when the file
// does not exist).
QImage ReadSkinBitmap(const QString& path, QString& why) {
    QFile file(path);
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return {};
    }
    const qint64 needed = BitmapFileLength(file.peek(64));
    if (needed > file.size()) {
        why = QStringLiteral("the file is cut short (%1 of the %2 bytes its picture needs)").arg(file.size()).arg(needed);
        return {};
    }
    QImageReader reader(&file, "BMP");
    reader.setAutoDetectImageFormat(false);  // a skin is a bitmap, whatever else Qt could read
    QImage image;
    if (!reader.canRead() || !reader.read(&image) || image.isNull()) {
        why = QStringLiteral("it is not a BMP picture (%1)").arg(reader.errorString());
        return {};
    }
    const int width = image.width();
    const int height = image.height();
    // A skin is 4 tiles across and 7 down (6 in older skins); anything else would cut tiles apart.
    if (width < SkinColumns || height < 6 || width % SkinColumns != 0 || (height % 7 != 0 && height % 6 != 0)) {
        why = QStringLiteral("its picture is %1 x %2 pixels, not a whole number of tiles "
                             "(a width that divides by 4 and a height that divides by 7 or 6)")
                  .arg(width)
                  .arg(height);
        return {};
    }
    return image;
}

}  // namespace

bool LoadSkinFile(const QString& path, Skin& skin, QString* problem) {
    QString why;
    const QImage image = ReadSkinBitmap(path, why);
    if (image.isNull()) {
        if (problem && !why.isEmpty())
            *problem = QStringLiteral("The skin file %1 cannot be used: %2.").arg(QDir::toNativeSeparators(path), why);
        return false;
    }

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
