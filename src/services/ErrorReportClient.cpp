#include "ErrorReportClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace vellumo {

ErrorReportClient::ErrorReportClient(const QString &dsn, const QString &clientName, QObject *parent)
    : QObject(parent)
    , m_clientName(clientName.isEmpty() ? QStringLiteral("vellumo.errorreports/1") : clientName)
{
    setDsn(dsn);
    m_thread.setObjectName(QStringLiteral("ErrorReports"));
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

ErrorReportClient::~ErrorReportClient()
{
    m_thread.quit();
    m_thread.wait();
}

void ErrorReportClient::setDsn(const QString &dsn)
{
    m_dsn = ErrorTrackingDsn::parse(dsn);
    if (!dsn.trimmed().isEmpty() && !m_dsn)
        m_console.error(QStringLiteral("the error-tracking address is not valid; reports are dropped"));
}

bool ErrorReportClient::send(const ErrorReport &report, Done done)
{
    if (!m_dsn)
        return false;
    const QByteArray body = report.toEnvelope(QDateTime::currentDateTimeUtc());
    const QUrl address(m_dsn->envelopeAddress());
    const QByteArray auth = m_dsn->authHeader(m_clientName);
    const int timeout = m_timeoutMs;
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
                QMetaObject::invokeMethod(
                    self,
                    [self, done, accepted, status, error] {
                        // Only the outcome: the reply's own text would name the address.
                        if (accepted)
                            self->m_console.info(QStringLiteral("report accepted"));
                        else
                            self->m_console.error(
                                QStringLiteral("report not accepted (HTTP %1, network error %2)")
                                    .arg(status)
                                    .arg(error));
                        if (done)
                            done(accepted, status);
                    },
                    Qt::QueuedConnection);
            });
        },
        Qt::QueuedConnection);
    return true;
}

} // namespace vellumo
