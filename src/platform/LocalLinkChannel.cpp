#include "LocalLinkChannel.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace vellumo {

namespace {
constexpr int ConnectWaitMs = 1000;
constexpr int AnswerWaitMs = 3000;
// The line of a plain second start: show the window.
constexpr char ShowRequest[] = "show";
// The line of a start with --capture: "capture " and the mode.
constexpr char CapturePrefix[] = "capture ";

// A capture mode is a plain word, with the delay's seconds after a colon ("region:5"); anything else
// never reaches the other instance.
bool isCaptureMode(const QString &mode)
{
    static const QRegularExpression word(QStringLiteral("\\A[A-Za-z]{1,32}(:[0-9]{1,3})?\\z"));
    return word.match(mode).hasMatch();
}

// A link travels as one line; a link with a line break or another control character is refused rather
// than split.
bool isSendable(const QString &link)
{
    if (link.isEmpty())
        return false;
    for (const QChar c : link) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}
} // namespace

LocalLinkChannel::LocalLinkChannel(QString socketPath, QObject *parent)
    : LinkChannel(parent)
    , m_socketPath(socketPath.isEmpty() ? defaultSocketPath() : std::move(socketPath))
{
}

LocalLinkChannel::~LocalLinkChannel()
{
    if (m_server)
        m_server->close();
    if (m_lock >= 0)
        ::close(m_lock);
}

QString LocalLinkChannel::defaultSocketPath()
{
    // The runtime directory is the user's own (mode 0700); Qt checks that before it hands it out.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(runtime).filePath(QStringLiteral("vellumo-links"));
}

bool LocalLinkChannel::handOff(const QString &link)
{
    // The show and capture requests are lines of their own; a link always has a scheme (no space before
    // its colon), so it never reads as one.
    if (!isSendable(link) || link == QLatin1String(ShowRequest) ||
        link.startsWith(QLatin1String(CapturePrefix)))
        return false;
    return send(link.toUtf8());
}

bool LocalLinkChannel::requestShow()
{
    return send(ShowRequest);
}

bool LocalLinkChannel::requestCapture(const QString &mode)
{
    if (!isCaptureMode(mode))
        return false;
    return send(QByteArray(CapturePrefix) + mode.toLatin1());
}

bool LocalLinkChannel::send(const QByteArray &line)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(ConnectWaitMs))
        return false;
    socket.write(line + '\n');
    if (!socket.waitForBytesWritten(AnswerWaitMs))
        return false;
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(AnswerWaitMs))
        answer += socket.readAll();
    socket.disconnectFromServer();
    return answer.trimmed() == "ok";
}

bool LocalLinkChannel::isListening() const
{
    return m_server && m_server->isListening();
}

bool LocalLinkChannel::listen()
{
    if (isListening())
        return true;
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &LocalLinkChannel::accept);
    }
    m_heldByAnother = false;
    // Whoever holds the lock listens (or is about to); checking the socket and taking it over happen
    // under the lock, so two starts at once cannot both find it free.
    if (m_lock < 0) {
        const QByteArray lockPath = QFile::encodeName(m_socketPath + QStringLiteral(".lock"));
        m_lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_lock < 0)
            m_console.warning(QStringLiteral("no lock beside the socket: ") +
                              QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (m_lock >= 0 && ::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        m_heldByAnother = errno == EWOULDBLOCK;
        if (m_heldByAnother)
            m_console.warning(QStringLiteral("another instance receives the links"));
        return false;
    }
    // An instance that answers on the socket receives the links; listening anyway would take the socket
    // over (Qt replaces the file), so ask first. A socket file nobody answers on was left behind by an
    // instance that ended without cleaning up.
    QLocalSocket probe;
    probe.connectToServer(m_socketPath);
    if (probe.waitForConnected(ConnectWaitMs)) {
        probe.disconnectFromServer();
        m_console.warning(QStringLiteral("another instance receives the links"));
        m_heldByAnother = true;
        releaseLock();
        return false;
    }
    QLocalServer::removeServer(m_socketPath);
    if (m_server->listen(m_socketPath))
        return true;
    m_console.error(QStringLiteral("cannot receive links: ") + m_server->errorString());
    releaseLock();
    return false;
}

void LocalLinkChannel::releaseLock()
{
    if (m_lock >= 0)
        ::flock(m_lock, LOCK_UN);
}

bool LocalLinkChannel::peerIsSameUser(QLocalSocket *socket)
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    const auto descriptor = static_cast<int>(socket->socketDescriptor());
    if (descriptor < 0 || getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == geteuid();
}

void LocalLinkChannel::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(socket)) {
            m_console.error(QStringLiteral("refused a connection from another user"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A peer that connects and never finishes its line is dropped.
        QTimer::singleShot(ConnectionTimeoutMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            read(socket);
    }
}

void LocalLinkChannel::read(QLocalSocket *socket)
{
    if (socket->bytesAvailable() + socket->property("received").toLongLong() > MaxMessageBytes) {
        m_console.error(QStringLiteral("refused an oversized link message"));
        socket->abort();
        return;
    }
    QStringList links;
    QStringList captures;
    bool show = false;
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine();
        socket->setProperty("received", socket->property("received").toLongLong() + line.size());
        const QString link = QString::fromUtf8(line).trimmed();
        if (link == QLatin1String(ShowRequest))
            show = true;
        else if (link.startsWith(QLatin1String(CapturePrefix))) {
            const QString mode = link.mid(qsizetype(sizeof(CapturePrefix)) - 1);
            if (isCaptureMode(mode))
                captures.append(mode);
        } else if (isSendable(link))
            links.append(link);
    }
    if (links.isEmpty() && captures.isEmpty() && !show)
        return;
    socket->write("ok\n");
    socket->flush();
    for (const QString &link : links)
        emit linkReceived(link);
    for (const QString &mode : captures)
        emit captureRequested(mode);
    if (show)
        emit showRequested();
}

} // namespace vellumo
