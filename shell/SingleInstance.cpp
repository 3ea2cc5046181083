// A local socket in a folder only the player can enter, named after the data folder. The request is one line
// of UTF-8: the level, a tab and the collection's absolute path; the running game answers "ok" once it has
// taken it, and each end makes sure that the other runs as the same user before it believes anything.
#include "shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace {

// A request is a path and a number; a longer line is not from the game, and is refused rather than cut.
constexpr qint64 LongestRequest = 8192;
// A start sends its line at once; a connection still unfinished after this is closed, so that no number of
// silent callers wears the game out.
constexpr int ConnectionMs = 3000;
// Starts come one at a time; further connections while this many are served are closed at once.
constexpr int MostConnections = 8;

QString Name(const QString& dataFolder) {
    const QByteArray key = QCryptographicHash::hash(QFileInfo(dataFolder).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("zelvorin-") + QString::fromLatin1(key.toHex().left(24));
}

#ifdef Q_OS_UNIX

// A real folder (not a link to one) of this process's user that nobody else may enter.
bool OnlyMine(const QByteArray& folder) {
    struct stat info = {};
    return ::lstat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 0777) == 0700;
}

bool Address(const QString& path, sockaddr_un& address) {
    const QByteArray encoded = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (encoded.isEmpty() || static_cast<std::size_t>(encoded.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
    return true;
}

// Whether nobody listens at the address any longer. Only a refused connection says so: a game busy with
// something else has not accepted yet, or has a full queue, and keeps its socket.
bool Abandoned(const sockaddr_un& address) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (probe < 0) return false;
    ::fcntl(probe, F_SETFL, ::fcntl(probe, F_GETFL) | O_NONBLOCK);
    const bool refused = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno == ECONNREFUSED;
    ::close(probe);
    return refused;
}

// A listening socket bound at path, over the file of a game that is gone; -1 while a game listens there, or
// when the socket cannot be made.
int Claim(const QString& path) {
    sockaddr_un address;
    if (!Address(path, address)) return -1;
    // Two starts at once must not both find the socket abandoned and each remove what the other made.
    const int lock = ::open(QFile::encodeName(path + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) return -1;
    ::flock(lock, LOCK_EX);
    int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (listener >= 0) {
        ::fcntl(listener, F_SETFD, FD_CLOEXEC);
        const auto bind = [&] { return ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0; };
        bool bound = bind();
        if (!bound && errno == EADDRINUSE && Abandoned(address)) {
            ::unlink(address.sun_path);
            bound = bind();
        }
        if (bound && (::chmod(address.sun_path, 0600) != 0 || ::listen(listener, MostConnections) != 0)) {
            ::unlink(address.sun_path);
            bound = false;
        }
        if (!bound) {
            ::close(listener);
            listener = -1;
        }
    }
    ::close(lock);
    return listener;
}

#endif

}  // namespace

std::int64_t PeerUser(const QLocalSocket& socket) {
#if defined(Q_OS_LINUX)
    ucred credentials = {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return -1;
    return credentials.uid;
#elif defined(Q_OS_UNIX)
    uid_t user = 0;
    gid_t group = 0;
    if (::getpeereid(static_cast<int>(socket.socketDescriptor()), &user, &group) != 0) return -1;
    return user;
#else
    (void)socket;
    return -1;
#endif
}

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent), runtimeFolder(qEnvironmentVariable("XDG_RUNTIME_DIR")), dataFolder(dataFolder), name(Name(dataFolder)) {
#ifdef Q_OS_UNIX
    trustedUser = ::geteuid();
#endif
}

SingleInstance::~SingleInstance() {
    if (server) server->close();
}

QString SingleInstance::Place(bool make) const {
    if (dataFolder.isEmpty()) return {};
#ifdef Q_OS_UNIX
    if (QDir::isAbsolutePath(runtimeFolder) && OnlyMine(QFile::encodeName(runtimeFolder))) return runtimeFolder;
    const QString own = QDir(dataFolder).filePath(QStringLiteral("instance"));
    const QByteArray encoded = QFile::encodeName(own);
    if (make) {
        QDir().mkpath(dataFolder);
        ::mkdir(encoded.constData(), 0700);
        // The umask may have narrowed it further, or another hand widened it.
        struct stat info = {};
        if (::lstat(encoded.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()) ::chmod(encoded.constData(), 0700);
    }
    return OnlyMine(encoded) ? own : QString();
#else
    (void)make;
    return {};
#endif
}

QString SingleInstance::SocketPath() const {
#ifdef Q_OS_UNIX
    const QString folder = Place(false);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
#else
    // A pipe's name, which the system keeps to its user.
    return dataFolder.isEmpty() ? QString() : name;
#endif
}

bool SingleInstance::HandOver(const QString& collectionPath, std::uint32_t level, int waitMs) {
    const QString path = collectionPath.isEmpty() ? QString() : QFileInfo(collectionPath).absoluteFilePath();
    const QByteArray request = QStringLiteral("%1\t%2\n").arg(level).arg(path).toUtf8();
    if (request.size() > LongestRequest + 1) return false;
    const QString socketPath = SocketPath();
    if (socketPath.isEmpty()) return false;
#ifdef Q_OS_UNIX
    struct stat info = {};
    if (::lstat(QFile::encodeName(socketPath).constData(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != trustedUser)
        return false;
#endif
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(waitMs)) return false;
#ifdef Q_OS_UNIX
    // Whoever listens learns the file asked for; only the player's own game may.
    if (PeerUser(socket) != trustedUser) return false;
#endif
    socket.write(request);
    if (!socket.waitForBytesWritten(waitMs)) return false;
    // Only an answer proves that a game took it; a dead one's socket may still accept the connection.
    QElapsedTimer clock;
    clock.start();
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < 16 && clock.elapsed() < waitMs &&
           socket.waitForReadyRead(static_cast<int>(waitMs - clock.elapsed())))
        answer += socket.read(16);
    return answer.startsWith("ok\n");
}

bool SingleInstance::Listen() {
    if (server || dataFolder.isEmpty()) return false;
#ifdef Q_OS_UNIX
    const QString folder = Place(true);
    if (folder.isEmpty()) return false;
    const int listener = Claim(folder + QLatin1Char('/') + name);
    if (listener < 0) return false;
    server = new QLocalServer(this);
    if (!server->listen(listener)) {
        ::close(listener);
        return false;
    }
#else
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) return false;
#endif
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::Accept);
    return true;
}

