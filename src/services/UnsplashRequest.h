#pragma once

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <optional>

namespace vellumo {

// The request half of the stock photo service's API: where each call goes and the headers every call
// carries. Pure functions, so the wire format can be checked without a network.
class UnsplashRequest {
public:
    // The largest page the service hands out, and what every random-photos call asks for.
    static constexpr int PageSize = 30;

    struct RandomPhotos {
        QString query;       // not sent when empty
        QString orientation; // not sent when empty
        int count = PageSize;
    };

    // The API's base address. None, with *error set, when it is missing or cannot carry the access key
    // safely: only HTTPS, or plain HTTP to this machine (test back ends).
    static std::optional<QUrl> baseUrl(const QString &address, QString *error);

    // GET <base>/photos/random with the parameters that have a value.
    static QNetworkRequest randomPhotos(const QUrl &base, const QString &accessKey,
                                        const RandomPhotos &query);

    // GET <base>/photos/<id>/download. The id comes from the service's answer, so it must be a plain
    // photo id (letters, digits, "_" and "-"): anything else could point the key elsewhere on the host.
    // None, with *error set, for any other id.
    static std::optional<QNetworkRequest> download(const QUrl &base, const QString &accessKey,
                                                   const QString &photoId, QString *error);

    // Whether an id can be used in a path as it is.
    static bool isPlainId(const QString &photoId);

private:
    static QNetworkRequest build(const QUrl &url, const QString &accessKey);
};

} // namespace vellumo
