// Start-up: organisation and application name for the settings, the command line, the modal main window.
#include "shell/GameApp.h"

#include <QApplication>

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ZelvorinVersion.h"
#include "records/PlayerHome.h"
#include "shell/MainDialog.h"
#include "shell/QuitSignals.h"
#include "shell/SingleInstance.h"

bool DisplayAvailable(const QByteArray& display, const QByteArray& waylandDisplay, const QByteArray& platform) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    return !platform.isEmpty() || !display.isEmpty() || !waylandDisplay.isEmpty();
#else
    (void)display;
    (void)waylandDisplay;
    (void)platform;
    return true;
#endif
}

namespace {

const QCommandLineOption LevelOption(QStringList{QStringLiteral("level")},
                                     QStringLiteral("Start at level N of the collection."), QStringLiteral("N"));
const QCommandLineOption PlayerOption(QStringList{QStringLiteral("player")},
                                      QStringLiteral("Keep the best solutions in the player file FILE (made when "
                                                     "it does not exist)."),
                                      QStringLiteral("FILE"));

// One parser for reading and for the help text, so the two cannot disagree.
struct GameParser {
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;

    GameParser() : help(parser.addHelpOption()), version(parser.addVersionOption()) {
        parser.setApplicationDescription(
            QStringLiteral("Zelvorin, a box-pushing puzzle on a hexagonal grid: push every box onto a target.\n"
                           "Without FILE the collection played last is opened, or the bundled levels."));
        // -platform, -style and the toolkit's other options are words after one dash.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(LevelOption);
        parser.addOption(PlayerOption);
        parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A collection of levels (.fvs or .txt)."),
                                     QStringLiteral("[FILE]"));
    }
};

}  // namespace

GameCommandLine ParseGameCommandLine(const QStringList& arguments, UnknownOptions unknown) {
    GameParser p;
    GameCommandLine line;
    const bool parsed = p.parser.parse(arguments);
    // --help-all would add the toolkit's options, which this help leaves to the toolkit's manual.
    line.help = p.parser.isSet(p.help) || p.parser.isSet(QStringLiteral("help-all"));
    line.version = p.parser.isSet(p.version);
    if (line.help || line.version) return line;
    // Before the toolkit has taken its options out, they and their values look unknown or like files.
    if (unknown == UnknownOptions::Refuse) {
        if (!parsed) {
            line.error = p.parser.errorText();
            return line;
        }
        QStringList files = p.parser.positionalArguments();
        files.removeAll(QString());
        if (files.size() > 1) {
            line.error = QStringLiteral("one collection file expected, got %1").arg(files.size());
            return line;
        }
        if (!files.isEmpty()) line.collectionPath = files.constFirst();
    }
    if (p.parser.isSet(LevelOption)) {
        bool ok = false;
        const QString text = p.parser.value(LevelOption);
        const uint n = text.toUInt(&ok);
        if (!ok || n < 1 || n > static_cast<uint>(INT32_MAX) || text.startsWith('+')) {
            line.error = QStringLiteral("--level wants a level number from 1, got '%1'").arg(text);
            return line;
        }
        line.levelNo = n;
    }
    if (p.parser.isSet(PlayerOption)) {
        line.playerPath = p.parser.value(PlayerOption);
        if (line.playerPath.isEmpty()) line.error = QStringLiteral("--player wants a file name");
    }
    return line;
}

QString GameHelpText() { return GameParser().parser.helpText(); }

GameApp::GameApp(int& argc, char** argv) : QApplication(argc, argv) { Describe(); }

void GameApp::Describe() {
    // Every setting lives under the vendor "Qor" and the program's own name.
    QCoreApplication::setOrganizationName("Qor");
    QCoreApplication::setApplicationName("Zelvorin");
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ZelvorinVersion));
}

QString GameApp::DataFolder(const QString& programDir) {
    // A build keeps its skins and levels beside the program; an installed game keeps its program in a folder
    // of programs (bin, games) and its data in share/zelvorin beside that folder.
    const QDir dir(programDir);
    if (dir.exists(QStringLiteral("f_skin1.bmp")) || dir.exists(QStringLiteral("levels"))) return dir.absolutePath();
    const QDir installed(dir.filePath(QStringLiteral("../share/zelvorin")));
    if (installed.exists()) return installed.canonicalPath();
    return dir.absolutePath();
}

QString GameApp::BundledCollection(const QString& dataFolder) {
    const QFileInfo file(QDir(dataFolder).filePath(QStringLiteral("levels/starter.fvs")));
    if (file.isFile() && file.isReadable()) return file.canonicalFilePath();
    return {};
}

int GameApp::Run(const GameCommandLine& line) {
    StartOptions options;
    options.collectionPath = line.collectionPath;
    options.levelNo = line.levelNo;
    options.playerPath = line.playerPath;
    options.dataFolder = DataFolder(applicationDirPath());
    options.bundledCollection = BundledCollection(options.dataFolder);
    // A second start hands its collection to the game already running, unless it names a player of its own.
    SingleInstance instance(QFile::decodeName(QByteArray::fromStdString(UserDataFolder())));
    if (line.playerPath.isEmpty() && instance.HandOver(line.collectionPath, line.levelNo)) return 0;
    // The name is claimed before the window is built, which takes a while: a start meanwhile waits for this
    // game's answer instead of building a second window.
    MainDialog* window = nullptr;
    instance.onRequest = [&window](const QString& path, std::uint32_t level) {
        if (window) window->OpenRequested(path, level);
    };
    instance.Listen();
    // Stop requests are taken from here on: one that comes while the window is being built (a start-up
    // message may be open) closes it as soon as it stands.
    bool stopAsked = false;
    const QuitSignals quit([&window, &stopAsked](int) {
        if (window) {
            window->CloseForSignal();
            return;
        }
        stopAsked = true;
        while (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
            if (modal->isVisible()) break;
        }
    });
    MainDialog dialog(options);
    window = &dialog;
    if (stopAsked) dialog.CloseForSignal();
    else dialog.exec();
    window = nullptr;
    return 0;
}
