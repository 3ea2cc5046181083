// Tests of the player record file: its bytes on disk, opening and locking, lookup, store and damaged files.
#include "records/PlayerFile.h"
#include "LevelText.h"
#include "PlayerFileTestSupport.h"
#include "TempFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "board/Board.h"
#include "records/Collection.h"
#include "records/CollectionProgress.h"
#include "records/MoveText.h"
#include "records/RecordCache.h"
#include "records/RecordListing.h"

namespace fs = std::filesystem;

namespace {

// Four levels of one bucket whose keys order them so that the second has a parent and two children.
struct TreeLevel {
    const char* name;
    const char* middle;
    const char* solution;
};
const TreeLevel TreeLevels[] = {
    {"root", "# @ $ - . - - #", "nnnsssnnnsssRR"},
    {"middle", "# @ $ - - - . #", "nnnsssnnnsssRRRR"},
    {"left of middle", "# - @ $ - - . #", "RRR"},
    {"right of middle", "# @ $ - - . - #", "RRR"},
};

struct Tree {
    std::vector<KeyedLevel> levels;
    std::vector<std::uint32_t> offsets;
};

Tree StoreTree(PlayerFile& file) {
    Tree tree;
    for (const TreeLevel& row : TreeLevels) {
        tree.levels.push_back(Keyed(RoomAround(row.middle)));
        EXPECT_TRUE(file.Store(*tree.levels.back().board, tree.levels.back().record, row.solution)) << row.name;
        tree.offsets.push_back(static_cast<std::uint32_t>(tree.levels.back().record.recordPos));
    }
    return tree;
}

const char* const ShortCorridor =
    "# # # # # # #\n"
    " # @ - $ - . #\n"
    "# # # # # # #\n";

// The descriptor this process holds on path, found through the process's descriptor table.
int DescriptorOf(const std::string& path) {
    const fs::path target = fs::canonical(path);
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const fs::path link = fs::read_symlink(entry.path(), error);
        if (!error && link == target) return std::stoi(entry.path().filename().string());
    }
    return -1;
}

// Every record reachable from the bucket roots, each checked against the tree it hangs in: its parent field
// names its tree parent, or a copy of it (same key, as an interrupted move leaves). Answers the offsets
// reached, or adds a failure.
std::vector<std::uint32_t> CheckTree(const Bytes& file) {
    std::vector<std::uint32_t> reached;
    const auto sameKey = [&](std::uint32_t a, std::uint32_t b) {
        if (a == b) return true;
        if (a < 1280 || b < 1280 || a + 24u > file.size() || b + 24u > file.size()) return false;
        const Record ra = RecordAt(file, a), rb = RecordAt(file, b);
        return ra.width == rb.width && ra.height == rb.height && ra.player == rb.player && ra.length == rb.length &&
               a + 24u + ra.length <= file.size() && b + 24u + rb.length <= file.size() &&
               std::equal(file.begin() + a + 24, file.begin() + a + 24 + ra.length, file.begin() + b + 24);
    };
    for (std::uint32_t bucket = 0; bucket < 256; ++bucket) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> stack;  // offset, tree parent
        if (U32(file, 256 + 4 * bucket) != 0) stack.emplace_back(U32(file, 256 + 4 * bucket), 0);
        while (!stack.empty()) {
            const auto [at, parent] = stack.back();
            stack.pop_back();
            if (at < 1280 || at + 24u > file.size() || reached.size() > file.size() / 24) {
                ADD_FAILURE() << "link to " << at << " below " << parent << " leads nowhere";
                continue;
            }
            reached.push_back(at);
            const Record r = RecordAt(file, at);
            if (r.parent != parent && !(parent != 0 && sameKey(r.parent, parent)))
                ADD_FAILURE() << "record " << at << " names parent " << r.parent << " but hangs below " << parent;
            if (r.left) stack.emplace_back(r.left, at);
            if (r.right) stack.emplace_back(r.right, at);
        }
    }
    return reached;
}


// What a fresh opener of path finds for each level of the tree.
std::vector<std::string> LookUpTree(const std::string& path) {
    PlayerFile reader;
    EXPECT_EQ(reader.Open(path, PlayerFile::Mode::ReadOnly), 0);
    std::vector<std::string> found;
    for (const TreeLevel& row : TreeLevels) {
        auto level = Keyed(RoomAround(row.middle));
        std::string out;
        reader.Lookup(*level.board, level.record, out);
        found.push_back(Reversed(out));
    }
    return found;
}

}  // namespace

TEST(PlayerFileCreate, WritesTheHeaderAndNothingElse) {
    TempFolder folder;
    const std::string path = folder.File("new.fvpr");
    const auto before = static_cast<std::uint32_t>(std::time(nullptr));
    PlayerFile file;
    ASSERT_EQ(file.Create(path), 0);
    EXPECT_TRUE(file.IsOpen());
    const auto after = static_cast<std::uint32_t>(std::time(nullptr));

    const Bytes bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 1280u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{'Q', 'o', 'r', 0, 1, 0, 0xBD, 0x01}));
    EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 24), (Bytes{'F', 'a', 'v', 'a', 'g', 'o', 'n', 0}));
    EXPECT_GE(U32(bytes, 24), before);
    EXPECT_LE(U32(bytes, 24), after);
    EXPECT_NE(U32(bytes, 28) & 0x80000000u, 0u);
    for (std::size_t i : {8, 15, 32, 100, 255, 256, 700, 1279}) EXPECT_EQ(bytes[i], 0) << "byte " << i;
    EXPECT_TRUE(std::all_of(bytes.begin() + 256, bytes.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file.header.begin()));
}

TEST(PlayerFileOpen, AcceptsOnlyAValidHeader) {
    TempFolder folder;
    const std::string good = folder.File("good.fvpr");
    {
        PlayerFile creator;
        ASSERT_EQ(creator.Create(good), 0);
    }
    const Bytes valid = ReadBytes(good);
    struct Row {
        const char* name;
        std::function<void(Bytes&)> change;
        int expected;
    };
    const Row rows[] = {
        {"valid", [](Bytes&) {}, 0},
        {"build number and reserved bytes are not examined", [](Bytes& b) { b[6] = 7; b[40] = 9; }, 0},
        {"major version 2", [](Bytes& b) { b[4] = 2; }, -1},
        {"minor version 1", [](Bytes& b) { b[5] = 1; }, -1},
        {"magic", [](Bytes& b) { b[1] = 'O'; }, -1},
        {"magic without its zero", [](Bytes& b) { b[3] = 'x'; }, -1},
        {"game name in capitals", [](Bytes& b) { std::memcpy(b.data() + 16, "FAVAGON", 7); }, -1},
        {"game name without its zero", [](Bytes& b) { b[23] = 's'; }, -1},
        {"shorter than a header", [](Bytes& b) { b.resize(100); }, -1},
        {"one byte short", [](Bytes& b) { b.resize(1279); }, -1},
        // What a creation cut off before its header left behind: nothing worth keeping, so absent.
        {"empty", [](Bytes& b) { b.clear(); }, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes bytes = valid;
        row.change(bytes);
        const std::string path = folder.File("case.fvpr");
        WriteBytes(path, bytes);
        PlayerFile file;
        EXPECT_EQ(file.Open(path), row.expected);
        EXPECT_EQ(file.IsOpen(), row.expected == 0);
        EXPECT_EQ(file.Cause(), row.expected == 0    ? FileCause::None
                                : row.expected == 1 ? FileCause::Missing
                                                    : FileCause::NotRecordFile);
        file.Close();
        EXPECT_EQ(ReadBytes(path), bytes);
    }
    PlayerFile file;
    EXPECT_EQ(file.Open(folder.File("missing.fvpr")), 1);
    EXPECT_EQ(file.Cause(), FileCause::Missing);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Open(folder.File("no-such-folder/x.fvpr")), 1);
    EXPECT_FALSE(fs::exists(folder.File("missing.fvpr")));
}

