/*
 * Builds the HTTP calls to the authentication back end and hands them to Qt's network manager.
 * Each builder starts from make(), which sets the address, headers, time-out and redirect policy,
 * and then adds its own query or JSON body where the call has one. A built call is a plain value:
 * nothing goes out until send() is called on it. The builders check none of their arguments, so
 * the base address should first have passed baseAddress(), which decides whether it may carry
 * tokens at all.
 */
#include "AuthRequest.h"

#include "ServiceAddress.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace vellumo {

namespace {

AuthRequest make(const QByteArray &verb, const QUrl &base, const QString &path, const QString &key,
                 const QString &bearer)
{
    AuthRequest call;
    call.verb = verb;
    call.request = QNetworkRequest(ServiceAddress::below(base, QStringLiteral("/auth/v1") + path));
    call.request.setRawHeader("apikey", key.toUtf8());
    // An empty bearer falls back to the key: otp() and refresh() pass {} and so authenticate with
    // the key alone, while the calls acting for a user pass that user's access token.
    call.request.setRawHeader("Authorization", "Bearer " + (bearer.isEmpty() ? key : bearer).toUtf8());
    call.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    call.request.setRawHeader("Accept", "application/json");
    call.request.setTransferTimeout(AuthRequest::TransferTimeoutMs);
    // Redirects would carry the key and the token to wherever they point.
    call.request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                              QNetworkRequest::ManualRedirectPolicy);
    return call;
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

std::optional<QUrl> AuthRequest::baseAddress(const QString &configured)
{
    // StrictMode makes QUrl reject a malformed address instead of repairing it. A text without a
    // scheme can still parse as a valid relative path, which is why the host is tested as well.
    const QUrl url(configured.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    if (!ServiceAddress::carriesSecretsSafely(url))
        return std::nullopt;
    return url;
}

AuthRequest AuthRequest::otp(const QUrl &base, const QString &key, const QString &email,
                             const QString &redirectTo)
{
    AuthRequest call = make("POST", base, QStringLiteral("/otp"), key, {});
    QUrl url = call.request.url();
    QUrlQuery query;
    // QUrlQuery expects values already percent-encoded. Encoding first keeps the address's own
    // separators inside this one value: "/cb?x=1&y=2" becomes "%2Fcb%3Fx%3D1%26y%3D2", where a
    // bare "&" would start a second query item.
    query.addQueryItem(QStringLiteral("redirect_to"),
                       QString::fromLatin1(QUrl::toPercentEncoding(redirectTo)));
    url.setQuery(query);
    call.request.setUrl(url);
    QJsonObject body;
    body.insert(QStringLiteral("email"), email);
    body.insert(QStringLiteral("create_user"), true);
    call.body = json(body);
    return call;
}

AuthRequest AuthRequest::user(const QUrl &base, const QString &key, const QString &accessToken)
{
    return make("GET", base, QStringLiteral("/user"), key, accessToken);
}

AuthRequest AuthRequest::refresh(const QUrl &base, const QString &key, const QString &refreshToken)
{
    AuthRequest call = make("POST", base, QStringLiteral("/token"), key, {});
    QUrl url = call.request.url();
    url.setQuery(QStringLiteral("grant_type=refresh_token"));
    call.request.setUrl(url);
    QJsonObject body;
    body.insert(QStringLiteral("refresh_token"), refreshToken);
    call.body = json(body);
    return call;
}

AuthRequest AuthRequest::updateUser(const QUrl &base, const QString &key, const QString &accessToken,
                                    const QJsonObject &metadata)
{
    AuthRequest call = make("PUT", base, QStringLiteral("/user"), key, accessToken);
    QJsonObject body;
    body.insert(QStringLiteral("data"), metadata);
    call.body = json(body);
    return call;
}

AuthRequest AuthRequest::logout(const QUrl &base, const QString &key, const QString &accessToken)
{
    return make("POST", base, QStringLiteral("/logout"), key, accessToken);
}

QNetworkReply *AuthRequest::send(QNetworkAccessManager *network) const
{
    // A GET leaves the body out; other verbs send it even when empty, as logout() does. As usual
    // in Qt, the caller must delete the returned reply once it has finished.
    if (verb == "GET")
        return network->get(request);
    return network->sendCustomRequest(request, verb, body);
}

} // namespace vellumo
