#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QUrlQuery>

// A local stand-in for the authentication back end's REST interface (/auth/v1/otp, /user, /token,
// /logout) on 127.0.0.1. Each endpoint answers with a canned status and body, by default the back end's
// normal answers for the user "user-1"; every request is kept for inspection.
class FakeAuthServer {
public:
    struct Request {
        QByteArray method;
        QString endpoint; // "otp", "user", "token", "logout"
        QUrlQuery query;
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
        QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    };
    struct Answer {
        int status = 200;
        QByteArray body;
    };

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
        m_answers.insert("otp", {200, "{}"});
        m_answers.insert("user", {200, QJsonDocument(userRecord()).toJson(QJsonDocument::Compact)});
        m_answers.insert("token", {200, tokenAnswer("access-refreshed", 4102444800)});
        m_answers.insert("logout", {204, {}});
        m_http.route("/auth/v1/<arg>", [this](const QString &endpoint, const QHttpServerRequest &request) {
            Request seen;
            switch (request.method()) {
            case QHttpServerRequest::Method::Get:
                seen.method = "GET";
                break;
            case QHttpServerRequest::Method::Post:
                seen.method = "POST";
                break;
            case QHttpServerRequest::Method::Put:
                seen.method = "PUT";
                break;
            default:
                seen.method = "OTHER";
                break;
            }
            seen.endpoint = endpoint;
            seen.query = request.query();
            seen.headers = request.headers();
            seen.body = request.body();
            m_requests.append(seen);
            Answer answer = m_answers.value(endpoint, Answer{404, R"({"msg":"not found"})"});
            // The user endpoint echoes merged metadata back, as the back end does after an update.
            if (endpoint == QLatin1String("user") && seen.method == "PUT" && answer.status == 200)
                answer.body = QJsonDocument(userRecord(seen.json().value("data").toObject()))
                                  .toJson(QJsonDocument::Compact);
            if (answer.status == 204)
                return QHttpServerResponse(QHttpServerResponse::StatusCode::NoContent);
            return QHttpServerResponse("application/json", answer.body,
                                       QHttpServerResponse::StatusCode(answer.status));
        });
        m_port = m_http.listen(QHostAddress::LocalHost, 0);
    }

    void answer(const QString &endpoint, int status, const QByteArray &body)
    {
        m_answers[endpoint] = {status, body};
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    bool listening() const { return m_port != 0; }
    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsTo(const QString &endpoint, const QByteArray &method = {}) const
    {
        QList<Request> found;
        for (const Request &request : m_requests) {
            if (request.endpoint == endpoint && (method.isEmpty() || request.method == method))
                found.append(request);
        }
        return found;
    }
    void clear() { m_requests.clear(); }

private:
    QHttpServer m_http;
    quint16 m_port = 0;
    QHash<QString, Answer> m_answers;
    QList<Request> m_requests;
};
