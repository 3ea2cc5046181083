// Smooth motion in the window: between two ticks a step is drawn part of the way, and nothing the game
// counts changes while it slides.
#include "MainDialogFixture.h"

namespace {

struct Shown {
    QImage image;
    QString moves;
    QString pushes;
    std::int32_t movesCounted;
};

Shown Grab(MainDialog& dialog) {
    return {dialog.grab().toImage(), Text(dialog, ControlId::MovesText), Text(dialog, ControlId::PushesText),
            dialog.Controller().View().moves};
}

}  // namespace

TEST_F(MainDialogTest, AStepSlidesBetweenTwoTicksWithTheCountersUnchanged) {
    struct Case {
        const char* name;
        bool smoothMotion;
        bool undo;   // the step is an undo, at take-back pace
        bool slides;
    };
    const Case cases[] = {
        {"a walk with smooth motion", true, false, true},
        {"smooth motion switched off", false, false, false},
        {"an undo at its fast pace", true, true, false},
    };
    StartOptions options;
    options.collectionPath = Write("corridor.fvs", Corridor);
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        std::int64_t now = 1000;
        auto dialog = Open(options);
        dialog->SetMotionClock([&now] { return now; });
        dialog->SetSmoothMotion(t.smoothMotion);
        QWidget* keys = dialog->Control(ControlId::TopBar);
        if (t.undo) {
            QTest::keyClick(keys, Qt::Key_Left);
            Ticks(*dialog, 2);
            dialog->grab();  // shows the position the undo starts from
            QTest::keyClick(keys, Qt::Key_Backspace);
        } else {
            QTest::keyClick(keys, Qt::Key_Left);
        }
        const CellPoint from{dialog->Controller().PersonCol(), dialog->Controller().PersonRow()};
        dialog->grab();  // the position before the step is what the window showed last
        Ticks(*dialog, 1);
        const CellPoint to{dialog->Controller().PersonCol(), dialog->Controller().PersonRow()};
        ASSERT_NE(from, to);

        const Shown start = Grab(*dialog);
        now += 22;  // half of a 50 ms tick's slide
        const Shown half = Grab(*dialog);
        now += 100;
        const Shown end = Grab(*dialog);

        const QPoint a = CellCentre(*dialog, from.column, from.row);
        const QPoint b = CellCentre(*dialog, to.column, to.row);
        const QPoint between = (a + b) / 2;
        if (t.slides) {
            // Half way the person covers the border between the cells, which shows the floor before and after.
            EXPECT_NE(half.image.pixel(between), start.image.pixel(between));
            EXPECT_NE(half.image.pixel(between), end.image.pixel(between));
            EXPECT_EQ(start.image.pixel(a), end.image.pixel(b)) << "the person starts where it stood";
        } else {
            EXPECT_EQ(start.image, end.image);
            EXPECT_EQ(half.image, end.image);
        }
        // The slide is the window's drawing alone: the game's counters stay as the step left them.
        for (const Shown* shown : {&start, &half, &end}) {
            EXPECT_EQ(shown->moves, end.moves);
            EXPECT_EQ(shown->pushes, end.pushes);
            EXPECT_EQ(shown->movesCounted, t.undo ? 0 : 1);
        }
    }
}
