#pragma once

#include "ErrorReport.h"
#include "core/Console.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace vellumo {

// Our client of the error-tracking service's envelope protocol: posts one envelope per report to the
// project's ingestion address with the key in the authentication header. The requests run on a thread of
// their own, so a slow or unreachable service never holds up the interface; the answer comes back on the
// thread that sent. Without a valid address nothing is sent. The service's rate limits are kept: after a
// 429 (for its Retry-After, 60 seconds without one) or an X-Sentry-Rate-Limits answer naming error
// events (or every category), nothing is sent until the limit has passed.
class ErrorReportClient : public QObject {
    Q_OBJECT

public:
    // Whether the service accepted a report (a 2xx answer), and the HTTP status (0 without an answer;
    // 429 also for a report not sent because a rate limit holds).
    using Done = std::function<void(bool accepted, int status)>;

    explicit ErrorReportClient(const QString &dsn = QString(), const QString &clientName = QString(),
                               QObject *parent = nullptr);
    ~ErrorReportClient() override;

    // An address that does not parse counts as none.
    void setDsn(const QString &dsn);
    bool hasDsn() const { return m_dsn.has_value(); }
    // The thread the requests run on.
    QThread *networkThread() { return &m_thread; }
    // At most this long for one request; 30 seconds.
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    // Sends the report; done runs on this object's thread once the service answered or the request failed.
    // Returns false (and sends nothing) without an address. While a rate limit holds nothing is sent and
    // done gets (false, 429).
    bool send(const ErrorReport &report, Done done = {});

    // Waits, at most this long, until every report sent so far has had its answer (or failed); for the
    // end of a process that would otherwise take its last report with it. True when none is left.
    bool flush(int milliseconds);
    // Until when the service asked not to be sent error events (UTC, invalid when it did not).
    QDateTime limitedUntil() const;

    // What a service's answer says about its limits: the moment until which error events must not be
    // sent, from the rate-limit header (it wins) or a 429's Retry-After; invalid when neither limits them.
    static QDateTime limitFromAnswer(int status, const QByteArray &rateLimits, const QByteArray &retryAfter,
                                     const QDateTime &now);

private:
    std::optional<ErrorTrackingDsn> m_dsn;
    QString m_clientName;
    int m_timeoutMs = 30000;
    QThread m_thread;
    QObject *m_worker = nullptr;
    std::atomic<qint64> m_limitedUntilMs{0};
    std::mutex m_pendingMutex;
    std::condition_variable m_pendingDone;
    int m_pending = 0;
    Console m_console{QStringLiteral("ErrorReportClient")};
};

} // namespace vellumo
