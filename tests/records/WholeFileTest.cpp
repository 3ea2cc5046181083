// The one writer of whole files and the bounded reader: modes, links, refusals, faults and racing writers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "records/WholeFile.h"

namespace fs = std::filesystem;

namespace {

// Reads the file raw, with no bound and no type check, so the assertions look at the disk
// independently of ReadWholeFile.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps only the permission and special bits; a failed stat gives 0.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Files of the folder other than the ones named: a partial file left behind shows here.
std::vector<std::string> Others(const TempFolder& folder, const std::vector<std::string>& known) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        // Any name not listed counts, so a partial file left by a write shows up whatever it is
        // called.
        if (std::find(known.begin(), known.end(), name) == known.end()) found.push_back(name);
    }
    return found;
}

}  // namespace

TEST(WholeFile, KeepsTheModeAndFollowsLinks) {
    // The umask is pinned so the new file of the last case gets a predictable 0644 whatever the
    // environment's mask is.
    const mode_t mask = ::umask(022);
    struct Case {
        const char* name;
        mode_t mode;  // 0: no file before the write
        bool throughLink;
        mode_t expected;
    };
    const Case cases[] = {
        {"a private file through a link", 0600, true, 0600},
        {"a group-writable collection", 0664, false, 0664},
        {"a private file named directly", 0600, false, 0600},
        {"a new file", 0, false, 0644},
    };
    // Each case gets a fresh folder, so a leftover from one case cannot appear in Others for the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string target = folder.File("target.txt");
        if (c.mode != 0) {
            folder.Write("target.txt", "old");
            ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        }
        std::string named = target;
        // The link sits in a subfolder with a relative target, so the writer must resolve it
        // against the link's own folder; afterwards the link must still be a link, meaning the new
        // bytes replaced the target and not the link.
        if (c.throughLink) {
            fs::create_directory(folder.File("links"));
            named = folder.File("links/link.txt");
            fs::create_symlink("../target.txt", named);
        }
        const FileResult result = WriteWholeFile(named, "new");
        ASSERT_TRUE(result.Ok()) << DescribeFileResult(result);
        EXPECT_EQ(ReadBytes(named), "new");
        EXPECT_EQ(ModeOf(target), c.expected);
        if (c.throughLink) {
            EXPECT_TRUE(fs::is_symlink(named));
            // fs::path compares element by element without normalising, so the writer must report
            // the target joined exactly as links/../target.txt.
            EXPECT_EQ(fs::path(result.path), fs::path(folder.File("links/../target.txt")));
        }
        // A successful write leaves nothing beside the target.
        EXPECT_TRUE(Others(folder, {"target.txt", "links"}).empty());
    }
    ::umask(mask);
}

TEST(WholeFile, RefusesAReadOnlyFileAndLeavesItAsItWas) {
    TempFolder folder;
    const std::string path = folder.Write("levels.fvs", "old levels");
    // The folder stays writable, so a rename over the file would be possible; the writer must
    // refuse the read-only file by its mode and leave both the contents and the 0444 mode alone.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const FileResult result = WriteWholeFile(path, "new levels");
    EXPECT_EQ(result.cause, FileCause::ReadOnlyFile);
    EXPECT_NE(DescribeFileResult(result).find(path), std::string::npos);
    EXPECT_EQ(ReadBytes(path), "old levels");
    EXPECT_EQ(ModeOf(path), 0444u);
}

