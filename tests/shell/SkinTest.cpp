// Skins: measuring a bitmap into tiles, and choosing, loading and keeping the skins of the five skins.
#include "shell/Skin.h"
#include "shell/SkinSlots.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

#include "art/SkinArtist.h"
#include "shell/BuiltinSkin.h"

namespace {

// A skin file of the given size: an indexed picture with a small colour table, or a true-colour one.
bool WriteBitmap(const QString& path, int width, int height, bool indexed) {
    QImage image(width, height, indexed ? QImage::Format_Indexed8 : QImage::Format_RGB32);
    if (indexed) {
        image.setColorTable({qRgb(0, 0, 0), qRgb(128, 0, 0), qRgb(255, 255, 255)});
        image.fill(2);
    } else {
        image.fill(Qt::white);
    }
    return image.save(path, "BMP");
}

// Each test gets a fresh temporary folder and an empty SkinSlots. names[k] is the file of user
// slot k + 1, so Select(2) reads names[1]. Slot 0 is the built-in skin, and it is what a failed
// first selection ends on. No file is written here: each test writes only the files it needs, so
// every other slot's file is missing.
class SkinSlotsTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    std::array<QString, SkinSlots::UserSlots> names;
    SkinSlots skins;
    BoardGeometry geometry;

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        for (int k = 0; k < SkinSlots::UserSlots; ++k) names[k] = folder.filePath(QString("skin%1.bmp").arg(k + 1));
    }
};

