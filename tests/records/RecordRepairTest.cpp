// Tests of the record file's repair: what is kept, what is dropped, and the old file kept beside it.
#include "records/RecordRepair.h"
#include "PlayerFileTestSupport.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "records/PlayerFile.h"
#include "records/RecordListing.h"

namespace fs = std::filesystem;

namespace {

// Levels of several buckets and shapes with a solution each; two share a tree.
struct Solved {
    std::string text;
    std::string solution;
};
std::vector<Solved> SolvedLevels() {
    return {
        {RoomAround("# @ $ - . - - #"), "nnnsssRR"},
        {RoomAround("# @ $ - - - . #"), "RRRR"},
        {Corridor, "RR"},
        {Oriented(RoomAround("# - - @ $ . - #"), 1, true), ""},  // solved through a lookup of the upright level
        {"# # # # # # #\n # @ - $ - . #\n# # # # # # #\n", "rRR"},
    };
}

struct Stored {
    std::vector<Solved> levels;
    std::vector<std::uint32_t> offsets;
};

// Stores every level, the turned room by the solution of the upright one as a lookup turns it.
Stored StoreAll(const std::string& path) {
    Stored stored{SolvedLevels(), {}};
    PlayerFile file;
    EXPECT_EQ(file.Create(path), 0);
    {
        auto upright = Keyed(RoomAround("# - - @ $ . - #"));
        EXPECT_TRUE(file.Store(*upright, upright.record, "R"));
        auto turned = Keyed(stored.levels[3].text);
        std::string out;
        file.Lookup(*turned, turned.record, out);
        stored.levels[3].solution = Reversed(out);
    }
    for (Solved& s : stored.levels) {
        auto level = Keyed(s.text);
        RecordCache record = level.record;
        file.Store(*level, record, s.solution);
        std::string out;
        record.Forget();
        file.Lookup(*level, record, out);
        EXPECT_EQ(Reversed(out), s.solution);
        stored.offsets.push_back(static_cast<std::uint32_t>(record.recordPos));
    }
    return stored;
}

std::vector<std::string> LookUp(const std::string& path, const std::vector<Solved>& levels) {
    std::vector<std::string> found;
    PlayerFile reader;
    EXPECT_EQ(reader.Open(path, PlayerFile::Mode::ReadOnly), 0);
    for (const Solved& s : levels) {
        auto level = Keyed(s.text);
        std::string out;
        reader.Lookup(*level, level.record, out);
        found.push_back(Reversed(out));
    }
    return found;
}

}  // namespace

TEST(RecordRepair, KeepsEveryReadableRecordAndDropsTheRest) {
    struct Row {
        const char* name;
        std::function<void(Bytes&, const Stored&)> damage;
        std::vector<bool> kept;  // which levels the new file still has
        int dropped;
    };
    const Row rows[] = {
        {"undamaged", [](Bytes&, const Stored&) {}, {true, true, true, true, true}, 0},
        // A solution byte changed: the record no longer solves its level.
        {"solution that does not solve",
         [](Bytes& b, const Stored& s) {
             const Record r = RecordAt(b, s.offsets[2]);
             b[s.offsets[2] + 24 + r.length] ^= 0x11;
         },
         {true, true, false, true, true}, 1},
        // Every root leads to one record: the others cannot be reached, so they are neither kept nor counted.
        {"all roots into one record",
         [](Bytes& b, const Stored& s) {
             for (std::size_t bucket = 0; bucket < 256; ++bucket) SetU32(b, 256 + 4 * bucket, s.offsets[4]);
         },
         {false, false, false, false, true}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        const std::string path = folder.File("player.fvpr");
        const Stored stored = StoreAll(path);
        Bytes bytes = ReadBytes(path);
        row.damage(bytes, stored);
        WriteBytes(path, bytes);

        const RepairReport report = RepairRecordFile(path);
        ASSERT_EQ(report.cause, FileCause::None);
        EXPECT_EQ(report.backup, path + ".bak");
        EXPECT_EQ(ReadBytes(report.backup), bytes);
        EXPECT_EQ(report.kept, static_cast<int>(std::count(row.kept.begin(), row.kept.end(), true)));
        EXPECT_EQ(report.dropped, row.dropped);

        const Bytes repaired = ReadBytes(path);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 256, repaired.begin())) << "header kept";
        EXPECT_TRUE(ListRecords(path).damage.empty());
        const std::vector<std::string> found = LookUp(path, stored.levels);
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_EQ(found[i], row.kept[i] ? stored.levels[i].solution : "") << "level " << i;
    }
}

