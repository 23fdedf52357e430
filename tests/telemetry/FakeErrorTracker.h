#pragma once

#include "FakeHttpServer.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>

// A local error-tracking service: every envelope posted to /api/<project>/envelope/ is kept under the
// name "envelope" and answered with the canned status.
class FakeErrorTracker : public testsupport::FakeHttpServer {
public:
    FakeErrorTracker()
    {
        http().route("/api/<arg>/envelope/",
                     [this](const QString &project, const QHttpServerRequest &request) {
                         m_projects.append(project);
                         record(request, QStringLiteral("envelope"));
                         return QHttpServerResponse("application/json", QByteArrayLiteral("{\"id\":\"x\"}"),
                                                    QHttpServerResponse::StatusCode(m_status));
                     });
        listen();
    }

    void respond(int status) { m_status = status; }
    const QStringList &projects() const { return m_projects; }
    // The address of the project "42" with the key "publickey".
    QString dsn() const
    {
        QString base = address();
        return base.replace(QStringLiteral("://"), QStringLiteral("://publickey@")) + QStringLiteral("/42");
    }

private:
    int m_status = 200;
    QStringList m_projects;
};
