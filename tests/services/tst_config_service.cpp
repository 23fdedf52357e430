/*
 * Checks how the configuration service starts up, going from built-in defaults to the values its
 * source delivers. On Linux and Windows that source is a local fake functions server, whose
 * address travels through VELLUMO_FUNCTIONS_URL; on macOS and Android it is a canned
 * remote-configuration client handed to the constructor. A typical test prepares the source,
 * attaches a watermark receiver, calls init() and then looks at the values, the hand-overs and the
 * log. The platform override, the environment variable and the watermark list outlive a single
 * test, so init() and cleanup() reset them around each one.
 */
#include "ConfigFixtures.h"
#include "FakeFunctionsServer.h"
#include "LogCapture.h"

#include "core/PlatformInfo.h"
#include "services/ConfigService.h"
#include "services/FunctionsService.h"

#include <QMap>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace vellumo;
using Platform = PlatformInfo::Platform;
using testsupport::LogCapture;

namespace {

// Texts that must not turn up in a log line. A secret added to the fixtures needs its value here
// too, or a leak of it would go unnoticed.
const QStringList secretValues{"ACCESS-KEY-VALUE", "SECRET-KEY-VALUE", "PUBLIC-CLIENT-KEY", "SITE-KEY-VALUE",
                               "https://dsn.example/1"};

// The template travels as text inside the reply, not as a nested object: {"data":"{...}"}. Its
// three configs are text again inside it, so a reader has to parse JSON at each level.
QByteArray wrapped(const QJsonObject &root)
{
    return QJsonDocument(QJsonObject{{"data", fixtures::text(root)}}).toJson(QJsonDocument::Compact);
}

// The remote-configuration client of the other platforms, answering with canned parameters.
class FakeRemoteConfigClient : public RemoteConfigClient {
public:
    FakeRemoteConfigClient(bool ok, QMap<QString, QString> values)
        : m_ok(ok)
        , m_values(std::move(values))
    {
    }
    void setSettings(std::chrono::milliseconds fetchTimeout, std::chrono::milliseconds interval) override
    {
        settings = {fetchTimeout, interval};
    }
    // Calls back before it returns, which is why tests on these platforms can check results
    // straight after init(), without an event loop.
    void fetchAndActivate(FetchCallback done) override
    {
        ++fetches;
        done(m_ok, true, m_ok ? QString() : QStringLiteral("offline"));
    }
    // A key without a canned value gives a null string, as with the empty map of the offline test.
    QString getString(const QString &key) const override { return m_values.value(key); }

    // Fetch timeout first, then the interval, as last set. Both start at zero, so a client that
    // was never configured fails the comparison with 10000 ms.
    std::pair<std::chrono::milliseconds, std::chrono::milliseconds> settings{};
    int fetches = 0;

private:
    bool m_ok;
    QMap<QString, QString> m_values;
};

} // namespace

// Qt Test calls init() and cleanup() around each data row as well as around each plain test. One
// object serves them all, so members keep their contents unless init() clears them.
class TstConfigService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void emptyBeforeInit();
    void fetchFromFunctions_data();
    void fetchFromFunctions();
    void templateThatDoesNotDecode_data();
    void templateThatDoesNotDecode();
    void textsMissingFromTheTemplateKeepTheirBuiltInValue_data();
    void textsMissingFromTheTemplateKeepTheirBuiltInValue();
    void offlineStartWithoutAddress();
    void serverThatNeverAnswers();
    void postInitStartsDependentsInOrder();
    void otherPlatformsOffline();
    void otherPlatformsFetch();
    void fetchIsNotForWindowsLinux();

private:
    // Keeps the watermark texts the service hands on, as the start-up's receiver would.
    void receiveWatermark(ConfigService &service)
    {
        // Each hand-over is appended, so the list shows how often the service passed a text on as
        // well as which one. Attach it before init(), which may hand the text over before
        // returning.
        service.setWatermarkReceiver([this](const QString &text) { m_watermarks << text; });
    }
    void expectDefaults(const ConfigService &service);

    QStringList m_watermarks;
};

void TstConfigService::initTestCase()
{
    // Sends the QStandardPaths locations to test folders, so a run leaves the user's own settings
    // and caches alone.
    QStandardPaths::setTestModeEnabled(true);
}

