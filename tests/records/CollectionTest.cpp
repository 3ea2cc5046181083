// Tests of line reading and of loading collection files into level Boards.
#include "records/Collection.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {


// Binary mode hands CR bytes to the reader untranslated, so the CR and CR LF cases reach
// TextLineReader as written. A file that cannot be opened gives an empty vector, the same as an
// empty file.
std::vector<std::string> ReadAllLines(const std::string& path, std::size_t bufferSize = 1 << 16) {
    std::vector<std::string> lines;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return lines;
    // INT64_MAX as the limit lets the reader run to end of file; bufferSize is the chunk size that
    // the line-end tests vary.
    TextLineReader reader(file, INT64_MAX, bufferSize);
    // Next fills line and returns false once nothing is left; each line is copied into the result.
    for (std::string line; reader.Next(line);) lines.push_back(line);
    std::fclose(file);
    return lines;
}

// Replaces every LF of a fixture by the given line end.
std::string WithLineEnds(const std::string& text, const std::string& end) {
    // For example, "a\nb" with end "\r\n" gives "a\r\nb". Other bytes pass through unchanged.
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += end;
        else
            out += c;
    }
    return out;
}

// Writes text to name inside folder and loads that path, so each call with the same name
// overwrites the file the previous call loaded.
std::unique_ptr<Collection> LoadText(const TempFolder& folder, const std::string& text,
                                     const std::string& name = "set.fvs") {
    auto collection = std::make_unique<Collection>();
    collection->Load(folder.Write(name, text));
    return collection;
}

// Each filled slot holds a well-formed Board; slot 0 stays empty.
void ExpectConsistent(const Collection& collection) {
    // A collection with no levels has no slot 0 either (SlotCount is 0), so there is nothing to
    // check.
    if (collection.levels.empty()) return;
    EXPECT_FALSE(collection.IsLevel(0));
    for (const auto& level : collection.levels) {
        if (!level) continue;
        // The cell vector must match the stated size exactly, or indexing by row and column would
        // run past it.
        EXPECT_EQ(static_cast<std::int32_t>(level->cells.size()), level->width * level->height);
        // A level spans at least one line, so its first line never comes after its last.
        EXPECT_LE(level->firstLine, level->lastLine);
    }
}

const char* const TwoLevels =
    "Title: Two small rooms\n"
    "\n"
    " # # #\n"
    "# . @ #\n"
    " # $ #\n"
    "  # #\n"
    "\n"
    "  # # #\n"
    " # * @ #\n"
    "  # # #\n";

}  // namespace

TEST(TextLineReader, SplitsAtEveryLineEndAndExpandsTabs) {
    struct Row {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // 255 bytes put the next byte at index 255, the last byte of a 256-byte buffer, so with
    // bufferSize 256 a CR there has its LF or its following letter in the next read.
    const std::string chunk(255, 'x');
    // LF, CR and CR LF each end one line, but LF then CR is two ends with an empty line between. A
    // TAB pads to the next column that is a multiple of eight: "ab\tc" has the tab at column 2, so
    // six spaces fill it to column 8, while "12345678\tx" gets a full eight.
    const Row rows[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\n\rb\n\nc", {"a", "", "b", "", "c"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"no final line end", "a\nlast", {"a", "last"}},
        {"empty lines count", "\n\n", {"", ""}},
        {"empty file", "", {}},
        {"tab at the start", "\tx", {"        x"}},
        {"tab after two characters", "ab\tc", {"ab      c"}},
        {"tab at a multiple of eight", "12345678\tx", {"12345678        x"}},
        {"two tabs", "a\t\tb", {"a               b"}},
        {"NUL bytes are kept", std::string("a\0b\n\0", 5), {std::string("a\0b", 3), std::string(1, '\0')}},
        {"CR LF split between chunks", chunk + "\r\ny", {chunk, "y"}},
        {"CR ending a chunk before a letter", chunk + "\ry", {chunk, "y"}},
        {"CR ending a full chunk at the end", chunk + "\r", {chunk}},
        {"line of exactly one chunk", chunk + "x\nz", {chunk + "x", "z"}},
        {"line longer than a chunk", chunk + chunk + "\r\n\r\n", {chunk + chunk, ""}},
    };
    TempFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row rewrites the same file, so each row reads only its own bytes.
        const std::string path = folder.Write("lines.txt", row.bytes);
        // Small buffers put every line end, a CR LF's halves too, at a buffer's edge somewhere.
        for (const std::size_t bufferSize : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{256}, std::size_t{1} << 16}) {
            SCOPED_TRACE(bufferSize);
            // Buffer sizes 1 to 3 split every CR LF across reads, and 65536 holds each row in one
            // read; all sizes must give the same lines.
            EXPECT_EQ(ReadAllLines(path, bufferSize), row.lines);
        }
    }
}

