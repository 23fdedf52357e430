/*
 * Prepares a call to a remote function in three separate steps, address, request and body, and
 * sends nothing itself. functionUrl() is where the address is checked; build() attaches the
 * identity token to whatever URL it gets, so it should be given one that functionUrl() returned.
 */
#include "CallableRequest.h"

#include "ServiceAddress.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vellumo {

std::optional<QUrl> CallableRequest::functionUrl(const QString &baseAddress, const QString &name,
                                                 QString *error)
{
    // error must point to a string: it is written without a null check on failure and left
    // untouched on success.
    QString base = baseAddress.trimmed();
    if (base.isEmpty()) {
        *error = QStringLiteral("no functions address configured");
        return std::nullopt;
    }
    // Exactly one slash then joins base and name: "host/api//" and "sum" give "host/api/sum". A
    // base of slashes alone shrinks to nothing and fails the host test below.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base + QLatin1Char('/') + name, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        *error = QStringLiteral("the functions address is not a valid address");
        return std::nullopt;
    }
    // The call carries the user's identity token.
    if (!ServiceAddress::carriesSecretsSafely(url)) {
        *error = QStringLiteral("the functions address must use HTTPS");
        return std::nullopt;
    }
    return url;
}

QNetworkRequest CallableRequest::build(const QUrl &url, const QString &idToken)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!idToken.isEmpty())
        request.setRawHeader(QByteArrayLiteral("Authorization"), "Bearer " + idToken.toUtf8());
    // The time-out is the caller's, measured over the whole call, not the transfer's idle time.
    request.setTransferTimeout(0);
    return request;
}

QByteArray CallableRequest::body(const QJsonValue &data)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson(QJsonDocument::Compact);
}

} // namespace vellumo
