/*
 * Runs an HTTP server on the loopback interface that notes what clients send and can answer with
 * replies set beforehand. Route handlers pass each request to record() under a name; requestsTo()
 * finds it again by that name, and cannedAnswer() with reply() turns a stored answer into a
 * response. Either listen() or silent() has to run before address() gives a usable port.
 * serveAsProgram() puts such a server behind a command line, handing its address over in a file
 * and its requests on stdout.
 */
#include "FakeHttpServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

namespace testsupport {

namespace {
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}
} // namespace

QByteArray FakeHttpServer::Request::header(const QByteArray &name) const
{
    // The first match wins when a header is repeated. An absent header and an empty one both give
    // an empty value; hasHeader() tells them apart.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool FakeHttpServer::Request::hasHeader(const QByteArray &name) const
{
    for (const auto &pair : headers) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QJsonObject FakeHttpServer::Request::json() const
{
    // A body that is not JSON, or whose top level is an array, gives an empty object.
    return QJsonDocument::fromJson(body).object();
}

FakeHttpServer::FakeHttpServer() = default;

FakeHttpServer::~FakeHttpServer() = default;

void FakeHttpServer::listen()
{
    // Port 0 lets the system pick a free port, so servers running side by side do not collide.
    m_port = m_http.listen(QHostAddress::LocalHost, 0);
}

void FakeHttpServer::silent()
{
    m_silent = std::make_unique<QTcpServer>();
    m_silent->listen(QHostAddress::LocalHost, 0);
    // Accepted sockets are held but never read or answered, so a client connects and then waits
    // for a reply. The loop is needed because one signal may stand for several pending
    // connections.
    QObject::connect(m_silent.get(), &QTcpServer::newConnection, m_silent.get(), [this] {
        while (QTcpSocket *socket = m_silent->nextPendingConnection())
            m_held.append(socket);
    });
}

QString FakeHttpServer::address() const
{
    // Once silent() has run, its port wins even if listen() was called too.
    const quint16 port = m_silent ? m_silent->serverPort() : m_port;
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

QList<FakeHttpServer::Request> FakeHttpServer::requestsTo(const QString &name, const QByteArray &method) const
{
    QList<Request> found;
    for (const Request &request : m_requests) {
        if (request.name == name && (method.isEmpty() || request.method == method))
            found.append(request);
    }
    return found;
}

const FakeHttpServer::Request &FakeHttpServer::record(const QHttpServerRequest &request, const QString &name)
{
    Request seen;
    seen.method = methodName(request.method());
    seen.path = request.url().path();
    seen.name = name;
    seen.query = request.query();
    seen.headers = request.headers();
    seen.body = request.body();
    m_requests.append(seen);
    // The reference points into the list, so a later append may invalidate it.
    return m_requests.last();
}

void FakeHttpServer::answer(const QString &name, int status, const QByteArray &body,
                            const QByteArray &contentType)
{
    m_answers.insert(name, {status, body, contentType});
}

std::optional<FakeHttpServer::Answer> FakeHttpServer::cannedAnswer(const QString &name) const
{
    const auto found = m_answers.constFind(name);
    if (found == m_answers.constEnd())
        return std::nullopt;
    return *found;
}

QHttpServerResponse FakeHttpServer::reply(const Answer &answer)
{
    // A 204 carries no body, so the stored body and content type are dropped.
    if (answer.status == 204)
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NoContent);
    return QHttpServerResponse(answer.contentType, answer.body,
                               QHttpServerResponse::StatusCode(answer.status));
}

int serveAsProgram(const FakeHttpServer &server, int argc, char **argv, const char *moreArguments,
                   const std::function<QByteArray(const FakeHttpServer::Request &)> &describe)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <address file>%s%s\n", argv[0], *moreArguments ? " " : "",
                     moreArguments);
        return 2;
    }
    if (!server.listening())
        return 1;
    // Index of the next request to print: at 1 with three recorded, the next tick prints the
    // second and third.
    qsizetype printed = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const auto &requests = server.requests();
        for (; printed < requests.size(); ++printed) {
            std::printf("%s\n", describe(requests.at(printed)).constData());
            // Piped output is buffered, so without the flush a reader could wait long for a line.
            std::fflush(stdout);
        }
    });
    poll.start(20);
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(server.address().toUtf8());
    file.close();
    return QCoreApplication::exec();
}

} // namespace testsupport
