#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QList>
#include <QPair>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

// A local back end that speaks the callable-function protocol for tests: every POST to
// /<function> is answered with the canned status and body, and the request is kept for inspection.
// With silent(), connections are accepted and never answered.
class FakeFunctionsServer {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray header(const QByteArray &name) const
        {
            for (const auto &[key, value] : headers) {
                if (key.compare(name, Qt::CaseInsensitive) == 0)
                    return value;
            }
            return {};
        }
        bool hasHeader(const QByteArray &name) const
        {
            for (const auto &pair : headers) {
                if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
                    return true;
            }
            return false;
        }
    };

    FakeFunctionsServer()
    {
        m_http.route("/<arg>", [this](const QString &function, const QHttpServerRequest &request) {
            Request seen;
            seen.method = request.method() == QHttpServerRequest::Method::Post ? "POST" : "OTHER";
            seen.path = "/" + function.toUtf8();
            seen.headers = request.headers();
            seen.body = request.body();
            m_requests.append(seen);
            return QHttpServerResponse(m_contentType, m_body, QHttpServerResponse::StatusCode(m_status));
        });
        m_port = m_http.listen(QHostAddress::LocalHost, 0);
    }

    // Accepts connections on another port and never writes a byte.
    void silent()
    {
        m_silent = std::make_unique<QTcpServer>();
        m_silent->listen(QHostAddress::LocalHost, 0);
        QObject::connect(m_silent.get(), &QTcpServer::newConnection, m_silent.get(), [this] {
            while (QTcpSocket *socket = m_silent->nextPendingConnection())
                m_held.append(socket);
        });
    }

    void respond(int status, const QByteArray &body, const QByteArray &contentType = "application/json")
    {
        m_status = status;
        m_body = body;
        m_contentType = contentType;
    }

    QString address() const
    {
        const quint16 port = m_silent ? m_silent->serverPort() : m_port;
        return QStringLiteral("http://127.0.0.1:%1").arg(port);
    }
    bool listening() const { return m_port != 0; }
    const QList<Request> &requests() const { return m_requests; }

private:
    QHttpServer m_http;
    quint16 m_port = 0;
    int m_status = 200;
    QByteArray m_body = "{}";
    QByteArray m_contentType = "application/json";
    QList<Request> m_requests;
    std::unique_ptr<QTcpServer> m_silent;
    QList<QTcpSocket *> m_held;
};
