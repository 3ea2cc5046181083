// The zelvorin program: reads its command line, checks that a window can be shown, then runs the game.
#include <QCoreApplication>

#include <cstdio>

#include "shell/GameApp.h"

namespace {

int UsageError(const QString& why) {
    std::fprintf(stderr, "zelvorin: %s\nTry 'zelvorin --help' for the options.\n", qPrintable(why));
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version are answered before the window's toolkit starts, so they need no display; the
    // toolkit's own options are still in the line here and are read later.
    {
        QCoreApplication early(argc, argv);
        GameApp::Describe();
        const GameCommandLine line = ParseGameCommandLine(early.arguments(), UnknownOptions::Ignore);
        if (line.help) {
            std::fputs(qPrintable(GameHelpText()), stdout);
            return 0;
        }
        if (line.version) {
            std::printf("zelvorin %s\n", qPrintable(QCoreApplication::applicationVersion()));
            return 0;
        }
        // A wrong value of the game's own options is told before the lack of a display.
        if (!line.error.isEmpty()) return UsageError(line.error);
    }
    // Without a display the toolkit would abort with a long message; one clear line is better.
    if (!DisplayAvailable(qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"), qgetenv("QT_QPA_PLATFORM"))) {
        std::fputs("zelvorin: no display available; set DISPLAY or WAYLAND_DISPLAY, or choose a platform with "
                   "QT_QPA_PLATFORM (zelvorin-term plays in a terminal)\n",
                   stderr);
        return 1;
    }
    GameApp app(argc, argv);
    const GameCommandLine line = ParseGameCommandLine(app.arguments());
    if (!line.error.isEmpty()) return UsageError(line.error);
    return app.Run(line);
}