void TstConfigService::init()
{
    // Linux is the starting point whatever machine runs the tests; a test for another platform
    // overrides it again before it builds its service.
    PlatformInfo::setOverride(Platform::Linux);
    m_watermarks.clear();
}

void TstConfigService::cleanup()
{
    // Done here and not at the end of the tests, because a failed QVERIFY or QCOMPARE returns
    // early from the test while cleanup() still runs.
    qunsetenv("VELLUMO_FUNCTIONS_URL");
    PlatformInfo::setOverride(std::nullopt);
}

// Shared check that no remote value got through. It needs receiveWatermark() beforehand, as it
// expects at least one hand-over. A failed check returns only from this helper: the calling test
// runs on, but is counted as failed.
void TstConfigService::expectDefaults(const ConfigService &service)
{
    const ConfigDefaults defaults = ConfigDefaults::builtIn();
    QVERIFY(service.general() == defaults.general);
    QVERIFY(service.app() == defaults.app);
    QVERIFY(service.secrets() == defaults.secrets);
    // Spelled out, since comparing with builtIn() alone would also pass if the built-in values
    // themselves had changed.
    QCOMPARE(service.displayName(), "Vellumo");
    // last() must not be called on an empty list, so this check comes first.
    QVERIFY(!m_watermarks.isEmpty());
    QCOMPARE(m_watermarks.last(), "Made in Vellumo");
}

void TstConfigService::emptyBeforeInit()
{
    // Defaults passed to the constructor stay hidden until init() runs. Only "enabled" is already
    // true at that point; the names and texts are empty.
    ConfigService service(ConfigDefaults::builtIn());
    QVERIFY(service.general() == ConfigGeneral{});
    QVERIFY(service.secrets() == ConfigSecrets{});
    QCOMPARE(service.app().enabled, true);
    QCOMPARE(service.app().watermark, QString());
    QCOMPARE(service.displayName(), QString());
}

void TstConfigService::fetchFromFunctions_data()
{
    // The reply may carry the template under "data" or under "result", and Windows takes the same
    // route as Linux.
    QTest::addColumn<Platform>("platform");
    QTest::addColumn<QString>("wrapper");
    QTest::newRow("linux, data") << Platform::Linux << "data";
    QTest::newRow("linux, result") << Platform::Linux << "result";
    QTest::newRow("windows, data") << Platform::Windows << "data";
}

void TstConfigService::fetchFromFunctions()
{
    QFETCH(Platform, platform);
    QFETCH(QString, wrapper);
    PlatformInfo::setOverride(platform);
    // Declared before the service and its functions client, so that it is destroyed after both.
    FakeFunctionsServer server;
    server.respond(200, QJsonDocument(QJsonObject{{wrapper, fixtures::text(fixtures::root())}}).toJson());
    qputenv("VELLUMO_FUNCTIONS_URL", server.address().toUtf8());
    LogCapture log;

    // The service gets a plain pointer to this object, so it has to be declared first and thereby
    // outlive the service.
    FunctionsService functions;
    ConfigService service(ConfigDefaults::builtIn(), &functions);
    receiveWatermark(service);
    // A spy records only what is emitted after its creation, so it has to exist before init().
    QSignalSpy postInits(&service, &ConfigService::postInitFinished);
    bool done = false;
    service.init([&done] { done = true; });
    QCOMPARE(service.displayName(), "Vellumo"); // the defaults while the call is out
    QVERIFY(!done);                             // start-up waits for the call
    // Runs the event loop, without which the reply could not arrive. The 20 seconds are an upper
    // limit, not a delay.
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);

    // One signal and one watermark for the whole start: filling in the defaults must not start the
    // dependents. Had it done so, the list below would read "Made in Vellumo", "Made remotely".
    QCOMPARE(postInits.count(), 1);
    QCOMPARE(service.displayName(), "Remote Vellumo");
    QCOMPARE(service.general().app.links.privacy, "https://vellumo.example/privacy");
    QCOMPARE(service.secrets().unsplash.accessKey, "ACCESS-KEY-VALUE");
    QCOMPARE(service.app().watermark, "Made remotely");
    QCOMPARE(m_watermarks, QStringList{"Made remotely"});

    QVERIFY(log.has("ConfigService: populated! local: true"));
    QVERIFY(log.has("ConfigService: fetching..."));
    QVERIFY(log.has("ConfigService: remote config from functions synced"));
    // An empty result means that no captured line holds one of the secrets.
    QCOMPARE(log.lineContainingAny(secretValues), QString());
}

