// A drawing kept on disk comes back cell for cell, with its person, texts and where it came from; a text
// that is not one is refused rather than half read.
#include <gtest/gtest.h>

#include <string>

#include "LevelText.h"
#include "editor/KeptDrawing.h"

namespace {

void Draw(LevelDraft& draft, EditTool tool, std::int32_t column, std::int32_t row) {
    draft.BeginStroke(tool);
    draft.Paint(column, row);
    draft.EndStroke();
}

void ExpectSameCells(const LevelDraft& a, const LevelDraft& b) {
    EXPECT_EQ(a.Picture().width, b.Picture().width);
    EXPECT_EQ(a.Picture().height, b.Picture().height);
    EXPECT_EQ(a.Picture().cells, b.Picture().cells);
    EXPECT_EQ(a.Picture().personCell, b.Picture().personCell);
}

TEST(KeptDrawing, ComesBackCellForCell) {
    // Half drawn, as a kill finds it: no person yet, and a row grown on top (the odd rows must stay odd).
    LevelDraft fresh;
    Draw(fresh, EditTool::Wall, 3, 0);
    Draw(fresh, EditTool::BoxOnTarget, 4, 3);
    Draw(fresh, EditTool::Target, 5, 3);
    ASSERT_EQ(fresh.Picture().personCell, -1);
    // A level of a collection, with its texts and its person on a target.
    LevelDraft loaded(*LevelFromText(Room));
    loaded.title = "Tabs\tand\nlines";
    loaded.author = "Ann";
    Draw(loaded, EditTool::Box, 2, 2);
    const FileStamp stamp{1234, 5678};

    const struct {
        const char* name;
        const LevelDraft& draft;
        std::string path;
        std::int32_t level;
        const char* title;  // texts are kept on one line
    } cases[] = {{"a new drawing", fresh, "", 0, ""},
                 {"a level of a collection", loaded, "/home/ann/my levels.fvs", 7, "Tabs and lines"},
                 {"a path with a tab, a line end and backslashes", loaded, "/home/ann/odd\tname\n\\x.fvs", 2,
                  "Tabs and lines"}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        const KeptDrawing back = ReadKeptDrawing(KeptDrawingText(t.draft, t.path, t.level, stamp));
        ASSERT_NE(back.draft, nullptr);
        ExpectSameCells(*back.draft, t.draft);
        EXPECT_EQ(back.draft->title, t.title);
        EXPECT_EQ(back.draft->author, t.draft.author);
        EXPECT_EQ(back.sourcePath, t.path);
        EXPECT_EQ(back.level, t.level);
        EXPECT_EQ(back.stamp, stamp);
        EXPECT_FALSE(back.draft->CanUndo());
    }
}

// A drawing an earlier version kept had its path written as it was; it still comes back.
TEST(KeptDrawing, AnEarlierDrawingStillComesBack) {
    LevelDraft draft(*LevelFromText(Room));
    const std::string path = "C:\\new\\levels.fvs";
    std::string text = KeptDrawingText(draft, path, 3, FileStamp{});
    const std::string header = "zelvorin drawing 2", escaped = "C:\\\\new\\\\levels.fvs";
    ASSERT_NE(text.find(escaped), std::string::npos);
    text.replace(text.find(header), header.size(), "zelvorin drawing 1");
    text.replace(text.find(escaped), escaped.size(), path);
    const KeptDrawing back = ReadKeptDrawing(text);
    ASSERT_NE(back.draft, nullptr);
    EXPECT_EQ(back.sourcePath, path);
    EXPECT_EQ(back.level, 3);
}

TEST(KeptDrawing, WhatIsNotOneIsRefused) {
    LevelDraft draft(*LevelFromText(Room));
    const std::string good = KeptDrawingText(draft, "/a.fvs", 1, FileStamp{});
    ASSERT_NE(ReadKeptDrawing(good).draft, nullptr);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const Board& b = draft.Picture();
    const std::string size = "size\t" + std::to_string(b.width) + "\t" + std::to_string(b.height) + "\t";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another header", replaced("zelvorin drawing 2", "zelvorin drawing 3")},
        {"a negative level", replaced("source\t1", "source\t-1")},
        {"a size past the largest", replaced(size, "size\t5000\t" + std::to_string(b.height) + "\t")},
        {"a row too short", good.substr(0, good.size() - 2) + "\n"},
        {"a row missing", good.substr(0, good.rfind('\n', good.size() - 2) + 1)},
        {"an unknown cell", replaced("\n-", "\nx")},
        {"the person outside", replaced(size + std::to_string(b.personCell), size + "0")},
        {"the person past the end", replaced(size + std::to_string(b.personCell), size + "99999")},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(ReadKeptDrawing(t.text).draft, nullptr);
    }
}

}  // namespace
