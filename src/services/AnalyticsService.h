#pragma once

#include "core/Console.h"
#include "core/Service.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace vellumo {

// The analytics back end of macOS, iOS and Android (the mobile back end's statistics). None is built
// for the desktop systems here; the null one only logs the event names. Tests install a recording one.
class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    virtual void setCollectionEnabled(bool enabled) = 0;
    virtual void logEvent(const QString &name, const QVariantMap &parameters) = 0;
    virtual void logScreenView(const QString &screenName) = 0;
};

// Sends named usage events and screen views to the analytics back end, while the user allows it. On
// Windows and Linux it sends nothing at all, whatever the "analytics" setting. The setting is handed to
// the back end once per start, when the settings have been read; a change takes effect at the next start.
// Callers below the application layer name their events through AnalyticsEvents, whose sink this is.
class AnalyticsService : public QObject, public Service {
    Q_OBJECT

public:
    explicit AnalyticsService(std::unique_ptr<AnalyticsBackend> backend = nullptr, QObject *parent = nullptr);
    ~AnalyticsService() override;

    static AnalyticsService *to();

    // Becomes the sink of AnalyticsEvents; starts at once when the settings are already open.
    void onInit() override;
    void onClose() override;
    // Hands the "analytics" setting to the back end as its collection switch and sends "app_open". Runs
    // once, after the settings box is open (a switch read before would always be the default).
    void start();
    bool started() const { return m_started; }

    void logEvent(const QString &name);
    // The standard "search" event with "search_term".
    void logSearch(const QString &term);
    // The standard "login" event (no method) and "logout".
    void logSignIn();
    void logSignOut();
    // A screen view named after the route that became visible.
    void logScreenView(const QString &route);

private:
    bool sending() const;
    void send(const QString &name, const QVariantMap &parameters = {});

    std::unique_ptr<AnalyticsBackend> m_backend;
    bool m_started = false;
    bool m_collecting = false;
    Console m_console{QStringLiteral("AnalyticsService")};
};

} // namespace vellumo