void TstConfigService::templateThatDoesNotDecode_data()
{
    // Each row spoils one config and leaves the others valid, so that a pass shows the template
    // being refused as a whole. The reason has to name the config and, where one is at fault, the
    // key.
    QTest::addColumn<QJsonObject>("root");
    QTest::addColumn<QString>("reason");
    QTest::newRow("app_config is not JSON")
        << fixtures::root(fixtures::text(fixtures::general()), fixtures::text(fixtures::secrets()),
                          "{not json")
        << "app_config is not JSON";
    QTest::newRow("app_config without enabled")
        << fixtures::root(fixtures::text(fixtures::general()), fixtures::text(fixtures::secrets()),
                          fixtures::text(QJsonObject{{"watermark", "W"}}))
        << "\"app_config.enabled\" is missing";
    // A QJsonObject drops a key that is set to Undefined, so this is a missing key and not a null
    // one.
    QTest::newRow("general_config without developer")
        << fixtures::root(
               fixtures::text(fixtures::with(fixtures::general(), "developer", QJsonValue::Undefined)))
        << "\"general_config.developer\" is missing";
    // The key is there but holds a number, which has to be told apart from a missing key in the
    // message.
    QTest::newRow("secrets_config with a key of the wrong type")
        << fixtures::root(fixtures::text(fixtures::general()),
                          fixtures::text(fixtures::with(fixtures::secrets(), "unsplash.accessKey", 1)))
        << "\"secrets_config.unsplash.accessKey\" has the wrong type";
    // "[]" parses as JSON, so it gets past the check that the first row fails and is stopped by
    // the one for an object.
    QTest::newRow("secrets_config is a list")
        << fixtures::root(fixtures::text(fixtures::general()), "[]") << "secrets_config is not a JSON object";
}

void TstConfigService::templateThatDoesNotDecode()
{
    QFETCH(QJsonObject, root);
    QFETCH(QString, reason);
    FakeFunctionsServer server;
    // The call itself succeeds with status 200; only the contents are bad. That is why the log
    // must say "error reading" here, while a failed call says "error fetching".
    server.respond(200, wrapped(root));
    qputenv("VELLUMO_FUNCTIONS_URL", server.address().toUtf8());
    LogCapture log;

    FunctionsService functions;
    ConfigService service(ConfigDefaults::builtIn(), &functions);
    receiveWatermark(service);
    QSignalSpy postInits(&service, &ConfigService::postInitFinished);
    bool done = false;
    service.init([&done] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);

    // Nothing of the template is taken, the defaults stay and the dependent services still start.
    expectDefaults(service);
    QCOMPARE(postInits.count(), 1);
    const QString failure = log.lineContainingAny({"failed to fetch from functions: "});
    QVERIFY2(
        failure.startsWith("ConfigService: failed to fetch from functions: error reading remote config: "),
        qPrintable(failure));
    QVERIFY2(failure.contains(reason), qPrintable(failure));
    QVERIFY(!log.has("ConfigService: remote config from functions synced"));
    // The message about a bad key may name its path but must not quote values from the template.
    QCOMPARE(log.lineContainingAny(secretValues), QString());
}

