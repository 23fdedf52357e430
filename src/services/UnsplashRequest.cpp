/*
 * Turns the configured address, the access key and a call's arguments into finished requests. The
 * address passes baseUrl first, and its result is the base handed to the two request makers. Both
 * extend that base through ServiceAddress::below and end in build, so headers and redirect rule
 * are set in one place. Failures come back as an empty optional with a message written through
 * error, which must not be null.
 */
#include "UnsplashRequest.h"

#include "ServiceAddress.h"

#include <QList>
#include <QPair>

namespace vellumo {

std::optional<QUrl> UnsplashRequest::baseUrl(const QString &address, QString *error)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        *error = QStringLiteral("no stock photo service address configured");
        return std::nullopt;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    // below copies the base address whole, so a fragment or user name left on it would be carried
    // into request addresses, and a query into the download address.
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment() ||
        !url.userInfo().isEmpty()) {
        *error = QStringLiteral("the stock photo service address is not a valid address");
        return std::nullopt;
    }
    // Every call carries the access key.
    if (!ServiceAddress::carriesSecretsSafely(url)) {
        *error = QStringLiteral("the stock photo service address must use HTTPS");
        return std::nullopt;
    }
    return url;
}

QNetworkRequest UnsplashRequest::build(const QUrl &url, const QString &accessKey)
{
    QNetworkRequest request(url);
    request.setRawHeader(QByteArrayLiteral("Accept-Version"), QByteArrayLiteral("v1"));
    request.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    request.setRawHeader(QByteArrayLiteral("Authorization"), "Client-ID " + accessKey.toUtf8());
    // The key must not follow a redirect to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // The caller measures the whole call; the transfer's idle time is not the limit.
    request.setTransferTimeout(0);
    return request;
}

QNetworkRequest UnsplashRequest::randomPhotos(const QUrl &base, const QString &accessKey,
                                              const RandomPhotos &query)
{
    QUrl url = ServiceAddress::below(base, QStringLiteral("photos/random"));
    QList<QPair<QString, QString>> parameters;
    // Absent values are skipped entirely, so the service sees no empty parameter; a count of zero
    // or less counts as absent.
    if (!query.query.isEmpty())
        parameters.append({QStringLiteral("query"), query.query});
    if (!query.orientation.isEmpty())
        parameters.append({QStringLiteral("orientation"), query.orientation});
    if (query.count > 0)
        parameters.append({QStringLiteral("count"), QString::number(query.count)});
    // Values are encoded fully, so a "+" or "&" typed into the search stays part of the text.
    QString encoded;
    for (const auto &[name, value] : parameters) {
        if (!encoded.isEmpty())
            encoded += QLatin1Char('&');
        // Only the values need encoding, since the names are the literals above. A search for
        // "a+b&c" with count 30 and no orientation gives "query=a%2Bb%26c&count=30".
        encoded += name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    url.setQuery(encoded, QUrl::StrictMode);
    return build(url, accessKey);
}

bool UnsplashRequest::isPlainId(const QString &photoId)
{
    // An empty id would leave "photos//download" as the path.
    if (photoId.isEmpty() || photoId.size() > 64)
        return false;
    for (const QChar c : photoId) {
        // The ranges are spelled out because only ASCII may pass: QChar's own letter test would
        // also accept "é". Slash, full stop and percent sign fail here, so "../x" is refused at
        // its first character.
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
                           c == QLatin1Char('-');
        if (!plain)
            return false;
    }
    return true;
}

std::optional<QNetworkRequest> UnsplashRequest::download(const QUrl &base, const QString &accessKey,
                                                         const QString &photoId, QString *error)
{
    if (!isPlainId(photoId)) {
        *error = QStringLiteral("not a photo id: \"%1\"").arg(photoId.left(80));
        return std::nullopt;
    }
    const QUrl url =
        ServiceAddress::below(base, QStringLiteral("photos/") + photoId + QStringLiteral("/download"));
    // below changes nothing but the path, so this holds for any plain id; it ties the key to the
    // scheme, host and port of base should the joining ever change.
    if (url.scheme() != base.scheme() || url.host() != base.host() || url.port() != base.port()) {
        *error = QStringLiteral("the download address is not on the service's host");
        return std::nullopt;
    }
    return build(url, accessKey);
}

} // namespace vellumo
