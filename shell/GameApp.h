// The application object: prepares the settings' place and runs the main window until it closes.
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

#include <cstdint>

// Whether a window can be shown, judged from the environment before the toolkit starts: on X11 and
// Wayland systems a display must be named unless a platform plugin was chosen explicitly.
bool DisplayAvailable(const QByteArray& display, const QByteArray& waylandDisplay, const QByteArray& platform);

// What the game's command line asks for.
struct GameCommandLine {
    bool help = false;
    bool version = false;
    QString collectionPath;    // the collection to open; empty: the remembered one
    std::uint32_t levelNo = 0;  // --level N; 0: the remembered level
    QString playerPath;        // --player FILE; empty: the remembered player
    QString error;             // why the line was refused; empty when it was read
};

// Reads the arguments (the program's name first) with the toolkit's parser; the toolkit's own options
// (-platform and the like) are ignored when ignoreUnknown is set, as they are before the toolkit has taken
// them out.
enum class UnknownOptions { Refuse, Ignore };
GameCommandLine ParseGameCommandLine(const QStringList& arguments, UnknownOptions unknown = UnknownOptions::Refuse);
// The text --help prints. Needs an application object for the program's name.
QString GameHelpText();

class GameApp : public QApplication {
public:
    GameApp(int& argc, char** argv);

    // Runs the main window modally; when it ends, the program ends. Answers the exit code.
    int Run(const GameCommandLine& line);

    // Names the program, its maker and its version for the settings and the command line.
    static void Describe();
    // The folder that holds the skins and the bundled levels: beside the program in a build, or the installed
    // data folder (share/zelvorin beside the folder of the program) when there is none beside it.
    static QString DataFolder(const QString& programDir);
    // The collection that comes with the game in the data folder; empty when there is none.
    static QString BundledCollection(const QString& dataFolder);
};
