// A second start of the game reaches the running one, which comes to the front and opens what was asked.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstring>

#include "MainDialogFixture.h"
#include "shell/EditorPane.h"
#include "shell/Settings.h"
#include "shell/SingleInstance.h"
#include "shell/SystemMenu.h"

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// A name no other test or game uses.
QString TestName() {
    static int count = 0;
    return InstanceName(QDir::tempPath() + QStringLiteral("/zelvorin-instance-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count));
}

// The second start runs on a thread of its own, as it would in its own process, while the running game's
// loop turns here.
bool HandOverFromAnotherStart(const QString& name, const QString& path, std::uint32_t level) {
    std::atomic<bool> done = false, taken = false;
    QThread* start = QThread::create([&] {
        SingleInstance second(name);
        taken = second.HandOver(path, level, 3000);
        done = true;
    });
    start->start();
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    start->wait();
    delete start;
    return taken;
}

TEST(SingleInstance, ASecondStartHandsItsCollectionToTheRunningGame) {
    const QString name = TestName();
    // No game running: the start goes on by itself.
    EXPECT_FALSE(HandOverFromAnotherStart(name, QStringLiteral("levels.fvs"), 3));

    SingleInstance running(name);
    ASSERT_TRUE(running.Listen());
    QStringList requests;
    running.onRequest = [&](const QString& path, std::uint32_t level) { requests << QStringLiteral("%1 @%2").arg(path).arg(level); };
    // A relative name is resolved where the second start was made; no file means only coming to the front.
    EXPECT_TRUE(HandOverFromAnotherStart(name, QStringLiteral("levels.fvs"), 3));
    EXPECT_TRUE(HandOverFromAnotherStart(name, QString(), 0));
    EXPECT_EQ(requests, (QStringList{QDir::current().absoluteFilePath("levels.fvs") + " @3", " @0"}));
}

TEST(SingleInstance, WhatIsNotARequestIsDropped) {
    const QString name = TestName();
    SingleInstance running(name);
    ASSERT_TRUE(running.Listen());
    int requests = 0;
    running.onRequest = [&](const QString&, std::uint32_t) { ++requests; };
    for (const QByteArray& junk : {QByteArray("hello\n"), QByteArray("12\n"), QByteArray("x\t/a\n")}) {
        SCOPED_TRACE(junk.toStdString());
        QLocalSocket socket;
        socket.connectToServer(name);
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(junk);
        socket.flush();
        QElapsedTimer clock;
        clock.start();
        while (socket.state() == QLocalSocket::ConnectedState && clock.elapsed() < 2000) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            socket.waitForDisconnected(10);
        }
        EXPECT_EQ(socket.state(), QLocalSocket::UnconnectedState) << "the connection was left open";
    }
    EXPECT_EQ(requests, 0);
}

#ifdef Q_OS_UNIX
// A game that crashed leaves its socket behind; the next start takes the name over instead of running
// without it.
TEST(SingleInstance, TheSocketOfACrashedGameIsTakenOver) {
    const QString name = TestName();
    const QByteArray path = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + name);
    const int leftover = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    ASSERT_EQ(::bind(leftover, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(leftover);  // the file stays, with nobody listening

    EXPECT_FALSE(HandOverFromAnotherStart(name, QString(), 0));
    SingleInstance next(name);
    EXPECT_TRUE(next.Listen());
    int requests = 0;
    next.onRequest = [&](const QString&, std::uint32_t) { ++requests; };
    EXPECT_TRUE(HandOverFromAnotherStart(name, QString(), 0));
    EXPECT_EQ(requests, 1);
}
#endif

// The running window opens the collection asked for at the level asked for, or where the player left it;
// with a drawing in the editor it only comes to the front.
TEST_F(MainDialogTest, AStartHandedOverOpensItsCollectionUnlessTheEditorIsOpen) {
    WriteProfileString("collectionFname", Write("fixtures.fvs", Corridor));
    const QString other = Write("other.fvs", Corridor);
    auto dialog = Open();
    auto playing = [&] { return QFileInfo(QString::fromStdString(dialog->Controller().View().collectionPath)).fileName(); };
    ASSERT_EQ(playing(), "fixtures.fvs");
    dialog->OpenRequested(other, 2);
    EXPECT_EQ(playing(), "other.fvs");
    EXPECT_EQ(dialog->Controller().View().levelNo, 2u);

    dialog->OnSysCommand(SystemCommand::NewLevel);
    ASSERT_TRUE(dialog->Editor()->isVisible());
    dialog->OpenRequested(QDir(folder.path()).filePath("fixtures.fvs"), 1);
    EXPECT_TRUE(dialog->Editor()->isVisible());
    EXPECT_EQ(playing(), "other.fvs");
}

}  // namespace
