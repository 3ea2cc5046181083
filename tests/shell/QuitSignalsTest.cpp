// The system's requests to stop reach the window as a call on its own thread, and the game ends as a close
// ends it.
#include <QApplication>
#include <QTest>

#include <csignal>
#include <cstdlib>

#include "MainDialogFixture.h"
#include "shell/EditorPane.h"
#include "shell/QuitSignals.h"
#include "shell/Settings.h"
#include "shell/SystemMenu.h"

namespace {

int WaitForCall(const int& got) {
    for (int i = 0; i < 1000 && got == 0; ++i) QTest::qWait(5);
    return got;
}

TEST(QuitSignals, EachStopSignalBecomesACallAndTheOldHandlersComeBack) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        struct sigaction ignore = {}, before = {}, after = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(signal, &ignore, &before);
        {
            int got = 0;
            const QuitSignals quit([&got](int s) { got = s; });
            std::raise(signal);
            EXPECT_EQ(WaitForCall(got), signal);
        }
        sigaction(signal, &before, &after);
        EXPECT_EQ(after.sa_handler, SIG_IGN);
    }
}

// The first request asks for an orderly close; a second one, of any kind, ends the process at once.
TEST(QuitSignals, ASecondStopSignalEndsTheProcess) {
    // The window's toolkit runs threads of its own: the child starts the test program afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int second : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(second);
        EXPECT_EXIT(
            {
                int got = 0;
                const QuitSignals quit([&got](int s) { got = s; });
                std::raise(SIGHUP);
                WaitForCall(got);
                std::raise(second);
                std::_Exit(got == SIGHUP ? 0 : 3);
            },
            testing::KilledBySignal(second), "");
    }
}

// A log-out or a kill ends the game as a close does: the moves in progress come back at the next start,
// and so does the unsaved drawing. Nothing is asked on the way out, and no dialog stays open.
TEST_F(MainDialogTest, AStopSignalEndsTheGameAsACloseDoesAskingNothing) {
    WriteProfileString("collectionFname", Write("fixtures.fvs", Corridor));
    {
        auto dialog = Open();
        const QuitSignals quit([&dialog](int) { dialog->CloseForSignal(); });
        QTest::keyClick(dialog.get(), Qt::Key_H);
        Ticks(*dialog, 3);
        ASSERT_EQ(dialog->Controller().View().history, "j");
        dialog->OnSysCommand(SystemCommand::NewLevel);
        dialog->Editor()->PaintStroke(EditTool::Wall, {{3, 3}, {4, 3}});
        ASSERT_TRUE(dialog->Editor()->Changed());
        std::raise(SIGTERM);
        for (int i = 0; i < 1000 && dialog->isVisible(); ++i) QTest::qWait(5);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(closer.messages.isEmpty()) << closer.messages.value(0).toStdString();
        // What goes wrong on the way out is written to the error stream; no box opens over the hidden window.
        testing::internal::CaptureStderr();
        dialog->ShowMessage(MessageKind::Failure, "The moves in progress could not be kept.");
        EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be kept"), std::string::npos);
        EXPECT_TRUE(closer.messages.isEmpty()) << closer.messages.value(0).toStdString();
        EXPECT_FALSE(dialog->isVisible());
    }
    auto again = Open();
    Ticks(*again, 3);
    EXPECT_EQ(again->Controller().View().history, "j");
    EXPECT_TRUE(again->StatusMessage().contains("Ctrl+E")) << "the drawing was not kept";
}

}  // namespace