// The reader stops at its limit, as the loader's file size, even within a line.
TEST(TextLineReader, ReadsNoMoreThanItsLimit) {
    TempFolder folder;
    std::FILE* file = std::fopen(folder.Write("lines.txt", "ab\r\ncd\nef").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // The limit of 5 bytes covers "ab\r\nc", so "c" comes back as the last line although the
    // file's line is "cd". The 4-byte buffer ends the first read just after the CR LF.
    TextLineReader reader(file, 5, 4);
    std::vector<std::string> lines;
    for (std::string line; reader.Next(line);) lines.push_back(line);
    std::fclose(file);
    EXPECT_EQ(lines, (std::vector<std::string>{"ab", "c"}));
}

// A million-character line is read past, keeping only its first MaxLineLength characters, so no line can
// hold more memory than that.
TEST(TextLineReader, KeepsTheStartOfAMillionCharacterLine) {
    TempFolder folder;
    const std::string huge(1000000, 'q');
    // The long line ends with CR LF, and the "b" after it shows that reading resumes correctly
    // after the dropped tail.
    const std::vector<std::string> lines = ReadAllLines(folder.Write("huge.txt", "a\n" + huge + "\r\nb"));
    ASSERT_EQ(lines.size(), 3u);
    // Comparing inside EXPECT_TRUE means a failure prints no million-character strings.
    EXPECT_TRUE(lines[1] == huge.substr(0, MaxLineLength));
    EXPECT_EQ(lines[2], "b");
}

TEST(CollectionLoad, LevelsAndFilesBeyondTheLimitsAreRefused) {
    TempFolder folder;
    // A level row too long to be kept whole is too wide, a level of more rows than a level may have is too
    // tall; the level between them loads, and each dropped one is told by its lines.
    const std::string wide = " # # #\n# @ $ " + std::string(2 * MaxLineLength, '-') + ". #\n # # #\n\n";
    // One top row plus MaxLevelSide more rows makes 1 + MaxLevelSide rows, one more than a level
    // may have.
    std::string tall = " # # #\n";
    for (int row = 0; row < MaxLevelSide; ++row) tall += row % 2 == 0 ? "# @ #\n" : " # - #\n";
    auto collection = LoadText(folder, wide + " # # # #\n# @ $ . #\n # # # #\n\n" + tall);
    EXPECT_FALSE(collection->tooLarge);
    // Two slots are slot 0 plus the single middle level.
    ASSERT_EQ(collection->SlotCount(), 2);
    EXPECT_EQ(collection->levels[1]->firstLine, 5);
    const std::vector<std::pair<std::int32_t, std::int32_t>> dropped = {{1, 3}, {9, 9 + MaxLevelSide}};
    EXPECT_EQ(collection->dropped, dropped);

    // A file over the largest collection is not read at all (sparse, so it costs no disk).
    const std::string huge = folder.Write("huge.fvs", TwoLevels);
    std::filesystem::resize_file(huge, static_cast<std::uintmax_t>(MaxCollectionBytes) + 1);
    Collection refused;
    refused.Load(huge);
    EXPECT_TRUE(refused.tooLarge);
    EXPECT_EQ(refused.SlotCount(), 0);
    // Exactly MaxCollectionBytes is still allowed. The zero bytes that the resize adds after
    // TwoLevels start no level, so the two levels load into three slots.
    std::filesystem::resize_file(huge, static_cast<std::uintmax_t>(MaxCollectionBytes));
    Collection accepted;
    accepted.Load(huge);
    EXPECT_FALSE(accepted.tooLarge);
    EXPECT_EQ(accepted.SlotCount(), 3);
}

TEST(CollectionLoad, KeywordLinesBeforeTheFirstLevelDescribeTheCollection) {
    struct Row {
        const char* name;
        std::string text;
        std::string title, author;
        bool mouseAllowed;
    };
    // Keys match in any case and with spaces around them. Values are stripped at both ends but
    // keep their case and inner colons. MOUSE takes ON and OFF in any case, and any other value
    // leaves the setting as it was.
    const Row rows[] = {
        {"plain keywords", "TITLE: Hex Set\nAUTHOR: Someone\n", "Hex Set", "Someone", true},
        {"lower-case key with spaces", "  title   :   Spaced Out   \n", "Spaced Out", "", true},
        {"value keeps its colons and case", "Author: a:B:c\n", "", "a:B:c", true},
        {"mouse off", "mouse: off\n", "", "", false},
        {"mouse OFF then On", "MOUSE: OFF\nMouse: On\n", "", "", true},
        {"other mouse value changes nothing", "MOUSE: OFF\nMOUSE: maybe\n", "", "", false},
        {"unknown key ignored", "COLOUR: red\nTIT LE: x\n", "", "", true},
        {"later line wins", "TITLE: a\nTITLE: b\n", "b", "", true},
        {"tabs become spaces before stripping", "TITLE:\tTabbed\t\n", "Tabbed", "", true},
    };
    TempFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto collection = LoadText(folder, row.text);
        // Without a level row the file has no slots at all, not even slot 0.
        EXPECT_EQ(collection->SlotCount(), 0);
        EXPECT_EQ(collection->title, row.title);
        EXPECT_EQ(collection->author, row.author);
        EXPECT_EQ(collection->mouseAllowed, row.mouseAllowed);
    }
}

