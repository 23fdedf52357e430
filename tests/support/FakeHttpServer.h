#pragma once

#include <QByteArray>
#include <QHttpServer>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <memory>

class QHttpServerRequest;
class QTcpServer;
class QTcpSocket;

namespace testsupport {

// The common part of the local back ends the tests talk to: a QHttpServer on 127.0.0.1 at a free port,
// every request kept for inspection, and a silent mode that accepts connections and never answers (for
// time-outs). A fake adds its routes in its constructor, records each request with record() and then
// calls listen().
class FakeHttpServer {
public:
    struct Request {
        QByteArray method; // "GET", "POST", "PUT", "DELETE", "PATCH" or "OTHER"
        QString path;      // e.g. "/auth/v1/otp"
        QString name;      // what the route names: the endpoint or the function, e.g. "otp"
        QUrlQuery query;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        // Header names compare without regard to case, as in HTTP.
        QByteArray header(const QByteArray &name) const;
        bool hasHeader(const QByteArray &name) const;
        QJsonObject json() const;
    };

    FakeHttpServer();
    virtual ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer &) = delete;
    FakeHttpServer &operator=(const FakeHttpServer &) = delete;

    // From now on the address points at a port that accepts connections and never writes a byte.
    void silent();

    QString address() const;
    bool listening() const { return m_port != 0; }
    const QList<Request> &requests() const { return m_requests; }
    // The requests whose route name is `name`, of one method when given.
    QList<Request> requestsTo(const QString &name, const QByteArray &method = {}) const;
    void clear() { m_requests.clear(); }

protected:
    QHttpServer &http() { return m_http; }
    // Keeps the request under the route's name and returns what was kept.
    const Request &record(const QHttpServerRequest &request, const QString &name);
    void listen();

private:
    QHttpServer m_http;
    quint16 m_port = 0;
    QList<Request> m_requests;
    std::unique_ptr<QTcpServer> m_silent;
    QList<QTcpSocket *> m_held;
};

} // namespace testsupport
