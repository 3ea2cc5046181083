// One game per player's data folder: a second start hands what it was asked to open to the game already
// running, which comes to the front, instead of opening a second window that finds the record file locked.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
public:
    // The data folder names the game: two data folders, two games that never meet.
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Asks a running game to come to the front and open collectionPath (none: only come to the front) at
    // level (0: where the player left it). True when a running game of this user took it, so this start
    // ends here.
    bool HandOver(const QString& collectionPath, std::uint32_t level, int waitMs = 5000);
    // Claims the name and listens for later starts; their requests come through onRequest, each once its
    // connection is closed. False when no listening was possible (the game then runs alone, as before).
    bool Listen();
    std::function<void(const QString& collectionPath, std::uint32_t level)> onRequest;

    // Where the game listens: in runtimeFolder when only the user can enter it, else in a folder of the
    // data folder's made for it; on Windows, a pipe's name. Empty when neither will do.
    QString SocketPath() const;

    // The user the socket's file, the listener and every caller must belong to: this process's own. A test
    // names another to stand for a stranger.
    std::uint32_t trustedUser = 0;
    // The session's own folder ($XDG_RUNTIME_DIR).
    QString runtimeFolder;

private:
    QString Place(bool make) const;
    void Accept();
    void Read(QLocalSocket* socket);
    void Answer(QLocalSocket* socket, const char* answer);

    QString dataFolder;
    QString name;
    QLocalServer* server = nullptr;
    int open = 0;  // connections being served
};

// The user at the other end of a connected local socket, or -1 when that cannot be told.
std::int64_t PeerUser(const QLocalSocket& socket);
