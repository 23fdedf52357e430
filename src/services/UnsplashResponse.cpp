/*
 * Interprets what the service sent back, in two stages. photos first judges the status and decodes
 * the body into an array of records, or gives one text that describes the failure. The remaining
 * functions each read a single record, where a missing or mistyped field turns into an empty
 * string through QJsonValue's defaults. Addresses that end up in a photo item or a profile link
 * have to pass isWebAddress first.
 */
#include "UnsplashResponse.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QUrl>

namespace vellumo {

// All or nothing: one element that is not an object rejects the whole array, so callers can use
// toObject on each element. An empty array is a valid result, not an error. error must not be
// null.
std::optional<QJsonArray> UnsplashResponse::decodePhotoArray(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("not JSON: ") + parseError.errorString();
        return std::nullopt;
    }
    if (!document.isArray()) {
        *error = QStringLiteral("not a JSON array");
        return std::nullopt;
    }
    const QJsonArray array = document.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array.at(i).isObject()) {
            *error = QStringLiteral("element %1 is not a photo record").arg(i);
            return std::nullopt;
        }
    }
    return array;
}

// Picks the most telling text there is: the service's own body, then the bare status, then the
// transport error. Status 503 with an empty body gives "HTTP 503 without a body", even if a
// transport error is set.
QString UnsplashResponse::describe(const UnsplashReply &reply)
{
    if (!reply.body.isEmpty())
        return QString::fromUtf8(reply.body);
    if (reply.status > 0)
        return QStringLiteral("HTTP %1 without a body").arg(reply.status);
    return reply.transportError.isEmpty() ? QStringLiteral("no response") : reply.transportError;
}

std::optional<QJsonArray> UnsplashResponse::photos(const UnsplashReply &reply, QString *error)
{
    // Status 0 means that no HTTP answer arrived. Codes below 400 go on to the decoder, which
    // decides by the body.
    if (reply.status <= 0 || reply.status >= 400) {
        *error = describe(reply);
        return std::nullopt;
    }
    QString decodeError;
    std::optional<QJsonArray> array = decodePhotoArray(reply.body, &decodeError);
    // The decoder's message gives way to the reply's own text, so a 200 answer holding a plain
    // sentence is reported as that sentence.
    if (!array)
        *error = describe(reply);
    return array;
}

bool UnsplashResponse::isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The host test turns away an empty string and relative addresses; the scheme test turns away
    // the likes of "file" and "data".
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

QString UnsplashResponse::thumb(const QJsonObject &record)
{
    return record.value(QStringLiteral("urls")).toObject().value(QStringLiteral("thumb")).toString();
}

QString UnsplashResponse::regular(const QJsonObject &record)
{
    return record.value(QStringLiteral("urls")).toObject().value(QStringLiteral("regular")).toString();
}

QString UnsplashResponse::firstName(const QJsonObject &record)
{
    return record.value(QStringLiteral("user")).toObject().value(QStringLiteral("first_name")).toString();
}

QString UnsplashResponse::id(const QJsonObject &record)
{
    return record.value(QStringLiteral("id")).toString();
}

QVariantMap UnsplashResponse::photoItem(const QJsonObject &record)
{
    const QString thumbAddress = thumb(record);
    const QString regularAddress = regular(record);
    // Both addresses are needed. A record lacking either gives an empty map, which the caller has
    // to tell apart from an item.
    if (!isWebAddress(thumbAddress) || !isWebAddress(regularAddress))
        return {};
    return {{QStringLiteral("thumb"), thumbAddress},
            {QStringLiteral("regular"), regularAddress},
            {QStringLiteral("name"), QString()},
            {QStringLiteral("tooltip"),
             record.value(QStringLiteral("user")).toObject().value(QStringLiteral("name")).toString()}};
}

QString UnsplashResponse::profileLink(const QJsonObject &record, const QString &applicationName)
{
    const QString profile = record.value(QStringLiteral("user"))
                                .toObject()
                                .value(QStringLiteral("links"))
                                .toObject()
                                .value(QStringLiteral("html"))
                                .toString();
    if (!isWebAddress(profile))
        return {};
    // Encoding keeps an "&" or a space in the name from breaking the query: "My App" gives
    // "?utm_source=My%20App&utm_medium=referral".
    return profile + QStringLiteral("?utm_source=") +
           QString::fromLatin1(QUrl::toPercentEncoding(applicationName)) +
           QStringLiteral("&utm_medium=referral");
}

} // namespace vellumo
