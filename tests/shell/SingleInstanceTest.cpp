// A second start of the game reaches the running one, which comes to the front and opens what was asked;
// nobody else can listen or knock in its place.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "MainDialogFixture.h"
#include "shell/EditorPane.h"
#include "shell/Settings.h"
#include "shell/SingleInstance.h"
#include "shell/SystemMenu.h"

#ifdef Q_OS_UNIX
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// What a caller got back before the game closed the connection, and whether it did.
struct Reply {
    QByteArray answer;
    bool closed = false;
};

// Sends bytes as a caller would, turning the game's loop meanwhile.
Reply Send(const QString& socketPath, const QByteArray& bytes, int waitMs = 10000) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(1000)) return {};
    socket.write(bytes);
    socket.flush();
    Reply reply;
    QElapsedTimer clock;
    clock.start();
    while (socket.state() == QLocalSocket::ConnectedState && clock.elapsed() < waitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        socket.waitForReadyRead(10);
        reply.answer += socket.readAll();
    }
    reply.answer += socket.readAll();
    reply.closed = socket.state() == QLocalSocket::UnconnectedState;
    // What the game does after closing is queued behind the close.
    QApplication::processEvents();
    return reply;
}

// The second start runs on a thread of its own, as it would in its own process, while the running game's
// loop turns here; done is set once it has closed its connection.
bool HandOverFromAnotherStart(const std::function<std::unique_ptr<SingleInstance>()>& start, const QString& path,
                              std::uint32_t level, std::atomic<bool>& done) {
    std::atomic<bool> taken = false;
    QThread* thread = QThread::create([&] {
        taken = start()->HandOver(path, level, 3000);
        done = true;
    });
    thread->start();
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    thread->wait();
    delete thread;
    QApplication::processEvents();
    return taken;
}

void TurnLoop(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

#ifdef Q_OS_UNIX
std::uint32_t Stranger() { return ::geteuid() + 1; }
#endif

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    // A game of this test: its data folder is the test's own, and no session folder is given unless a test
    // gives one.
    std::unique_ptr<SingleInstance> Game() const {
        auto game = std::make_unique<SingleInstance>(root.filePath("data"));
        game->runtimeFolder = runtime;
        return game;
    }

    bool HandOverFromAnotherStart(const QString& path, std::uint32_t level, std::int64_t trusting = -1) {
        std::atomic<bool> done = false;
        const auto start = [&] {
            auto second = Game();
            if (trusting >= 0) second->trustedUser = static_cast<std::uint32_t>(trusting);
            return second;
        };
        return ::HandOverFromAnotherStart(start, path, level, done);
    }

    QTemporaryDir root;
    QString runtime;
};

