/*
 * Posts error reports over HTTP without blocking the sender and keeps to the service's rate
 * limits. send builds the envelope on the caller's thread and queues the post to a worker object
 * on m_thread; the answer is evaluated there, and the outcome is queued back to this object's
 * thread for logging and done. The threads share the atomic m_limitedUntilMs and the count
 * m_pending, which m_pendingMutex guards and flush waits on.
 */
#include "ErrorReportClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <chrono>

namespace vellumo {

ErrorReportClient::ErrorReportClient(const QString &dsn, const QString &clientName, QObject *parent)
    : QObject(parent)
    , m_clientName(clientName.isEmpty() ? QStringLiteral("vellumo.errorreports/1") : clientName)
{
    setDsn(dsn);
    m_thread.setObjectName(QStringLiteral("ErrorReports"));
    // Made without a parent, because an object with a parent cannot move to another thread. The
    // thread's finished signal deletes it instead, together with its child network manager.
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

// Waiting here keeps the members alive until the requests' thread has ended. Requests still under
// way are not waited for; call flush first if their reports matter.
ErrorReportClient::~ErrorReportClient()
{
    m_thread.quit();
    m_thread.wait();
}

void ErrorReportClient::setDsn(const QString &dsn)
{
    // Replaces the earlier address even when the new text does not parse. m_dsn has no lock, so
    // setDsn must run on the same thread as send.
    m_dsn = ErrorTrackingDsn::parse(dsn);
    if (!dsn.trimmed().isEmpty() && !m_dsn)
        m_console.error(QStringLiteral("the error-tracking address is not valid; reports are dropped"));
}

QDateTime ErrorReportClient::limitFromAnswer(int status, const QByteArray &rateLimits,
                                             const QByteArray &retryAfter, const QDateTime &now)
{
    // "SECONDS:CATEGORIES:SCOPE[:REASON[:NAMESPACES]]", comma-separated; no categories means all of them.
    // Our envelopes carry error events only, so only the limits that name "error" or all hold them.
    if (!rateLimits.trimmed().isEmpty()) {
        // -1 marks that no entry applied, as distinct from a limit of 0 seconds. "60:error:key,
        // 2700:transaction:key" gives 60 seconds, since the longer limit does not concern errors.
        double longest = -1;
        for (const QByteArray &entry : rateLimits.split(',')) {
            const QList<QByteArray> parts = entry.trimmed().split(':');
            bool ok = false;
            const double seconds = parts.value(0).trimmed().toDouble(&ok);
            if (!ok || seconds < 0)
                continue;
            const QList<QByteArray> categories = parts.value(1).trimmed().split(';');
            const bool all = parts.value(1).trimmed().isEmpty();
            if (all || categories.contains("error"))
                longest = std::max(longest, seconds);
        }
        // A header that is present decides alone: when none of its entries holds errors, the
        // result is invalid even for a 429.
        return longest >= 0 ? now.addMSecs(qint64(longest * 1000)) : QDateTime();
    }
    if (status != 429)
        return {};
    // Retry-After: seconds, or an HTTP date; without either, a minute.
    const QByteArray text = retryAfter.trimmed();
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok);
    if (ok && seconds >= 0)
        return now.addSecs(seconds);
    // "Sun, 06 Nov 1994 08:49:37 GMT": the zone as an offset, which Qt's RFC 2822 reading takes.
    QString dateText = QString::fromLatin1(text);
    if (dateText.endsWith(QLatin1String(" GMT")))
        dateText = dateText.chopped(4) + QStringLiteral(" +0000");
    const QDateTime date = QDateTime::fromString(dateText, Qt::RFC2822Date);
    // A date already past becomes now, so it holds nothing back.
    if (date.isValid())
        return std::max(date.toUTC(), now);
    return now.addSecs(60);
}

QDateTime ErrorReportClient::limitedUntil() const
{
    const qint64 until = m_limitedUntilMs.load();
    return until > 0 ? QDateTime::fromMSecsSinceEpoch(until, Qt::UTC) : QDateTime();
}

bool ErrorReportClient::send(const ErrorReport &report, Done done)
{
    if (!m_dsn)
        return false;
    if (QDateTime::currentMSecsSinceEpoch() < m_limitedUntilMs.load()) {
        m_console.warning(QStringLiteral("the error-tracking service limits reports until %1; not sent")
                              .arg(limitedUntil().toString(Qt::ISODate)));
        // Queued, so done runs after send has returned, as it does for a real answer. This path
        // leaves m_pending alone, so flush does not wait for it.
        if (done)
            QMetaObject::invokeMethod(
                this, [done] { done(false, 429); }, Qt::QueuedConnection);
        return true;
    }
    const QByteArray body = report.toEnvelope(QDateTime::currentDateTimeUtc());
    const QUrl address(m_dsn->envelopeAddress());
    const QByteArray auth = m_dsn->authHeader(m_clientName);
    const int timeout = m_timeoutMs;
    {
        // Counted before the request is queued; otherwise a fast answer could count down first.
        const std::lock_guard<std::mutex> lock(m_pendingMutex);
        ++m_pending;
    }
    // The client outlives every request: its destructor ends the requests' thread first, and an answer
    // posted to it meanwhile is dropped with it.
    ErrorReportClient *self = this;
    QObject *worker = m_worker;
    QMetaObject::invokeMethod(
        worker,
        [worker, body, address, auth, timeout, self, done = std::move(done)] {
            // The manager lives on the requests' thread, made there at the first report.
            auto *network = worker->findChild<QNetworkAccessManager *>();
            if (!network)
                network = new QNetworkAccessManager(worker);
            QNetworkRequest request(address);
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              QByteArrayLiteral("application/x-sentry-envelope"));
            request.setRawHeader(QByteArrayLiteral("X-Sentry-Auth"), auth);
            request.setTransferTimeout(timeout);
            QNetworkReply *reply = network->post(request, body);
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, self, done] {
                reply->deleteLater();
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                const bool accepted =
                    reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
                const int error = int(reply->error());
                const QDateTime limit = limitFromAnswer(
                    status, reply->rawHeader(QByteArrayLiteral("X-Sentry-Rate-Limits")),
                    reply->rawHeader(QByteArrayLiteral("Retry-After")), QDateTime::currentDateTimeUtc());
                if (limit.isValid()) {
                    const qint64 until = limit.toMSecsSinceEpoch();
                    qint64 known = self->m_limitedUntilMs.load();
                    // Keeps the later of the two limits. A failed exchange reloads known, so the
                    // loop ends once this limit is stored or one at least as late is found.
                    while (until > known && !self->m_limitedUntilMs.compare_exchange_weak(known, until)) {
                    }
                }
                {
                    // Counted down here and not along with done: flush may be blocking the very
                    // thread done is queued to, and would then wait out its full time. So flush
                    // can return true before done has run.
                    const std::lock_guard<std::mutex> lock(self->m_pendingMutex);
                    --self->m_pending;
                }
                self->m_pendingDone.notify_all();
                QMetaObject::invokeMethod(
                    self,
                    [self, done, accepted, status, error, limit] {
                        // Only the outcome: the reply's own text would name the address.
                        if (accepted)
                            self->m_console.info(QStringLiteral("report accepted"));
                        else
                            self->m_console.error(
                                QStringLiteral("report not accepted (HTTP %1, network error %2)")
                                    .arg(status)
                                    .arg(error));
                        if (limit.isValid())
                            self->m_console.warning(
                                QStringLiteral("rate limited until %1").arg(limit.toString(Qt::ISODate)));
                        if (done)
                            done(accepted, status);
                    },
                    Qt::QueuedConnection);
            });
        },
        Qt::QueuedConnection);
    return true;
}

bool ErrorReportClient::flush(int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_pendingMutex);
    // The predicate is checked before any waiting, so a time of 0 or less just reports the state,
    // and a spurious wake-up does not end the wait. The lock is held again afterwards, which lets
    // the warning read m_pending.
    const bool empty = m_pendingDone.wait_for(lock, std::chrono::milliseconds(std::max(0, milliseconds)),
                                              [this] { return m_pending == 0; });
    if (!empty)
        m_console.warning(QStringLiteral("%1 reports still unsent at the end").arg(m_pending));
    return empty;
}

} // namespace vellumo
