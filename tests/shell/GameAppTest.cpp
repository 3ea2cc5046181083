// The program's start: whether a window can be shown, and which collection the command line names.
#include "shell/GameApp.h"

#include <gtest/gtest.h>

TEST(GameApp, DisplayIsAvailableWhenNamedOrAPlatformIsChosen) {
    const struct {
        const char* name;
        const char* display;
        const char* wayland;
        const char* platform;
        bool available;
    } cases[] = {
        {"nothing set", "", "", "", false},
        {"X display", ":0", "", "", true},
        {"Wayland display", "", "wayland-0", "", true},
        {"platform chosen", "", "", "offscreen", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayAvailable(c.display, c.wayland, c.platform), c.available);
    }
}

TEST(GameApp, CollectionArgumentIsTheFirstArgumentAfterTheProgram) {
    EXPECT_EQ(GameApp::CollectionArgument({"zelvorin"}), "");
    EXPECT_EQ(GameApp::CollectionArgument({"zelvorin", "levels/a.fvs"}), "levels/a.fvs");
    EXPECT_EQ(GameApp::CollectionArgument({"zelvorin", "", "b.txt", "c.txt"}), "b.txt");
}
