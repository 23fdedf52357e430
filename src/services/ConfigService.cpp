/*
 * Supplies the configuration in two steps: built-in values at once, then remote ones when they
 * arrive. init() picks the source by platform, and both sources lead to applyParameters(), which
 * replaces the three records together, and then to postInit(), which starts the dependent
 * services. postInit() also runs after a failed fetch, so those services start with whatever
 * values are in force. Callbacks hold a QPointer, as the service may be destroyed before an answer
 * comes.
 */
#include "ConfigService.h"

#include "ConfigDefaults.h"
#include "FunctionsService.h"
#include "JsonReader.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"

#include <QPointer>
#include <QTimer>

namespace vellumo {

// A null client is replaced by one from create(); a null functions service is looked up in the
// registry when a fetch needs it.
ConfigService::ConfigService(ConfigDefaults defaults, FunctionsService *functions,
                             std::unique_ptr<RemoteConfigClient> client, QObject *parent)
    : QObject(parent)
    , m_defaults(std::move(defaults))
    , m_functions(functions)
    , m_client(client ? std::move(client) : RemoteConfigClient::create())
{
}

ConfigService::~ConfigService() = default;

// done is called at different times: on Windows and Linux after the fetch has succeeded or failed,
// elsewhere before init() returns, without waiting for the remote values.
void ConfigService::init(std::function<void()> done)
{
    m_general = m_defaults.general;
    m_app = m_defaults.app;
    m_secrets = m_defaults.secrets;
    m_console.info(QStringLiteral("populated! local: true"));
    emit configChanged();

    if (PlatformInfo::isWindowsLinux()) {
        fetchFromFunctions(std::move(done));
        return;
    }
    m_client->setSettings(std::chrono::seconds(10), std::chrono::minutes(20));
    // Schedules a second fetch besides the immediate one. Each finished fetch calls postInit(), so
    // the start hooks can run twice on this path.
    QTimer::singleShot(m_refetchDelay, this, &ConfigService::fetch);
    fetch();
    if (done)
        done();
}

void ConfigService::fetch()
{
    if (PlatformInfo::isWindowsLinux()) {
        m_console.info(QStringLiteral("Not Supported"));
        return;
    }
    m_console.info(QStringLiteral("fetching..."));
    QPointer<ConfigService> self(this);
    m_client->fetchAndActivate([self](bool ok, bool updated, const QString &error) {
        if (!self)
            return;
        if (!ok) {
            self->m_console.error(QStringLiteral("fetch error: ") + error);
        } else {
            self->m_console.info(QStringLiteral("fetch updated: ") +
                                 (updated ? QStringLiteral("true") : QStringLiteral("false")));
            QString decodeError;
            if (self->applyParameters(self->m_client->getString(QStringLiteral("general_config")),
                                      self->m_client->getString(QStringLiteral("secrets_config")),
                                      self->m_client->getString(QStringLiteral("app_config")), &decodeError))
                self->m_console.info(QStringLiteral("populated! local: false"));
            else
                self->m_console.error(QStringLiteral("fetch error: ") + decodeError);
        }
        // Runs after success and failure alike, and after applyParameters(), so that the watermark
        // handed on is the new one.
        self->postInit();
    });
}

void ConfigService::fetchFromFunctions(std::function<void()> done)
{
    m_console.info(QStringLiteral("fetching..."));
    FunctionsService *functions =
        m_functions ? m_functions : ServiceRegistry::instance().find<FunctionsService>();
    const auto failed = [this, done](const QString &failure) {
        m_console.error(QStringLiteral("failed to fetch from functions: ") + failure);
        // The built-in defaults stay; the dependent services start with them.
        postInit();
        if (done)
            done();
    };
    if (!functions) {
        failed(QStringLiteral("no functions service"));
        return;
    }
    // If the service is gone when the reply comes, done is not called either; the test also has to
    // precede failed, which uses this.
    QPointer<ConfigService> self(this);
    functions->getRemoteConfig([self, failed, done](const FunctionsService::RemoteConfigResult &result) {
        if (!self)
            return;
        if (const auto *failure = std::get_if<QString>(&result)) {
            failed(*failure);
            return;
        }
        const ConfigRoot &root = std::get<ConfigRoot>(result);
        QString error;
        if (!self->applyParameters(root.parameters.generalConfig.defaultValue.value,
                                   root.parameters.secretsConfig.defaultValue.value,
                                   root.parameters.appConfig.defaultValue.value, &error)) {
            failed(QStringLiteral("error reading remote config: ") + error);
            return;
        }
        self->m_console.info(QStringLiteral("remote config from functions synced"));
        self->postInit();
        if (done)
            done();
    });
}

// Decodes and checks all three texts before storing any: with a good general_config and a broken
// app_config, the present values all stay. Fallbacks come from m_defaults rather than from the
// values in force, so a text dropped from the template between two fetches returns to its built-in
// form.
bool ConfigService::applyParameters(const QString &generalJson, const QString &secretsJson,
                                    const QString &appJson, QString *error)
{
    QJsonObject generalObject;
    QJsonObject secretsObject;
    QJsonObject appObject;
    QString decodeError;
    if (!JsonReader::decodeObject(generalJson, &generalObject, &decodeError)) {
        *error = QStringLiteral("general_config is ") + decodeError;
        return false;
    }
    if (!JsonReader::decodeObject(secretsJson, &secretsObject, &decodeError)) {
        *error = QStringLiteral("secrets_config is ") + decodeError;
        return false;
    }
    if (!JsonReader::decodeObject(appJson, &appObject, &decodeError)) {
        *error = QStringLiteral("app_config is ") + decodeError;
        return false;
    }
    // A text the template leaves out keeps its built-in value (a template without "watermark" must not
    // turn the default label into an empty one).
    const std::optional<ConfigGeneral> general =
        ConfigGeneral::fromJson(generalObject, error, m_defaults.general);
    if (!general)
        return false;
    const std::optional<ConfigSecrets> secrets =
        ConfigSecrets::fromJson(secretsObject, error, m_defaults.secrets);
    if (!secrets)
        return false;
    const std::optional<ConfigApp> app = ConfigApp::fromJson(appObject, error, m_defaults.app);
    if (!app)
        return false;
    // The records are stored just after the last check, and the signal follows the third
    // assignment, so listeners see no mix of old and new.
    m_general = *general;
    m_secrets = *secrets;
    m_app = *app;
    emit configChanged();
    return true;
}

// The hooks are optional: an unset one costs a debug line and the next still runs. The order is
// authentication, stock photos, watermark, then the signal.
void ConfigService::postInit()
{
    if (m_startAuth)
        m_startAuth();
    else
        m_console.debug(QStringLiteral("postInit: no authentication service to start"));
    if (m_startStockPhotos)
        m_startStockPhotos();
    else
        m_console.debug(QStringLiteral("postInit: no stock-photo service to start"));
    if (m_watermarkReceiver)
        m_watermarkReceiver(m_app.watermark);
    else
        m_console.debug(QStringLiteral("postInit: nobody takes the watermark"));
    emit postInitFinished();
}

// Works with no service registered, or while its display name is empty, by building the defaults
// again for their application name.
QString ConfigService::shownName()
{
    const ConfigService *config = ServiceRegistry::instance().find<ConfigService>();
    if (config && !config->displayName().isEmpty())
        return config->displayName();
    return ConfigDefaults::builtIn().general.app.name;
}

} // namespace vellumo
