// Saving a level into a collection file: only the level's own lines change, in the file's encoding.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "records/Collection.h"
#include "records/CollectionSave.h"

namespace {

// The file is read in binary, so CR LF line ends and encoded bytes are compared exactly as stored.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// These are the rows saved in every case; the written file shows them with the line ends of the
// file they go into.
const std::vector<std::string> NewRows = {"# # # #", " # @ $ . #", "# # # #"};

// Three levels with comments, keyword lines and CR LF line ends; level 2 has a title and its own author.
const std::string ThreeLevels =
    "Title: Samples\r\n"
    "Author: Ann\r\n"
    "\r\n"
    "; first\r\n"
    "# # #\r\n"
    " # @ $ . #\r\n"
    "# # #\r\n"
    "\r\n"
    "# # # #\r\n"
    " # . $ @ #\r\n"
    "# # # #\r\n"
    "Title: Second\r\n"
    "Author: Bob\r\n"
    "free text\r\n"
    "\r\n"
    "# # #\r\n"
    " # @ * #\r\n"
    "# # #";  // no line end at the very end

// Each expected file is assembled from pieces of ThreeLevels, so everything outside the saved
// level must match byte for byte. The Title and Author lines are written after the rows.
TEST(CollectionSave, OnlyTheSavedLevelsLinesChange) {
    struct Case {
        const char* name;
        SavePlace place;
        std::int32_t level;
        const char* title;
        const char* author;
        std::string expected;
        std::int32_t savedAs;
    };
    // head ends just before level 2's rows, and tail starts at the free text. A replace of level 2
    // therefore rewrites its rows and keyword lines but keeps the free text.
    const std::string head = ThreeLevels.substr(0, ThreeLevels.find("# # # #\r\n"));
    const std::string tail = ThreeLevels.substr(ThreeLevels.find("free text"));
    const std::string newLevel = "# # # #\r\n # @ $ . #\r\n# # # #\r\n";
    // Appending ends the unterminated last line, adds a blank line and writes CR LF as the file
    // does, while a new collection gets plain LF. An appended level, or a replaced level 1, whose
    // author is Ann gets no Author line. A replaced level 2, which had its own author, keeps
    // Author: Ann.
    const std::vector<Case> cases = {
        {"replace, title and author changed", SavePlace::Replace, 2, "Renamed", "Cy", head + newLevel + "Title: Renamed\r\nAuthor: Cy\r\n" + tail, 2},
        {"replace, title and author taken away", SavePlace::Replace, 2, "", "", head + newLevel + tail, 2},
        {"replace, the author the collection gives", SavePlace::Replace, 2, "Second", "Ann",
         head + newLevel + "Title: Second\r\nAuthor: Ann\r\n" + tail, 2},
        {"replace the first level, title added", SavePlace::Replace, 1, "New", "Ann",
         ThreeLevels.substr(0, ThreeLevels.find("# # #\r\n")) + newLevel + "Title: New\r\n" +
             ThreeLevels.substr(ThreeLevels.find("\r\n# # # #\r\n")),
         1},
        {"replace the last level, which has no line end", SavePlace::Replace, 3, "", "",
         ThreeLevels.substr(0, ThreeLevels.rfind("# # #\r\n #")) + "# # # #\r\n # @ $ . #\r\n# # # #", 3},
        {"append", SavePlace::Append, 0, "Fourth", "Dee", ThreeLevels + "\r\n\r\n" + newLevel + "Title: Fourth\r\nAuthor: Dee\r\n", 4},
        {"append, the collection's author not repeated", SavePlace::Append, 0, "", "Ann", ThreeLevels + "\r\n\r\n" + newLevel, 4},
        {"new collection", SavePlace::NewCollection, 0, "Solo", "Eve", "# # # #\n # @ $ . #\n# # # #\nTitle: Solo\nAuthor: Eve\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.Write("levels.fvs", ThreeLevels);
        Collection before;
        before.Load(path);
        // The stamp taken at load lets the save go ahead. The stamp returned must then match the
        // file as written.
        const SaveResult result = SaveLevelInCollection(path, c.place, c.level, before.stamp, {NewRows, c.title, c.author});
        ASSERT_TRUE(result.saved) << result.message;
        EXPECT_EQ(result.level, c.savedAs);
        EXPECT_EQ(ReadBytes(path), c.expected);
        EXPECT_EQ(result.stamp, StampOf(path));
        // The folder holds exactly one entry, so the save leaves nothing beside the collection.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);

        // Loading it back: the saved level as drawn, with its texts; the other levels as they were.
        Collection after;
        after.Load(path);
        // savedAs is the level's number after the save: 4 for an append after three levels, and 1
        // in a new collection.
        ASSERT_TRUE(after.IsLevel(c.savedAs));
        const Board& saved = *after.levels[static_cast<std::size_t>(c.savedAs)];
        std::vector<std::string> rows = NewRows;
        // The saved board must equal one built straight from NewRows.
        EXPECT_EQ(saved.cells, BuildBoard(rows, 1)->cells);
        EXPECT_EQ(saved.title, c.title);
        if (c.place != SavePlace::NewCollection) {
            // An empty author falls back to the collection's Ann.
            EXPECT_EQ(saved.author, *c.author ? c.author : "Ann");
            // SlotCount includes slot 0, so n runs over each level number; every other level keeps
            // its board and title.
            for (std::int32_t n = 1; n < before.SlotCount(); ++n) {
                if (n == c.savedAs) continue;
                SCOPED_TRACE(n);
                ASSERT_TRUE(after.IsLevel(n));
                EXPECT_EQ(after.levels[static_cast<std::size_t>(n)]->cells, before.levels[static_cast<std::size_t>(n)]->cells);
                EXPECT_EQ(after.levels[static_cast<std::size_t>(n)]->title, before.levels[static_cast<std::size_t>(n)]->title);
            }
        }
    }
}

// The title is given in UTF-8. A file whose existing title uses the single-byte e acute is written
// in that single-byte encoding: e acute and the euro become single bytes, and infinity, which the
// code page lacks, becomes a question mark. UTF-8 and plain ASCII files get the UTF-8 bytes
// unchanged.
TEST(CollectionSave, TitlesInTheFilesEncoding) {
    struct Case {
        const char* name;
        std::string file;
        std::string expectedTitleLine;
    };
    const std::string level = "# # #\n # @ . $ #\n# # #\n";
    const std::vector<Case> cases = {
        {"a Latin-1 file stays Latin-1", "Title: Caf\xE9s\n" + level, "Title: Caf\xE9 \x80 ?"},
        {"a UTF-8 file stays UTF-8", "Title: Caf\xC3\xA9s\n" + level, "Title: Caf\xC3\xA9 \xE2\x82\xAC \xE2\x88\x9E"},
        {"a file of plain ASCII takes UTF-8", "Title: Cafes\n" + level, "Title: Caf\xC3\xA9 \xE2\x82\xAC \xE2\x88\x9E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.Write("levels.fvs", c.file);
        // A title typed in the window: e acute, the euro sign and infinity, which Windows-1252 lacks.
        const SaveResult result = SaveLevelInCollection(path, SavePlace::Replace, 1, StampOf(path),
                                                        {NewRows, "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x88\x9E", ""});
        ASSERT_TRUE(result.saved) << result.message;
        const std::string bytes = ReadBytes(path);
        // The collection's own title line is untouched; the level's is added after its rows.
        EXPECT_EQ(bytes.substr(0, c.file.find('\n') + 1), c.file.substr(0, c.file.find('\n') + 1));
        EXPECT_NE(bytes.find(c.expectedTitleLine + "\n"), std::string::npos) << bytes;
    }
}

// Every refusal must leave the file exactly as the other writer left it. Replace and append fail
// on the stamp from before that write. The remaining cases, except the missing file, pass the
// current stamp so that only their own fault is met.
TEST(CollectionSave, RefusesWhatItCannotSaveAndSaysWhy) {
    TempFolder folder;
    const std::string path = folder.Write("levels.fvs", ThreeLevels);
    const FileStamp loaded = StampOf(path);
    // Somebody else saved the file meanwhile.
    const std::string changed = ThreeLevels + "\r\n; a comment\r\n";
    folder.Write("levels.fvs", changed);
    struct Case {
        const char* name;
        std::string path;
        SavePlace place;
        std::int32_t level;
        FileStamp stamp;
        std::vector<std::string> rows;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"changed on disk, replace", path, SavePlace::Replace, 2, loaded, NewRows, "changed on disk since it was loaded"},
        {"changed on disk, append", path, SavePlace::Append, 0, loaded, NewRows, "changed on disk since it was loaded"},
        {"no such level", path, SavePlace::Replace, 9, StampOf(path), NewRows, "has no level 9"},
        {"the file is gone", folder.File("gone.fvs"), SavePlace::Replace, 1, loaded, NewRows, "no longer there"},
        {"no rows", path, SavePlace::Append, 0, StampOf(path), {}, "no rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SaveResult result = SaveLevelInCollection(c.path, c.place, c.level, c.stamp, {c.rows, "T", "A"});
        EXPECT_FALSE(result.saved);
        EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
        // The collection path is read even in the missing-file case, which also checks that no
        // case wrote to it.
        EXPECT_EQ(ReadBytes(path), changed);
    }
}

// The text mixes CR LF, a lone CR, LF and tab-indented rows. LoadText must split it into the same
// two levels as Load does from the file, with the author line applying to the second level.
TEST(CollectionSave, LoadTextReadsAsLoadDoes) {
    TempFolder folder;
    const std::string mixed = "Title: T\r\n# # #\r #@$.#\n# # #\n\nAuthor: A\n\t# # #\n\t #@.$#\n\t# # #";
    Collection fromFile, fromText;
    fromFile.Load(folder.Write("mixed.fvs", mixed));
    fromText.LoadText(mixed, "mixed.fvs");
    ASSERT_EQ(fromText.SlotCount(), 3);
    ASSERT_EQ(fromFile.SlotCount(), fromText.SlotCount());
    EXPECT_EQ(fromText.title, "T");
    EXPECT_EQ(fromText.DisplayName(), fromFile.DisplayName());
    // No file was read, so the stamp's size is -1.
    EXPECT_EQ(fromText.stamp.size, -1);
    for (std::int32_t n = 1; n < 3; ++n) {
        const Board& a = *fromFile.levels[static_cast<std::size_t>(n)];
        const Board& b = *fromText.levels[static_cast<std::size_t>(n)];
        EXPECT_EQ(a.cells, b.cells);
        EXPECT_EQ(a.firstLine, b.firstLine);
        EXPECT_EQ(a.lastLine, b.lastLine);
        EXPECT_EQ(a.author, b.author);
    }
}

}  // namespace