TEST(MeasureSkin, ReadsSixOrSevenTileRows) {
    struct Case {
        const char* name;
        int width, height;
        TileSize expected;
    };
    // Tile width is the bitmap width over four, so 96 gives 24. When the height divides by both 6
    // and 7, the expected rows differ by case. For 96 x 210, six rows would be 35 high and seven
    // rows 30, and 30 is expected. For 96 x 168, six rows give 28 against 24 for seven, and 28 is
    // expected.
    const Case cases[] = {
        {"built-in size: 196 is a multiple of 7 only", 96, 196, {24, 28}},
        {"168 divides by 6 and 7: six rows of a regular hexagon's height", 96, 168, {24, 28}},
        {"210 divides by 6 and 7: seven rows of 30 are nearer the hexagon", 96, 210, {24, 30}},
        {"not a multiple of 7: six rows", 96, 180, {24, 30}},
        {"a multiple of 7 only, other width", 120, 245, {30, 35}},
        {"wider tiles make taller hexagons", 120, 252, {30, 36}},
        {"width 0 keeps the default", 0, 50, {24, 28}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(MeasureSkin(t.width, t.height), t.expected);
    }
}

TEST_F(SkinSlotsTest, MissingFileAtStartFallsBackToTheBuiltinSkin) {
    // The 5 is overwritten, which shows that a fallback still writes the built-in tile size into
    // the geometry.
    geometry.tileWidth = 5;
    // Slot 3's file is missing and nothing is current yet, yet Select still succeeds by falling
    // back to slot 0.
    EXPECT_TRUE(skins.Select(3, names, geometry));
    EXPECT_EQ(skins.CurrentSlot(), 0);
    ASSERT_NE(skins.Current(), nullptr);
    EXPECT_EQ(skins.Current()->picture.size(), QSize(96, 196));
    EXPECT_EQ(skins.Current()->paletteKind, PaletteKind::None);
    EXPECT_EQ(geometry.tileWidth, 24);
    EXPECT_EQ(geometry.tileHeight, 28);
}

TEST_F(SkinSlotsTest, MissingFileWithASkinCurrentChangesNothingAndIsTriedAgain) {
    ASSERT_TRUE(skins.Select(0, names, geometry));
    // The 99 marks the geometry, so the check below proves a failed selection leaves it untouched.
    geometry.tileHeight = 99;
    EXPECT_FALSE(skins.Select(2, names, geometry));
    EXPECT_EQ(skins.CurrentSlot(), 0);
    EXPECT_FALSE(skins.IsLoaded(2));
    EXPECT_EQ(geometry.tileHeight, 99);

    // names[1] is slot 2's file, and 168 rows measure as tiles 28 high.
    ASSERT_TRUE(WriteBitmap(names[1], 96, 168, true));
    EXPECT_TRUE(skins.Select(2, names, geometry));
    EXPECT_EQ(skins.CurrentSlot(), 2);
    EXPECT_EQ(geometry.tileHeight, 28);
}

TEST_F(SkinSlotsTest, UserSkinsOfSixAndSevenRowsAreMeasured) {
    struct Case {
        const char* name;
        int width, height, tileWidth, tileHeight;
    };
    const Case cases[] = {
        {"six rows", 96, 180, 24, 30},
        {"seven rows", 120, 245, 30, 35},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(WriteBitmap(names[0], t.width, t.height, false));
        // A negative slot rereads slot 1 from disk even when it is already loaded. That is why the
        // second case measures the rewritten file rather than the first one.
        ASSERT_TRUE(skins.Select(-1, names, geometry));
        EXPECT_EQ(skins.CurrentSlot(), 1);
        EXPECT_EQ(geometry.tileWidth, t.tileWidth);
        EXPECT_EQ(geometry.tileHeight, t.tileHeight);
    }
}

TEST_F(SkinSlotsTest, LoadedSlotIsReusedUntilReadAgainOrForgotten) {
    ASSERT_TRUE(WriteBitmap(names[0], 96, 168, true));
    ASSERT_TRUE(skins.Select(1, names, geometry));
    ASSERT_TRUE(skins.Select(0, names, geometry));

    // The file changes behind the slot's back: selecting the slot keeps the bitmap already read.
    ASSERT_TRUE(WriteBitmap(names[0], 96, 180, true));
    // Slot 1 was read as 96 x 168, so its tile height is 28. The rewrite to 180 rows is not seen
    // yet.
    ASSERT_TRUE(skins.Select(1, names, geometry));
    EXPECT_EQ(geometry.tileHeight, 28);

    // Reading again with -k takes the new file; a failed reread keeps the current skin.
    ASSERT_TRUE(skins.Select(-1, names, geometry));
    // 180 / 6 = 30 shows that the reread took the new file.
    EXPECT_EQ(geometry.tileHeight, 30);
    ASSERT_TRUE(QFile::remove(names[0]));
    // The file is gone, so the reread fails, but slot 1 stays current and keeps its bitmap.
    EXPECT_FALSE(skins.Select(-1, names, geometry));
    EXPECT_EQ(skins.CurrentSlot(), 1);
    EXPECT_TRUE(skins.IsLoaded(1));

    // The current slot is never dropped; another slot is, and its next selection reads the file.
    skins.Forget(1);
    // Forget is ignored for the current slot.
    EXPECT_TRUE(skins.IsLoaded(1));
    ASSERT_TRUE(skins.Select(0, names, geometry));
    skins.Forget(1);
    EXPECT_FALSE(skins.IsLoaded(1));
    // The forgotten slot must read its file again, and that file was removed above, so the
    // selection fails and slot 0 stays.
    EXPECT_FALSE(skins.Select(1, names, geometry));
    EXPECT_EQ(skins.CurrentSlot(), 0);
}

TEST_F(SkinSlotsTest, PaletteComesFromTheColourTableOrIsHalftone) {
    ASSERT_TRUE(WriteBitmap(names[0], 96, 168, true));
    ASSERT_TRUE(WriteBitmap(names[1], 96, 168, false));

    ASSERT_TRUE(skins.Select(1, names, geometry));
    const Skin* indexed = skins.Current();
    EXPECT_EQ(indexed->paletteKind, PaletteKind::ColourTable);
    // The three-entry colour table comes back as a 256-entry palette. Entry 1 is the written
    // qRgb(128, 0, 0), and the picture itself is converted to RGB32.
    ASSERT_EQ(indexed->palette.size(), 256);
    EXPECT_EQ(indexed->palette[1], qRgb(128, 0, 0));
    EXPECT_EQ(indexed->picture.format(), QImage::Format_RGB32);

    ASSERT_TRUE(skins.Select(2, names, geometry));
    // A true-colour file has no table, so a halftone palette of the same length is used.
    EXPECT_EQ(skins.Current()->paletteKind, PaletteKind::Halftone);
    EXPECT_EQ(skins.Current()->palette.size(), 256);
}

// The bytes of a bitmap file holding picture.
QByteArray BitmapBytes(const QImage& picture) {
    // The bitmap is encoded into memory, so byte cuts can be taken without a file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

TEST_F(SkinSlotsTest, UnusableFilesAreRefusedWithTheirCauseAndTheSkinInUseStays) {
    // A skin drawn from the first user design and the built-in skin give real BMP bytes to cut
    // short.
    const QByteArray ownSkin = BitmapBytes(DrawSkin(UserSkinDesigns()[0]));
    const QByteArray builtin = BitmapBytes(MakeBuiltinSkin());
    QByteArray randomBytes(4096, '\0');
    // The fixed seed gives the same random bytes on every run.
    std::mt19937 random(4);
    for (char& b : randomBytes) b = static_cast<char>(random() & 0xFF);
    QByteArray headerOnly = ownSkin.left(54);
    struct Case {
        const char* name;
        QByteArray content;  // written as it is, unless a size is given
        int width, height;
        const char* cause;   // part of the message
    };
    // Cases with a width write a well-formed bitmap of the wrong size. Others write their bytes as
    // they are. The cause only has to be part of the message.
    const Case cases[] = {
        {"one of our skins cut to its first 1,000 bytes", ownSkin.left(1000), 0, 0, "cut short"},
        {"cut one byte short", ownSkin.left(ownSkin.size() - 1), 0, 0, "cut short"},
        {"the built-in skin's 8-bit form cut short", builtin.left(builtin.size() / 2), 0, 0, "cut short"},
        {"only the headers", headerOnly, 0, 0, "cut short"},
        {"random bytes", randomBytes, 0, 0, "not a BMP picture"},
        {"an empty file", QByteArray(), 0, 0, "not a BMP picture"},
        {"text", "TITLE not a picture\n", 0, 0, "not a BMP picture"},
        {"too narrow for four tile columns", {}, 3, 60, "3 x 60 pixels, not a whole number of tiles"},
        {"too low for six tile rows", {}, 96, 5, "96 x 5 pixels"},
        {"a width that is not four tiles", {}, 95, 196, "95 x 196 pixels"},
        {"a height of neither 7 nor 6 tiles", {}, 96, 200, "96 x 200 pixels"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        if (t.width > 0) {
            ASSERT_TRUE(WriteBitmap(names[3], t.width, t.height, false));
        } else {
            QFile file(names[3]);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(t.content);
        }
        Skin skin;
        QString problem;
        // The load is refused and the skin is left unloaded. The message names the file in native
        // form as well as the cause.
        EXPECT_FALSE(LoadSkinFile(names[3], skin, &problem));
        EXPECT_FALSE(skin.Loaded());
        EXPECT_TRUE(problem.contains(QDir::toNativeSeparators(names[3]))) << problem.toStdString();
        EXPECT_TRUE(problem.contains(QLatin1String(t.cause))) << problem.toStdString();

        // At start the built-in skin takes its place; later the skin in use stays. Both say why.
        SkinSlots fresh;
        // The geometry is reset so that the 24 x 28 checks below come from the built-in fallback
        // and not from the previous case.
        geometry = BoardGeometry();
        EXPECT_TRUE(fresh.Select(4, names, geometry));
        EXPECT_EQ(fresh.CurrentSlot(), 0);
        EXPECT_EQ(fresh.Refusal(), problem);
        EXPECT_EQ(geometry.tileWidth, 24);
        EXPECT_EQ(geometry.tileHeight, 28);

        // Slot 1 is made current at 120 x 245, so its tiles are 30 x 35. The failed reread of slot
        // 4 below must leave exactly those values.
        ASSERT_TRUE(WriteBitmap(names[0], 120, 245, true));
        ASSERT_TRUE(fresh.Select(1, names, geometry));
        EXPECT_FALSE(fresh.Select(-4, names, geometry));
        EXPECT_EQ(fresh.CurrentSlot(), 1);
        EXPECT_EQ(fresh.Refusal(), problem);
        EXPECT_EQ(geometry.tileWidth, 30);
        EXPECT_EQ(geometry.tileHeight, 35);
        // Selecting slot 0 succeeds and clears the last refusal.
        EXPECT_TRUE(fresh.Select(0, names, geometry));
        EXPECT_TRUE(fresh.Refusal().isEmpty());
    }
}

TEST_F(SkinSlotsTest, AWholeSkinLoadsAndAMissingFileIsNoCauseForAMessage) {
    QFile file(names[0]);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(BitmapBytes(DrawSkin(UserSkinDesigns()[0])));
    file.close();
    Skin skin;
    QString problem;
    // A skin drawn by the artist loads with no message, and its design number is the design's
    // slot.
    EXPECT_TRUE(LoadSkinFile(names[0], skin, &problem));
    EXPECT_TRUE(problem.isEmpty());
    EXPECT_EQ(skin.design, UserSkinDesigns()[0].slot);

    // A missing file fails without a message. The same holds for Select: it falls back to slot 0
    // and records no refusal.
    EXPECT_FALSE(LoadSkinFile(names[1], skin, &problem));
    EXPECT_TRUE(problem.isEmpty());
    EXPECT_TRUE(skins.Select(2, names, geometry));
    EXPECT_EQ(skins.CurrentSlot(), 0);
    EXPECT_TRUE(skins.Refusal().isEmpty());
}

}  // namespace
