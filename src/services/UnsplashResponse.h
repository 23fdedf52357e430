#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace vellumo {

// What came back from one call of the stock photo service: the HTTP status and body, or, when no
// response arrived at all (no network, refused, timed out), status 0 and the reason.
struct UnsplashReply {
    int status = 0;
    QByteArray body;
    QString transportError;
};

// The answer half of the stock photo service's API: reading photo records out of its JSON, and turning
// a record into what the interface shows. Pure functions over canned bytes.
class UnsplashResponse {
public:
    // The photo records of a list answer. A reply counts only when its status is below 400 and its body
    // is a JSON array of objects; otherwise none, with *error set to what is logged: the response body,
    // or the reason no response arrived.
    static std::optional<QJsonArray> photos(const UnsplashReply &reply, QString *error);

    // A JSON array of photo records (an answer's body or the cache); none with *error set for anything
    // else, elements that are not objects included.
    static std::optional<QJsonArray> decodePhotoArray(const QByteArray &json, QString *error);

    // What is logged for a reply: its body; for a response without one, its status; when no response
    // arrived, the reason.
    static QString describe(const UnsplashReply &reply);

    // The strip's item of a record: "thumb" = urls.thumb, "regular" = urls.regular, "name" = "",
    // "tooltip" = user.name. An empty map when either picture address is missing or not http(s): the
    // addresses come from the network and must not name local files.
    static QVariantMap photoItem(const QJsonObject &record);

    // The photographer's profile page with the referral parameters the service asks for:
    // user.links.html + "?utm_source=" + application name + "&utm_medium=referral". "" when the record
    // has no http(s) profile address.
    static QString profileLink(const QJsonObject &record, const QString &applicationName);

    // The record's urls.thumb, urls.regular, user.first_name and id, "" when missing.
    static QString thumb(const QJsonObject &record);
    static QString regular(const QJsonObject &record);
    static QString firstName(const QJsonObject &record);
    static QString id(const QJsonObject &record);

    static bool isWebAddress(const QString &address);
};

} // namespace vellumo
