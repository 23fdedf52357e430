#pragma once

#include "FakeHttpServer.h"

#include <QByteArray>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>

// A local stand-in for the authentication back end's REST interface (/auth/v1/otp, /user, /token,
// /logout) on 127.0.0.1. Each endpoint answers with a canned status and body (answer()), by default the
// back end's normal answers for the user "user-1", and an unknown one with 404; every request is kept
// under its endpoint's name ("otp", ...).
class FakeAuthServer : public testsupport::FakeHttpServer {
public:
    static QJsonObject userRecord(const QJsonObject &metadata = {})
    {
        return QJsonObject{{"id", "user-1"},
                           {"aud", "authenticated"},
                           {"role", "authenticated"},
                           {"email", "ada@example.com"},
                           {"app_metadata", QJsonObject{{"provider", "email"}}},
                           {"user_metadata", metadata},
                           {"created_at", "2026-01-01T00:00:00Z"}};
    }
    static QByteArray tokenAnswer(const QString &accessToken, qint64 expiresAt)
    {
        return QJsonDocument(QJsonObject{{"access_token", accessToken},
                                         {"token_type", "bearer"},
                                         {"expires_in", 3600},
                                         {"expires_at", expiresAt},
                                         {"refresh_token", "refresh-2"},
                                         {"user", userRecord()}})
            .toJson(QJsonDocument::Compact);
    }

    FakeAuthServer()
    {
        answer(QStringLiteral("otp"), 200, "{}");
        answer(QStringLiteral("user"), 200, QJsonDocument(userRecord()).toJson(QJsonDocument::Compact));
        answer(QStringLiteral("token"), 200, tokenAnswer("access-refreshed", 4102444800));
        answer(QStringLiteral("logout"), 204, {});
        http().route("/auth/v1/<arg>", [this](const QString &endpoint, const QHttpServerRequest &request) {
            const Request &seen = record(request, endpoint);
            Answer canned = cannedAnswer(endpoint).value_or(Answer{404, R"({"msg":"not found"})"});
            // The user endpoint echoes merged metadata back, as the back end does after an update.
            if (endpoint == QLatin1String("user") && seen.method == "PUT" && canned.status == 200)
                canned.body = QJsonDocument(userRecord(seen.json().value("data").toObject()))
                                  .toJson(QJsonDocument::Compact);
            return reply(canned);
        });
        listen();
    }
};
