// Tests of two levels that share one picture with the person in different areas: each keeps its record.
#include "PlayerFileTestSupport.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

#include "records/PlayerFile.h"
#include "records/RecordListing.h"
#include "records/RecordRepair.h"

namespace {

// The level with the person moved to cell, and a solution from there: the shortest walk to where the
// drawn level's solution makes its first push, then that solution from its first push on.
struct Placed {
    KeyedLevel level;
    std::string solution;
};

std::optional<Placed> PlacedAt(const std::string& text, const std::string& solution, std::int32_t cell) {
    auto drawn = LevelFromText(text);
    const std::size_t firstPush = solution.find_first_of("LUNRDS");
    std::int32_t pushFrom = drawn->personCell;
    for (std::size_t i = 0; i < firstPush; ++i) pushFrom = drawn->Neighbour(pushFrom, LetterDirection(solution[i]));
    std::string walk;
    if (cell != pushFrom && drawn->WalkPath(cell, pushFrom, walk) <= 0) return std::nullopt;
    auto moved = CopyBoard(*drawn);
    moved->personCell = cell;
    KeyedLevel level{std::move(moved), {}};
    level.record.key = level.board->ComputeKey();
    // The walk comes as reversed move text, as the game keeps its moves.
    return Placed{std::move(level), Reversed(walk) + solution.substr(firstPush)};
}

// The cells the drawn person reaches without pushing.
std::vector<std::int32_t> Area(const std::string& text) {
    auto level = LevelFromText(text);
    std::vector<std::int32_t> cells;
    for (std::int32_t c = 0; c < level->Size(); ++c)
        if (c == level->personCell || level->WalkDistance(c, level->personCell, false) > 0) cells.push_back(c);
    return cells;
}

// The same solution made worse after its first push by a step there and back, which no lookup drops.
std::string Poorer(const Board& level, const std::string& solution) {
    const std::size_t firstPush = solution.find_first_of("LUNRDS");
    for (std::size_t at = firstPush + 1; at < solution.size(); ++at)
        for (const char* pair : {"lr", "rl", "ud", "du", "ns", "sn"}) {
            const std::string poorer = solution.substr(0, at) + pair + solution.substr(at);
            if (SolvesLevel(level, Reversed(poorer))) return poorer;
        }
    return {};
}

}  // namespace

// A poor solution of the left level, a solution of the right one, then a better solution of the left one
// from another cell of its area: every cell of each area still finds its own level's record, whatever
// cells the three were played from.
TEST(SharedPicture, EveryCellOfEachAreaFindsItsLevelsRecord) {
    const std::vector<std::int32_t> left = Area(SharedPictureLeft);
    const std::vector<std::int32_t> right = Area(SharedPictureRight);
    ASSERT_GT(left.size(), 10u);
    ASSERT_GT(right.size(), 10u);
    auto first = PlacedAt(SharedPictureLeft, SharedPictureLeftSolution, left.front());
    ASSERT_TRUE(first);
    const std::string poor = Poorer(*first->level, first->solution);
    ASSERT_FALSE(poor.empty());
    int failures = 0;
    for (std::int32_t better : left) {
        for (std::int32_t other : right) {
            SCOPED_TRACE("better from cell " + std::to_string(better) + ", right level from cell " + std::to_string(other));
            TempFolder folder;
            const std::string path = folder.File("player.fvpr");
            PlayerFile file;
            ASSERT_EQ(file.Create(path), 0);
            file.SetFlushes(PlayerFile::Flushes::Never);
            auto a = PlacedAt(SharedPictureLeft, SharedPictureLeftSolution, left.front());
            auto c = PlacedAt(SharedPictureRight, SharedPictureRightSolution, other);
            auto b = PlacedAt(SharedPictureLeft, SharedPictureLeftSolution, better);
            ASSERT_TRUE(a && b && c);
            ASSERT_TRUE(file.Store(*a->level, a->level.record, poor));
            ASSERT_TRUE(file.Store(*c->level, c->level.record, c->solution)) << static_cast<int>(file.Cause()) << " " << c->solution;
            ASSERT_TRUE(file.Store(*b->level, b->level.record, b->solution));
            for (const auto& [text, solution, cells] :
                 {std::tuple{SharedPictureLeft, SharedPictureLeftSolution, left}, std::tuple{SharedPictureRight, SharedPictureRightSolution, right}}) {
                for (std::int32_t cell : cells) {
                    auto level = PlacedAt(text, solution, cell);
                    std::string out;
                    file.Lookup(*level->level, level->level.record, out);
                    const bool found = !out.empty() && ReplaySolves(*level->level, out);
                    // The left level's record is the better one now: no poorer one shows.
                    const bool best = level->level.record.best.moves <= static_cast<std::int32_t>(b->solution.size());
                    if (!found || (text == SharedPictureLeft && !best)) ++failures;
                    EXPECT_TRUE(found) << "cell " << cell;
                }
            }
            EXPECT_TRUE(ListRecords(path).damage.empty());
            if (failures > 20) return;
        }
    }
}