void TstConfigService::textsMissingFromTheTemplateKeepTheirBuiltInValue_data()
{
    // A missing or null text falls back to the built-in one, while an empty text counts as given.
    // "enabled" stays in each app_config, because a template without it is refused altogether.
    QTest::addColumn<QJsonObject>("root");
    QTest::addColumn<QString>("watermark");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("redirectScheme");
    const QString general = fixtures::text(fixtures::general());
    const QString secrets = fixtures::text(fixtures::secrets());
    QTest::newRow("app_config without watermark")
        << fixtures::root(general, secrets, fixtures::text(QJsonObject{{"enabled", true}}))
        << "Made in Vellumo"
        << "Remote Vellumo"
        << "vellumo";
    QTest::newRow("watermark null") << fixtures::root(general, secrets,
                                                      fixtures::text(QJsonObject{
                                                          {"enabled", true}, {"watermark", QJsonValue()}}))
                                    << "Made in Vellumo"
                                    << "Remote Vellumo"
                                    << "vellumo";
    QTest::newRow("an empty watermark is taken as given")
        << fixtures::root(general, secrets, fixtures::text(QJsonObject{{"enabled", true}, {"watermark", ""}}))
        << ""
        << "Remote Vellumo"
        << "vellumo";
    // Drops one text from each of two configs at once. The watermark still comes from the fixture,
    // which shows that the fallback works text by text and not for the whole template.
    QTest::newRow("general_config without the name, secrets without the scheme")
        << fixtures::root(
               fixtures::text(fixtures::with(fixtures::general(), "app.name", QJsonValue::Undefined)),
               fixtures::text(
                   fixtures::with(fixtures::secrets(), "supabase.redirect.scheme", QJsonValue::Undefined)))
        << "Made remotely"
        << "Vellumo" << ConfigDefaults::builtIn().secrets.supabase.redirect.scheme;
}

void TstConfigService::textsMissingFromTheTemplateKeepTheirBuiltInValue()
{
    QFETCH(QJsonObject, root);
    QFETCH(QString, watermark);
    QFETCH(QString, displayName);
    QFETCH(QString, redirectScheme);
    FakeFunctionsServer server;
    server.respond(200, wrapped(root));
    qputenv("VELLUMO_FUNCTIONS_URL", server.address().toUtf8());

    FunctionsService functions;
    ConfigService service(ConfigDefaults::builtIn(), &functions);
    receiveWatermark(service);
    bool done = false;
    service.init([&done] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);

    QCOMPARE(service.app().watermark, watermark);
    // The receiver gets the final text once, so a built-in watermark is filled in before the
    // hand-over.
    QCOMPARE(m_watermarks, QStringList{watermark});
    QCOMPARE(service.displayName(), displayName);
    QCOMPARE(service.secrets().supabase.redirect.scheme, redirectScheme);
    // What the template does give is taken.
    QCOMPARE(service.secrets().unsplash.accessKey, "ACCESS-KEY-VALUE");
}

void TstConfigService::offlineStartWithoutAddress()
{
    // Clears an address that may come from the environment the tests were started in; cleanup()
    // has not run yet if this test is run on its own.
    qunsetenv("VELLUMO_FUNCTIONS_URL");
    LogCapture log;
    FunctionsService functions;
    ConfigService service(ConfigDefaults::builtIn(), &functions);
    receiveWatermark(service);
    QSignalSpy postInits(&service, &ConfigService::postInitFinished);
    bool done = false;
    service.init([&done] { done = true; });
    // The callback has run inside init() itself. No event loop has turned since, so a version that
    // merely queued it would fail here.
    QVERIFY(done); // no address: nothing to wait for
    expectDefaults(service);
    QCOMPARE(postInits.count(), 1);
    QVERIFY(log.anyStartsWith("ConfigService: failed to fetch from functions: error fetching remote config: "
                              "failed-precondition: no functions address configured"));
}

void TstConfigService::serverThatNeverAnswers()
{
    FakeFunctionsServer server;
    server.silent();
    qputenv("VELLUMO_FUNCTIONS_URL", server.address().toUtf8());
    FunctionsService functions;
    // Short, so that the client gives up long before the test's own limit of 20 seconds.
    functions.setTimeout(std::chrono::milliseconds(200));
    ConfigService service(ConfigDefaults::builtIn(), &functions);
    receiveWatermark(service);
    LogCapture log;
    bool done = false;
    service.init([&done] { done = true; });
    // Checked before the event loop runs, to show that start-up really does wait for the call and
    // is released by the timeout.
    QVERIFY(!done);
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    expectDefaults(service);
    QVERIFY(log.has(
        "ConfigService: failed to fetch from functions: error fetching remote config: deadline-exceeded"));
}