TEST(PlayerFileOpen, ReplacesTheFileHeldOnlyWhenTheNewOneOpens) {
    TempFolder folder;
    const std::string first = folder.File("first.fvpr");
    PlayerFile file;
    ASSERT_EQ(file.Create(first), 0);
    EXPECT_EQ(file.Open(folder.File("missing.fvpr")), 1);
    EXPECT_TRUE(file.IsOpen());
    const std::string junk = folder.File("junk.fvpr");
    WriteBytes(junk, Bytes(2000, 'x'));
    EXPECT_EQ(file.Open(junk), -1);
    EXPECT_FALSE(file.IsOpen());
    // Once released, the first file opens again.
    PlayerFile other;
    EXPECT_EQ(other.Open(first), 0);
}

TEST(PlayerFileCreate, KeepsExistingFilesAsTheyAre) {
    TempFolder folder;
    const std::string valid = folder.File("valid.fvpr");
    {
        PlayerFile creator;
        ASSERT_EQ(creator.Create(valid), 0);
        auto level = Keyed(ShortCorridor);
        ASSERT_TRUE(creator.Store(*level.board, level.record, "rRR"));
    }
    const std::string foreign = folder.File("foreign.fvpr");
    const Bytes text(3000, 'a');
    WriteBytes(foreign, text);
    const std::string shortFile = folder.File("short.fvpr");
    Bytes truncated = ReadBytes(valid);
    truncated.resize(200);
    WriteBytes(shortFile, truncated);

    struct Row {
        const char* name;
        std::string path;
        int expected;
    };
    const Row rows[] = {{"valid record file", valid, 0},
                        {"text file", foreign, -1},
                        {"record file cut inside its header", shortFile, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Bytes before = ReadBytes(row.path);
        PlayerFile file;
        EXPECT_EQ(file.Create(row.path), row.expected);
        EXPECT_EQ(file.IsOpen(), row.expected == 0);
        file.Close();
        EXPECT_EQ(ReadBytes(row.path), before);
    }
    PlayerFile file;
    EXPECT_EQ(file.Create(folder.File("no-such-folder/x.fvpr")), -1);
    EXPECT_FALSE(file.IsOpen());
}

TEST(PlayerFileOpen, TellsWhyAPathIsNotARecordFile) {
    TempFolder folder;
    const std::string fifo = folder.File("pipe.fvpr");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Row {
        const char* name;
        std::string path;
        FileCause cause;
    };
    const Row rows[] = {
        {"folder", folder.Path().string(), FileCause::NotRegular},
        // Opening a pipe with no writer must not wait for one.
        {"named pipe", fifo, FileCause::NotRegular},
        {"device", "/dev/zero", FileCause::NotRegular},
        {"text file", folder.Write("notes.fvpr", std::string(2000, 'x')), FileCause::NotRecordFile},
    };
    for (const Row& row : rows) {
        for (PlayerFile::Mode mode : {PlayerFile::Mode::Write, PlayerFile::Mode::ReadOnly}) {
            SCOPED_TRACE(std::string(row.name) + (mode == PlayerFile::Mode::Write ? ", write" : ", read-only"));
            PlayerFile file;
            EXPECT_EQ(file.Open(row.path, mode), -1);
            EXPECT_EQ(file.Cause(), row.cause);
            EXPECT_FALSE(file.IsOpen());
        }
        PlayerFile file;
        EXPECT_EQ(file.Create(row.path), -1);
        EXPECT_EQ(file.Cause(), row.cause);
    }
    EXPECT_STREQ(FileCauseText(FileCause::Locked), "it is locked by another running game");
}

TEST(PlayerFileCreate, AnEmptyFileLeftByAnInterruptedCreationIsCreatedAnew) {
    TempFolder folder;
    const std::string path = folder.Write("cut.fvpr", "");
    PlayerFile file;
    EXPECT_EQ(file.Open(path), 1);
    EXPECT_FALSE(file.IsOpen());
    ASSERT_EQ(file.Create(path), 0);
    EXPECT_TRUE(file.IsWritable());
    EXPECT_EQ(ReadBytes(path).size(), 1280u);
    auto level = Keyed(ShortCorridor);
    EXPECT_TRUE(file.Store(*level.board, level.record, "rRR"));
    // Only the record file is left in the folder: the header went through a temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

// A creation killed half-way leaves its temporary file beside the record file; the next creation removes
// it, but not one a running creation still holds, nor any other file.
TEST(PlayerFileCreate, RemovesTheLeftoversOfKilledCreations) {
    TempFolder folder;
    const std::string path = folder.File("p.fvpr");
    const std::string leftover = folder.Write("p.fvpr.aB3xY9", std::string(600, '\0'));
    const std::string running = folder.Write("p.fvpr.Qr7Zk2", "");
    const std::vector<std::string> others = {folder.Write("p.fvpr.bak", "x"), folder.Write("p.fvpr.abc", "x"),
                                             folder.Write("q.fvpr.aB3xY9", "x"), folder.Write("p.fvpr.aB3xY9z", "x")};
    const int held = ::open(running.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "new file" : "file already there");
        PlayerFile file;
        ASSERT_EQ(file.Create(path), 0);
        EXPECT_FALSE(fs::exists(leftover));
        EXPECT_TRUE(fs::exists(running));
        for (const std::string& other : others) EXPECT_TRUE(fs::exists(other)) << other;
        folder.Write("p.fvpr.aB3xY9", "");
    }
    ::close(held);
}

TEST(PlayerFileOpen, ReadOnlyModeReadsAFileAnotherGameWrites) {
    TempFolder folder;
    const std::string path = folder.File("shared.fvpr");
    PlayerFile writer;
    ASSERT_EQ(writer.Create(path), 0);
    auto level = Keyed(ShortCorridor);
    ASSERT_TRUE(writer.Store(*level.board, level.record, "rRR"));

    PlayerFile reader;
    ASSERT_EQ(reader.Open(path, PlayerFile::Mode::ReadOnly), 0);
    EXPECT_FALSE(reader.IsWritable());
    auto again = Keyed(ShortCorridor);
    std::string out;
    reader.Lookup(*again.board, again.record, out);
    EXPECT_EQ(out, "RRr");
    // The reader holds no lock: the writer goes on storing, and the reader sees what it stored.
    auto other = Keyed("# # # # # # #\n # @ $ - . - #\n# # # # # # #\n");
    ASSERT_TRUE(writer.Store(*other.board, other.record, "RR"));
    auto otherAgain = Keyed("# # # # # # #\n # @ $ - . - #\n# # # # # # #\n");
    reader.Lookup(*otherAgain.board, otherAgain.record, out);
    EXPECT_EQ(out, "RR");
    // A reader never writes, and says why.
    auto fresh = Keyed(ShortCorridor);
    EXPECT_FALSE(reader.Store(*fresh.board, fresh.record, "rRR"));
    EXPECT_EQ(reader.Cause(), FileCause::ReadOnlyFile);
}

TEST(PlayerFileOpen, ReadOnlyFileOpensForReadingAndRefusesStores) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
    TempFolder folder;
    const std::string path = folder.File("kept.fvpr");
    {
        PlayerFile writer;
        ASSERT_EQ(writer.Create(path), 0);
        auto level = Keyed(ShortCorridor);
        ASSERT_TRUE(writer.Store(*level.board, level.record, "rRR"));
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Bytes before = ReadBytes(path);
    PlayerFile file;
    ASSERT_EQ(file.Open(path), 0);
    EXPECT_EQ(file.Cause(), FileCause::ReadOnlyFile);
    EXPECT_FALSE(file.IsWritable());
    auto level = Keyed(ShortCorridor);
    std::string out;
    file.Lookup(*level.board, level.record, out);
    EXPECT_EQ(out, "RRr");
    EXPECT_EQ(level.record.best.pushes, 2);
    auto other = Keyed("# # # # # # #\n # @ $ - . - #\n# # # # # # #\n");
    EXPECT_FALSE(file.Store(*other.board, other.record, "RR"));
    EXPECT_EQ(file.Cause(), FileCause::ReadOnlyFile);
    EXPECT_EQ(ReadBytes(path), before);

    // A read-only folder refuses a new file and says so.
    const fs::path locked = folder.Path() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    PlayerFile created;
    EXPECT_EQ(created.Create((locked / "new.fvpr").string()), -1);
    EXPECT_EQ(created.Cause(), FileCause::ReadOnlyFolder);
    fs::permissions(locked, fs::perms::owner_all);
}

TEST(PlayerFileOpen, SecondOpenerIsRefusedWhileTheFileIsHeld) {
    TempFolder folder;
    const std::string path = folder.File("held.fvpr");
    PlayerFile holder;
    ASSERT_EQ(holder.Create(path), 0);
    PlayerFile second;
    EXPECT_EQ(second.Open(path), -1);
    EXPECT_EQ(second.Cause(), FileCause::Locked);
    EXPECT_EQ(second.Create(path), -1);
    EXPECT_EQ(second.Cause(), FileCause::Locked);
    EXPECT_FALSE(second.IsOpen());
    holder.Close();
    EXPECT_EQ(second.Open(path), 0);
    EXPECT_EQ(holder.Open(path), -1);
}

TEST(PlayerFileStore, FirstStoreAppendsOneRecordAndSetsTheRoot) {
    TempFolder folder;
    const std::string path = folder.File("p.fvpr");
    PlayerFile file;
    ASSERT_EQ(file.Create(path), 0);
    auto level = Keyed(ShortCorridor);
    ASSERT_TRUE(level.board && !level.record.key.Empty());

    ASSERT_TRUE(file.Store(*level.board, level.record, "rRR"));
    const Bytes bytes = ReadBytes(path);
    const Bytes packed = PackMoves("rRR", level.record.key.transform);
    ASSERT_EQ(bytes.size(), 1280u + 24 + level.record.key.picture.size() + packed.size());
    EXPECT_EQ(RootOf(bytes, level.record.key), 1280u);
    for (std::uint32_t bucket = 0; bucket < 256; ++bucket)
        if (bucket != BucketOf(level.record.key)) {
            EXPECT_EQ(U32(bytes, 256 + 4 * bucket), 0u) << bucket;
        }
    const Record r = RecordAt(bytes, 1280);
    EXPECT_EQ(r.left, 0u);
    EXPECT_EQ(r.right, 0u);
    EXPECT_EQ(r.parent, 0u);
    EXPECT_EQ(r.width, level.record.key.width);
    EXPECT_EQ(r.height, level.record.key.height);
    EXPECT_EQ(r.player, level.record.key.player);
    EXPECT_EQ(r.length, level.record.key.length);
    EXPECT_EQ(r.solution, packed.size());
    EXPECT_EQ(r.reserved, 0);
    EXPECT_EQ(Bytes(bytes.begin() + 1304, bytes.begin() + 1304 + level.record.key.length), level.record.key.picture);
    EXPECT_EQ(Bytes(bytes.begin() + 1304 + level.record.key.length, bytes.end()), packed);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 1280, file.header.begin()));

    EXPECT_EQ(level.record.recordPos, 1280);
    EXPECT_EQ(level.record.recordCmp, 0);
    EXPECT_EQ(level.record.bestSolution, "RRr");
    EXPECT_EQ(level.record.best.pushes, 2);
    EXPECT_EQ(level.record.best.moves, 1);
}