TEST(CollectionLoad, DisplayNamePrefersTheTitle) {
    TempFolder folder;
    // Without a TITLE line the display name falls back to the file name.
    auto untitled = LoadText(folder, "free text\n", "plain.fvs");
    EXPECT_EQ(untitled->fileTitle, "plain.fvs");
    EXPECT_EQ(untitled->DisplayName(), "plain.fvs");
    // The title's surrounding spaces are stripped before it becomes the display name.
    auto titled = LoadText(folder, "title : Named \n", "named.txt");
    EXPECT_EQ(titled->fileTitle, "named.txt");
    EXPECT_EQ(titled->DisplayName(), "Named");
}

TEST(CollectionLoad, FilesWithoutLevelsHaveNoSlots) {
    struct Row {
        const char* name;
        std::string text;
    };
    // A fixed seed makes the same garbage bytes on every run.
    std::mt19937 random(77);
    std::string garbage(4096, '\0');
    for (char& c : garbage) c = static_cast<char>(random() & 0xFF);
    // Turning each '#' into '.' leaves no byte that could start a level row, so any slot count
    // above 0 would show bytes being misread.
    for (char& c : garbage)
        if (c == '#') c = '.';
    const Row rows[] = {
        {"empty", ""},
        {"only keywords and text", "TITLE: x\nsome words\n\nAUTHOR: y\n"},
        {"a hash after other characters", "x # # #\n- # . #\n"},
        {"binary garbage without a hash", garbage},
    };
    TempFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A hash that follows other characters on its line does not make a level row, so those
        // rows load nothing.
        EXPECT_EQ(LoadText(folder, row.text)->SlotCount(), 0);
    }
}

TEST(CollectionLoad, UnreadablePathsLeaveTheCollectionEmpty) {
    TempFolder folder;
    Collection missing;
    // The file does not exist, so opening it fails and no slot appears.
    missing.Load((folder.Path() / "no-such-file.fvs").string());
    EXPECT_EQ(missing.SlotCount(), 0);

    // A folder opens on some systems but every read fails; the load must still end.
    fs::create_directories(folder.Path() / "sub");
    Collection directory;
    directory.Load((folder.Path() / "sub").string());
    EXPECT_EQ(directory.SlotCount(), 0);
}

