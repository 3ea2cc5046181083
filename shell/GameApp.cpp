// Start-up: organisation and application name for the settings, the command line, the modal main window.
#include "shell/GameApp.h"

#include <QDir>
#include <QFileInfo>

#include "shell/MainDialog.h"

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

GameApp::GameApp(int& argc, char** argv) : QApplication(argc, argv) {
    // Every setting lives under the vendor "Qor" and the program's own name.
    setOrganizationName("Qor");
    setApplicationName("Zelvorin");
}

QString GameApp::CollectionArgument(const QStringList& arguments) {
    // The toolkit has already taken its own options out; the first remaining argument names the file.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].isEmpty()) return arguments[i];
    }
    return {};
}

QString GameApp::BundledCollection(const QString& programDir) {
    // Beside the program (a build, or a copied folder), then the data folder of an installed package, which
    // lies at share/zelvorin beside the lib/zelvorin that holds the program.
    const QDir dir(programDir);
    for (const char* relative : {"levels/starter.fvs", "starter.fvs", "../../share/zelvorin/levels/starter.fvs",
                                 "../share/zelvorin/levels/starter.fvs"}) {
        const QFileInfo file(dir.filePath(QString::fromLatin1(relative)));
        if (file.isFile() && file.isReadable()) return file.canonicalFilePath();
    }
    return {};
}

int GameApp::Run() {
    StartOptions options;
    options.collectionPath = CollectionArgument(arguments());
    options.bundledCollection = BundledCollection(applicationDirPath());
    MainDialog dialog(options);
    dialog.exec();
    return 0;
}
