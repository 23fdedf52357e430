#pragma once

#include "platform/LinkChannel.h"

#include "core/Console.h"

#include <QString>

class QLocalServer;
class QLocalSocket;

namespace vellumo {

// The Linux channel: a local socket in the user's runtime directory (XDG_RUNTIME_DIR, private to the
// user), created for the user only, and a peer check on every connection, so no other account can feed
// links to the application. One link per line (or "show", or "capture MODE"), at most MaxMessageBytes
// per connection; the receiver answers "ok". Who listens is decided under an exclusive lock on a file
// beside the socket, held for as long as the instance lives (the system lets go of it when the process
// ends, however it ends): of two starts at once exactly one listens, and a socket is replaced only when
// nobody holds the lock.
class LocalLinkChannel final : public LinkChannel {
    Q_OBJECT
public:
    static constexpr qint64 MaxMessageBytes = 16 * 1024;
    static constexpr int ConnectionTimeoutMs = 5000;

    // socketPath: where the socket lives; by default "vellumo-links" in the runtime directory.
    explicit LocalLinkChannel(QString socketPath = {}, QObject *parent = nullptr);
    ~LocalLinkChannel() override;

    static QString defaultSocketPath();
    QString socketPath() const { return m_socketPath; }

    bool handOff(const QString &link) override;
    bool requestShow() override;
    bool requestCapture(const QString &mode) override;
    bool listen() override;
    bool isListening() const override;
    bool heldByAnother() const override { return m_heldByAnother; }

private:
    // Sends one line and waits for the receiver's "ok".
    bool send(const QByteArray &line);
    void accept();
    void read(QLocalSocket *socket);
    static bool peerIsSameUser(QLocalSocket *socket);
    void releaseLock();

    QString m_socketPath;
    QLocalServer *m_server = nullptr;
    int m_lock = -1; // the lock file, locked while this channel listens
    bool m_heldByAnother = false;
    Console m_console{QStringLiteral("LocalLinkChannel")};
};

} // namespace vellumo
