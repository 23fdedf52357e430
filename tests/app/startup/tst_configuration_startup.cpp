/*
 * Runs loadConfiguration() without a server address, against a server that answers and against one
 * that stays silent. init() pretends to be on Linux and registers the services, the configuration
 * ones lazily, so a test can still set address and time-out before they are used. What was loaded
 * is read at two ends: the display name in ConfigService and the watermark text in
 * EditorController.
 */
#include "../services/ConfigFixtures.h"
#include "../services/FakeFunctionsServer.h"

#include "app/startup/ConfigurationStartup.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "design/EditorController.h"
#include "services/ConfigService.h"
#include "services/FunctionsService.h"

#include <QStandardPaths>
#include <QTest>

using namespace vellumo;

// Step 11 of the start-up: the configuration is loaded before the window, waiting on Windows and Linux
// for the back-end call but never past its time-out.
class TstConfigurationStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        PlatformInfo::setOverride(PlatformInfo::Platform::Linux);
        ServiceRegistry &registry = ServiceRegistry::instance();
        ConfigurationStartup::registerServices(registry);
        registry.registerImmediate<EditorController>();
    }
    void cleanup()
    {
        ServiceRegistry::instance().clear();
        qunsetenv("VELLUMO_FUNCTIONS_URL");
        PlatformInfo::setOverride(std::nullopt);
    }

    void registeredLazilyInOrder()
    {
        ServiceRegistry &registry = ServiceRegistry::instance();
        const QStringList order = registry.registrationOrder();
        QVERIFY(order.indexOf("FunctionsService") >= 0);
        QVERIFY(order.indexOf("FunctionsService") < order.indexOf("ConfigService"));
        // isBuilt() is asked before any get(), since a lookup would build the lazy service.
        QVERIFY(!registry.isBuilt<FunctionsService>());
        QVERIFY(!registry.isBuilt<ConfigService>());
    }

    // No address is set here, so both values stay at their built-in defaults and the call still
    // returns.
    void offlineStartKeepsDefaults()
    {
        ConfigurationStartup::loadConfiguration();
        ConfigService *config = ServiceRegistry::instance().get<ConfigService>();
        QCOMPARE(config->displayName(), "Vellumo");
        QCOMPARE(EditorController::to()->watermarkText(), "Made in Vellumo");
    }

    void waitsForTheAnswer()
    {
        FakeFunctionsServer server;
        server.respond(200, QJsonDocument(QJsonObject{{"data", fixtures::text(fixtures::root())}}).toJson());
        // The address must be in the environment before the configuration is loaded. cleanup()
        // removes it, so the other tests do not meet this server.
        qputenv("VELLUMO_FUNCTIONS_URL", server.address().toUtf8());
        ConfigurationStartup::loadConfiguration();
        // Returned only once the answer was in.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(ServiceRegistry::instance().get<ConfigService>()->displayName(), "Remote Vellumo");
        QCOMPARE(EditorController::to()->watermarkText(), "Made remotely");
    }

    void waitEndsAtTheTimeOut()
    {
        FakeFunctionsServer server;
        server.silent();
        qputenv("VELLUMO_FUNCTIONS_URL", server.address().toUtf8());
        // This lookup already builds FunctionsService, so the address is set before it. The short
        // limit of 200 ms keeps the test quick; when it runs out, the defaults must still stand.
        ServiceRegistry::instance().get<FunctionsService>()->setTimeout(std::chrono::milliseconds(200));
        ConfigurationStartup::loadConfiguration();
        QCOMPARE(ServiceRegistry::instance().get<ConfigService>()->displayName(), "Vellumo");
        QCOMPARE(EditorController::to()->watermarkText(), "Made in Vellumo");
    }

    void languageChoiceWithoutStoreIsKept()
    {
        // Without a settings store the choice still switches the language; it is only not remembered.
        ConfigurationStartup::connectLanguageStore();
        // The index counts from zero, so 2 is the third language of the list, German.
        Translations::instance().languages()->choose(2);
        QCOMPARE(Translations::instance().languageCode(), "de");
    }
};

QTEST_GUILESS_MAIN(TstConfigurationStartup)
#include "tst_configuration_startup.moc"