TEST(PlayerFileStore, LevelsOfOneBucketHangInItsTree) {
    TempFolder folder;
    const std::string path = folder.File("tree.fvpr");
    PlayerFile file;
    ASSERT_EQ(file.Create(path), 0);
    const Tree tree = StoreTree(file);
    for (const auto& level : tree.levels) ASSERT_EQ(BucketOf(level.record.key), BucketOf(tree.levels[0].record.key));

    const Bytes bytes = ReadBytes(path);
    const auto& at = tree.offsets;
    EXPECT_EQ(RootOf(bytes, tree.levels[0].record.key), at[0]);
    const Record root = RecordAt(bytes, at[0]);
    const Record middle = RecordAt(bytes, at[1]);
    EXPECT_EQ(root.left, at[1]);
    EXPECT_EQ(root.right, 0u);
    EXPECT_EQ(middle.parent, at[0]);
    EXPECT_EQ(middle.left, at[2]);
    EXPECT_EQ(middle.right, at[3]);
    EXPECT_EQ(RecordAt(bytes, at[2]).parent, at[1]);
    EXPECT_EQ(RecordAt(bytes, at[3]).parent, at[1]);

    // Every level is found again by a fresh Board of the same text.
    PlayerFile reader;
    file.Close();
    ASSERT_EQ(reader.Open(path), 0);
    for (std::size_t i = 0; i < std::size(TreeLevels); ++i) {
        SCOPED_TRACE(TreeLevels[i].name);
        auto level = Keyed(RoomAround(TreeLevels[i].middle));
        std::string out;
        reader.Lookup(*level.board, level.record, out);
        const std::string solution = TreeLevels[i].solution;
        EXPECT_EQ(out, std::string(solution.rbegin(), solution.rend()));
        EXPECT_EQ(level.record.recordPos, static_cast<std::int32_t>(at[i]));
        EXPECT_EQ(level.record.recordCmp, 0);
        EXPECT_TRUE(ReplaySolves(*level, out));
    }
}