TEST(WholeFile, AFailedStepLeavesTheOldFileWholeAndIsReported) {
    struct Case {
        const char* name;
        WriteStep step;
        FileCause cause;
    };
    const Case cases[] = {
        {"the partial file cannot be made", WriteStep::Create, FileCause::ReadOnlyFolder},
        {"the disk fills while writing", WriteStep::Write, FileCause::DiskFull},
        {"the disk does not confirm the flush", WriteStep::Sync, FileCause::Failed},
        {"the rename is refused", WriteStep::Rename, FileCause::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.Write("book", "the old book\n");
        WholeWriteOptions options;
        int asked = 0;
        // The hook is consulted at each step and injects the case's cause only at the named step,
        // letting the test fail Create, Write, Sync and Rename in turn; asked above zero proves
        // the hook is used.
        options.fault = [&](WriteStep step) {
            ++asked;
            return step == c.step ? c.cause : FileCause::None;
        };
        const FileResult result = WriteWholeFile(path, std::string(100000, 'x'), options);
        EXPECT_EQ(result.cause, c.cause);
        EXPECT_EQ(result.path, path);
        EXPECT_GT(asked, 0);
        // Whichever step fails, the old contents stay whole and no partial file is left.
        EXPECT_EQ(ReadBytes(path), "the old book\n");
        EXPECT_TRUE(Others(folder, {"book"}).empty());
    }
}

TEST(WholeFile, TwoWritersAtOnceNeverMixAndNeverStumbleOnEachOther) {
    TempFolder folder;
    const std::string path = folder.Write("shared", std::string(50000, 'a'));
    std::atomic<int> failures{0};
    std::atomic<int> mixed{0};
    std::atomic<bool> writing{true};
    // Each writer writes 100 files of one letter with growing lengths 50000 + k, so any mixing of
    // the two writers, or a read of half a file, shows as a short or non-uniform result.
    const auto writer = [&](char letter) {
        for (int k = 0; k < 100; ++k) {
            if (!WriteWholeFile(path, std::string(50000 + k, letter)).Ok()) ++failures;
        }
    };
    // A reader between the writes sees one writer's whole file, never a part of each.
    std::thread reader([&] {
        while (writing) {
            std::string bytes;
            // Failed reads are skipped; only reads that completed are judged.
            if (!ReadWholeFile(path, 1 << 20, bytes).Ok()) continue;
            // Every whole file is at least 50000 bytes of one letter, so a shorter read or a
            // second letter means the reader saw a partial or mixed file.
            if (bytes.size() < 50000 || bytes.find_first_not_of(bytes[0]) != std::string::npos) ++mixed;
        }
    });
    std::thread first(writer, 'b');
    std::thread second(writer, 'c');
    first.join();
    second.join();
    writing = false;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(mixed, 0);
    const std::string last = ReadBytes(path);
    // Both writers end with k = 99, so the last file is 50099 bytes whichever finished last.
    EXPECT_EQ(last.size(), 50099u);
    EXPECT_EQ(last.find_first_not_of(last[0]), std::string::npos);
    EXPECT_TRUE(Others(folder, {"shared"}).empty());
}

TEST(WholeFile, ReadsOnlyRegularFilesWithinTheirBound) {
    TempFolder folder;
    const std::string fifo = folder.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder.File("folder"));
    folder.Write("small", "12345");
    struct Case {
        std::string path;
        std::uint64_t limit;
        FileCause cause;
        const char* bytes;
    };
    // Every case starts with bytes set to "left over" and expects either the whole contents or an
    // empty string, so a failed read clears the output; the limit is inclusive, since 5 bytes pass
    // a limit of 5 and fail one of 4.
    const Case cases[] = {
        {folder.File("small"), 5, FileCause::None, "12345"},
        {folder.File("small"), 4, FileCause::Oversized, ""},
        {folder.File("absent"), 100, FileCause::Missing, ""},
        {fifo, 100, FileCause::NotRegular, ""},  // would wait for a writer forever if opened plainly
        {"/dev/zero", 100, FileCause::NotRegular, ""},
        {folder.File("folder"), 100, FileCause::NotRegular, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = "left over";
        const FileResult result = ReadWholeFile(c.path, c.limit, bytes);
        EXPECT_EQ(result.cause, c.cause);
        EXPECT_EQ(bytes, c.bytes);
        if (!result.Ok()) {
            EXPECT_NE(DescribeFileResult(result).find(c.path), std::string::npos);
        }
    }
}

// Writing in place of a pipe or a folder is refused as NotRegular, and both keep their kind
// afterwards.
TEST(WholeFile, WritesNothingInPlaceOfAPipeOrAFolder) {
    TempFolder folder;
    const std::string fifo = folder.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder.File("folder"));
    for (const std::string& path : {fifo, folder.File("folder")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(WriteWholeFile(path, "text").cause, FileCause::NotRegular);
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(folder.File("folder")));
}
