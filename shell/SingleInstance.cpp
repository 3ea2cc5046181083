// A local socket named after the data folder. The request is one line of UTF-8: the level, a tab and the
// collection's absolute path; the running game answers "ok" once it has taken it.
#include "shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

// A request is a path and a number; anything longer is not from the game.
constexpr qint64 LongestRequest = 8192;

}  // namespace

QString InstanceName(const QString& dataFolder) {
    const QByteArray key = QCryptographicHash::hash(QFileInfo(dataFolder).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("zelvorin-") + QString::fromLatin1(key.toHex().left(24));
}

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name(std::move(name)) {}

SingleInstance::~SingleInstance() {
    if (server) server->close();
}

bool SingleInstance::HandOver(const QString& collectionPath, std::uint32_t level, int waitMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(waitMs)) return false;
    const QString path = collectionPath.isEmpty() ? QString() : QFileInfo(collectionPath).absoluteFilePath();
    socket.write(QStringLiteral("%1\t%2\n").arg(level).arg(path).toUtf8());
    if (!socket.waitForBytesWritten(waitMs)) return false;
    // Only an answer proves that a game took it; a dead one's socket may still accept the connection.
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(waitMs)) answer += socket.readAll();
    return answer.startsWith("ok");
}

bool SingleInstance::Listen() {
    server = new QLocalServer(this);
    // Only this user may knock.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        // The socket left behind by a game that crashed: nobody answered above, so it is stale.
        QLocalServer::removeServer(name);
        if (!server->listen(name)) return false;
    }
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
            if (socket->bytesAvailable() > 0) Read(socket);
        }
    });
    return true;
}

void SingleInstance::Read(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > LongestRequest) socket->abort();
        return;
    }
    const QString line = QString::fromUtf8(socket->readLine(LongestRequest)).chopped(1);
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    bool number = false;
    const uint level = line.left(tab).toUInt(&number);
    if (tab < 0 || !number) {
        socket->abort();
        return;
    }
    socket->write("ok\n");
    socket->flush();
    if (onRequest) onRequest(line.mid(tab + 1), level);
}
