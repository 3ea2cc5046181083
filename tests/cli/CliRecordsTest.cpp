// zelvorin-cli store, lookup and records on a player file in a temporary folder, including damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "CliRunner.h"
#include "records/PlayerFile.h"

namespace {

// Level 1 needs three pushes to the right and level 2 one push, so "RRR" and "R" solve them.
const std::string Levels =
    " # # # # # # #\n"
    "# @ $     . #\n"
    " # # # # # # #\n"
    "\n"
    " # # # #\n"
    "# @ $ . #\n"
    " # # # #\n";

// Writes value as four little-endian bytes starting at offset at, so 0x7FFFFFF0 becomes F0 FF FF
// 7F; the string must already hold at least at + 4 bytes, as only existing bytes are overwritten.
void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// Each test gets a new temporary folder with the two-level collection; the player file path is
// only named here and is created by the first successful store.
class CliRecords : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path.empty());
        levels = folder.Write("levels.fvs", Levels);
        player = folder.File("player.fvpr");
    }
    TempFolder folder;
    std::string levels;
    std::string player;
};

// None of these texts solves level 1, and each must leave the player file uncreated, not an empty
// file.
TEST_F(CliRecords, MovesThatDoNotSolveWriteNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"stops short", "RR"},
        {"illegal move", "Rl"},
        {"invalid text", "RRJ"},
    };
    for (const auto& [name, moves] : cases) {
        SCOPED_TRACE(name);
        const CliRun run = RunCli({"store", player, levels, "1", moves, "--json"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_FALSE(std::filesystem::exists(player));
    }
}

TEST_F(CliRecords, StoreLookupAndList) {
    CliRun run = RunCli({"store", player, levels, "1", "RRR", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto j = run.Json();
    for (const char* key : {"stored", "pushes", "moves", "change", "inLine", "steps"}) EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["stored"], true);
    EXPECT_EQ(j["pushes"], 3);

    // The same solution again is not better.
    run = RunCli({"store", player, levels, "1"}, "3R\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Not stored"), std::string::npos) << run.out;

    run = RunCli({"lookup", player, levels, "1", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    j = run.Json();
    EXPECT_EQ(j["found"], true);
    EXPECT_EQ(j["solution"], "RRR");
    EXPECT_EQ(j["bestPushes"], 3);

    // A level without a record exits 1 and reports found false in its JSON.
    run = RunCli({"lookup", player, levels, "2", "--json"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.Json()["found"], false);

    ASSERT_EQ(RunCli({"store", player, levels, "2", "R"}).exitCode, 0);
    run = RunCli({"records", player, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    j = run.Json();
    for (const char* key : {"version", "build", "created", "playerNumber", "records", "damage"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["version"], "1.0");
    EXPECT_EQ(j["build"], 445);
    // The player number is checked only to have its top bit set.
    EXPECT_GE(j["playerNumber"].get<std::uint32_t>(), 0x80000000u);
    ASSERT_EQ(j["records"].size(), 2u);
    EXPECT_TRUE(j["damage"].empty());
    for (const auto& r : j["records"]) {
        for (const char* key : {"bucket", "offset", "keyWidth", "keyHeight", "keyPlayer", "keyLength", "solutionLength"})
            EXPECT_TRUE(r.contains(key)) << key;
        // Bucket roots are 256 four-byte entries starting at byte 256, ending at 256 + 4 * 256 =
        // 1280, so every record lies at or after byte 1280.
        EXPECT_GE(r["offset"].get<int>(), 1280);
    }
}

TEST_F(CliRecords, FileHeldByARunningGameIsReadButNotWritten) {
    ASSERT_EQ(RunCli({"store", player, levels, "1", "RRR"}).exitCode, 0);
    PlayerFile game;
    // Open returning 0 means the game holds the file open, which the tool must detect as a lock
    // held by another running game.
    ASSERT_EQ(game.Open(player), 0);
    const std::string before = ReadFileBytes(player);

    CliRun run = RunCli({"store", player, levels, "2", "R"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("locked by another running game"), std::string::npos) << run.err;
    run = RunCli({"store", player, levels, "2", "R", "--json"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.Json()["error"].get<std::string>().find("locked"), std::string::npos) << run.out;
    // The refused store must not have touched a single byte of the file.
    EXPECT_EQ(ReadFileBytes(player), before);

    // Reading is still allowed while the game holds the file.
    run = RunCli({"lookup", player, levels, "1", "--json"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Json()["solution"], "RRR");
}

// A store that could not be written is an error (exit 1, saying why), not "as good or better".
TEST_F(CliRecords, StoreThatCannotWriteSaysWhy) {
    ASSERT_EQ(RunCli({"store", player, levels, "1", "RRR"}).exitCode, 0);
    std::string bytes = ReadFileBytes(player);
    // Every bucket root points past the end of the file.
    for (std::size_t bucket = 0; bucket < 256; ++bucket) Put32(bytes, 256 + 4 * bucket, 0x7FFFFFF0u);
    const std::string damaged = folder.Write("damaged.fvpr", bytes);
    CliRun run = RunCli({"store", damaged, levels, "2", "R"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Not stored: the record file is damaged"), std::string::npos) << run.err;
    run = RunCli({"store", damaged, levels, "2", "R", "--json"});
    EXPECT_EQ(run.exitCode, 1);
    // In JSON the failure shows as stored false, alongside exit code 1.
    EXPECT_EQ(run.Json()["stored"], false);
}

// Each case changes one 32-bit field of the only record, or its bucket root, in a fresh copy of
// the intact file; records must report the fault by name and exit 1 instead of following the bad
// link.
TEST_F(CliRecords, DamagedLinksAreReportedNotFollowed) {
    ASSERT_EQ(RunCli({"store", player, levels, "1", "RRR"}).exitCode, 0);
    const auto listing = RunCli({"records", player, "--json"}).Json();
    ASSERT_EQ(listing["records"].size(), 1u);
    const auto offset = listing["records"][0]["offset"].get<std::size_t>();
    const auto bucket = listing["records"][0]["bucket"].get<std::size_t>();
    const std::string intact = ReadFileBytes(player);
    struct Case {
        const char* name;
        std::size_t at;
        std::uint32_t value;
        const char* damage;
    };
    // The expected bucket is computed from the stored key length as (1 + keyLength) % 256, so a
    // key length of 2 would give bucket 3.
    const std::string bigKeyBucket =
        "belongs to bucket " + std::to_string((1 + listing["records"][0]["keyLength"].get<int>()) % 256);
    // Fields as these cases use them: offset + 0 and + 4 are the two children, + 8 the parent, +
    // 12 the key size, + 20 the solution length, and the key starts at + 24. A child of 100 lies
    // inside the header below 1280.
    const Case cases[] = {
        {"left child is the record itself", offset, static_cast<std::uint32_t>(offset), "loop"},
        {"right child beyond the file", offset + 4, 0x7FFFFFF0u, "outside the records"},
        {"child inside the header", offset, 100, "outside the records"},
        {"bucket root beyond the file", 256 + 4 * bucket, static_cast<std::uint32_t>(intact.size() + 10),
         "outside the records"},
        {"solution longer than the file", offset + 20, 0xFFFF, "past the end"},
        // 65535 x 65535 outgrows int; the bucket it belongs to is still a bucket.
        {"key of 65535 x 65535 cells", offset + 12, 0xFFFFFFFFu,
         bigKeyBucket.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = intact;
        Put32(bytes, c.at, c.value);
        const std::string damaged = folder.Write("damaged.fvpr", bytes);
        const CliRun run = RunCli({"records", damaged, "--json"});
        EXPECT_EQ(run.exitCode, 1);
        const auto j = run.Json();
        ASSERT_TRUE(j.is_object()) << run.out;
        ASSERT_FALSE(j["damage"].empty());
        // The same damage text must appear both as the first JSON damage entry and on standard
        // error.
        EXPECT_NE(j["damage"][0]["text"].get<std::string>().find(c.damage), std::string::npos)
            << j["damage"][0]["text"];
        EXPECT_NE(run.err.find(c.damage), std::string::npos);
    }

    // A parent field naming another record is what a store cut off leaves: no lookup reads it, and the
    // next open for writing sets it right. It is told as a note, not as damage.
    std::string bytes = intact;
    // Parent field at offset + 8 pointed at 4096, a byte no record starts at; this is listed as a
    // note with exit code 0, and damage stays empty.
    Put32(bytes, offset + 8, 4096);
    const CliRun run = RunCli({"records", folder.Write("stale.fvpr", bytes), "--json"});
    EXPECT_EQ(run.exitCode, 0);
    const auto j = run.Json();
    ASSERT_TRUE(j.is_object()) << run.out;
    EXPECT_TRUE(j["damage"].empty());
    ASSERT_EQ(j["notes"].size(), 1u);
    EXPECT_NE(j["notes"][0]["text"].get<std::string>().find("names parent"), std::string::npos);
    EXPECT_NE(run.err.find("harmless"), std::string::npos) << run.err;
}

}  // namespace

namespace {

// A record whose length reaches into the next record is reported, as is a file larger than any record
// file can be, which is refused before a byte of it is read (sparse, so it costs no disk).
TEST_F(CliRecords, RecordsInEachOtherAndHugeFilesAreReported) {
    ASSERT_EQ(RunCli({"store", player, levels, "1", "RRR"}).exitCode, 0);
    ASSERT_EQ(RunCli({"store", player, levels, "2", "R"}).exitCode, 0);
    const auto listing = RunCli({"records", player, "--json"}).Json();
    ASSERT_EQ(listing["records"].size(), 2u);
    // Listing order is not fixed, so the earlier of the two offsets is the record whose length is
    // enlarged.
    const auto first = listing["records"][0]["offset"].get<std::size_t>();
    const auto second = listing["records"][1]["offset"].get<std::size_t>();
    const std::size_t earlier = std::min(first, second);
    std::string bytes = ReadFileBytes(player);
    // Adding 8 to the low byte of the earlier record's solution length at + 20 makes it reach into
    // the later record, which is then reported as lying inside it.
    bytes[earlier + 20] = static_cast<char>(bytes[earlier + 20] + 8);
    const CliRun run = RunCli({"records", folder.Write("inside.fvpr", bytes)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("record " + std::to_string(std::max(first, second)) + " lies inside record " +
                           std::to_string(earlier)),
              std::string::npos)
        << run.err;

    const std::string huge = folder.Write("huge.fvpr", ReadFileBytes(player));
    // 2^32 + 1 bytes is one byte past what a 32-bit offset can address; the file must be refused
    // from its size alone.
    std::filesystem::resize_file(huge, (std::uintmax_t{1} << 32) + 1);
    const CliRun refused = RunCli({"records", huge});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("larger than a record file can be"), std::string::npos) << refused.err;
}

}  // namespace

namespace {

// repair keeps what can still be read, says how many records it kept and dropped, and keeps the old file.
TEST_F(CliRecords, RepairKeepsWhatSolvesAndTheOldFile) {
    ASSERT_EQ(RunCli({"store", player, levels, "1", "RRR"}).exitCode, 0);
    ASSERT_EQ(RunCli({"store", player, levels, "2", "R"}).exitCode, 0);
    const auto listing = RunCli({"records", player, "--json"}).Json();
    ASSERT_EQ(listing["records"].size(), 2u);
    // Level 1's solution bytes changed: its record no longer solves it.
    std::string bytes = ReadFileBytes(player);
    // Only the record whose solution is "RRR" is changed, so level 2's record stays intact.
    for (const auto& r : listing["records"]) {
        if (r["solution"] != "RRR") continue;
        // The solution bytes begin right after the key, at offset + 24 + keyLength; XOR with 0x33
        // changes the first of them so the record no longer solves level 1.
        const auto at = r["offset"].get<std::size_t>() + 24 + r["keyLength"].get<std::size_t>();
        bytes[at] = static_cast<char>(bytes[at] ^ 0x33);
    }
    const std::string damaged = folder.Write("damaged.fvpr", bytes);
    CliRun run = RunCli({"repair", damaged});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The summary line names the file, the counts kept and dropped, and the backup path.
    EXPECT_EQ(run.out, damaged + ": 1 record kept, 1 dropped; the old file is kept as " + damaged + ".bak\n");
    // The backup holds the damaged bytes unchanged, not the repaired file.
    EXPECT_EQ(ReadFileBytes(damaged + ".bak"), bytes);
    EXPECT_EQ(RunCli({"lookup", damaged, levels, "2"}).exitCode, 0);
    EXPECT_EQ(RunCli({"lookup", damaged, levels, "1"}).exitCode, 1);

    // A second repair has nothing left to drop, and because .bak already exists the new backup is
    // named .bak2.
    run = RunCli({"repair", damaged, "--json"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.Json()["kept"], 1);
    EXPECT_EQ(run.Json()["dropped"], 0);
    EXPECT_EQ(run.Json()["backup"], damaged + ".bak2");

    // A missing file is a failure with exit 1 and "Not repaired"; repair with no file at all is a
    // usage error with exit 2.
    run = RunCli({"repair", folder.File("missing.fvpr")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Not repaired"), std::string::npos) << run.err;
    EXPECT_EQ(RunCli({"repair"}).exitCode, 2);
}

}  // namespace
