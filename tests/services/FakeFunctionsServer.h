#pragma once

#include "FakeHttpServer.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>

// A local back end that speaks the callable-function protocol for tests: every request to /<function> is
// answered with the canned status and body and kept under the function's name.
class FakeFunctionsServer : public testsupport::FakeHttpServer {
public:
    FakeFunctionsServer()
    {
        http().route("/<arg>", [this](const QString &function, const QHttpServerRequest &request) {
            record(request, function);
            return QHttpServerResponse(m_contentType, m_body, QHttpServerResponse::StatusCode(m_status));
        });
        listen();
    }

    void respond(int status, const QByteArray &body, const QByteArray &contentType = "application/json")
    {
        m_status = status;
        m_body = body;
        m_contentType = contentType;
    }

private:
    int m_status = 200;
    QByteArray m_body = "{}";
    QByteArray m_contentType = "application/json";
};