// A file written while a lookup could miss a level's record of such a picture may hold two records of one
// level, on either side of the other level's. A lookup shows the better one; a repair keeps only that one.
TEST(SharedPicture, OfTwoRecordsOfOneLevelTheBetterIsFoundAndKept) {
    TempFolder folder;
    const std::string path = folder.File("player.fvpr");
    auto left = PlacedAt(SharedPictureLeft, SharedPictureLeftSolution, LevelFromText(SharedPictureLeft)->personCell);
    auto right = PlacedAt(SharedPictureRight, SharedPictureRightSolution, LevelFromText(SharedPictureRight)->personCell);
    ASSERT_TRUE(left && right);
    const std::string poorRight = Poorer(*right->level, right->solution);
    ASSERT_FALSE(poorRight.empty());
    {
        PlayerFile file;
        ASSERT_EQ(file.Create(path), 0);
        ASSERT_TRUE(file.Store(*left->level, left->level.record, left->solution));
        ASSERT_TRUE(file.Store(*right->level, right->level.record, poorRight));
    }
    // The better record of the right level, made in a file of its own and hung on the left level's free side.
    const std::string other = folder.File("other.fvpr");
    {
        PlayerFile file;
        ASSERT_EQ(file.Create(other), 0);
        auto better = PlacedAt(SharedPictureRight, SharedPictureRightSolution, LevelFromText(SharedPictureRight)->personCell);
        ASSERT_TRUE(file.Store(*better->level, better->level.record, better->solution));
    }
    Bytes bytes = ReadBytes(path);
    const Bytes betterBytes = ReadBytes(other);
    const Record root = RecordAt(bytes, 1280);
    ASSERT_TRUE((root.left == 0) != (root.right == 0));
    const auto end = static_cast<std::uint32_t>(bytes.size());
    bytes.insert(bytes.end(), betterBytes.begin() + 1280, betterBytes.end());
    SetU32(bytes, end + 8, 1280);
    SetU32(bytes, root.left == 0 ? 1280 : 1284, end);
    WriteBytes(path, bytes);
    ASSERT_TRUE(ListRecords(path).damage.empty());

    const auto lookUp = [&](const std::string& text, const std::string& solution) {
        std::vector<std::int32_t> moves;
        PlayerFile reader;
        EXPECT_EQ(reader.Open(path, PlayerFile::Mode::ReadOnly), 0);
        for (std::int32_t cell : Area(text)) {
            auto level = PlacedAt(text, solution, cell);
            std::string out;
            reader.Lookup(*level->level, level->level.record, out);
            EXPECT_TRUE(!out.empty() && ReplaySolves(*level->level, out)) << "cell " << cell;
            moves.push_back(level->level.record.best.moves);
        }
        return moves;
    };
    const std::vector<std::int32_t> found = lookUp(SharedPictureRight, SharedPictureRightSolution);
    const std::vector<std::int32_t> leftFound = lookUp(SharedPictureLeft, SharedPictureLeftSolution);

    const RepairReport report = RepairRecordFile(path, RepairDrops::Refused);
    ASSERT_EQ(report.cause, FileCause::None);
    EXPECT_EQ(report.kept, 2);
    EXPECT_EQ(report.merged, 1);
    EXPECT_EQ(report.dropped, 0);
    EXPECT_EQ(lookUp(SharedPictureRight, SharedPictureRightSolution), found);
    EXPECT_EQ(lookUp(SharedPictureLeft, SharedPictureLeftSolution), leftFound);
    // The moves found are those of the better record: no cell sees the wander of the poorer one.
    const std::int32_t poorer = static_cast<std::int32_t>(poorRight.size());
    for (std::int32_t m : found) EXPECT_LT(m, poorer);
}
