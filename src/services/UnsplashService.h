#pragma once

#include "UnsplashClient.h"
#include "core/Console.h"
#include "core/Service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <variant>

class QNetworkAccessManager;

namespace vellumo {

class Persistence;

// The client of the stock photo service and its cache. At start it shows the photos of the previous run
// (the setting "unsplash-cache"); once the configuration is in force (init) it fetches 30 random
// landscape photos and keeps them as the new cache. The sheet searches through it too. The photos reach
// the editor as `stockPhotos`, photo records as the service sends them (maps). Without an access key only
// the built-in photos are offered and nothing is requested.
class UnsplashService : public QObject, public Service {
    Q_OBJECT
    Q_PROPERTY(QVariantList stockPhotos READ stockPhotos NOTIFY stockPhotosChanged FINAL)
    Q_PROPERTY(bool configured READ isConfigured NOTIFY configuredChanged FINAL)

public:
    // Where the service is and the keys to use; read at every init.
    struct Settings {
        QString baseAddress;
        QString accessKey;
        QString secretKey;
    };
    using SettingsSource = std::function<Settings()>;
    // The photo records, or what went wrong (the response body, or the reason no response arrived).
    using PhotosResult = std::variant<QJsonArray, QString>;
    using PhotosDone = std::function<void(const PhotosResult &result)>;

    static constexpr std::chrono::milliseconds DefaultTimeout{20000};

    // settings: by default the deployment's base address and the configuration's keys, the deployment's
    // where the configuration has none. network: the shared manager when null. persistence: the
    // registry's when null.
    explicit UnsplashService(SettingsSource settings = {}, QNetworkAccessManager *network = nullptr,
                             Persistence *persistence = nullptr, QObject *parent = nullptr);
    ~UnsplashService() override;

    static UnsplashService *to();
    // The built-in settings source: base address "unsplash_api_base"; access and secret key from the
    // configuration's "unsplash" secrets when it has them, else "unsplash_access_key" and
    // "unsplash_secret_key".
    static Settings configuredSettings();

    // Shows the cache (as soon as the settings box is open) and has the configuration start init once it
    // is in force.
    void onInit() override;

    // stockPhotos := the records of "unsplash-cache". An empty cache is logged as "empty unsplash cache";
    // a cache that is not a JSON array of records is ignored and logged.
    void loadCache();
    // Makes the client from the current settings and loads fresh photos. Without a usable key or address
    // it makes none, clears stockPhotos (only the built-in photos are offered) and says why in the log,
    // once.
    void init();
    // 30 random landscape photos: on success they become the cache and stockPhotos; otherwise the cache
    // is shown again and the failure logged as "unsplash error: " with the response body.
    void load();
    // 30 random photos for the query (no query: any). done runs exactly once; at once when no client.
    void search(const QString &query, PhotosDone done);
    // Reports a download of the photo (a record) to the service; logs "track: " with the response body.
    void track(const QJsonObject &photo);
    // Writes the records to "unsplash-cache" as the JSON array they came in.
    void writeCache(const QJsonArray &records);

    QVariantList stockPhotos() const { return m_stockPhotos; }
    bool isConfigured() const { return m_client != nullptr; }
    // Why nothing can be requested, "" when something can (or before init has run).
    QString unavailableReason() const { return m_unavailableReason; }

    std::chrono::milliseconds timeout() const { return m_timeout; }
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

signals:
    void stockPhotosChanged();
    void configuredChanged();

private:
    Persistence *persistence() const;
    void requestPhotos(const UnsplashRequest::RandomPhotos &request, PhotosDone done);
    void setStockPhotos(const QJsonArray &records);
    void setUnavailable(const QString &reason);

    SettingsSource m_settingsSource;
    QNetworkAccessManager *m_network;
    Persistence *m_persistence;
    QPointer<UnsplashClient> m_client;
    QVariantList m_stockPhotos;
    QString m_unavailableReason;
    QString m_loggedReason;
    bool m_cacheLoaded = false;
    std::chrono::milliseconds m_timeout = DefaultTimeout;
    Console m_console{QStringLiteral("UnsplashService")};
};

} // namespace vellumo
