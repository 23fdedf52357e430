#pragma once

#include "FakeHttpServer.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>

// A local error-tracking service: every envelope posted to /api/<project>/envelope/ is kept under the
// name "envelope" and answered with the canned status and headers (a rate limit's, say).
class FakeErrorTracker : public testsupport::FakeHttpServer {
public:
    FakeErrorTracker()
    {
        http().route("/api/<arg>/envelope/",
                     [this](const QString &project, const QHttpServerRequest &request) {
                         m_projects.append(project);
                         record(request, QStringLiteral("envelope"));
                         QHttpServerResponse response("application/json", QByteArrayLiteral("{\"id\":\"x\"}"),
                                                      QHttpServerResponse::StatusCode(m_status));
                         for (const auto &[name, value] : std::as_const(m_headers))
                             response.addHeader(name, value);
                         return response;
                     });
        listen();
    }

    void respond(int status, const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        m_status = status;
        m_headers = headers;
    }
    const QStringList &projects() const { return m_projects; }
    // The address of the project "42" with the key "publickey".
    QString dsn() const
    {
        QString base = address();
        return base.replace(QStringLiteral("://"), QStringLiteral("://publickey@")) + QStringLiteral("/42");
    }

private:
    int m_status = 200;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QStringList m_projects;
};