TEST_F(SingleInstanceTest, ASecondStartHandsItsCollectionToTheRunningGame) {
    for (const bool session : {false, true}) {
        SCOPED_TRACE(session ? "in the session folder" : "in the data folder");
        runtime = session ? root.filePath("run") : QString();
        if (session) {
            ASSERT_TRUE(QDir().mkpath(runtime) && QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // No game running: the start goes on by itself.
        EXPECT_FALSE(HandOverFromAnotherStart(QStringLiteral("levels.fvs"), 3));

        auto running = Game();
        ASSERT_TRUE(running->Listen());
        QStringList requests;
        running->onRequest = [&](const QString& path, std::uint32_t level) { requests << QStringLiteral("%1 @%2").arg(path).arg(level); };
        // A relative name is resolved where the second start was made; no file means only coming to the front.
        EXPECT_TRUE(HandOverFromAnotherStart(QStringLiteral("levels.fvs"), 3));
        EXPECT_TRUE(HandOverFromAnotherStart(QString(), 0));
        EXPECT_EQ(requests, (QStringList{QDir::current().absoluteFilePath("levels.fvs") + " @3", " @0"}));
    }
}

#ifdef Q_OS_UNIX
// The socket goes in the session's own folder only when nobody else may enter it; else in a folder of the
// data folder's that the game makes for itself.
TEST_F(SingleInstanceTest, TheSocketLivesWhereOnlyThePlayerCanEnter) {
    const QString own = root.filePath("data/instance");
    struct Case {
        const char* name;
        QString runtime;
        mode_t mode;  // of the session folder, when made
        QString expected;
    };
    const std::vector<Case> cases = {
        {"a private session folder", root.filePath("private"), 0700, root.filePath("private")},
        {"a session folder others may enter", root.filePath("open"), 0755, own},
        {"a session folder anyone may write in", root.filePath("shared"), 01777, own},
        {"a link to a private folder", root.filePath("link"), 0, own},
        {"a relative session folder", QStringLiteral("private"), 0, own},
        {"no session folder", QString(), 0, own},
    };
    ASSERT_TRUE(QFile::link(root.filePath("private"), root.filePath("link")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode) {
            ASSERT_TRUE(QDir().mkpath(c.runtime));
            ASSERT_EQ(::chmod(QFile::encodeName(c.runtime).constData(), c.mode), 0);
        }
        // The data folder's own was left wider by another hand: the game narrows it.
        if (QDir(own).exists()) {
            ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0755), 0);
        }
        runtime = c.runtime;
        auto game = Game();
        ASSERT_TRUE(game->Listen());
        EXPECT_EQ(QFileInfo(game->SocketPath()).absolutePath(), c.expected);
        struct stat info = {};
        ASSERT_EQ(::lstat(QFile::encodeName(c.expected).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_TRUE(HandOverFromAnotherStart(QString(), 0));
    }
}

// Whoever listens learns which files the player opens, and whoever knocks has them opened: both ends refuse
// a user other than their own, and the name stays with the game that answers.
TEST_F(SingleInstanceTest, AStrangerIsNeverTrusted) {
    struct Case {
        const char* name;
        bool listenerTrustsStranger;
        bool callerTrustsStranger;
    };
    for (const Case& c : {Case{"a caller of another user", true, false}, Case{"a listener of another user", false, true}}) {
        SCOPED_TRACE(c.name);
        auto running = Game();
        if (c.listenerTrustsStranger) running->trustedUser = Stranger();
        ASSERT_TRUE(running->Listen());
        int requests = 0;
        running->onRequest = [&](const QString&, std::uint32_t) { ++requests; };
        EXPECT_FALSE(HandOverFromAnotherStart(QStringLiteral("secret.fvs"), 1, c.callerTrustsStranger ? std::int64_t{Stranger()} : -1));
        EXPECT_EQ(requests, 0);
        // The start refused runs by itself, and leaves the name to whoever answers there.
        auto refused = Game();
        EXPECT_FALSE(refused->Listen());
        EXPECT_TRUE(QFileInfo::exists(running->SocketPath()));
    }
}

#ifdef Q_OS_LINUX
// The same with a listener that really runs as another user, or a socket that belongs to one: a child that
// gives up root for nobody, or gives its socket away, answers "ok" to whatever comes, and reports whether
// anything came. Only root can make them.
TEST_F(SingleInstanceTest, ASocketOfAnotherUserLearnsNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can stand for another user";
    const passwd* account = ::getpwnam("nobody");
    if (!account || account->pw_uid == 0) GTEST_SKIP() << "no user nobody";
    const uid_t nobody = account->pw_uid;
    const gid_t nobodyGroup = account->pw_gid;
    const QString folder = root.filePath("data/instance");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    const QByteArray path = QFile::encodeName(Game()->SocketPath());
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    struct Case {
        const char* name;
        bool strangersFile;      // the socket's file belongs to the stranger
        bool strangerListens;    // the listener runs as the stranger
    };
    for (const Case& c : {Case{"the socket of another user", true, true},
                          Case{"the player's socket, listened at by another user", false, true},
                          Case{"a socket of another user's, listened at as the player", true, false}}) {
        SCOPED_TRACE(c.name);
        ::unlink(path.constData());
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
            bool ready = listener >= 0 && ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
            if (ready && c.strangersFile) ready = ::chown(address.sun_path, nobody, nobodyGroup) == 0;
            if (ready && c.strangerListens) ready = ::setgid(nobodyGroup) == 0 && ::setuid(nobody) == 0;
            ready = ready && ::listen(listener, 1) == 0;
            char said = ready ? 'L' : 'F';
            if (::write(report[1], &said, 1) != 1 || !ready) ::_exit(1);
            said = 'N';
            pollfd waiting = {listener, POLLIN, 0};
            if (::poll(&waiting, 1, 2000) == 1) {
                const int caller = ::accept(listener, nullptr, nullptr);
                waiting = {caller, POLLIN, 0};
                char buffer[256];
                if (caller >= 0 && ::poll(&waiting, 1, 2000) == 1 && ::read(caller, buffer, sizeof buffer) > 0) said = 'S';
                if (caller >= 0) ::send(caller, "ok\n", 3, MSG_NOSIGNAL);
            }
            ::_exit(::write(report[1], &said, 1) == 1 ? 0 : 1);
        }
        ::close(report[1]);
        char said = 0;
        ASSERT_EQ(::read(report[0], &said, 1), 1);
        ASSERT_EQ(said, 'L');
        auto second = Game();
        EXPECT_FALSE(second->HandOver(QStringLiteral("secret.fvs"), 1, 1000));
        // The stranger's socket answers, so it stays, and the start runs by itself.
        if (c.strangersFile) {
            EXPECT_FALSE(second->Listen());
        }
        EXPECT_EQ(::read(report[0], &said, 1), 1);
        EXPECT_NE(said, 'S') << "the request went to the stranger";
        ::close(report[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
}
#endif

// Each end reads the other's user from the connection itself.
TEST_F(SingleInstanceTest, EachEndTellsTheUserAtTheOther) {
    auto running = Game();
    ASSERT_TRUE(running->Listen());
    QLocalSocket caller;
    caller.connectToServer(running->SocketPath());
    ASSERT_TRUE(caller.waitForConnected(1000));
    EXPECT_EQ(PeerUser(caller), static_cast<std::int64_t>(::geteuid()));
    QLocalSocket unconnected;
    EXPECT_EQ(PeerUser(unconnected), -1);
}

// A game busy with something else answers late; a start meanwhile must neither take its name nor remove its
// socket, which the game needs for every later start.
TEST_F(SingleInstanceTest, ABusyGameKeepsItsName) {
    auto running = Game();
    ASSERT_TRUE(running->Listen());
    int requests = 0;
    running->onRequest = [&](const QString&, std::uint32_t) { ++requests; };
    // The running game's loop does not turn while this start waits.
    auto second = Game();
    EXPECT_FALSE(second->HandOver(QString(), 0, 300));
    EXPECT_FALSE(second->Listen());
    EXPECT_TRUE(HandOverFromAnotherStart(QString(), 0));
    EXPECT_GE(requests, 1);
}

// A game that crashed leaves its socket behind; the next start takes the name over instead of running
// without it.
TEST_F(SingleInstanceTest, TheSocketOfACrashedGameIsTakenOver) {
    auto probe = Game();
    ASSERT_TRUE(QDir().mkpath(root.filePath("data/instance")));
    ASSERT_EQ(::chmod(QFile::encodeName(root.filePath("data/instance")).constData(), 0700), 0);
    const QByteArray path = QFile::encodeName(probe->SocketPath());
    ASSERT_FALSE(path.isEmpty());
    const int leftover = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    ASSERT_EQ(::bind(leftover, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(leftover);  // the file stays, with nobody listening

    EXPECT_FALSE(HandOverFromAnotherStart(QString(), 0));
    auto next = Game();
    EXPECT_TRUE(next->Listen());
    int requests = 0;
    next->onRequest = [&](const QString&, std::uint32_t) { ++requests; };
    EXPECT_TRUE(HandOverFromAnotherStart(QString(), 0));
    EXPECT_EQ(requests, 1);
}
#endif

// What is not a whole request of bounded size is refused with nothing done: the connection closes, with an
// error answer where there is a line to answer, and no request reaches the window. A line is never cut short
// into a request.
TEST_F(SingleInstanceTest, WhatIsNotARequestIsRefused) {
    auto running = Game();
    ASSERT_TRUE(running->Listen());
    int requests = 0;
    running->onRequest = [&](const QString&, std::uint32_t) { ++requests; };
    const auto line = [](qsizetype size) { return "0\t/" + QByteArray(size - 3, 'a') + "\n"; };
    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray answer;  // how the answer begins
        int requests;
    };
    const std::vector<Case> cases = {
        {"no tab", "hello\n", "error", 0},
        {"no path", "12\n", "error", 0},
        {"no number", "x\t/a\n", "error", 0},
        {"a relative path", "3\tlevels.fvs\n", "error", 0},
        {"no line end", "3\t/levels.fvs", "", 0},
        {"nothing", "", "", 0},
        {"a line too long", line(8193), "error", 0},
        {"a line too long, without an end", QByteArray(20000, 'a'), "error", 0},
        {"the longest line", line(8192), "ok\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests = 0;
        const Reply reply = Send(running->SocketPath(), c.bytes);
        EXPECT_TRUE(reply.closed) << "the connection was left open";
        EXPECT_TRUE(reply.answer.startsWith(c.answer)) << reply.answer.toStdString();
        if (c.answer.isEmpty()) {
            EXPECT_EQ(reply.answer, QByteArray());
        }
        EXPECT_EQ(requests, c.requests);
    }
}

#ifdef Q_OS_UNIX
// Callers that connect and say nothing are few at a time and do not stay: one more than the game serves is
// closed at once, the others after a few seconds, and a real start is taken after them.
TEST_F(SingleInstanceTest, SilentCallersAreFewAndBrief) {
    auto running = Game();
    ASSERT_TRUE(running->Listen());
    int requests = 0;
    running->onRequest = [&](const QString&, std::uint32_t) { ++requests; };
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    const auto connected = [&] {
        int n = 0;
        for (const auto& socket : silent) n += socket->state() == QLocalSocket::ConnectedState;
        return n;
    };
    for (int i = 0; i < 9; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(running->SocketPath());
        ASSERT_TRUE(silent.back()->waitForConnected(1000));
        TurnLoop(50);
    }
    TurnLoop(300);
    EXPECT_EQ(connected(), 8);
    EXPECT_EQ(silent.back()->state(), QLocalSocket::UnconnectedState) << "the one too many was kept";
    QElapsedTimer clock;
    clock.start();
    while (connected() > 0 && clock.elapsed() < 10000) TurnLoop(50);
    EXPECT_EQ(connected(), 0);
    EXPECT_TRUE(HandOverFromAnotherStart(QString(), 0));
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

// A start naming a file the window cannot open goes away as soon as it has its answer, while the window
// tells the player in a box with a loop of its own; the window goes on running.
TEST_F(MainDialogTest, AStartNamingABadFileThatGoesAwayLeavesTheWindowRunning) {
    WriteProfileString("collectionFname", Write("fixtures.fvs", Corridor));
    const QString notACollection = Write("notes.txt", QByteArray("\x01\x02 no levels here\n"));
    auto dialog = Open();
    const QString dataFolder = folder.filePath("data/zelvorin");
    SingleInstance running(dataFolder);
    running.runtimeFolder.clear();
    ASSERT_TRUE(running.Listen());
    running.onRequest = [&](const QString& path, std::uint32_t level) { dialog->OpenRequested(path, level); };
    const auto start = [&] {
        auto second = std::make_unique<SingleInstance>(dataFolder);
        second->runtimeFolder.clear();
        return second;
    };
    for (const QString& path : {folder.filePath("missing.fvs"), notACollection}) {
        SCOPED_TRACE(path.toStdString());
        closer.messages.clear();
        // The box stays until the start has gone and the window has had time to notice.
        std::atomic<bool> done = false;
        QElapsedTimer gone;
        closer.mayCloseMessage = [&] {
            if (done && !gone.isValid()) gone.start();
            return gone.isValid() && gone.elapsed() > 200;
        };
        EXPECT_TRUE(HandOverFromAnotherStart(start, path, 0, done));
        QElapsedTimer clock;
        clock.start();
        while (closer.messages.isEmpty() && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 10);
        TurnLoop(100);
        EXPECT_EQ(closer.messages.size(), 1);
        EXPECT_TRUE(dialog->isVisible());
    }
    closer.mayCloseMessage = nullptr;
    EXPECT_EQ(QFileInfo(QString::fromStdString(dialog->Controller().View().collectionPath)).fileName(), "fixtures.fvs");
}

}  // namespace
