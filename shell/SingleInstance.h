// One game per player's data folder: a second start hands what it was asked to open to the game already
// running, which comes to the front, instead of opening a second window that finds the record file locked.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QLocalServer;

// The name the running game listens under: one per data folder, so that two users, or a test with a data
// folder of its own, never meet.
QString InstanceName(const QString& dataFolder);

class SingleInstance : public QObject {
public:
    explicit SingleInstance(QString name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Asks a running game to come to the front and open collectionPath (none: only come to the front) at
    // level (0: where the player left it). True when a running game took it, so this start ends here.
    bool HandOver(const QString& collectionPath, std::uint32_t level, int waitMs = 2000);
    // Listens for later starts; their requests come through onRequest. False when no listening was possible
    // (the game then runs alone, as before).
    bool Listen();
    std::function<void(const QString& collectionPath, std::uint32_t level)> onRequest;

private:
    void Read(class QLocalSocket* socket);

    QString name;
    QLocalServer* server = nullptr;
};