// A better solution always becomes a new record at the end, even when it would fit the old one's place: a
// rewrite in place that is cut off would leave neither the old solution nor the new.
TEST(PlayerFileStore, BetterSolutionsMoveToTheEndAndTheOldRecordStaysIntact) {
    struct Row {
        const char* name;
        std::size_t level;  // index into TreeLevels
        const char* better;
    };
    const Row rows[] = {
        {"shorter packed form", 1, "nnnsssRRRR"},
        {"same packed length", 1, "nsnsnsnsRRRR"},
        {"longer packed form, record with parent and children", 1, "nsnsnsnsnsRRRR"},
        {"longer packed form, root record", 0, "nsnsnsnsnsRR"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        const std::string path = folder.File("rewrite.fvpr");
        PlayerFile file;
        ASSERT_EQ(file.Create(path), 0);
        Tree tree = StoreTree(file);
        KeyedLevel& level = tree.levels[row.level];
        const Bytes before = ReadBytes(path);
        const std::uint32_t old = tree.offsets[row.level];
        const Record oldRecord = RecordAt(before, old);

        ASSERT_TRUE(file.Store(*level.board, level.record, row.better));
        const Bytes after = ReadBytes(path);
        const Bytes packed = PackMoves(row.better, level.record.key.transform);
        const auto now = static_cast<std::uint32_t>(before.size());
        EXPECT_EQ(level.record.recordPos, static_cast<std::int32_t>(now));
        EXPECT_EQ(level.record.recordCmp, 0);
        EXPECT_EQ(after.size(), before.size() + 24 + level.record.key.length + packed.size());
        const Record r = RecordAt(after, now);
        EXPECT_EQ(r.left, oldRecord.left);
        EXPECT_EQ(r.right, oldRecord.right);
        EXPECT_EQ(r.parent, oldRecord.parent);
        EXPECT_EQ(r.solution, packed.size());
        EXPECT_EQ(Bytes(after.begin() + now + 24 + level.record.key.length,
                        after.begin() + now + 24 + level.record.key.length + static_cast<std::ptrdiff_t>(packed.size())),
                  packed);
        // The header changes only when the moved record is a root; the old record keeps every byte.
        Bytes header(before.begin(), before.begin() + 1280);
        if (r.parent == 0) SetU32(header, 256 + 4 * BucketOf(level.record.key), now);
        EXPECT_EQ(Bytes(after.begin(), after.begin() + 1280), header);
        const std::size_t oldEnd = old + 24u + oldRecord.length + oldRecord.solution;
        EXPECT_TRUE(std::equal(before.begin() + old, before.begin() + static_cast<std::ptrdiff_t>(oldEnd), after.begin() + old));
        if (r.parent != 0) {
            const Record oldParent = RecordAt(before, r.parent);
            const Record parent = RecordAt(after, r.parent);
            EXPECT_EQ(parent.left, oldParent.left == old ? now : oldParent.left);
            EXPECT_EQ(parent.right, oldParent.right == old ? now : oldParent.right);
        }
        for (std::uint32_t child : {r.left, r.right}) {
            if (child != 0) {
                EXPECT_EQ(RecordAt(after, child).parent, now);
            }
        }

        // A reader of the file finds the new solution and every other level as before.
        file.Close();
        PlayerFile reader;
        ASSERT_EQ(reader.Open(path), 0);
        for (std::size_t i = 0; i < std::size(TreeLevels); ++i) {
            auto fresh = Keyed(RoomAround(TreeLevels[i].middle));
            std::string out;
            reader.Lookup(*fresh.board, fresh.record, out);
            const std::string expected = i == row.level ? row.better : TreeLevels[i].solution;
            EXPECT_EQ(out, std::string(expected.rbegin(), expected.rend())) << TreeLevels[i].name;
        }
    }
}

TEST(PlayerFileStore, NotBetterSolutionsAnswerFalseAndWriteNothing) {
    TempFolder folder;
    const std::string path = folder.File("worse.fvpr");
    PlayerFile file;
    ASSERT_EQ(file.Create(path), 0);
    auto level = Keyed(RoomAround("# - - @ $ - . #"));
    // Pushes 2, moves 2.
    ASSERT_TRUE(file.Store(*level.board, level.record, "lrRR"));
    const Bytes before = ReadBytes(path);
    struct Row {
        const char* name;
        const char* solution;
        bool better;
    };
    const Row rows[] = {
        {"more pushes, fewer moves", "RnrdLulsRR", false},
        {"same counts", "snRR", false},
        {"more moves", "lrlrRR", false},
        {"fewer moves", "RR", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(file.Store(*level.board, level.record, row.solution), row.better);
        if (!row.better) {
            EXPECT_EQ(ReadBytes(path), before);
            EXPECT_EQ(level.record.bestSolution, "RRrl");
        }
    }
    EXPECT_EQ(level.record.best.moves, 0);
}

TEST(PlayerFileStore, MovesThatDoNotSolveTheLevelAreRefused) {
    // Such a record would read back as damaged: the store would claim what no lookup returns.
    TempFolder folder;
    const std::string path = folder.File("unsolved.fvpr");
    PlayerFile file;
    ASSERT_EQ(file.Create(path), 0);
    auto level = Keyed(RoomAround("# - - @ $ - . #"));
    ASSERT_TRUE(file.Store(*level.board, level.record, "RR"));
    const Bytes before = ReadBytes(path);
    // A step into the box, a push into the wall after solving, the box short of the target, no moves.
    for (const char* solution : {"rRR", "RRR", "R", ""}) {
        SCOPED_TRACE(solution);
        auto fresh = Keyed(RoomAround("# - - @ $ - . #"));
        EXPECT_FALSE(file.Store(*fresh.board, fresh.record, solution));
        EXPECT_EQ(file.Cause(), FileCause::NotASolution);
        EXPECT_EQ(ReadBytes(path), before);
    }
    auto again = Keyed(RoomAround("# - - @ $ - . #"));
    std::string out;
    file.Lookup(*again.board, again.record, out);
    EXPECT_EQ(out, "RR");
}

TEST(PlayerFileStore, BetterRuleTakesPushesMovesInLineChangeSteps) {
    // Two boxes, each one push from its target.
    const char* const twoBoxes =
        "# # # # # # # # #\n"
        " # - - - - - - - #\n"
        "# - - @ $ . - - #\n"
        " # - - - - - - - #\n"
        "# - - - $ . - - #\n"
        " # - - - - - - - #\n"
        "# # # # # # # # #\n";
    // Its counts: pushes 2, moves 3, in-line 2, change 2, steps 2. Each row stands for the record held.
    const char* const solution = "RlsdR";
    struct Row {
        const char* name;
        std::int32_t pushes, moves, inLine, change, steps;
        bool better;
    };
    const Row rows[] = {
        {"no record", 0, 0, 0, 0, 0, true},
        {"record with more pushes and fewer moves", 3, 0, 1, 1, 1, true},
        {"record with fewer pushes", 1, 9, 9, 9, 9, false},
        {"record with more moves", 2, 4, 1, 1, 1, true},
        {"record with fewer moves", 2, 2, 9, 9, 9, false},
        {"in-line decides before change", 2, 3, 3, 1, 1, true},
        {"fewer in-line, more change", 2, 3, 1, 3, 3, false},
        {"change decides before steps", 2, 3, 2, 3, 1, true},
        {"fewer change", 2, 3, 2, 1, 3, false},
        {"more steps", 2, 3, 2, 2, 3, true},
        {"fewer steps", 2, 3, 2, 2, 1, false},
        {"equal in all five", 2, 3, 2, 2, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        PlayerFile file;
        ASSERT_EQ(file.Create(folder.File("rule.fvpr")), 0);
        auto level = Keyed(twoBoxes);
        ASSERT_TRUE(file.Store(*level.board, level.record, "lrRlsdR"));
        level.record.best.pushes = row.pushes;
        level.record.best.moves = row.moves;
        level.record.best.inLine = row.inLine;
        level.record.best.change = row.change;
        level.record.best.steps = row.steps;
        EXPECT_EQ(file.Store(*level.board, level.record, solution), row.better);
        EXPECT_EQ(level.record.best.moves, row.better ? 3 : row.moves);
    }
}

TEST(PlayerFileLookup, FindsTheRecordInEveryOrientationAndFromEveryPersonCell) {
    // The person must first walk round to the left side of the box.
    const std::string stored =
        "# # # # # # # #\n"
        " # - - - - - - #\n"
        "# - $ - . - - #\n"
        " # - - - - - - #\n"
        "# - - - - @ - #\n"
        " # - - - - - - #\n"
        "# # # # # # # #\n";
    const std::string personElsewhere =
        "# # # # # # # #\n"
        " # - - - - - @ #\n"
        "# - $ - . - - #\n"
        " # - - - - - - #\n"
        "# - - - - - - #\n"
        " # - - - - - - #\n"
        "# # # # # # # #\n";
    TempFolder folder;
    PlayerFile file;
    ASSERT_EQ(file.Create(folder.File("turns.fvpr")), 0);
    auto original = Keyed(stored);
    ASSERT_TRUE(original);
    const std::string solution = "ullluRR";
    ASSERT_TRUE(ReplaySolves(*original, std::string(solution.rbegin(), solution.rend())));
    ASSERT_TRUE(file.Store(*original.board, original.record, solution));

    struct Row {
        const char* name;
        const std::string* text;
        bool samePerson;
    };
    const Row rows[] = {{"same person", &stored, true}, {"person elsewhere", &personElsewhere, false}};
    for (const Row& row : rows) {
        for (int mirror = 0; mirror < 2; ++mirror) {
            for (int turns = 0; turns < 6; ++turns) {
                SCOPED_TRACE(std::string(row.name) + " turns " + std::to_string(turns) + " mirror " +
                             std::to_string(mirror));
                auto level = Keyed(Oriented(*row.text, turns, mirror != 0));
                ASSERT_TRUE(level);
                ASSERT_EQ(level.record.key.picture, original.record.key.picture);
                std::string out;
                file.Lookup(*level.board, level.record, out);
                EXPECT_TRUE(ReplaySolves(*level, out)) << out;
                EXPECT_EQ(level.record.bestSolution, out);
                EXPECT_EQ(level.record.best.pushes, 2);
                EXPECT_EQ(level.record.recordPos, original.record.recordPos);
                EXPECT_EQ(level.record.recordCmp, 0);
                if (row.samePerson) {
                    EXPECT_EQ(level.record.best.moves, 5);
                }
            }
        }
    }
}

TEST(PlayerFileLookup, OtherAreasAndBlockedPersonsAreOtherLevels) {
    const std::string split =
        "# # # # # # # #\n"
        " # - - - - - - #\n"
        "# @ $ - . - - #\n"
        " # # # # # # # #\n"
        "# - - - - - - #\n"
        " # - - - - - - #\n"
        "# # # # # # # #\n";
    const std::string splitOther =
        "# # # # # # # #\n"
        " # - - - - - - #\n"
        "# - $ - . - - #\n"
        " # # # # # # # #\n"
        "# - - @ - - - #\n"
        " # - - - - - - #\n"
        "# # # # # # # #\n";
    const std::string behindTheBox =
        "# # # # # # #\n"
        " # - - $ @ . #\n"
        "# # # # # # #\n";
    struct Row {
        const char* name;
        std::string stored, solution, looked;
        bool found;
    };
    const Row rows[] = {
        {"person in the other area", split, "RR", splitOther, false},
        {"box between the two persons", ShortCorridor, "rRR", behindTheBox, false},
        {"person elsewhere in the corridor", ShortCorridor, "rRR",
         "# # # # # # #\n # - @ $ - . #\n# # # # # # #\n", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        PlayerFile file;
        ASSERT_EQ(file.Create(folder.File("areas.fvpr")), 0);
        auto stored = Keyed(row.stored);
        ASSERT_TRUE(file.Store(*stored.board, stored.record, row.solution));
        auto looked = Keyed(row.looked);
        std::string out;
        file.Lookup(*looked.board, looked.record, out);
        EXPECT_EQ(!out.empty(), row.found);
        EXPECT_EQ(looked.record.recordCmp == 0, row.found);
        if (row.found) {
            EXPECT_TRUE(ReplaySolves(*looked, out));
        } else {
            EXPECT_EQ(looked.record.best.pushes, 0);
        }
    }
}

TEST(PlayerFileLookup, SecondLookupAnswersFromTheBoardWithoutReadingTheFile) {
    TempFolder folder;
    const std::string path = folder.File("cache.fvpr");
    PlayerFile file;
    ASSERT_EQ(file.Create(path), 0);
    auto level = Keyed(ShortCorridor);
    ASSERT_TRUE(file.Store(*level.board, level.record, "rRR"));
    auto fresh = Keyed(ShortCorridor);
    std::string out;
    file.Lookup(*fresh.board, fresh.record, out);
    ASSERT_EQ(out, "RRr");

    // Spoil the stored solution behind the file's back: the cached record is still answered.
    Bytes bytes = ReadBytes(path);
    bytes.back() = 0x00;
    WriteBytes(path, bytes);
    file.Lookup(*fresh.board, fresh.record, out);
    EXPECT_EQ(out, "RRr");

    // A level never looked up, and an empty bucket.
    auto other = Keyed(RoomAround("# @ $ . - - - #"));
    file.Lookup(*other.board, other.record, out);
    EXPECT_EQ(out, "");
    EXPECT_EQ(other.record.recordPos, 0);
    EXPECT_EQ(other.record.recordCmp, 1);
}

TEST(PlayerFileStore, UnfoundLevelsLookTheirPlaceUpAgain) {
    // Both levels were looked up while their bucket was empty; storing the second must not cut the first out.
    TempFolder folder;
    const std::string path = folder.File("stale.fvpr");
    PlayerFile file;
    ASSERT_EQ(file.Create(path), 0);
    auto first = Keyed(RoomAround(TreeLevels[0].middle));
    auto second = Keyed(RoomAround(TreeLevels[1].middle));
    std::string out;
    file.Lookup(*first.board, first.record, out);
    file.Lookup(*second.board, second.record, out);
    ASSERT_EQ(second.record.recordCmp, 1);
    ASSERT_TRUE(file.Store(*first.board, first.record, TreeLevels[0].solution));
    ASSERT_TRUE(file.Store(*second.board, second.record, TreeLevels[1].solution));

    PlayerFile reader;
    file.Close();
    ASSERT_EQ(reader.Open(path), 0);
    for (std::size_t i = 0; i < 2; ++i) {
        auto level = Keyed(RoomAround(TreeLevels[i].middle));
        reader.Lookup(*level.board, level.record, out);
        EXPECT_FALSE(out.empty()) << TreeLevels[i].name;
    }
}

TEST(PlayerFileLookup, NothingOpenOrNoBoard) {
    PlayerFile file;
    auto level = Keyed(ShortCorridor);
    std::string out = "junk";
    file.Lookup(*level.board, level.record, out);
    EXPECT_EQ(out, "");
    EXPECT_EQ(level.record.recordCmp, 0);
    EXPECT_FALSE(file.Store(*level.board, level.record, "rRR"));
    TempFolder folder;
    ASSERT_EQ(file.Create(folder.File("x.fvpr")), 0);
}

TEST(PlayerFileLookup, DamagedFilesFindNothingAndNeverHang) {
    TempFolder folder;
    const std::string path = folder.File("damaged.fvpr");
    std::uint32_t bucketRoot = 0;
    std::uint32_t second = 0;
    {
        PlayerFile file;
        ASSERT_EQ(file.Create(path), 0);
        const Tree tree = StoreTree(file);
        bucketRoot = 256 + 4 * BucketOf(tree.levels[0].record.key);
        second = tree.offsets[1];
    }
    const Bytes good = ReadBytes(path);
    const std::uint32_t root = U32(good, bucketRoot);
    const std::uint32_t end = static_cast<std::uint32_t>(good.size());
    // A level of the same bucket that is not in the file, and one that is but far down the tree.
    const std::string absent = RoomAround("# - @ $ - . - #");
    const std::string present = RoomAround(TreeLevels[2].middle);
    ASSERT_EQ(BucketOf(Keyed(absent).record.key), BucketOf(Keyed(present).record.key));

    struct Row {
        const char* name;
        std::function<void(Bytes&)> damage;
        bool presentFound;  // the level deep in the tree is still found
        bool absentStored;  // the new level can still be stored: its path and the records around it are whole
    };
    const Row rows[] = {
        {"child links loop back to the root",
         [&](Bytes& b) { SetU32(b, root, root); SetU32(b, root + 4, root); }, false, false},
        {"two records point at each other",
         [&](Bytes& b) { SetU32(b, second, root); SetU32(b, second + 4, root); SetU32(b, root + 4, second); },
         false, false},
        {"child offsets past the end",
         [&](Bytes& b) { SetU32(b, root, 0xFFFFFF00u); SetU32(b, root + 4, end - 10); }, false, false},
        {"child offsets into the header", [&](Bytes& b) { SetU32(b, root, 16); SetU32(b, root + 4, 1); }, false, false},
        {"root past the end", [&](Bytes& b) { SetU32(b, bucketRoot, 0x7FFFFFF0u); }, false, false},
        {"file cut inside the last key picture", [&](Bytes& b) { b.resize(end - 3); }, true, false},
        // A record whose length runs past the end claims every record after it: writing into them is refused.
        {"huge solution length", [&](Bytes& b) { SetU16(b, RecordAt(b, second).left + 20, 0xFFFF); }, false, false},
        {"huge key length", [&](Bytes& b) { SetU16(b, root + 18, 0xFFFF); }, true, false},
        {"person outside the picture",
         [&](Bytes& b) { SetU16(b, RecordAt(b, second).left + 16, 0xFFF0); }, false, true},
        {"undamaged", [](Bytes&) {}, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes bytes = good;
        row.damage(bytes);
        WriteBytes(path, bytes);
        PlayerFile file;
        ASSERT_EQ(file.Open(path), 0);
        for (const std::string* text : {&absent, &present}) {
            auto level = Keyed(*text);
            std::string out;
            file.Lookup(*level.board, level.record, out);
            const bool found = text == &present && row.presentFound;
            EXPECT_EQ(!out.empty(), found);
            EXPECT_EQ(level.record.best.pushes != 0, found);
        }
        // Storing where the path is damaged answers false and leaves the file as it was.
        auto level = Keyed(absent);
        EXPECT_EQ(file.Store(*level.board, level.record, "RR"), row.absentStored);
        if (!row.absentStored) {
            EXPECT_EQ(ReadBytes(path), bytes);
            EXPECT_EQ(level.record.best.pushes, 0);
        }
    }
}

TEST(PlayerFileLookup, StoredWalkThatLeavesTheAreaIsRefused) {
    TempFolder folder;
    const std::string path = folder.File("walk.fvpr");
    auto level = Keyed(ShortCorridor);
    {
        PlayerFile file;
        ASSERT_EQ(file.Create(path), 0);
        ASSERT_TRUE(file.Store(*level.board, level.record, "rRR"));
    }
    // Replace the solution by steps into the corridor's walls, then look it up from another person cell.
    Bytes bytes = ReadBytes(path);
    const Record r = RecordAt(bytes, 1280);
    const Bytes walls = PackMoves("nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", 0);
    bytes.resize(1280 + 24 + r.length);
    bytes.insert(bytes.end(), walls.begin(), walls.end());
    SetU16(bytes, 1280 + 20, static_cast<std::uint32_t>(walls.size()));
    WriteBytes(path, bytes);
    PlayerFile file;
    ASSERT_EQ(file.Open(path), 0);
    auto moved = Keyed("# # # # # # #\n # - @ $ - . #\n# # # # # # #\n");
    std::string out;
    file.Lookup(*moved.board, moved.record, out);
    EXPECT_EQ(out, "");
    EXPECT_EQ(moved.record.best.pushes, 0);
}

TEST(PlayerFileStore, FailedWritesAnswerFalseAndClaimNothing) {
    struct Breaker {
        const char* name;
        std::function<void(const std::string& path)> breakFile;
        std::function<void()> mend;
    };
    // The process may not make the file any longer: appending fails as on a full disk.
    const Breaker sizeLimit{"file size limit",
                            [](const std::string& path) {
                                std::signal(SIGXFSZ, SIG_IGN);
                                rlimit limit{};
                                getrlimit(RLIMIT_FSIZE, &limit);
                                limit.rlim_cur = static_cast<rlim_t>(fs::file_size(path));
                                setrlimit(RLIMIT_FSIZE, &limit);
                            },
                            [] {
                                rlimit limit{};
                                getrlimit(RLIMIT_FSIZE, &limit);
                                limit.rlim_cur = limit.rlim_max;
                                setrlimit(RLIMIT_FSIZE, &limit);
                                std::signal(SIGXFSZ, SIG_DFL);
                            }};
    // The open descriptor is swapped for a read-only one on the same file: every write fails.
    const Breaker readOnly{"read-only descriptor",
                           [](const std::string& path) {
                               const int held = DescriptorOf(path);
                               ASSERT_GE(held, 0);
                               const int ro = ::open(path.c_str(), O_RDONLY);
                               ASSERT_GE(ro, 0);
                               ASSERT_EQ(::dup2(ro, held), held);
                               ::close(ro);
                           },
                           [] {}};
    for (const Breaker* breaker : {&sizeLimit, &readOnly}) {
        // The descriptor swap needs the process's descriptor table as a folder.
        if (breaker == &readOnly && !fs::exists("/proc/self/fd")) continue;
        for (bool hadRecord : {false, true}) {
            SCOPED_TRACE(std::string(breaker->name) + (hadRecord ? ", record moving to the end" : ", new record"));
            TempFolder folder;
            const std::string path = folder.File("fail.fvpr");
            PlayerFile file;
            ASSERT_EQ(file.Create(path), 0);
            auto level = Keyed(RoomAround(TreeLevels[1].middle));
            if (hadRecord) {
                ASSERT_TRUE(file.Store(*level.board, level.record, TreeLevels[1].solution));
            }
            const Bytes before = ReadBytes(path);

            breaker->breakFile(path);
            const bool stored = file.Store(*level.board, level.record, "nsnsnsnsnsRRRR");
            breaker->mend();
            EXPECT_FALSE(stored);
            EXPECT_EQ(ReadBytes(path).size(), before.size());
            EXPECT_TRUE(std::equal(before.begin(), before.begin() + 1280, file.header.begin()));
            EXPECT_EQ(level.record.best.pushes, 0);
            EXPECT_EQ(level.record.bestSolution, "");
            EXPECT_EQ(level.record.recordPos, 0);
            EXPECT_EQ(level.record.recordCmp, 0);

            // The next lookup tells what the file really holds.
            std::string out;
            file.Lookup(*level.board, level.record, out);
            const std::string old = TreeLevels[1].solution;
            EXPECT_EQ(out, hadRecord ? std::string(old.rbegin(), old.rend()) : "");
        }
    }
}

// Every write and flush of a store, cut off in turn as by a kill, a full disk or a disk error: the store
// answers false, the level claims nothing, every other record reads back, the level's own record is the
// old or the new one, the file reads as undamaged once opened again, and the next store succeeds. A
// store whose last flush alone fails is linked, and says it is not confirmed.
TEST(PlayerFileStore, StoreCutOffAtAnyWriteLosesNothing) {
    struct Row {
        const char* name;
        std::size_t level;     // index into TreeLevels
        const char* solution;  // better than the stored one
        bool stored;           // the level has a record before
    };
    const Row rows[] = {
        {"record with parent and two children moves", 1, "nsnsnsnsnsRRRR", true},
        {"root record moves", 0, "nsnsnsnsnsRR", true},
        {"new record below a parent", 3, "RRR", false},
    };
    for (const Row& row : rows) {
        TempFolder folder;
        const std::string path = folder.File("cut.fvpr");
        Bytes intact;
        {
            PlayerFile file;
            ASSERT_EQ(file.Create(path), 0);
            for (std::size_t i = 0; i < std::size(TreeLevels); ++i) {
                if (i == row.level && !row.stored) continue;
                auto level = Keyed(RoomAround(TreeLevels[i].middle));
                ASSERT_TRUE(file.Store(*level.board, level.record, TreeLevels[i].solution));
            }
            intact = ReadBytes(path);
        }
        int operations = 0;
        for (int n = 0;; ++n) {
            SCOPED_TRACE(std::string(row.name) + ", cut at write or flush " + std::to_string(n));
            WriteBytes(path, intact);
            PlayerFile file;
            ASSERT_EQ(file.Open(path), 0);
            auto level = Keyed(RoomAround(TreeLevels[row.level].middle));
            file.File()->FailFrom(n);
            const int before = file.File()->Operations();
            const bool stored = file.Store(*level.board, level.record, row.solution);
            operations = file.File()->Operations() - before;
            if (stored) {
                // Only the last flush failed: the record is linked, and the store says it is unconfirmed.
                EXPECT_EQ(n, operations - 1);
                EXPECT_EQ(file.Cause(), FileCause::Unconfirmed);
                file.Close();
                EXPECT_EQ(LookUpTree(path)[row.level], row.solution);
                break;
            }
            EXPECT_EQ(file.Cause(), FileCause::Failed);
            EXPECT_EQ(level.record.best.pushes, 0);
            EXPECT_EQ(level.record.bestSolution, "");
            file.Close();
            // Parent fields the cut left naming the old record are no damage: no lookup reads them.
            for (const RecordDamage& damage : ListRecords(path).damage)
                EXPECT_EQ(damage.text.find("names parent"), std::string::npos) << damage.text;

            // The next open for writing sets right what the cut left between the old and the new record:
            // the file then reads as undamaged.
            {
                PlayerFile reopened;
                ASSERT_EQ(reopened.Open(path), 0);
                EXPECT_FALSE(reopened.Damaged());
            }
            for (const RecordDamage& damage : ListRecords(path).damage) ADD_FAILURE() << damage.text;
            CheckTree(ReadBytes(path));
            const std::vector<std::string> found = LookUpTree(path);
            for (std::size_t i = 0; i < std::size(TreeLevels); ++i) {
                if (i == row.level) {
                    const std::string old = row.stored ? TreeLevels[i].solution : "";
                    EXPECT_TRUE(found[i] == old || found[i] == row.solution) << found[i];
                } else {
                    EXPECT_EQ(found[i], TreeLevels[i].solution) << TreeLevels[i].name;
                }
            }
            // The file goes on working: the same store, now uncut, is found afterwards.
            PlayerFile again;
            ASSERT_EQ(again.Open(path), 0);
            auto retry = Keyed(RoomAround(TreeLevels[row.level].middle));
            const bool retried = again.Store(*retry.board, retry.record, row.solution);
            EXPECT_TRUE(retried || found[row.level] == row.solution);
            again.Close();
            CheckTree(ReadBytes(path));
            EXPECT_EQ(LookUpTree(path)[row.level], row.solution);
            ASSERT_LT(n, 50) << "the store never ended";
        }
        SCOPED_TRACE(row.name);
        // The record, a flush, the parent fields it must mend, the link into the tree, the last flush.
        EXPECT_EQ(operations, 4 + (row.level == 1 ? 2 : row.level == 0 ? 1 : 0));
    }
}

// A store cut off in a move, by a program that mended the children after relinking, left children whose
// parent field names the old, unlinked copy. A later store of such a child must follow the tree, not
// that field, or it links its new record into the orphan and is lost.
TEST(PlayerFileStore, StaleParentFieldsAreNotFollowedAndGetMended) {
    TempFolder folder;
    const std::string path = folder.File("stale.fvpr");
    PlayerFile file;
    ASSERT_EQ(file.Create(path), 0);
    std::vector<KeyedLevel> levels;
    std::vector<std::uint32_t> offsets;
    for (const TreeLevel& row : TreeLevels) {
        levels.push_back(Keyed(RoomAround(row.middle)));
        // The left child starts with a poor solution, so that a better one moves it later.
        const std::string solution = &row == &TreeLevels[2] ? std::string("nsnsRRR") : row.solution;
        ASSERT_TRUE(file.Store(*levels.back().board, levels.back().record, solution));
        offsets.push_back(static_cast<std::uint32_t>(levels.back().record.recordPos));
    }
    ASSERT_TRUE(file.Store(*levels[1].board, levels[1].record, "nsnsnsnsnsRRRR"));
    const auto newMiddle = static_cast<std::uint32_t>(levels[1].record.recordPos);
    file.Close();
    Bytes bytes = ReadBytes(path);
    for (std::size_t child : {2u, 3u}) SetU32(bytes, offsets[child] + 8, offsets[1]);
    WriteBytes(path, bytes);

    ASSERT_EQ(file.Open(path), 0);
    auto left = Keyed(RoomAround(TreeLevels[2].middle));
    ASSERT_TRUE(file.Store(*left.board, left.record, "RRR"));
    file.Close();
    const std::vector<std::string> found = LookUpTree(path);
    EXPECT_EQ(found[2], "RRR");
    EXPECT_EQ(found[1], "nsnsnsnsnsRRRR");
    EXPECT_EQ(found[3], TreeLevels[3].solution);
    // The new record hangs below the middle record the tree holds, and the store mended its sibling's
    // stale field on the way, as it passed the middle record.
    const Bytes after = ReadBytes(path);
    EXPECT_EQ(CheckTree(after).size(), 4u);
    EXPECT_EQ(RecordAt(after, newMiddle).left, static_cast<std::uint32_t>(left.record.recordPos));
    EXPECT_EQ(RecordAt(after, static_cast<std::uint32_t>(left.record.recordPos)).parent, newMiddle);
}

// A record whose solution length was enlarged reaches over the records after it. Its "solution" is those
// records' bytes: lookups must not offer it, and a store must never write inside it.
TEST(PlayerFileStore, RecordReachingOverOthersIsDamageNeverWrittenThrough) {
    TempFolder folder;
    const std::string path = folder.File("overlap.fvpr");
    Tree tree;
    {
        PlayerFile file;
        ASSERT_EQ(file.Create(path), 0);
        tree = StoreTree(file);
    }
    struct Row {
        const char* name;
        std::size_t level;
        std::function<std::uint16_t(const Bytes&)> solutionBytes;
    };
    const Row rows[] = {
        // The middle record's span then covers its two children.
        {"over its children", 1, [](const Bytes& b) { return static_cast<std::uint16_t>(b.size() - 1280 - 100); }},
        // Over a record it has no link to, whose bytes are read as moves that do not solve the level.
        {"over an unrelated record", 2,
         [&](const Bytes& b) { return static_cast<std::uint16_t>(b.size() - tree.offsets[2] - 24 - tree.levels[2].record.key.length); }},
    };
    const Bytes good = ReadBytes(path);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes bytes = good;
        const std::uint32_t at = tree.offsets[row.level];
        const std::uint16_t enlarged = row.solutionBytes(bytes);
        ASSERT_LE(at + 24u + tree.levels[row.level].record.key.length + enlarged, bytes.size());
        SetU16(bytes, at + 20, enlarged);
        WriteBytes(path, bytes);

        PlayerFile file;
        ASSERT_EQ(file.Open(path), 0);
        auto level = Keyed(RoomAround(TreeLevels[row.level].middle));
        std::string out;
        file.Lookup(*level.board, level.record, out);
        EXPECT_EQ(out, "");
        EXPECT_EQ(level.record.best.pushes, 0);
        // Even a worse solution than the damaged record's replaces it, at the end of the file.
        const std::string solution = std::string("nsnsnsnsnsnsnsnsns") + (row.level == 1 ? "RRRR" : "RRR");
        ASSERT_TRUE(file.Store(*level.board, level.record, solution));
        // The damaged record itself is left as it was: the store moved, it did not write into it.
        const Bytes after = ReadBytes(path);
        const Record damaged = RecordAt(good, at);
        const auto span = static_cast<std::ptrdiff_t>(24u + damaged.length + damaged.solution);
        EXPECT_TRUE(std::equal(bytes.begin() + at, bytes.begin() + at + span, after.begin() + at));
        file.Close();
        CheckTree(after);
        const std::vector<std::string> found = LookUpTree(path);
        for (std::size_t i = 0; i < std::size(TreeLevels); ++i)
            EXPECT_EQ(found[i], i == row.level ? solution : TreeLevels[i].solution) << TreeLevels[i].name;
    }
}

// A garbage record can start inside the record above it on the way down the tree, its links lying in that
// record's key fields. Linking a new record through it once rewrote that key and answered "stored" for a
// record the next lookup could not find; the store must refuse and leave the file as it was.
TEST(PlayerFileStore, RecordStartingInsideAnotherOnTheWayIsNeverWrittenThrough) {
    TempFolder folder;
    const std::string path = folder.File("garbage.fvpr");
    auto level = Keyed(RoomAround(TreeLevels[0].middle));
    {
        PlayerFile file;
        ASSERT_EQ(file.Create(path), 0);
    }
    // The outer record sits one byte past the header, so that the inner record's parent field, which the
    // store would mend, overlaps a nonzero byte into the outer one's key length. All-zero fields order
    // every level to the right of a record.
    const std::uint32_t outer = 1281;
    const std::uint32_t inner = outer + 11;
    Bytes bytes = ReadBytes(path);
    // Spare bytes at the end, so that the file is long enough to hold the two records the walk visits.
    bytes.resize(inner + 24 + 24, 0);
    SetU32(bytes, 256 + 4 * BucketOf(level.record.key), outer);
    SetU32(bytes, outer + 4, inner);
    WriteBytes(path, bytes);

    PlayerFile file;
    ASSERT_EQ(file.Open(path), 0);
    EXPECT_FALSE(file.Store(*level.board, level.record, TreeLevels[0].solution));
    EXPECT_EQ(file.Cause(), FileCause::Damaged);
    EXPECT_EQ(level.record.best.pushes, 0);
    file.Close();
    EXPECT_EQ(ReadBytes(path), bytes);
}

TEST(PlayerFileStore, KeysTooLargeForTheRecordAreNotStored) {
    TempFolder folder;
    const std::string path = folder.File("limits.fvpr");
    PlayerFile file;
    ASSERT_EQ(file.Create(path), 0);
    auto level = Keyed(ShortCorridor);
    level.record.key.player = 70000;
    EXPECT_FALSE(file.Store(*level.board, level.record, "rRR"));
    EXPECT_EQ(fs::file_size(path), 1280u);
}

TEST(ResetTwinRecords, ForgetsOnlyLookedUpOccurrencesWithTheSamePicture) {
    Collection collection;
    collection.levels.resize(6);
    const std::string turned = Oriented(ShortCorridor, 1, false);
    const std::string moved = "# # # # # # #\n # - @ $ - . #\n# # # # # # #\n";
    struct Row {
        const char* name;
        std::string text;
        bool lookedUp;
        bool forgets;
    };
    // Slot 1 is the level just stored.
    const Row rows[] = {
        {"stored level", ShortCorridor, true, false},
        {"same level turned", turned, true, true},
        {"same picture, person elsewhere", moved, true, true},
        {"same level, never looked up", ShortCorridor, false, false},
        {"another level", RoomAround(TreeLevels[0].middle), true, false},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto n = static_cast<std::int32_t>(i + 1);
        KeyedLevel level = Keyed(rows[i].text);
        RecordCache& record = collection.RecordOf(n);
        record.key = level.record.key;
        record.bestSolution = "RRr";
        record.best = {3, 3, 3, 3, 3};
        if (rows[i].lookedUp) {
            record.recordPos = 1280;
            record.recordCmp = i == 4 ? -1 : 0;
        }
        collection.levels[i + 1] = std::move(level.board);
    }
    collection.ResetTwinRecords(1);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        const RecordCache& record = collection.RecordOf(static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(record.bestSolution, "RRr");
        EXPECT_EQ(record.best, (rows[i].forgets ? MoveCounts{} : MoveCounts{3, 3, 3, 3, 3}));
        EXPECT_EQ(record.recordPos, rows[i].forgets || !rows[i].lookedUp ? 0 : 1280);
    }
}

// A damaged root can lead one bucket's tree into the middle of another tree's record. Whatever record the
// walk then meets there, neither the new record's link nor a parent field may be written into the bytes of
// the record that really lies there: it stays readable.
TEST(PlayerFileStore, NeverWritesInsideAnotherTreesRecord) {
    TempFolder folder;
    const std::string path = folder.File("trees.fvpr");
    auto kept = Keyed(RoomAround(TreeLevels[1].middle));
    auto other = Keyed(ShortCorridor);
    ASSERT_NE(BucketOf(kept.record.key), BucketOf(other.record.key));
    {
        PlayerFile file;
        ASSERT_EQ(file.Create(path), 0);
        ASSERT_TRUE(file.Store(*kept.board, kept.record, TreeLevels[1].solution));
    }
    const Bytes good = ReadBytes(path);
    const std::uint32_t at = RootOf(good, kept.record.key);
    const Record r = RecordAt(good, at);
    for (std::uint32_t inside = 0; inside < 24u + r.length + r.solution; ++inside) {
        SCOPED_TRACE("other tree's root " + std::to_string(inside) + " bytes into the record");
        Bytes bytes = good;
        SetU32(bytes, 256 + 4 * BucketOf(other.record.key), at + inside);
        // Room after the record, so that a head starting late in it still lies within the file.
        bytes.resize(bytes.size() + 24, 0);
        WriteBytes(path, bytes);
        bool stored = false;
        {
            PlayerFile file;
            ASSERT_EQ(file.Open(path), 0);
            auto level = Keyed(ShortCorridor);
            stored = file.Store(*level.board, level.record, "rRR");
            if (!stored) {
                EXPECT_EQ(file.Cause(), FileCause::Damaged);
            }
        }
        PlayerFile reader;
        ASSERT_EQ(reader.Open(path, PlayerFile::Mode::ReadOnly), 0);
        auto level = Keyed(RoomAround(TreeLevels[1].middle));
        std::string out;
        reader.Lookup(*level.board, level.record, out);
        EXPECT_EQ(Reversed(out), TreeLevels[1].solution);
        if (stored) {
            auto corridor = Keyed(ShortCorridor);
            reader.Lookup(*corridor.board, corridor.record, out);
            EXPECT_EQ(Reversed(out), "rRR");
        }
    }
}

// Offsets are unsigned 32-bit: a record stored past 2 GiB (in a sparse file) is found again, and the
// progress of its level names it rather than taking it for another collection's.
TEST(PlayerFileStore, RecordsPastTwoGigabytesAreFoundAndCounted) {
    TempFolder folder;
    const std::string path = folder.File("player.fvpr");
    {
        PlayerFile file;
        ASSERT_EQ(file.Create(path), 0);
    }
    std::error_code error;
    std::filesystem::resize_file(path, (std::uint64_t{1} << 31) + 4096, error);
    if (error) GTEST_SKIP() << "the file system cannot hold a sparse file of 2 GiB: " << error.message();
    const std::string collectionPath = folder.Write("corridor.fvs", std::string(Corridor));
    Collection collection;
    collection.Load(collectionPath);
    ASSERT_EQ(collection.SlotCount(), 2);
    PlayerFile file;
    ASSERT_EQ(file.Open(path), 0);
    const Board& level = *collection.levels[1];
    RecordCache& record = collection.RecordOf(1);
    ASSERT_TRUE(file.Store(level, record, "RR"));
    EXPECT_EQ(record.recordPos, (std::uint32_t{1} << 31) + 4096);
    collection.ResetRecords();
    const LevelProgress progress = LookUpProgress(file, collection, 1);
    EXPECT_TRUE(progress.solved);
    EXPECT_EQ(progress.recordOffset, (std::uint32_t{1} << 31) + 4096);
}
