#include "IncomingLinks.h"

#include "DisplaySession.h"
#include "LocalLinkChannel.h"

#include <QCoreApplication>
#include <QRegularExpression>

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
    if (m_channel) {
        connect(m_channel.get(), &LinkChannel::linkReceived, this, &IncomingLinks::deliver);
        // A link from the browser brings the window forward too, where the sign-in shows its outcome.
        connect(m_channel.get(), &LinkChannel::linkReceived, this, &IncomingLinks::showRequested);
        connect(m_channel.get(), &LinkChannel::showRequested, this, &IncomingLinks::showRequested);
    }
}

std::optional<QString> IncomingLinks::linkArgument(const QStringList &arguments)
{
    static const QRegularExpression link(QStringLiteral("\\A[A-Za-z][A-Za-z0-9+.\\-]*://"));
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (link.match(arguments.at(i)).hasMatch())
            return arguments.at(i);
    }
    return std::nullopt;
}

std::optional<int> IncomingLinks::handOffOrListen(const QStringList &arguments)
{
    const std::optional<QString> link = linkArgument(arguments);
    if (link && m_channel && m_channel->handOff(*link))
        return 0;
    if (!link && m_channel && m_channel->requestShow())
        return 0;
    if (m_channel && m_channel->listen() && QCoreApplication::instance()) {
        // Closing the channel at the end removes the socket, so the next start need not clean up.
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                [this] { setChannel(std::make_unique<NullLinkChannel>()); });
    }
    if (link)
        m_pending = *link;
    return std::nullopt;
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
    if (m_handler)
        m_handler(link);
    else
        m_pending = link;
}

} // namespace vellumo
