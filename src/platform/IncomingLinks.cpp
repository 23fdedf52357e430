#include "IncomingLinks.h"

#include "DisplaySession.h"
#include "LocalLinkChannel.h"
#include "core/LocalFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <cstdio>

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

namespace {

// The file a file:// link names, or nothing for another link. The path is read from the link's text as
// percent-encoded bytes (QUrl would decode it as UTF-8), so that a name that is not UTF-8, which the
// sender encoded byte by byte, comes back as it was.
std::optional<QString> fileOfLink(const QString &link)
{
    static const QString scheme = QStringLiteral("file://");
    if (!link.startsWith(scheme, Qt::CaseInsensitive))
        return std::nullopt;
    QString rest = link.mid(scheme.size());
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    const QString host = slash < 0 ? rest : rest.left(slash);
    QString path = rest.mid(slash < 0 ? rest.size() : slash);
    const qsizetype end = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (end >= 0)
        path.truncate(end);
    const QString file = LocalFiles::fromNative(QByteArray::fromPercentEncoding(path.toUtf8()));
    // Another host's file keeps its host in front, as a path that no local file has.
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("//") + host + file;
    return QDir::cleanPath(file);
}

} // namespace

IncomingLinks::StartRequests IncomingLinks::startRequests(const QStringList &arguments,
                                                          const QString &workingDirectory)
{
    static const QRegularExpression linkPattern(QStringLiteral("\\A[A-Za-z][A-Za-z0-9+.\\-]*://"));
    static const QString captureOption = QStringLiteral("--capture");
    static const QString delayOption = QStringLiteral("--delay");
    // The value of `option` when the argument at `i` is it, written "--option VALUE" (the value taken,
    // a missing one read as empty, which the command line refuses) or "--option=VALUE".
    const auto valueOf = [&arguments](const QString &option, qsizetype &i) -> std::optional<QString> {
        const QString &argument = arguments.at(i);
        if (argument == option)
            return i + 1 < arguments.size() ? arguments.at(++i) : QString();
        if (argument.startsWith(option + QLatin1Char('=')))
            return argument.mid(option.size() + 1);
        return std::nullopt;
    };
    StartRequests requests;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (const std::optional<QString> mode = valueOf(captureOption, i)) {
            if (!requests.capture)
                requests.capture = mode;
        } else if (const std::optional<QString> seconds = valueOf(delayOption, i)) {
            if (!requests.delay)
                requests.delay = seconds;
        } else if (linkPattern.match(argument).hasMatch()) {
            if (const std::optional<QString> file = fileOfLink(argument)) {
                if (!requests.file)
                    requests.file = file;
            } else if (!requests.link) {
                requests.link = argument;
            }
        } else if (!argument.startsWith(QLatin1Char('-')) && !requests.file) {
            // The receiving instance runs elsewhere, so a relative path is made absolute here.
            requests.file = QDir::cleanPath(QDir(workingDirectory).absoluteFilePath(argument));
        }
    }
    if (requests.capture && requests.delay)
        requests.capture = *requests.capture + QLatin1Char(':') + *requests.delay;
    return requests;
}

QString IncomingLinks::fileLink(const QString &path)
{
    return QStringLiteral("file://") +
           QString::fromLatin1(LocalFiles::toNative(path).toPercentEncoding(QByteArrayLiteral("/")));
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
    if (m_channel) {
        switch (settleStart(
            *m_channel, [&] { return handOver(requests); }, startPatience)) {
        case StartOutcome::HandedOver:
            return 0;
        case StartOutcome::GaveUp:
            std::fprintf(stderr, "vellumo: Vellumo is already running but does not answer\n");
            return 1;
        case StartOutcome::Listening:
        case StartOutcome::Alone:
            break;
        }
    }
    if (m_channel && m_channel->isListening() && QCoreApplication::instance()) {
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

IncomingLinks::StartOutcome IncomingLinks::settleStart(LinkChannel &channel,
                                                       const std::function<bool()> &handOver,
                                                       std::chrono::milliseconds patience)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (handOver())
            return StartOutcome::HandedOver;
        if (channel.listen())
            return StartOutcome::Listening;
        if (!channel.heldByAnother())
            return StartOutcome::Alone;
        // Another start holds the channel and is not answering yet: it is between taking the channel
        // and running its event loop. Its window is coming; this start hands over to it.
        if (waited.elapsed() >= patience.count())
            return StartOutcome::GaveUp;
        QThread::msleep(50);
    }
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
    if (const std::optional<QString> file = fileOfLink(link)) {
        emit openRequested(*file);
        return;
    }
    if (m_handler)
        m_handler(link);
    else
        m_pending = link;
}

} // namespace vellumo
