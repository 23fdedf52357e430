#include "TelemetryInstallation.h"

#include "core/AnalyticsEvents.h"
#include "services/AnalyticsService.h"

#include <QTest>

using namespace vellumo;
using P = PlatformInfo::Platform;

namespace {

// What reached the back end, in order: "event name {parameters}", "screen: route", "collection: on/off".
struct RecordingBackend : AnalyticsBackend {
    QStringList *calls;
    explicit RecordingBackend(QStringList *list)
        : calls(list)
    {
    }
    void setCollectionEnabled(bool enabled) override
    {
        calls->append(QStringLiteral("collection: ") + (enabled ? "on" : "off"));
    }
    void logEvent(const QString &name, const QVariantMap &parameters) override
    {
        QString line = name;
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            line += QStringLiteral(" %1=%2").arg(it.key(), it.value().toString());
        calls->append(line);
    }
    void logScreenView(const QString &screenName) override
    {
        calls->append(QStringLiteral("screen: ") + screenName);
    }
};

} // namespace

// Usage statistics: nothing at all on Windows and Linux whatever the setting; elsewhere the setting read
// once per start decides, and the events of the table reach the back end with their parameters.
class TstAnalytics : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { AnalyticsEvents::setSink({}); }

    void perPlatformAndSetting_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QStringList>("calls");
        const QStringList none;
        const QStringList sent{"collection: on", "app_open", "export-desktop",   "search search_term=sunset",
                               "login",          "logout",   "screen: /settings"};
        QTest::newRow("windows, on") << int(P::Windows) << true << none;
        QTest::newRow("windows, off") << int(P::Windows) << false << none;
        QTest::newRow("linux, on") << int(P::Linux) << true << none;
        QTest::newRow("linux, off") << int(P::Linux) << false << none;
        QTest::newRow("android, on") << int(P::Android) << true << sent;
        QTest::newRow("android, off") << int(P::Android) << false << QStringList{"collection: off"};
        QTest::newRow("macos, on") << int(P::MacOS) << true << sent;
        QTest::newRow("macos, off") << int(P::MacOS) << false << QStringList{"collection: off"};
    }
    void perPlatformAndSetting()
    {
        QFETCH(int, platform);
        QFETCH(bool, allowed);
        QFETCH(QStringList, calls);
        TelemetryInstallation install{P(platform)};
        install.persistence()->analytics().setVal(allowed);
        QStringList recorded;
        auto *service = ServiceRegistry::instance().registerImmediate<AnalyticsService>(
            std::make_unique<AnalyticsService>(std::make_unique<RecordingBackend>(&recorded)));
        QVERIFY(service->started());
        // Callers below the application name their events through AnalyticsEvents.
        AnalyticsEvents::logEvent(QStringLiteral("export-desktop"));
        AnalyticsEvents::logSearch(QStringLiteral("sunset"));
        AnalyticsEvents::logEvent(QStringLiteral("login"));
        AnalyticsEvents::logEvent(QStringLiteral("logout"));
        service->logScreenView(QStringLiteral("/settings"));
        QCOMPARE(recorded, calls);
    }

    // A fresh installation on macOS sends nothing until the user allows it, and then from the next start.
    void macFreshInstallationAndLaterSwitch()
    {
        TelemetryInstallation install(P::MacOS);
        QVERIFY(!install.persistence()->readAnalytics());
        QStringList recorded;
        {
            AnalyticsService service(std::make_unique<RecordingBackend>(&recorded));
            service.onInit();
            service.logEvent(QStringLiteral("reset"));
            install.persistence()->analytics().setVal(true);
            service.logEvent(QStringLiteral("export-copy"));
            service.onClose();
        }
        QCOMPARE(recorded, QStringList{"collection: off"});
        recorded.clear();
        AnalyticsService next(std::make_unique<RecordingBackend>(&recorded));
        next.onInit();
        next.logEvent(QStringLiteral("export-copy"));
        next.onClose();
        QCOMPARE(recorded, QStringList({"collection: on", "app_open", "export-copy"}));
    }

    // Before the settings box is open the switch cannot be read: the service waits for start().
    void startsOnceTheSettingsAreOpen()
    {
        PlatformInfo::setOverride(P::Android);
        QStringList recorded;
        AnalyticsService service(std::make_unique<RecordingBackend>(&recorded));
        service.onInit();
        QVERIFY(!service.started());
        service.logEvent(QStringLiteral("reset"));
        QVERIFY(recorded.isEmpty());
        {
            TelemetryInstallation install(P::Android);
            service.start();
            service.start();
            service.logEvent(QStringLiteral("reset"));
        }
        service.onClose();
        QCOMPARE(recorded, QStringList({"collection: on", "app_open", "reset"}));
    }

    // Each keystroke in a search sends one "search" event.
    void searchPerKeystroke()
    {
        TelemetryInstallation install(P::Android);
        QStringList recorded;
        AnalyticsService service(std::make_unique<RecordingBackend>(&recorded));
        service.onInit();
        for (const char *text : {"s", "su", "sun"})
            AnalyticsEvents::logSearch(QString::fromLatin1(text));
        service.onClose();
        QCOMPARE(recorded.mid(2),
                 QStringList({"search search_term=s", "search search_term=su", "search search_term=sun"}));
    }
};

QTEST_MAIN(TstAnalytics)
#include "tst_analytics.moc"