TEST(CollectionLoad, ReadsLevelsWithLineNumbersAndKeywordTargets) {
    TempFolder folder;
    auto collection = LoadText(folder,
                                           "AUTHOR: Collection Author\n"
                                           " # # #\n"
                                           "# . @ #\n"
                                           " # $ #\n"
                                           "  # #\n"
                                           "Title: Level #1\n"
                                           "author: Level Author\n"
                                           "\n"
                                           "  # # #\n"
                                           " # * @ #\n"
                                           "  # # #\n");
    ASSERT_EQ(collection->SlotCount(), 3);
    ExpectConsistent(*collection);
    ASSERT_TRUE(collection->IsLevel(1));
    ASSERT_TRUE(collection->IsLevel(2));
    // Slot 3 is past the end and -1 is below slot 0, so both are refused without reading out of
    // bounds.
    EXPECT_FALSE(collection->IsLevel(3));
    EXPECT_FALSE(collection->IsLevel(-1));

    const Board& first = *collection->levels[1];
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(first.firstLine, 2);
    EXPECT_EQ(first.lastLine, 5);
    // The '#' inside "Level #1" does not start a row, because the line begins with a keyword.
    EXPECT_EQ(first.title, "Level #1");
    EXPECT_EQ(first.author, "Level Author");
    // The first level has one box off its target, so one target is open. The second level's '*' is
    // a box already on its target, leaving 0.
    EXPECT_EQ(first.openTargets, 1);

    const Board& second = *collection->levels[2];
    EXPECT_EQ(second.number, 2);
    EXPECT_EQ(second.firstLine, 9);
    EXPECT_EQ(second.lastLine, 11);
    EXPECT_EQ(second.title, "");
    // A level with no author line of its own takes the collection's author.
    EXPECT_EQ(second.author, "Collection Author");
    EXPECT_EQ(second.openTargets, 0);
    // The only Title line came after a level, so the collection title stays empty.
    EXPECT_EQ(collection->title, "");
    EXPECT_EQ(collection->author, "Collection Author");
}

TEST(CollectionLoad, SpellingsOfTheSameLevelsLoadAlike) {
    struct Row {
        const char* name;
        std::string text;
    };
    // Rows indented 16 columns further, some by TABs and some by spaces, draw the same picture.
    const std::string tabbed =
        "Title: Two small rooms\n\n"
        "\t\t # # #\n                # . @ #\n    \t         # $ #\n\t          # #\n\n"
        "   \t\t  # # #\n\t         # * @ #\n                  # # #\n";
    // In the first row, two TABs reach column 16, and 4 spaces, a TAB and 9 spaces reach column
    // 17, which is where " # $ #" puts its '#' plus 16. Each spelling must therefore draw the same
    // cells.
    const Row rows[] = {
        {"tabs and spaces for indentation", tabbed},
        {"trailing spaces",
         "Title: Two small rooms\n\n # # #   \n# . @ # \n # $ #\n  # #  \n\n  # # #\n # * @ #\n  # # #   \n"},
        {"CR line ends", WithLineEnds(TwoLevels, "\r")},
        {"CR LF line ends", WithLineEnds(TwoLevels, "\r\n")},
        {"no final line end", std::string(TwoLevels, std::strlen(TwoLevels) - 1)},
    };
    TempFolder folder;
    const auto reference = LoadText(folder, TwoLevels, "reference.fvs");
    ASSERT_EQ(reference->SlotCount(), 3);
    ExpectConsistent(*reference);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto collection = LoadText(folder, row.text);
        ASSERT_EQ(collection->SlotCount(), reference->SlotCount());
        EXPECT_EQ(collection->title, reference->title);
        // The loop starts at 1 because slot 0 holds no level.
        for (int n = 1; n < reference->SlotCount(); ++n) {
            SCOPED_TRACE(n);
            const Board& got = *collection->levels[static_cast<std::size_t>(n)];
            const Board& want = *reference->levels[static_cast<std::size_t>(n)];
            EXPECT_EQ(got.cells, want.cells);
            EXPECT_EQ(got.width, want.width);
            EXPECT_EQ(got.height, want.height);
            EXPECT_EQ(got.personCell, want.personCell);
            // Equal line numbers show that lone CR and CR LF each count as a single line end.
            EXPECT_EQ(got.firstLine, want.firstLine);
            EXPECT_EQ(got.lastLine, want.lastLine);
        }
    }
}

