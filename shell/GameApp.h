// The application object: prepares the settings' place and runs the main window until it closes.
#pragma once

#include <QApplication>
#include <QString>

// Whether a window can be shown, judged from the environment before the toolkit starts: on X11 and
// Wayland systems a display must be named unless a platform plugin was chosen explicitly.
bool DisplayAvailable(const QByteArray& display, const QByteArray& waylandDisplay, const QByteArray& platform);

class GameApp : public QApplication {
public:
    GameApp(int& argc, char** argv);

    // Runs the main window modally; when it ends, the program ends. Answers the exit code.
    int Run();

    // The collection named on the command line, empty when there is none.
    static QString CollectionArgument(const QStringList& arguments);
    // The collection that comes with the game, looked for beside the program and in the installed data
    // folder; empty when there is none.
    static QString BundledCollection(const QString& programDir);
};