void TstConfigService::postInitStartsDependentsInOrder()
{
    // Leaves out init() and any source: the texts go in through applyParameters() and postInit()
    // is called directly, so only the order of the dependents is under test.
    ConfigService service(ConfigDefaults::builtIn());
    QStringList started;
    service.setAuthStarter([&started] { started << "auth"; });
    service.setStockPhotosStarter([&started] { started << "stock"; });
    // Writes to the same list as the two starters, which is what makes the order among all three
    // visible.
    service.setWatermarkReceiver([&started](const QString &text) { started << "watermark:" + text; });
    QString error;
    QVERIFY(service.applyParameters(fixtures::text(fixtures::general()), fixtures::text(fixtures::secrets()),
                                    fixtures::text(fixtures::app()), &error));
    service.postInit();
    QCOMPARE(started, (QStringList{"auth", "stock", "watermark:Made remotely"}));
}

void TstConfigService::otherPlatformsOffline()
{
    PlatformInfo::setOverride(Platform::MacOS);
    LogCapture log;
    auto client = std::make_unique<FakeRemoteConfigClient>(false, QMap<QString, QString>{});
    // Ownership moves into the service below, so this pointer is taken first and is good only as
    // long as the service lives.
    FakeRemoteConfigClient *fake = client.get();
    ConfigService service(ConfigDefaults::builtIn(), nullptr, std::move(client));
    receiveWatermark(service);
    // Even with no delay the second fetch waits for the event loop, so the checks up to
    // QTRY_COMPARE see the first fetch alone.
    service.setRefetchDelay(std::chrono::milliseconds(0));
    QSignalSpy postInits(&service, &ConfigService::postInitFinished);
    bool done = false;
    service.init([&done] { done = true; });
    QVERIFY(done); // start-up does not wait on these platforms
    QCOMPARE(fake->settings.first, std::chrono::milliseconds(10000));
    // 20 * 60 * 1000 ms is twenty minutes.
    QCOMPARE(fake->settings.second, std::chrono::milliseconds(20 * 60 * 1000));
    // A failed fetch still counts as the end of start-up: postInit runs and the dependents get the
    // defaults.
    QCOMPARE(postInits.count(), 1);
    expectDefaults(service);
    QVERIFY(log.has("ConfigService: fetch error: offline"));
    // The second fetch, after the delay, runs postInit again.
    QTRY_COMPARE(postInits.count(), 2);
    QCOMPARE(fake->fetches, 2);
}

void TstConfigService::otherPlatformsFetch()
{
    PlatformInfo::setOverride(Platform::Android);
    LogCapture log;
    auto client = std::make_unique<FakeRemoteConfigClient>(
        true, QMap<QString, QString>{{"general_config", fixtures::text(fixtures::general())},
                                     {"secrets_config", fixtures::text(fixtures::secrets())},
                                     {"app_config", fixtures::text(fixtures::app())}});
    ConfigService service(ConfigDefaults::builtIn(), nullptr, std::move(client));
    receiveWatermark(service);
    // Keeps the second fetch out of this test; it would hand the watermark over again and break
    // the comparison with a single entry.
    service.setRefetchDelay(std::chrono::hours(1));
    service.init();
    QCOMPARE(service.displayName(), "Remote Vellumo");
    QCOMPARE(m_watermarks, QStringList{"Made remotely"});
    QVERIFY(log.has("ConfigService: fetch updated: true"));
    // "local: false" marks values that came from the client, where the defaults are logged with
    // "local: true".
    QVERIFY(log.has("ConfigService: populated! local: false"));
    QCOMPARE(log.lineContainingAny(secretValues), QString());
}

// The platform is still Linux from init(), where fetch() has no client to ask. It must only log
// and leave postInit alone.
void TstConfigService::fetchIsNotForWindowsLinux()
{
    LogCapture log;
    ConfigService service(ConfigDefaults::builtIn());
    receiveWatermark(service);
    QSignalSpy postInits(&service, &ConfigService::postInitFinished);
    service.fetch();
    QVERIFY(log.has("ConfigService: Not Supported"));
    QCOMPARE(postInits.count(), 0);
}

// Builds a QCoreApplication, enough for the event loop and network, so the tests run without a
// display.
QTEST_GUILESS_MAIN(TstConfigService)
#include "tst_config_service.moc"
