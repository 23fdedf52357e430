#pragma once

#include "ErrorReport.h"
#include "core/Console.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <optional>

namespace vellumo {

// Our client of the error-tracking service's envelope protocol: posts one envelope per report to the
// project's ingestion address with the key in the authentication header. The requests run on a thread of
// their own, so a slow or unreachable service never holds up the interface; the answer comes back on the
// thread that sent. Without a valid address nothing is sent.
class ErrorReportClient : public QObject {
    Q_OBJECT

public:
    // Whether the service accepted a report (a 2xx answer), and the HTTP status (0 without an answer).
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
    // Returns false (and sends nothing) without an address.
    bool send(const ErrorReport &report, Done done = {});

private:
    std::optional<ErrorTrackingDsn> m_dsn;
    QString m_clientName;
    int m_timeoutMs = 30000;
    QThread m_thread;
    QObject *m_worker = nullptr;
    Console m_console{QStringLiteral("ErrorReportClient")};
};

} // namespace vellumo
