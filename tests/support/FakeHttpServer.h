#pragma once

#include <QByteArray>
#include <QHash>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <optional>

class QHttpServerRequest;
class QTcpServer;
class QTcpSocket;

namespace testsupport {

// The common part of the local back ends the tests talk to: a QHttpServer on 127.0.0.1 at a free port,
// every request kept for inspection, canned answers that a test puts in place of a route's normal one,
// and a silent mode that accepts connections and never answers (for time-outs). A fake adds its routes
// in its constructor, records each request with record() and then calls listen().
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

    // What a route answers instead of its normal answer.
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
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

    // From now on the route named `name` answers with this; answerNormally() takes it back.
    void answer(const QString &name, int status, const QByteArray &body,
                const QByteArray &contentType = "application/json");
    void answerNormally(const QString &name) { m_answers.remove(name); }

protected:
    QHttpServer &http() { return m_http; }
    // Keeps the request under the route's name and returns what was kept.
    const Request &record(const QHttpServerRequest &request, const QString &name);
    void listen();
    // The answer put in place for the route, if any.
    std::optional<Answer> cannedAnswer(const QString &name) const;
    // The response that carries the answer (204 has no body).
    static QHttpServerResponse reply(const Answer &answer);

private:
    QHttpServer m_http;
    quint16 m_port = 0;
    QList<Request> m_requests;
    QHash<QString, Answer> m_answers;
    std::unique_ptr<QTcpServer> m_silent;
    QList<QTcpSocket *> m_held;
};

// The main of a fake run as a program, for end-to-end tests and for running the application against it
// by hand: writes the server's address to the file its first argument names, prints `describe` of every
// request on a line of its own on standard output as it arrives, and runs the event loop. Without that
// argument it prints the usage (`moreArguments` after the file) and returns 2; it returns 1 when the
// server is not listening or the file cannot be written. Needs the QCoreApplication to exist.
int serveAsProgram(const FakeHttpServer &server, int argc, char **argv, const char *moreArguments,
                   const std::function<QByteArray(const FakeHttpServer::Request &)> &describe);

} // namespace testsupport
