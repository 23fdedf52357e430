#include "UnsplashClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <memory>

namespace vellumo {

UnsplashClient::UnsplashClient(QUrl base, QString accessKey, QNetworkAccessManager *network,
                               std::chrono::milliseconds timeout, QObject *parent)
    : QObject(parent)
    , m_base(std::move(base))
    , m_accessKey(std::move(accessKey))
    , m_network(network)
    , m_timeout(timeout)
{
}

void UnsplashClient::randomPhotos(const UnsplashRequest::RandomPhotos &query, Done done)
{
    send(UnsplashRequest::randomPhotos(m_base, m_accessKey, query), std::move(done));
}

void UnsplashClient::trackDownload(const QString &photoId, Done done)
{
    QString error;
    const std::optional<QNetworkRequest> request =
        UnsplashRequest::download(m_base, m_accessKey, photoId, &error);
    if (!request) {
        done(UnsplashReply{0, {}, error});
        return;
    }
    send(*request, std::move(done));
}

void UnsplashClient::send(const QNetworkRequest &request, Done done)
{
    QNetworkReply *reply = m_network->get(request);
    // Owned by the reply, so it goes when the reply does.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    auto timedOut = std::make_shared<bool>(false);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    // The reply is the context, not this client: a client replaced by a new configuration still lets the
    // calls it sent report back (a search in the sheet must not hang on its progress indicator).
    const auto timeout = m_timeout;
    connect(reply, &QNetworkReply::finished, reply, [reply, timedOut, timeout, done = std::move(done)] {
        reply->deleteLater();
        UnsplashReply result;
        if (*timedOut) {
            result.transportError = QStringLiteral("no response within %1 ms").arg(timeout.count());
        } else {
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            result.status = status.isValid() ? status.toInt() : 0;
            result.body = reply->readAll();
            if (reply->error() != QNetworkReply::NoError)
                result.transportError = reply->errorString();
        }
        done(result);
    });
    timer->start(m_timeout);
}

} // namespace vellumo
