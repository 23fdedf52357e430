#pragma once

#include "ConfigApp.h"
#include "ConfigDefaults.h"
#include "ConfigGeneral.h"
#include "ConfigSecrets.h"
#include "RemoteConfigClient.h"
#include "core/Console.h"
#include "core/Service.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace vellumo {

class FunctionsService;

// The configuration the rest of the application reads: general information (display name, links),
// application texts (the default watermark) and service credentials. It starts from the built-in
// defaults and takes the back end's template when it arrives; then it starts the services that depend
// on it (postInit). On Windows and Linux the template comes from the "getRemoteConfig" function and
// start-up waits for it; elsewhere from the remote-configuration client, without waiting.
class ConfigService : public QObject, public Service {
    Q_OBJECT
    Q_PROPERTY(QString displayName READ displayName NOTIFY configChanged FINAL)
    Q_PROPERTY(QString watermark READ watermark NOTIFY configChanged FINAL)

public:
    using Hook = std::function<void()>;

    // defaults: the built-in configuration, copied in by init. functions: the callable-function client;
    // when null it is looked up in the service registry at the time of the fetch. client: the
    // remote-configuration client of the other platforms; the platform's own when null.
    explicit ConfigService(ConfigDefaults defaults, FunctionsService *functions = nullptr,
                           std::unique_ptr<RemoteConfigClient> client = nullptr, QObject *parent = nullptr);
    ~ConfigService() override;

    // Every text is "" and "enabled" is true until init runs.
    const ConfigGeneral &general() const { return m_general; }
    const ConfigApp &app() const { return m_app; }
    const ConfigSecrets &secrets() const { return m_secrets; }
    QString displayName() const { return m_general.app.name; }
    // The name the application shows: the configured display name, else the built-in one (also before
    // the configuration service exists).
    static QString shownName();
    QString watermark() const { return m_app.watermark; }

    // Fills the records from the built-in defaults, then fetches. done runs when start-up may go on: on
    // Windows and Linux once the function call has finished (at most its time-out), elsewhere at once.
    void init(std::function<void()> done = {});
    // The remote-configuration client's fetch (not on Windows and Linux). postInit runs afterwards in
    // every case.
    void fetch();
    // One "getRemoteConfig" call (Windows and Linux). On success the records are replaced; on failure
    // the built-in defaults stay. postInit runs in both cases, so the dependent services start and the
    // watermark is the configured one even offline. done runs after postInit.
    void fetchFromFunctions(std::function<void()> done = {});
    // Starts what depends on the configuration, in this order: authentication, stock photos, then hands
    // the configured watermark text on.
    void postInit();

    // What postInit starts is installed from outside: the configuration knows none of the services that
    // depend on it. Authentication installs its own start-up; no stock-photo service exists yet, so
    // nothing installs that one.
    void setAuthStarter(Hook hook) { m_startAuth = std::move(hook); }
    void setStockPhotosStarter(Hook hook) { m_startStockPhotos = std::move(hook); }
    // Receives the configured watermark text at every postInit; the start-up passes it to the editor.
    void setWatermarkReceiver(std::function<void(const QString &text)> receiver)
    {
        m_watermarkReceiver = std::move(receiver);
    }
    // Delay of the second fetch on the platforms that use the client; 3 seconds.
    void setRefetchDelay(std::chrono::milliseconds delay) { m_refetchDelay = delay; }

    // Replaces the three records from their JSON texts, all or nothing. False with *error set when one
    // of them does not decode into its record.
    bool applyParameters(const QString &generalJson, const QString &secretsJson, const QString &appJson,
                         QString *error);

signals:
    void configChanged();
    void postInitFinished();

private:
    ConfigDefaults m_defaults;
    FunctionsService *m_functions;
    std::unique_ptr<RemoteConfigClient> m_client;
    ConfigGeneral m_general;
    ConfigApp m_app;
    ConfigSecrets m_secrets;
    Hook m_startAuth;
    Hook m_startStockPhotos;
    std::function<void(const QString &text)> m_watermarkReceiver;
    std::chrono::milliseconds m_refetchDelay{3000};
    Console m_console{QStringLiteral("ConfigService")};
};

} // namespace vellumo
