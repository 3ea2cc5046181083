// Runs the window tests inside an application object, on the off-screen platform unless another is set.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Under the address sanitizer, freed memory is scribbled over: the toolkit's own code, which the sanitizer does
// not watch, then fails at once when it touches an object freed under it, instead of by chance.
extern "C" const char* __asan_default_options() { return "max_free_fill_size=4096"; }

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Whatever a test stores through QSettings lands in a folder that is removed afterwards, never in the
    // real user's configuration.
    QTemporaryDir configHome;
    if (!configHome.isValid()) return 1;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (configHome.path() + "/data").toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