TEST(CollectionLoad, MouseKeywordAppliesToCollectionOrToTheLevelBuiltLast) {
    // The first level follows this line, so "mouse: off" applies to the whole collection.
    std::string text = "mouse: off\n\n";
    for (int n = 1; n <= 4; ++n) {
        text += " # # #\n# . @ #\n # $ #\n";
        // A MOUSE line after a level's rows sets that level only: level 3 is turned on, and the
        // collection stays off.
        if (n == 3) text += "MOUSE: On\n";
        if (n == 4) text += "MOUSE: perhaps\n";
        text += "\n";
    }
    TempFolder folder;
    auto collection = LoadText(folder, text);
    ASSERT_EQ(collection->SlotCount(), 5);
    EXPECT_FALSE(collection->mouseAllowed);
    // Slot 0 is unused. Levels 1, 2 and 4 take the collection's off setting, because "perhaps"
    // changes nothing.
    const bool expected[] = {false, false, false, true, false};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(collection->levels[static_cast<std::size_t>(n)]->mouseAllowed, expected[n]);
    }
}

TEST(CollectionLoad, LevelRowsNeedTheHashFirst) {
    TempFolder folder;
    // The indented row is a level row; the row starting with x ends the level and starts nothing.
    auto collection = LoadText(folder,
                                           "        # # #\n"
                                           "       # . @ #\n"
                                           "x       # $ #\n"
                                           "        # # #\n"
                                           "       # @ $ . #\n"
                                           "        # # #\n");
    ASSERT_EQ(collection->SlotCount(), 3);
    EXPECT_EQ(collection->levels[1]->firstLine, 1);
    EXPECT_EQ(collection->levels[1]->lastLine, 2);
    EXPECT_EQ(collection->levels[2]->firstLine, 4);
    EXPECT_EQ(collection->levels[2]->lastLine, 6);
}

TEST(CollectionLoad, LevelsWithoutPersonKeepTheirNumbers) {
    const char* const withPerson = " # # #\n# . @ #\n # $ #\n\n";
    const char* const withoutPerson = " # # #\n# . $ #\n # # #\n\n";
    std::string text;
    // Levels 2 and 5 have no person but still take their slots, so the later levels keep their
    // numbers.
    for (int n = 1; n <= 6; ++n) text += (n == 2 || n == 5) ? withoutPerson : withPerson;
    TempFolder folder;
    auto collection = LoadText(folder, text);
    ASSERT_EQ(collection->SlotCount(), 7);
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(collection->IsLevel(n));
        EXPECT_EQ(collection->levels[static_cast<std::size_t>(n)]->number, n);
        EXPECT_EQ(collection->levels[static_cast<std::size_t>(n)]->personCell == -1, n == 2 || n == 5);
    }
}

TEST(CollectionLoad, ShortLevelAfterTallOneIsNotMixedWithLeftOverRows) {
    TempFolder folder;
    // The first level has four rows and the second has three. The second must match the same rows
    // loaded alone, with no fourth row left over from the first.
    auto tallFirst = LoadText(folder,
                                          "  # # # #\n # . $ @ #\n#         #\n # # # # #\n\n"
                                          " # # #\n# * @ #\n # # #\n",
                                          "tall.fvs");
    auto alone = LoadText(folder, " # # #\n# * @ #\n # # #\n", "alone.fvs");
    ASSERT_EQ(tallFirst->SlotCount(), 3);
    ASSERT_EQ(alone->SlotCount(), 2);
    EXPECT_EQ(tallFirst->levels[2]->cells, alone->levels[1]->cells);
    EXPECT_EQ(tallFirst->levels[2]->height, alone->levels[1]->height);
}

TEST(CollectionLoad, SurvivesHostileContent) {
    struct Row {
        const char* name;
        std::string text;
        std::int32_t slots;
    };
    std::mt19937 random(4242);
    std::string garbage(20000, '\0');
    // A fixed seed keeps the 20000 garbage bytes the same on every run.
    for (char& c : garbage) c = static_cast<char>(random() & 0xFF);
    const std::string level = " # # #\n# . @ #\n # $ #\n";
    // The million-character text line sits between two whole levels, giving three slots. The long
    // '#' row joins the level right above it, making it too large, so nothing loads. NUL bytes
    // inside a level still leave it loadable. A slots value of -1 skips the count check and only
    // checks consistency.
    const Row rows[] = {
        {"million-character text line between levels", level + std::string(1000000, 'z') + "\n" + level, 3},
        {"million-character level row makes its level too large", level + "#" + std::string(999999, '-') + "#\n", 0},
        {"NUL bytes in a level and a title", " # # #\n#\0. @ #\n # $ #\nTITLE: a\0b\n"s, 2},
        {"binary garbage", garbage, -1},
    };
    TempFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto collection = LoadText(folder, row.text);
        if (row.slots >= 0) {
            EXPECT_EQ(collection->SlotCount(), row.slots);
        }
        ExpectConsistent(*collection);
    }
}