TEST(RecordRepair, KeepsEarlierBackupsAndRefusesWhatItCannotRepair) {
    TempFolder folder;
    const std::string path = folder.File("player.fvpr");
    StoreAll(path);
    const Bytes first = ReadBytes(path);
    ASSERT_EQ(RepairRecordFile(path).backup, path + ".bak");
    // A second repair keeps the first backup as it is.
    const RepairReport again = RepairRecordFile(path);
    EXPECT_EQ(again.backup, path + ".bak2");
    EXPECT_EQ(ReadBytes(path + ".bak"), first);
    EXPECT_EQ(again.kept, 5);

    // A file another game holds, and one that is not a record file, are left as they are.
    {
        PlayerFile held;
        ASSERT_EQ(held.Open(path), 0);
        EXPECT_EQ(RepairRecordFile(path).cause, FileCause::Locked);
    }
    const std::string other = folder.Write("other.fvpr", std::string(2000, 'x'));
    EXPECT_EQ(RepairRecordFile(other).cause, FileCause::NotRecordFile);
    EXPECT_EQ(RepairRecordFile(folder.File("missing.fvpr")).cause, FileCause::Missing);
    EXPECT_FALSE(fs::exists(other + ".bak"));
    EXPECT_FALSE(fs::exists(other + ".repair"));
}

// Every bundled level stored once: a repair keeps every record, and each reads back in all twelve
// orientations of its level as a solution of it.
TEST(RecordRepair, KeepsTheRecordOfEveryBundledLevel) {
    TempFolder folder;
    const std::string path = folder.File("player.fvpr");
    std::vector<KnownLevel> solved;
    for (const KnownLevel& known : BundledAndPublicLevels())
        if (!known.solution.empty()) solved.push_back(known);
    ASSERT_GT(solved.size(), 100u);
    {
        PlayerFile file;
        ASSERT_EQ(file.Create(path), 0);
        for (const KnownLevel& known : solved) {
            auto level = Keyed(known.text);
            EXPECT_TRUE(file.Store(*level, level.record, known.solution)) << known.name;
        }
    }
    const std::size_t stored = ListRecords(path).records.size();
    const RepairReport report = RepairRecordFile(path, RepairDrops::Refused);
    ASSERT_EQ(report.cause, FileCause::None);
    EXPECT_EQ(report.kept, static_cast<int>(stored));
    EXPECT_EQ(report.dropped, 0);
    EXPECT_EQ(report.merged, 0);
    // An undamaged file gets its own bytes back.
    EXPECT_EQ(ReadBytes(path), ReadBytes(report.backup));

    PlayerFile reader;
    ASSERT_EQ(reader.Open(path, PlayerFile::Mode::ReadOnly), 0);
    for (const KnownLevel& known : solved) {
        for (int turns = 0; turns < 6; turns += 1) {
            for (bool mirror : {false, true}) {
                auto level = Keyed(Oriented(known.text, turns, mirror));
                std::string out;
                reader.Lookup(*level, level.record, out);
                EXPECT_TRUE(!out.empty() && ReplaySolves(*level, out))
                    << known.name << ", turned " << turns << (mirror ? ", mirrored" : "");
            }
        }
    }
}

