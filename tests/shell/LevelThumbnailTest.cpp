// Level pictures: our skins drawn small with only the level's own cells, and the plain drawing in the colours
// of any other skin.
#include "shell/LevelThumbnail.h"

#include <QPainter>

#include <gtest/gtest.h>

#include "LevelText.h"
#include "art/SkinArtist.h"
#include "shell/BuiltinSkin.h"

namespace {

Skin OwnSkin(const SkinDesign& design) {
    Skin skin;
    skin.picture = DrawSkin(design).convertToFormat(QImage::Format_RGB32);
    skin.design = design.slot;
    return skin;
}

std::int64_t OpaquePixels(const QImage& image) {
    std::int64_t count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) != 0 ? 1 : 0;
    return count;
}

QRect OpaqueBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The colour in the middle of one tile of a skin picture.
QRgb TileCentre(const QImage& picture, TileSize tile, std::int32_t code) {
    const TilePos at = MakeTileTable()[static_cast<std::size_t>(code)];
    return picture.pixel(at.column * tile.width + tile.width / 2, at.row * tile.height + tile.height / 2);
}

// 37 cells inside the outer ring, walls included; the box sits in the very middle of them.
const char* const CentredBox =
    " # # # # # # #\n"
    "# - - - - - - #\n"
    " # - @ $ - . #\n"
    "# - - - - - - #\n"
    " # # # # # # #\n";
constexpr std::int64_t CentredBoxCells = 37;

}  // namespace

TEST(LevelThumbnail, OurSkinsAreDrawnSmallWithOnlyTheLevelsCellsCentred) {
    const std::unique_ptr<Board> level = LevelFromText(CentredBox);
    ASSERT_TRUE(level);
    for (const SkinDesign& design : UserSkinDesigns()) {
        for (const qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(design.name) + " at ratio " + std::to_string(ratio));
            const Skin skin = OwnSkin(design);
            const LevelThumbnail thumbnails(&skin);
            const QSize size(150, 100);
            const TileSize tile = thumbnails.SkinTileFor(*level, size, ratio);
            ASSERT_GT(tile.width, 0);
            EXPECT_EQ(tile.width % 2, 0);
            EXPECT_EQ(tile.height % 4, 0);
            const QImage image = thumbnails.Draw(*level, size, ratio);
            EXPECT_EQ(image.size(), size * ratio);
            EXPECT_EQ(image.devicePixelRatio(), ratio);
            // Every pixel of the grid belongs to one hexagon of w x 3h/4 pixels, so whole cells, and no floor
            // outside the walls, give exactly this many.
            EXPECT_EQ(OpaquePixels(image), CentredBoxCells * tile.width * tile.height * 3 / 4);
            const QRect bounds = OpaqueBounds(image);
            EXPECT_LE(std::abs(bounds.left() - (image.width() - 1 - bounds.right())), 1);
            EXPECT_LE(std::abs(bounds.top() - (image.height() - 1 - bounds.bottom())), 1);
            // A picture that fills neither side could have used larger tiles.
            EXPECT_TRUE(bounds.width() + 2 * tile.width > image.width() || bounds.height() + tile.height > image.height());
            const QImage sized = SkinPictureAt(skin, tile.width, tile.height);
            const QPoint middle((bounds.left() + bounds.right() + 1) / 2, (bounds.top() + bounds.bottom() + 1) / 2);
            EXPECT_EQ(image.pixel(middle), TileCentre(sized, tile, TileCode::Box));
        }
    }
}

TEST(LevelThumbnail, BitmapsAndCrowdedLevelsAreDrawnPlainly) {
    Skin builtin;
    builtin.picture = MakeBuiltinSkin().convertToFormat(QImage::Format_RGB32);
    const Skin daylight = OwnSkin(UserSkinDesigns()[2]);
    std::string wide = " #";
    for (int c = 0; c < 80; ++c) wide += " #";
    wide += "\n#" + std::string(2 * 80, ' ').replace(3, 1, "@").replace(5, 1, "$").replace(7, 1, ".") + " #\n" + wide + "\n";
    struct Case {
        const char* name;
        const Skin* skin;
        const char* level;
    };
    const Case cases[] = {
        {"the built-in bitmap", &builtin, CentredBox},
        {"no skin", nullptr, CentredBox},
        {"a level too wide for readable tiles", &daylight, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Board> level = LevelFromText(c.level ? std::string(c.level) : wide);
        ASSERT_TRUE(level);
        const LevelThumbnail thumbnails(c.skin);
        EXPECT_EQ(thumbnails.SkinTileFor(*level, QSize(150, 100), 1).width, 0);
        const QImage image = thumbnails.Draw(*level, QSize(150, 100), 1);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        const QRect bounds = OpaqueBounds(image);
        EXPECT_TRUE(bounds.width() >= 148 || bounds.height() >= 98) << bounds.width() << " x " << bounds.height();
        if (c.level) {
            const ThumbnailColours colours = c.skin ? ColoursOfSkin(*c.skin) : ThumbnailColours{};
            EXPECT_EQ(image.pixelColor(bounds.center()), colours.box);
        }
    }
}

TEST(LevelThumbnail, ColoursOfABitmapAreWhatItsTilesShowOverTheFloor) {
    // Tiles of 20 x 24: every tile floor-grey, with a square of its own colour in the middle of the tiles
    // that show something, ringed by a dark outline that must not count as the thing's colour.
    const TileSize tile{20, 24};
    Skin skin;
    skin.picture = QImage(4 * tile.width, 7 * tile.height, QImage::Format_RGB32);
    const QColor floor(200, 200, 200), wall(40, 40, 120), box(220, 140, 30), target(200, 30, 30);
    skin.picture.fill(floor);
    const TileTable table = MakeTileTable();
    QPainter painter(&skin.picture);
    auto paint = [&](std::int32_t code, QColor colour, int side) {
        const TilePos at = table[static_cast<std::size_t>(code)];
        const QRect middle(at.column * tile.width + (tile.width - side) / 2, at.row * tile.height + (tile.height - side) / 2,
                           side, side);
        painter.fillRect(middle, Qt::black);
        painter.fillRect(middle.adjusted(1, 1, -1, -1), colour);
    };
    paint(TileCode::Wall, wall, tile.width);
    paint(TileCode::Box, box, 10);
    paint(TileCode::Target, target, 8);
    painter.end();

    const ThumbnailColours colours = ColoursOfSkin(skin);
    const ThumbnailColours everyday;
    EXPECT_EQ(colours.floor, floor);
    EXPECT_EQ(colours.wall, wall);
    EXPECT_EQ(colours.box, box);
    EXPECT_EQ(colours.target, target);
    // The person's tile shows only floor here, so the everyday colour stays.
    EXPECT_EQ(colours.person, everyday.person);
}
