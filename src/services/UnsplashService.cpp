/*
 * Keeps the list of stock photo records that the interface shows, filled first from a stored cache
 * and then from the network. onInit hands init to the ConfigService and shows the cache once the
 * store is open; init builds a client from the settings and calls load, whose records go to the
 * cache and to stockPhotos. A failed load falls back to loadCache, while an unusable key or
 * address leads to setUnavailable, which drops the client. m_client doubles as the configured
 * state: without one, search answers with a reason and track logs a warning.
 */
#include "UnsplashService.h"

#include "ConfigService.h"
#include "NetworkAccess.h"
#include "core/DeploymentSettings.h"
#include "core/ServiceRegistry.h"
#include "persistence/Persistence.h"

#include <QJsonDocument>

namespace vellumo {

namespace {

// Names the variable beside the setting in init's log messages: "unsplash_access_key" gives
// "VELLUMO_UNSPLASH_ACCESS_KEY".
QString envName(const char *setting)
{
    return QStringLiteral("VELLUMO_") + QString::fromLatin1(setting).toUpper();
}

} // namespace

// An empty std::function tests false, so the default argument selects configuredSettings. A null
// network or persistence is kept as null and resolved at use.
UnsplashService::UnsplashService(SettingsSource settings, QNetworkAccessManager *network,
                                 Persistence *persistence, QObject *parent)
    : QObject(parent)
    , m_settingsSource(settings ? std::move(settings) : SettingsSource(configuredSettings))
    , m_network(network)
    , m_persistence(persistence)
{
}

UnsplashService::~UnsplashService() = default;

UnsplashService *UnsplashService::to()
{
    return ServiceRegistry::instance().get<UnsplashService>();
}

// The fallback is decided for each key by itself, so the access key may come from the
// configuration and the secret key from the deployment. The base address has no counterpart in the
// configuration.
UnsplashService::Settings UnsplashService::configuredSettings()
{
    ConfigSecrets secrets;
    if (ConfigService *config = ServiceRegistry::instance().find<ConfigService>())
        secrets = config->secrets();
    const auto orDeployment = [](const QString &value, const char *setting) {
        return value.isEmpty() ? DeploymentSettings::value(QLatin1String(setting)) : value;
    };
    return {DeploymentSettings::value(QLatin1String(DeploymentSettings::UnsplashApiBase)),
            orDeployment(secrets.unsplash.accessKey, DeploymentSettings::UnsplashAccessKey),
            orDeployment(secrets.unsplash.secretKey, DeploymentSettings::UnsplashSecretKey)};
}

// Looked up at every call, so a store registered after construction is still found. The result may
// be null, and callers test for it.
Persistence *UnsplashService::persistence() const
{
    return m_persistence ? m_persistence : ServiceRegistry::instance().find<Persistence>();
}

void UnsplashService::onInit()
{
    if (ConfigService *config = ServiceRegistry::instance().find<ConfigService>())
        config->setStockPhotosStarter([this] { init(); });

    Persistence *store = persistence();
    if (!store || store->isOpen()) {
        loadCache();
        return;
    }
    // Registered before the settings box is opened: the previous run's photos show as soon as it is.
    connect(store, &Persistence::changed, this, [this, store] {
        if (m_cacheLoaded || !store->isOpen())
            return;
        // Disconnecting first makes this a one-time load: later changes to the store do not bring
        // the cache back over fetched photos.
        disconnect(store, &Persistence::changed, this, nullptr);
        loadCache();
    });
}

void UnsplashService::loadCache()
{
    // Set before the cache is read, so an empty or unreadable one counts as loaded too. Both
    // failure paths below leave stockPhotos as it was.
    m_cacheLoaded = true;
    Persistence *store = persistence();
    const QString text = store ? store->readUnsplashCache() : QString();
    if (text.isEmpty()) {
        m_console.error(QStringLiteral("empty unsplash cache"));
        return;
    }
    QString error;
    const std::optional<QJsonArray> records = UnsplashResponse::decodePhotoArray(text.toUtf8(), &error);
    if (!records) {
        m_console.error(QStringLiteral("the unsplash cache is ignored: ") + error);
        return;
    }
    setStockPhotos(*records);
}

void UnsplashService::setUnavailable(const QString &reason)
{
    // Taken before the client goes, as isConfigured reads m_client.
    const bool wasConfigured = isConfigured();
    if (m_client)
        m_client->deleteLater();
    // deleteLater waits for the event loop, so the QPointer would still be set here; clearing it
    // makes isConfigured false at once.
    m_client = nullptr;
    m_unavailableReason = reason;
    // Every configuration fetch runs init again; the reason is worth one line.
    if (reason != m_loggedReason) {
        m_loggedReason = reason;
        m_console.warning(reason + QStringLiteral("; only the built-in photos are offered"));
    }
    setStockPhotos({});
    if (wasConfigured)
        emit configuredChanged();
}

void UnsplashService::init()
{
    const Settings settings = m_settingsSource();
    if (settings.accessKey.trimmed().isEmpty()) {
        setUnavailable(QStringLiteral("no access key for the stock photo service (the configuration's "
                                      "unsplash.accessKey, deployment setting \"%1\" or %2)")
                           .arg(QLatin1String(DeploymentSettings::UnsplashAccessKey),
                                envName(DeploymentSettings::UnsplashAccessKey)));
        return;
    }
    QString error;
    const std::optional<QUrl> base = UnsplashRequest::baseUrl(settings.baseAddress, &error);
    if (!base) {
        setUnavailable(error + QStringLiteral(" (deployment setting \"%1\" or %2)")
                                   .arg(QLatin1String(DeploymentSettings::UnsplashApiBase),
                                        envName(DeploymentSettings::UnsplashApiBase)));
        return;
    }
    const bool wasConfigured = isConfigured();
    if (m_client)
        m_client->deleteLater();
    // The timeout is handed over here, so a later setTimeout takes effect at the next init.
    m_client = new UnsplashClient(*base, settings.accessKey.trimmed(),
                                  m_network ? m_network : NetworkAccess::shared(), m_timeout, this);
    // Cleared before configuredChanged, so a listener finds no stale reason. With m_loggedReason
    // empty, the same reason is logged again if it returns.
    m_unavailableReason.clear();
    m_loggedReason.clear();
    m_console.info(QStringLiteral("init: ") + base->toString());
    if (!wasConfigured)
        emit configuredChanged();
    load();
}

void UnsplashService::load()
{
    UnsplashRequest::RandomPhotos request;
    request.orientation = QStringLiteral("landscape");
    // The reply may come after the service is destroyed; the QPointer is then null and the result
    // is dropped.
    QPointer<UnsplashService> self(this);
    requestPhotos(request, [self](const PhotosResult &result) {
        if (!self)
            return;
        if (const auto *records = std::get_if<QJsonArray>(&result)) {
            self->writeCache(*records);
            self->setStockPhotos(*records);
            return;
        }
        self->loadCache();
        self->m_console.error(QStringLiteral("unsplash error: ") + std::get<QString>(result));
    });
}

void UnsplashService::search(const QString &query, PhotosDone done)
{
    UnsplashRequest::RandomPhotos request;
    request.query = query;
    requestPhotos(request, std::move(done));
}

// Turns a reply into a PhotosResult for load and search. Without a client, done runs before this
// method returns, so callers must be ready for that.
void UnsplashService::requestPhotos(const UnsplashRequest::RandomPhotos &request, PhotosDone done)
{
    if (!m_client) {
        done(m_unavailableReason.isEmpty() ? QStringLiteral("the stock photo service is not set up")
                                           : m_unavailableReason);
        return;
    }
    // The lambda does not capture this; a done that needs the service guards itself, as load does.
    m_client->randomPhotos(request, [done = std::move(done)](const UnsplashReply &reply) {
        QString error;
        if (std::optional<QJsonArray> records = UnsplashResponse::photos(reply, &error))
            done(std::move(*records));
        else
            done(error);
    });
}

void UnsplashService::track(const QJsonObject &photo)
{
    if (!m_client) {
        m_console.warning(QStringLiteral("track: not reported, the stock photo service is not set up"));
        return;
    }
    QPointer<UnsplashService> self(this);
    m_client->trackDownload(UnsplashResponse::id(photo), [self](const UnsplashReply &reply) {
        if (!self)
            return;
        // Status 0 means that no response arrived; it is below 400 too, so it needs its own test.
        if (reply.status > 0 && reply.status < 400)
            self->m_console.info(QStringLiteral("track: ") + QString::fromUtf8(reply.body));
        else
            self->m_console.error(QStringLiteral("track: ") + UnsplashResponse::describe(reply));
    });
}

void UnsplashService::writeCache(const QJsonArray &records)
{
    Persistence *store = persistence();
    if (!store) {
        m_console.error(QStringLiteral("no settings store for the unsplash cache"));
        return;
    }
    store->writeUnsplashCache(QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact)));
}

// Compares the whole lists, so a repeated setUnavailable or a cache equal to what is shown emits
// nothing. The new list is stored before the signal, so listeners read the new one.
void UnsplashService::setStockPhotos(const QJsonArray &records)
{
    const QVariantList photos = records.toVariantList();
    if (photos == m_stockPhotos)
        return;
    m_stockPhotos = photos;
    emit stockPhotosChanged();
}

} // namespace vellumo