// A flipped bit in the header's checked bytes hides every record; the records behind it give the header
// back its checked bytes, and the player's number, the time and the records stay.
TEST(RecordRepair, RebuildsAHeaderWhoseCheckedBytesAreDamaged) {
    const std::size_t checked[] = {0, 3, 4, 5, 16, 22};
    for (std::size_t at : checked) {
        SCOPED_TRACE("byte " + std::to_string(at));
        TempFolder folder;
        const std::string path = folder.File("player.fvpr");
        const Stored stored = StoreAll(path);
        const Bytes undamaged = ReadBytes(path);
        Bytes bytes = undamaged;
        bytes[at] ^= 0x04;
        WriteBytes(path, bytes);
        PlayerFile refused;
        ASSERT_EQ(refused.Open(path), -1);

        const RepairReport report = RepairRecordFile(path);
        ASSERT_EQ(report.cause, FileCause::None);
        EXPECT_TRUE(report.headerRebuilt);
        EXPECT_EQ(report.kept, 5);
        EXPECT_EQ(ReadBytes(path), undamaged);
        EXPECT_EQ(LookUp(path, stored.levels), std::vector<std::string>({stored.levels[0].solution, stored.levels[1].solution,
                                                                         stored.levels[2].solution, stored.levels[3].solution,
                                                                         stored.levels[4].solution}));
    }
}

// A repair cut off by a kill leaves its partial file; the next repair or open for writing removes it, and
// leaves alone one that a running repair holds.
TEST(RecordRepair, LeftoversOfAKilledRepairAreRemoved) {
    TempFolder folder;
    const std::string path = folder.File("player.fvpr");
    StoreAll(path);
    const std::string leftover = folder.Write("player.fvpr.repair.Ab12Cd", "cut off");
    DiskFile running;
    std::string held;
    ASSERT_EQ(running.CreateBeside(path, RepairTag, held), FileCause::None);
    {
        PlayerFile file;
        ASSERT_EQ(file.Open(path), 0);
    }
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(held));
    folder.Write("player.fvpr.repair.Zz9876", "cut off");
    ASSERT_EQ(RepairRecordFile(path).cause, FileCause::None);
    EXPECT_FALSE(fs::exists(folder.File("player.fvpr.repair.Zz9876")));
    EXPECT_TRUE(fs::exists(held));
}

// A read that fails anywhere stops the repair: the file stays as it was and nothing beside it is left.
TEST(RecordRepair, AReadErrorStopsTheRepairWithTheFileAsItWas) {
    TempFolder folder;
    const std::string path = folder.File("player.fvpr");
    StoreAll(path);
    const Bytes before = ReadBytes(path);
    int reads = 0;
    for (int n = 0;; ++n) {
        SCOPED_TRACE("read " + std::to_string(n));
        RepairHooks hooks;
        hooks.reading = [&](DiskFile& old) { old.FailReadsFrom(n); };
        const RepairReport report = RepairRecordFile(path, RepairDrops::Allowed, hooks);
        if (report.cause == FileCause::None) break;
        EXPECT_EQ(report.cause, FileCause::Failed);
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_FALSE(fs::exists(path + ".bak"));
        ++reads;
        ASSERT_LT(n, 1000);
    }
    EXPECT_GT(reads, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 2);  // the file and .bak
}

// Until the new file has the name, the old one stays locked: a game opening it then is refused, and one
// opening it afterwards gets the new file.
TEST(RecordRepair, TheOldFileStaysLockedUntilTheNewOneHasItsName) {
    TempFolder folder;
    const std::string path = folder.File("player.fvpr");
    const Stored stored = StoreAll(path);
    RepairHooks hooks;
    hooks.replacing = [&] {
        PlayerFile game;
        EXPECT_EQ(game.Open(path), -1);
        EXPECT_EQ(game.Cause(), FileCause::Locked);
    };
    ASSERT_EQ(RepairRecordFile(path, RepairDrops::Allowed, hooks).cause, FileCause::None);
    PlayerFile game;
    ASSERT_EQ(game.Open(path), 0);
    auto level = Keyed(stored.levels[0].text);
    level.record.best = {};
    std::string out;
    game.Lookup(*level, level.record, out);
    EXPECT_EQ(Reversed(out), stored.levels[0].solution);
}
