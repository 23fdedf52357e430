#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace vellumo {

// One HTTP call to the authentication back end's REST interface (below "<base>/auth/v1"): the verb, the
// request with the "apikey" header and, where a user acts, the bearer token, and the JSON body. Built
// by the static functions, sent by send().
struct AuthRequest {
    QByteArray verb;
    QNetworkRequest request;
    QByteArray body;

    // The back end's base address, or none when it is empty, not an absolute http(s) address, or plain
    // http to anything but this machine: tokens never travel unencrypted over a network.
    static std::optional<QUrl> baseAddress(const QString &configured);

    // POST /otp: e-mails a one-time sign-in link that returns to redirectTo.
    static AuthRequest otp(const QUrl &base, const QString &key, const QString &email,
                           const QString &redirectTo);
    // GET /user: the user of an access token.
    static AuthRequest user(const QUrl &base, const QString &key, const QString &accessToken);
    // POST /token?grant_type=refresh_token: a new session for a refresh token.
    static AuthRequest refresh(const QUrl &base, const QString &key, const QString &refreshToken);
    // PUT /user with {"data": metadata}: merges metadata into the user's metadata.
    static AuthRequest updateUser(const QUrl &base, const QString &key, const QString &accessToken,
                                  const QJsonObject &metadata);
    // POST /logout: ends the session at the back end.
    static AuthRequest logout(const QUrl &base, const QString &key, const QString &accessToken);

    QNetworkReply *send(QNetworkAccessManager *network) const;

    // Seconds after which a call that has stopped moving is given up.
    static constexpr int TransferTimeoutMs = 30000;
};

} // namespace vellumo