void SingleInstance::Accept() {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        bool welcome = open < MostConnections;
#ifdef Q_OS_UNIX
        welcome = welcome && PeerUser(*socket) == trustedUser;
#endif
        if (!welcome) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++open;
        connect(socket, &QObject::destroyed, this, [this] { --open; });
        socket->setReadBufferSize(LongestRequest + 1);
        QTimer::singleShot(ConnectionMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        if (socket->bytesAvailable() > 0) Read(socket);
    }
}

void SingleInstance::Read(QLocalSocket* socket) {
    const QByteArray seen = socket->peek(LongestRequest + 1);
    const qsizetype end = seen.indexOf('\n');
    if (end < 0) {
        if (seen.size() > LongestRequest) Answer(socket, "error: the request is too long\n");
        return;
    }
    const QString line = QString::fromUtf8(seen.left(end));
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    bool number = false;
    const uint level = line.left(tab).toUInt(&number);
    const QString path = line.mid(tab + 1);
    if (tab < 0 || !number || (!path.isEmpty() && !QDir::isAbsolutePath(path))) {
        Answer(socket, "error: not a request\n");
        return;
    }
    Answer(socket, "ok\n");
    // Handled once this call is over: the handling may show a message with a loop of its own, in which the
    // connection would come and go under the caller's feet.
    QTimer::singleShot(0, this, [this, path, level] {
        if (onRequest) onRequest(path, level);
    });
}

void SingleInstance::Answer(QLocalSocket* socket, const char* answer) {
    // One answer per connection: what else comes is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->write(answer);
    socket->disconnectFromServer();
}
