// The zelvorin program: checks that a window can be shown, then runs the game.
#include <cstdio>

#include "shell/GameApp.h"

int main(int argc, char** argv) {
    // Without a display the toolkit would abort with a long message; one clear line is better.
    if (!DisplayAvailable(qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"), qgetenv("QT_QPA_PLATFORM"))) {
        std::fputs("zelvorin: no display available; set DISPLAY or WAYLAND_DISPLAY, or choose a platform with "
                   "QT_QPA_PLATFORM\n",
                   stderr);
        return 1;
    }
    GameApp app(argc, argv);
    return app.Run();
}
