// Noticing a single step between two shown positions: which pieces slide, from where, and for how long.
#include "shell/SlideTracker.h"
#include "LevelText.h"

#include <gtest/gtest.h>

namespace {

// The person with a box on its right and floor beyond it.
const std::vector<std::string> row = {
    " # # # # # # #",
    "# - @ $ - - #",
    " # # # # # #",
};

void MoveBox(Board& board, std::int32_t from, std::int32_t to) {
    board.cells[static_cast<std::size_t>(from)] &= static_cast<std::uint8_t>(~BoxBit);
    board.cells[static_cast<std::size_t>(to)] |= BoxBit;
}

}  // namespace

TEST(SlideTracker, SlidesOnlyTheStepJustShown) {
    struct Case {
        const char* name;
        int personShift;        // cells to the right the person went
        bool boxFollows;        // the box ahead went one cell on (a push)
        std::size_t historyAfter;  // from 5 moves
        std::int32_t duration;
        bool slides;
        bool boxSlides;
    };
    const Case cases[] = {
        {"a step", -1, false, 6, 44, true, false},
        {"a push", 1, true, 6, 44, true, true},
        {"a step undone", -1, false, 4, 44, true, false},
        {"a jump of two cells", -2, false, 6, 44, false, false},
        {"two moves at once", -1, false, 7, 44, false, false},
        {"no time to slide", 1, true, 6, 0, false, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        auto level = LevelFromRows(row);
        ASSERT_NE(level, nullptr);
        Board board = *level;
        const std::int32_t start = board.personCell;
        const std::int32_t box = start + 1;
        ASSERT_TRUE(board.cells[static_cast<std::size_t>(box)] & BoxBit);
        SlideTracker tracker;
        tracker.Observe(&board, 5, 1000, t.duration);
        EXPECT_FALSE(tracker.Sliding(1000));

        board.personCell = start + t.personShift;
        if (t.boxFollows) MoveBox(board, box, box + 1);
        tracker.Observe(&board, t.historyAfter, 2000, t.duration);
        EXPECT_EQ(tracker.Sliding(2000), t.slides);
        if (!t.slides) {
            EXPECT_EQ(tracker.Progress(2000), 1.0);
            continue;
        }
        EXPECT_EQ(tracker.Pieces()[0].from, start);
        EXPECT_EQ(tracker.Pieces()[0].to, board.personCell);
        EXPECT_EQ(tracker.Pieces()[1].to, t.boxSlides ? box + 1 : -1);
        EXPECT_EQ(tracker.Pieces()[1].from, t.boxSlides ? box : -1);
        EXPECT_DOUBLE_EQ(tracker.Progress(2000 + t.duration / 2), 0.5);
        // Looking again at the same position changes nothing; the slide ends on time.
        tracker.Observe(&board, t.historyAfter, 2010, t.duration);
        EXPECT_DOUBLE_EQ(tracker.Progress(2000 + t.duration / 2), 0.5);
        EXPECT_FALSE(tracker.Sliding(2000 + t.duration));
        EXPECT_EQ(tracker.Progress(2000 + t.duration), 1.0);
    }
}

// Undoing a push pulls the box after the person, so both slide back.
TEST(SlideTracker, AnUndonePushSlidesTheBoxBack) {
    auto level = LevelFromRows(row);
    ASSERT_NE(level, nullptr);
    Board board = *level;
    const std::int32_t start = board.personCell;
    board.personCell = start + 1;
    MoveBox(board, start + 1, start + 2);
    SlideTracker tracker;
    tracker.Observe(&board, 1, 0, 60);
    board.personCell = start;
    MoveBox(board, start + 2, start + 1);
    tracker.Observe(&board, 0, 100, 60);
    ASSERT_TRUE(tracker.Sliding(100));
    EXPECT_EQ(tracker.Pieces()[0].from, start + 1);
    EXPECT_EQ(tracker.Pieces()[0].to, start);
    EXPECT_EQ(tracker.Pieces()[1].from, start + 2);
    EXPECT_EQ(tracker.Pieces()[1].to, start + 1);
}

// Another board, or the same board after a level change, is shown at once.
TEST(SlideTracker, ANewBoardIsShownWithoutASlide) {
    auto first = LevelFromRows(row);
    auto second = LevelFromRows(row);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    SlideTracker tracker;
    tracker.Observe(first.get(), 0, 0, 44);
    second->personCell = first->personCell - 1;
    tracker.Observe(second.get(), 1, 10, 44);
    EXPECT_FALSE(tracker.Sliding(10));
    tracker.Observe(nullptr, 0, 20, 44);
    tracker.Observe(second.get(), 1, 30, 44);
    EXPECT_FALSE(tracker.Sliding(30));
}