// A file of many small levels holds one neighbour table per run of levels of one shape, not one a level.
TEST(CollectionLoad, LevelsOfOneShapeShareTheirNeighbourTable) {
    TempFolder folder;
    // Levels 1, 2 and 4 share this shape. Level 3 has a different width and height.
    const std::string small = " # # # #\n# @ $ . #\n # # # #\n\n";
    auto collection = LoadText(folder, small + small + " # # #\n# . @ #\n # $ #\n  # #\n\n" + small);
    ASSERT_EQ(collection->SlotCount(), 5);
    const auto table = [&](int n) { return collection->levels[static_cast<std::size_t>(n)]->neighbours.get(); };
    ASSERT_NE(table(1), nullptr);
    // Levels 1 and 2 are neighbours of one shape, so both point to one table.
    EXPECT_EQ(table(1), table(2));
    EXPECT_NE(table(2), table(3));
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const Board& level = *collection->levels[static_cast<std::size_t>(n)];
        // Every table, shared or not, must match its own level's width and height.
        EXPECT_EQ(level.neighbours->Width(), level.width);
        EXPECT_EQ(level.neighbours->Height(), level.height);
    }
}

TEST(Collection, ResetRecordsClearsEveryLevelButKeepsItsKey) {
    TempFolder folder;
    auto collection = LoadText(folder, TwoLevels);
    ASSERT_EQ(collection->SlotCount(), 3);
    for (std::int32_t n = 1; n < 3; ++n) {
        RecordCache& record = collection->RecordOf(n);
        // The key comes from the level itself, and RecordOf gives a reference that the later
        // ResetRecords changes in place.
        record.key = collection->levels[static_cast<std::size_t>(n)]->ComputeKey();
        record.bestSolution = "rrL";
        record.best = {7, 7, 7, 7, 7};
        // Non-zero positions put the record into a state that the reset must clear.
        record.recordPos = record.recordCmp = 9;
    }
    collection->ResetRecords();
    for (std::int32_t n = 1; n < 3; ++n) {
        const RecordCache& record = collection->RecordOf(n);
        EXPECT_EQ(record.bestSolution, "");
        EXPECT_EQ(record.best, MoveCounts{});
        // After the reset the record reads as not looked up, so lookups run again.
        EXPECT_FALSE(record.LookedUp());
        // The key depends on the level alone, not on the player file.
        EXPECT_FALSE(record.key.Empty());
    }
}

TEST(Collection, CopyLevelPlaysOnACopyThatLeadsBack) {
    TempFolder folder;
    auto collection = LoadText(folder, TwoLevels);
    ASSERT_EQ(collection->SlotCount(), 3);
    // Slot 0 holds no level and slot 3 is past the end, so neither gives a copy.
    EXPECT_EQ(collection->CopyLevel(0), nullptr);
    EXPECT_EQ(collection->CopyLevel(3), nullptr);
    const std::unique_ptr<Board> copy = collection->CopyLevel(2);
    ASSERT_TRUE(copy);
    // The copy keeps a pointer back to the stored level it came from, and it starts with the same
    // cells.
    EXPECT_EQ(copy->origin, collection->levels[2].get());
    EXPECT_EQ(copy->cells, collection->levels[2]->cells);
}

TEST(CollectionLoad, PublicHexCollectionHasSixteenLevelsWithPerson) {
    const fs::path path = fs::path(ZELVORIN_PUBLIC_LEVELS_DIR) / "dwshex.txt";
    // The public levels folder may be absent, and the test is then skipped, not failed.
    if (!fs::exists(path)) GTEST_SKIP() << "public levels not present";
    auto collection = std::make_unique<Collection>();
    collection->Load(path.string());
    // Seventeen slots are slot 0 plus sixteen levels.
    ASSERT_EQ(collection->SlotCount(), 17);
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(collection->IsLevel(n));
        EXPECT_NE(collection->levels[static_cast<std::size_t>(n)]->personCell, -1);
    }
    EXPECT_EQ(collection->fileTitle, "dwshex.txt");
}
