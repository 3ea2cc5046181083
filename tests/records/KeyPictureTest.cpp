// Tests of reading a key picture back from its coded bytes.
#include "records/KeyPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "PlayerFileTestSupport.h"
#include "board/PositionKey.h"

namespace {

// The picture as a reading gives it: any solid cell but an outside one reads as a wall.
std::vector<std::uint8_t> AsRead(std::vector<std::uint8_t> cells) {
    for (std::uint8_t& c : cells)
        if (c != OutsideCode && (c & SolidMask) != 0) c = WallCode;
    return cells;
}

}  // namespace

// Every level the game ships or meets, in all twelve orientations, reads back to its own picture.
TEST(ReadKeyPicture, ReadsEveryLevelsPictureBack) {
    for (const KnownLevel& known : BundledAndPublicLevels()) {
        for (int turns = 0; turns < 6; ++turns) {
            for (bool mirror : {false, true}) {
                const std::string text = Oriented(known.text, turns, mirror);
                auto level = LevelFromText(text);
                ASSERT_TRUE(level) << known.name;
                std::vector<std::uint8_t> picture;
                const PositionKey key = level->ComputeKey(&picture);
                SCOPED_TRACE(known.name + ", turned " + std::to_string(turns) + (mirror ? ", mirrored" : "") + "\n" + text);
                const KeyReadings readings = ReadKeyPicture(key.picture, key.width, key.height);
                EXPECT_TRUE(readings.complete);
                const std::vector<std::uint8_t> expected = AsRead(picture);
                EXPECT_NE(std::find(readings.pictures.begin(), readings.pictures.end(), expected), readings.pictures.end());
            }
        }
    }
}

// Cells outside the level code as the first symbol of a run of walls; pictures holding them read back too.
TEST(ReadKeyPicture, ReadsPicturesWithCellsOutsideTheLevel) {
    constexpr std::uint8_t X = OutsideCode, W = WallCode, B = BoxBit, T = TargetBit;
    const std::vector<std::vector<std::uint8_t>> pictures = {
        {X, 0, B, T, 0, X},
        {X, X, 0, 0, 0, 0, B, T, W},
        {W, W, W, W, W, W, X, 0, B, 0, T, 0},
        {X, 0, 0, 0, 0, 0, 0, 0, B, T, W, W, W, W, W, X, X, 0},
    };
    for (const auto& picture : pictures) {
        const std::int32_t width = static_cast<std::int32_t>(picture.size()) / 3;
        poskey::KeyShape shape = poskey::ShapeOf(picture, width, 3);
        poskey::EncodeShape(shape);
        const KeyReadings readings = ReadKeyPicture(shape.key, width, 3);
        EXPECT_TRUE(readings.complete);
        EXPECT_NE(std::find(readings.pictures.begin(), readings.pictures.end(), picture), readings.pictures.end())
            << "picture of " << picture.size() << " cells";
    }
}

TEST(ReadKeyPicture, ReadsARunOfFiveWalls) {
    // Five by three: a level's key whose run of five walls codes as 5 4; read a symbol at a time, the
    // bytes hold thirteen cells, not fifteen.
    const std::vector<std::uint8_t> coded = {0x30, 0x45, 0xcd, 0x80};
    const KeyReadings readings = ReadKeyPicture(coded, 5, 3);
    ASSERT_TRUE(readings.complete);
    ASSERT_FALSE(readings.pictures.empty());
    for (const auto& cells : readings.pictures) EXPECT_EQ(cells.size(), 15u);
}

TEST(ReadKeyPicture, RefusesBytesNoPictureCodesToAndStaysBounded) {
    struct Row {
        const char* name;
        std::vector<std::uint8_t> coded;
        std::int32_t width, height;
    };
    // 110 repeated: every symbol a lone outside cell or the start of a run, doubling the readings each time.
    std::vector<std::uint8_t> sixes;
    for (int i = 0; i < 3000; ++i) {
        sixes.push_back(0xdb);
        sixes.push_back(0x6d);
        sixes.push_back(0xb6);
    }
    const Row rows[] = {
        {"no bytes", {}, 3, 1},
        {"too few cells", {0x00}, 10, 10},
        {"too many cells", {0xff, 0xff, 0xff}, 1, 1},
        {"bits left over", {0x05, 0x00, 0x00}, 3, 1},
        {"no size", {0x05}, 0, 1},
        {"a row of sixes", sixes, 1000, 1000},
        {"a row of sixes, small", sixes, 40, 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto start = std::chrono::steady_clock::now();
        const KeyReadings readings = ReadKeyPicture(row.coded, row.width, row.height);
        EXPECT_TRUE(readings.pictures.empty());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
}
