#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <optional>

namespace vellumo {

// The request half of the callable-function protocol: where the call goes, its headers and its body.
// Pure functions, so the wire format can be checked without a network.
class CallableRequest {
public:
    // The function's address: the configured functions address (the region's host for the project),
    // "/" and the function name. None, with *error set, when no address is configured or it cannot
    // carry a credential safely: only HTTPS, or plain HTTP to this machine (test back ends).
    static std::optional<QUrl> functionUrl(const QString &baseAddress, const QString &name, QString *error);

    // POST headers: JSON content, and the bearer identity token only when a user is signed in
    // (idToken not empty).
    static QNetworkRequest build(const QUrl &url, const QString &idToken);

    // {"data": data}; a call without data sends {"data": null}.
    static QByteArray body(const QJsonValue &data = QJsonValue::Null);
};

} // namespace vellumo
