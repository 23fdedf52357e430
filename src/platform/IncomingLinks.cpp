#include "IncomingLinks.h"

#include "DisplaySession.h"
#include "LocalLinkChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QUrl>

#include <utility>

namespace vellumo {

std::unique_ptr<LinkChannel> LinkChannel::create()
{
    if (DisplaySession::override("VELLUMO_LINKS") == "null")
        return std::make_unique<NullLinkChannel>();
#if defined(Q_OS_LINUX)
    return std::make_unique<LocalLinkChannel>();
#else
    return std::make_unique<NullLinkChannel>();
#endif
}

IncomingLinks &IncomingLinks::instance()
{
    static IncomingLinks *links = [] {
        auto *made = new IncomingLinks();
        made->setChannel(LinkChannel::create());
        return made;
    }();
    return *links;
}

void IncomingLinks::setChannel(std::unique_ptr<LinkChannel> channel)
{
    m_channel = std::move(channel);
    m_pending.reset();
    m_start.file.reset();
    m_start.capture.reset();
    if (m_channel) {
        connect(m_channel.get(), &LinkChannel::linkReceived, this, &IncomingLinks::deliver);
        // A link from the browser brings the window forward too, where the sign-in shows its outcome.
        connect(m_channel.get(), &LinkChannel::linkReceived, this, &IncomingLinks::showRequested);
        connect(m_channel.get(), &LinkChannel::showRequested, this, &IncomingLinks::showRequested);
        connect(m_channel.get(), &LinkChannel::captureRequested, this, &IncomingLinks::captureRequested);
    }
}

IncomingLinks::StartRequests IncomingLinks::startRequests(const QStringList &arguments,
                                                          const QString &workingDirectory)
{
    static const QRegularExpression linkPattern(QStringLiteral("\\A[A-Za-z][A-Za-z0-9+.\\-]*://"));
    static const QString captureOption = QStringLiteral("--capture");
    StartRequests requests;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == captureOption) {
            // A missing mode reads as an empty one, which the command line refuses.
            const QString mode = i + 1 < arguments.size() ? arguments.at(++i) : QString();
            if (!requests.capture)
                requests.capture = mode;
        } else if (argument.startsWith(captureOption + QLatin1Char('='))) {
            if (!requests.capture)
                requests.capture = argument.mid(captureOption.size() + 1);
        } else if (linkPattern.match(argument).hasMatch()) {
            const QUrl url(argument);
            if (url.isLocalFile()) {
                if (!requests.file)
                    requests.file = QDir::cleanPath(url.toLocalFile());
            } else if (!requests.link) {
                requests.link = argument;
            }
        } else if (!argument.startsWith(QLatin1Char('-')) && !requests.file) {
            // The receiving instance runs elsewhere, so a relative path is made absolute here.
            requests.file = QDir::cleanPath(QDir(workingDirectory).absoluteFilePath(argument));
        }
    }
    return requests;
}

QString IncomingLinks::fileLink(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

std::optional<QString> IncomingLinks::linkArgument(const QStringList &arguments)
{
    return startRequests(arguments, QDir::currentPath()).link;
}

bool IncomingLinks::handOver(const StartRequests &requests)
{
    if (requests.isEmpty())
        return m_channel->requestShow();
    bool taken = false;
    if (requests.link)
        taken = m_channel->handOff(*requests.link) || taken;
    if (requests.file)
        taken = m_channel->handOff(fileLink(*requests.file)) || taken;
    if (requests.capture)
        taken = m_channel->requestCapture(*requests.capture) || taken;
    return taken;
}

std::optional<int> IncomingLinks::handOffOrListen(const QStringList &arguments)
{
    const StartRequests requests = startRequests(arguments, QDir::currentPath());
    if (m_channel && handOver(requests))
        return 0;
    if (m_channel && m_channel->listen() && QCoreApplication::instance()) {
        // Closing the channel at the end removes the socket, so the next start need not clean up.
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                [this] { setChannel(std::make_unique<NullLinkChannel>()); });
    }
    if (requests.link)
        m_pending = *requests.link;
    m_start.file = requests.file;
    m_start.capture = requests.capture;
    return std::nullopt;
}

void IncomingLinks::releaseStartRequests()
{
    const std::optional<QString> file = std::exchange(m_start.file, std::nullopt);
    const std::optional<QString> capture = std::exchange(m_start.capture, std::nullopt);
    if (file)
        emit openRequested(*file);
    if (capture)
        emit captureRequested(*capture);
}

void IncomingLinks::subscribe(QObject *subscriber, std::function<void(const QString &link)> handler)
{
    unsubscribe();
    m_handler = std::move(handler);
    if (subscriber)
        m_subscriberGone = connect(subscriber, &QObject::destroyed, this, &IncomingLinks::unsubscribe);
    if (m_pending) {
        const QString link = *m_pending;
        m_pending.reset();
        m_handler(link);
    }
}

void IncomingLinks::unsubscribe()
{
    m_handler = nullptr;
    disconnect(m_subscriberGone);
}

void IncomingLinks::deliver(const QString &link)
{
    const QUrl url(link);
    if (url.isLocalFile()) {
        emit openRequested(QDir::cleanPath(url.toLocalFile()));
        return;
    }
    if (m_handler)
        m_handler(link);
    else
        m_pending = link;
}

} // namespace vellumo
