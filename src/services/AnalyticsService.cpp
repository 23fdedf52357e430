/*
 * Passes named events and screen views on to a back end, or drops them. Events raised through
 * AnalyticsEvents arrive by two sinks set in onInit() and removed in onClose(); other callers use
 * the log methods. Both kinds pass the check in sending(), which needs start() to have run, so
 * what is logged earlier is dropped, not queued.
 */
#include "AnalyticsService.h"

#include "core/AnalyticsEvents.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "persistence/Persistence.h"

namespace vellumo {

namespace {

// Where no statistics back end is built in. Only the event's name is logged: search terms are the
// user's words.
class NullAnalyticsBackend : public AnalyticsBackend {
public:
    void setCollectionEnabled(bool) override {}
    void logEvent(const QString &name, const QVariantMap &) override
    {
        Console(QStringLiteral("AnalyticsService")).debug(QStringLiteral("event: ") + name);
    }
    void logScreenView(const QString &screenName) override
    {
        Console(QStringLiteral("AnalyticsService")).debug(QStringLiteral("screen view: ") + screenName);
    }
};

} // namespace

// A null back end is replaced by the logging one, so m_backend is used without null checks.
AnalyticsService::AnalyticsService(std::unique_ptr<AnalyticsBackend> backend, QObject *parent)
    : QObject(parent)
    , m_backend(backend ? std::move(backend) : std::make_unique<NullAnalyticsBackend>())
{
}

AnalyticsService::~AnalyticsService() = default;

AnalyticsService *AnalyticsService::to()
{
    return ServiceRegistry::instance().get<AnalyticsService>();
}

void AnalyticsService::onInit()
{
    AnalyticsEvents::setSink([this](const QString &name) {
        if (name == QLatin1String("login"))
            logSignIn();
        else if (name == QLatin1String("logout"))
            logSignOut();
        else
            logEvent(name);
    });
    AnalyticsEvents::setSearchSink([this](const QString &term) { logSearch(term); });
    // If the store is missing or not open yet, start() has to be called later, once the settings
    // can be read.
    const Persistence *store = ServiceRegistry::instance().find<Persistence>();
    if (store && store->isOpen())
        start();
}

void AnalyticsService::onClose()
{
    // The sinks capture this object, so they must be gone before it is destroyed.
    AnalyticsEvents::setSink({});
    AnalyticsEvents::setSearchSink({});
}

void AnalyticsService::start()
{
    if (m_started)
        return;
    // Set before the platform check, so started() is true on Windows and Linux as well, although
    // nothing is sent there.
    m_started = true;
    if (PlatformInfo::isWindowsLinux())
        return;
    const Persistence *store = ServiceRegistry::instance().find<Persistence>();
    // Without a store, collection stays off.
    m_collecting = store ? store->readAnalytics() : false;
    m_backend->setCollectionEnabled(m_collecting);
    // Has to follow the reading of the setting: send() tests m_collecting, so with the setting off
    // this event is dropped too.
    send(QStringLiteral("app_open"));
}

bool AnalyticsService::sending() const
{
    return m_started && m_collecting && !PlatformInfo::isWindowsLinux();
}

void AnalyticsService::send(const QString &name, const QVariantMap &parameters)
{
    if (!sending())
        return;
    m_backend->logEvent(name, parameters);
}

void AnalyticsService::logEvent(const QString &name)
{
    send(name);
}

void AnalyticsService::logSearch(const QString &term)
{
    send(QStringLiteral("search"), {{QStringLiteral("search_term"), term}});
}

void AnalyticsService::logSignIn()
{
    send(QStringLiteral("login"));
}

void AnalyticsService::logSignOut()
{
    send(QStringLiteral("logout"));
}

void AnalyticsService::logScreenView(const QString &route)
{
    // Screen views have their own back end call and do not go through send(), so the check is
    // repeated here.
    if (!sending())
        return;
    m_backend->logScreenView(route);
}

} // namespace vellumo
