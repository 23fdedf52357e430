#pragma once

#include "UnsplashRequest.h"
#include "UnsplashResponse.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkAccessManager;

namespace vellumo {

// Sends the stock photo service's calls for one base address and access key, and hands back what came
// of each (UnsplashReply). A call that gets no response within the time-out is abandoned and reported
// like a failed connection. Calls under way finish even when the client that sent them is replaced.
class UnsplashClient : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const UnsplashReply &reply)>;

    UnsplashClient(QUrl base, QString accessKey, QNetworkAccessManager *network,
                   std::chrono::milliseconds timeout, QObject *parent = nullptr);

    const QUrl &base() const { return m_base; }

    void randomPhotos(const UnsplashRequest::RandomPhotos &query, Done done);
    // Reports a download of the photo. done runs at once, with the reason as transport error, when the id
    // cannot be used.
    void trackDownload(const QString &photoId, Done done);

private:
    void send(const QNetworkRequest &request, Done done);

    QUrl m_base;
    QString m_accessKey;
    QNetworkAccessManager *m_network;
    std::chrono::milliseconds m_timeout;
};

} // namespace vellumo
