// The stock photo service against a local fake of its API: the start-up photos and their cache, search,
// download reports, and every way a call can fail (error status, a body that is not JSON, a refused
// connection, a server that never answers), with the cache kept through each.
#include "FakeUnsplashServer.h"
#include "LogCapture.h"
#include "PhotosTestSupport.h"

#include "../services/ConfigFixtures.h"
#include "core/ServiceRegistry.h"
#include "services/ConfigDefaults.h"
#include "services/ConfigService.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace vellumo;
using testsupport::LogCapture;
using namespace std::chrono_literals;

namespace {

// Comparing parsed arrays ignores spacing. Text that is not JSON gives an empty array, so a broken
// cache fails the comparison with the expected photos instead of stopping the test.
QJsonArray decoded(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).array();
}

// The service hands out a variant list. Turning it back into JSON lets it be compared directly
// with the server's records.
QJsonArray photosOf(const UnsplashService &service)
{
    return QJsonArray::fromVariantList(service.stockPhotos());
}

} // namespace

// A typical test creates a fake server first and then an installation that points to it, so the
// installation is destroyed before the server it talks to. The service's init() only starts the
// fetch. The answer arrives while a QTRY macro runs the event loop. Photos, cache text, recorded
// requests and log lines are then compared. restart() stands for the next program start, and it
// shows the cache without fetching, which leaves init() to the test.
class TestUnsplashService : public QObject {
    Q_OBJECT

private:
    // Held as an optional so that each test gets a fresh capture, started in init() and ended in
    // cleanup().
    std::optional<LogCapture> m_log;

    // A first run against a working server: 30 photos fetched and cached.
    void runOnce(PhotosInstallation &installation, FakeUnsplashServer &server)
    {
        installation.service->init();
        QTRY_COMPARE(installation.service->stockPhotos().size(), 30);
        // There is no second wait here: once the photos are visible, the cache must already have
        // been written.
        QCOMPARE(decoded(installation.cache()), server.photos(30));
    }

private slots:
    // Redirects the standard locations to test directories, so that a run does not touch the
    // user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // The capture has to exist before the test body runs, because building an installation already
    // logs, for example that the cache is empty.
    void init() { m_log.emplace(); }
    void cleanup()
    {
        // Not one line may carry the access key.
        QCOMPARE(m_log->lineContainingAny({QLatin1String(PhotosInstallation::Key)}), QString());
        m_log.reset();
        // The registry is shared by the whole process. A ConfigService left behind by one test
        // would be found by the next, and would upset the "deployment only" row.
        ServiceRegistry::instance().clear();
    }

    void startUpPhotosComeWithTheThreeHeadersAndBecomeTheCache()
    {
        FakeUnsplashServer server;
        PhotosInstallation installation(server.address());
        // Connected before init() so that no change can be missed. The count must be one: the
        // whole answer arrives as a single change, not photo by photo.
        QSignalSpy changed(installation.service.get(), &UnsplashService::stockPhotosChanged);
        QVERIFY(m_log->has("UnsplashService: empty unsplash cache"));
        installation.service->init();
        QTRY_COMPARE(changed.size(), 1);

        const auto requests = server.requestsTo("random", "GET");
        QCOMPARE(requests.size(), 1);
        const auto &request = requests.first();
        QCOMPARE(request.path, QStringLiteral("/photos/random"));
        QCOMPARE(request.header("Accept-Version"), QByteArray("v1"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.header("Authorization"), QByteArray("Client-ID ") + PhotosInstallation::Key);
        QCOMPARE(request.query.queryItemValue("orientation"), QStringLiteral("landscape"));
        QCOMPARE(request.query.queryItemValue("count"), QStringLiteral("30"));
        // The start-up photos are chosen by orientation alone, so the query item has to be absent
        // rather than empty.
        QVERIFY(!request.query.hasQueryItem("query"));

        QCOMPARE(photosOf(*installation.service), server.photos(30));
        // Written as received: every field of every record, not only those the strip reads.
        QCOMPARE(decoded(installation.cache()), server.photos(30));
        QVERIFY(installation.service->isConfigured());
    }

    void aRestartShowsTheCachedPhotosBeforeAnyCall()
    {
        FakeUnsplashServer server;
        PhotosInstallation installation(server.address());
        runOnce(installation, server);
        // Forgets the requests of the first run, so that the final check covers the restart alone.
        server.clear();
        installation.restart(server.address());
        QCOMPARE(photosOf(*installation.service), server.photos(30));
        QVERIFY(server.requests().isEmpty());
    }

    void theCacheWaitsForTheSettingsBox()
    {
        // At start the service is registered before the settings box is opened.
        FakeUnsplashServer server;
        PhotosInstallation installation(server.address());
        runOnce(installation, server);
        installation.stop();
        // The argument keeps the settings box closed. The cache cannot be read yet, so no photos
        // are expected although they were saved.
        installation.start(false);
        QVERIFY(installation.service->stockPhotos().isEmpty());
        // Drops what the start itself logged, so that the check for the empty-cache line concerns
        // only the opening of the box.
        m_log->clear();
        installation.openBox();
        QCOMPARE(photosOf(*installation.service), server.photos(30));
        QVERIFY(!m_log->has("UnsplashService: empty unsplash cache"));
    }

    // The first column selects how the server is made to fail, and the second is the exact text
    // expected in the log after the service's name.
    void aFailedStartUpKeepsTheCache_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("logged");
        QTest::newRow("error status") << "status"
                                      << R"(unsplash error: {"errors":["Rate Limit Exceeded"]})";
        QTest::newRow("not JSON") << "html"
                                  << "unsplash error: <html><body>Bad gateway</body></html>";
        QTest::newRow("refused connection (restart without the server)")
            << "refused"
            << "unsplash error: Connection refused";
        QTest::newRow("30 s of silence, 300 ms time-out") << "silent"
                                                          << "unsplash error: no response within 300 ms";
    }
    void aFailedStartUpKeepsTheCache()
    {
        QFETCH(QString, failure);
        QFETCH(QString, logged);
        FakeUnsplashServer server;
        PhotosInstallation installation(server.address());
        runOnce(installation, server);
        // The raw text is kept as well as the photos, because the last comparison asks for an
        // unchanged cache and not just an equivalent one.
        const QString cached = installation.cache();
        const QJsonArray photos = server.photos(30);

        QString address = server.address();
        if (failure == "status")
            server.answer("random", 403, R"({"errors":["Rate Limit Exceeded"]})");
        else if (failure == "html")
            server.answer("random", 200, "<html><body>Bad gateway</body></html>", "text/html");
        else if (failure == "refused")
            address = PhotosInstallation::refusingAddress();
        else if (failure == "silent") {
            server.silent();
            address = server.address();
            // Set before restart() so that the restarted service works with it. The server stays
            // silent far longer than the test is prepared to wait.
            installation.timeout = 300ms;
        }
        installation.restart(address);
        // init() has not run yet, so these photos can only come from the cache.
        QCOMPARE(photosOf(*installation.service), photos);
        m_log->clear();
        installation.service->init();
        // All four failures are reported asynchronously. The limit is raised from the macro's
        // default of 5 s to 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(m_log->anyStartsWith("UnsplashService: unsplash error: "), 10000);
        if (!logged.isEmpty())
            QVERIFY2(m_log->has("UnsplashService: " + logged), qPrintable(m_log->lines().join('\n')));
        // The cached photos stay on show and the cache is untouched.
        QCOMPARE(photosOf(*installation.service), photos);
        QCOMPARE(installation.cache(), cached);
        // One failed call must give one error line, with no repeats.
        QVERIFY(m_log->lines(LogCapture::Level::Error).filter("unsplash error").size() == 1);
    }

    void searchAsksForTheQueryAndReturnsTheRecords()
    {
        FakeUnsplashServer server;
        PhotosInstallation installation(server.address());
        installation.service->init();
        // The start-up request has to arrive before the list is cleared. Otherwise it could be
        // recorded afterwards and be taken for the search's request.
        QTRY_COMPARE(server.requestsTo("random").size(), 1);
        server.clear();

        // Empty until the callback runs, which tells "no answer yet" from an answer of either
        // kind. The callback writes to it by reference, so it has to outlive the search.
        std::optional<UnsplashService::PhotosResult> result;
        installation.service->search("Abstract Backgrounds", [&](const auto &r) { result = r; });
        QTRY_VERIFY(result.has_value());
        // A result holds either the records or an error text. Checking which one first gives a
        // plain test failure, where std::get would throw on the wrong kind.
        QVERIFY(std::holds_alternative<QJsonArray>(*result));
        QCOMPARE(std::get<QJsonArray>(*result), server.photos(30, "Abstract Backgrounds"));
        const auto request = server.requestsTo("random").value(0);
        QCOMPARE(request.query.queryItemValue("query"), QStringLiteral("Abstract Backgrounds"));
        QCOMPARE(request.query.queryItemValue("count"), QStringLiteral("30"));
        QVERIFY(!request.query.hasQueryItem("orientation"));
        QCOMPARE(request.header("Authorization"), QByteArray("Client-ID ") + PhotosInstallation::Key);

        // A failed search reports the body and leaves the cache to its caller.
        server.answer("random", 500, R"({"errors":["boom"]})");
        // Without this the wait below would end at once on the result of the first search.
        result.reset();
        installation.service->search("sea", [&](const auto &r) { result = r; });
        QTRY_VERIFY(result.has_value());
        QCOMPARE(std::get<QString>(*result), QStringLiteral(R"({"errors":["boom"]})"));
    }

    void trackReportsTheDownload()
    {
        FakeUnsplashServer server;
        PhotosInstallation installation(server.address());
        installation.service->init();
        QTRY_COMPARE(installation.service->stockPhotos().size(), 30);
        // The first record of the fake has the id "ph0", which is why the path expected below is
        // "/photos/ph0/download".
        const QJsonObject photo = server.photos(1).first().toObject();
        installation.service->track(photo);
        QTRY_COMPARE(server.requestsTo("download").size(), 1);
        const auto request = server.requestsTo("download").first();
        QCOMPARE(request.path, QStringLiteral("/photos/ph0/download"));
        QCOMPARE(request.header("Accept-Version"), QByteArray("v1"));
        QCOMPARE(request.header("Authorization"), QByteArray("Client-ID ") + PhotosInstallation::Key);
        // The answer to a successful report is logged too, so this line also shows that the reply
        // has been read.
        QTRY_VERIFY(m_log->anyStartsWith(R"(UnsplashService: track: {"url":)"));

        // A failed report is only logged.
        server.answer("download", 404, R"({"errors":["Could not find Photo"]})");
        installation.service->track(photo);
        QTRY_VERIFY(m_log->has(R"(UnsplashService: track: {"errors":["Could not find Photo"]})"));
    }

    void trackNeverSendsTheKeyOffTheServicePath()
    {
        // The id comes from the service's answer: one that would lead elsewhere is not followed.
        FakeUnsplashServer server;
        PhotosInstallation installation(server.address());
        installation.service->init();
        QTRY_COMPARE(server.requestsTo("random").size(), 1);
        QJsonObject photo = server.photos(1).first().toObject();
        // Placed after "/photos/" and normalized, this id would lead to "/images/x/download". The
        // fake serves images as well, so both kinds of request are checked at the end.
        photo.insert("id", "../../images/x");
        installation.service->track(photo);
        QTRY_VERIFY(m_log->anyStartsWith("UnsplashService: track: not a photo id"));
        // That nothing was sent cannot be waited for. The pause gives a stray request time to
        // reach the server before the lists are checked.
        QTest::qWait(100);
        QVERIFY(server.requestsTo("download").isEmpty());
        QVERIFY(server.requestsTo("image").isEmpty());
    }

    void withoutAKeyNothingIsRequested()
    {
        FakeUnsplashServer server;
        PhotosInstallation installation(server.address());
        // Runs once with a key first, so that there are cached photos for the service to withdraw.
        runOnce(installation, server);
        installation.setKey("");
        installation.restart(server.address());
        server.clear();
        // The spy is attached after the restart, when the service already has no key. Its state
        // does not change from then on, so no signal is expected.
        QSignalSpy configured(installation.service.get(), &UnsplashService::configuredChanged);
        installation.service->init();
        installation.service->init(); // the configuration is applied again
        // Only the built-in photos are offered: the cached stock photos go.
        QVERIFY(installation.service->stockPhotos().isEmpty());
        QVERIFY(!installation.service->isConfigured());
        QVERIFY(!installation.service->unavailableReason().isEmpty());
        // init() ran twice above, yet the missing key may be reported only once.
        QCOMPARE(m_log->lines().filter("no access key").size(), 1);
        std::optional<UnsplashService::PhotosResult> result;
        installation.service->search("x", [&](const auto &r) { result = r; });
        // There is no wait here: without a key the callback must have run before search()
        // returned.
        QVERIFY(result && std::holds_alternative<QString>(*result));
        installation.service->track(server.photos(1).first().toObject());
        QTest::qWait(100);
        QVERIFY(server.requests().isEmpty());
        QCOMPARE(configured.size(), 0);
    }

    void aBaseAddressThatWouldExposeTheKeyIsNotUsed()
    {
        // No server is started, since the address is turned down before a request could be made.
        PhotosInstallation installation("http://api.unsplash.example");
        installation.service->init();
        QVERIFY(!installation.service->isConfigured());
        QVERIFY(m_log->anyStartsWith("UnsplashService: the stock photo service address must use HTTPS"));
    }

    void aDamagedCacheIsIgnored_data()
    {
        QTest::addColumn<QString>("cache");
        QTest::addColumn<QString>("logged");
        QTest::newRow("empty") << ""
                               << "UnsplashService: empty unsplash cache";
        // The expected text stops at the colon because the parser's own message follows it, so the
        // log is matched by its start.
        QTest::newRow("not JSON") << "[{\"id\":"
                                  << "UnsplashService: the unsplash cache is ignored: not JSON: ";
        QTest::newRow("object") << "{\"id\":\"a\"}"
                                << "UnsplashService: the unsplash cache is ignored: not a JSON array";
        QTest::newRow("not records")
            << "[\"a\",1]"
            << "UnsplashService: the unsplash cache is ignored: element 0 is not a photo record";
    }
    void aDamagedCacheIsIgnored()
    {
        QFETCH(QString, cache);
        QFETCH(QString, logged);
        // The refusing address does the job of a server here, as the test never calls init() and
        // reads only the cache.
        PhotosInstallation installation(PhotosInstallation::refusingAddress());
        // Written after the installation has been built, so the service has not seen this text.
        // The explicit loadCache() below is what reads it.
        installation.persistence->writeUnsplashCache(cache);
        m_log->clear();
        installation.service->loadCache();
        QVERIFY(installation.service->stockPhotos().isEmpty());
        QVERIFY2(m_log->anyStartsWith(logged), qPrintable(m_log->lines().join('\n')));
        // Ignoring a damaged cache does not erase or rewrite it.
        QCOMPARE(installation.cache(), cache);
    }

    void keysComeFromTheConfigurationBeforeTheDeployment_data()
    {
        QTest::addColumn<bool>("withConfiguration");
        QTest::addColumn<QString>("remoteKey");
        QTest::addColumn<QString>("expected");
        QTest::newRow("deployment only") << false << ""
                                         << "deployment-key";
        QTest::newRow("configuration's key wins") << true << "remote-key"
                                                  << "remote-key";
        QTest::newRow("empty configuration key keeps the deployment's") << true << ""
                                                                        << "deployment-key";
    }
    void keysComeFromTheConfigurationBeforeTheDeployment()
    {
        QFETCH(bool, withConfiguration);
        QFETCH(QString, remoteKey);
        QFETCH(QString, expected);
        qputenv("VELLUMO_UNSPLASH_ACCESS_KEY", "deployment-key");
        qputenv("VELLUMO_UNSPLASH_API_BASE", "http://127.0.0.1:9");
        // A failed check returns from the slot at once. The guard still removes the variables
        // then, so they cannot reach the next row or test.
        const auto restore = qScopeGuard([] {
            qunsetenv("VELLUMO_UNSPLASH_ACCESS_KEY");
            qunsetenv("VELLUMO_UNSPLASH_API_BASE");
        });
        if (withConfiguration) {
            // Registers only a factory. The service is built on the first get() below, which is
            // also where the parameters are applied.
            ServiceRegistry::instance().registerLazy<ConfigService>(
                [] { return std::make_unique<ConfigService>(ConfigDefaults::builtIn()); });
            QString error;
            QVERIFY(ServiceRegistry::instance().get<ConfigService>()->applyParameters(
                fixtures::text(fixtures::general()),
                fixtures::text(fixtures::with(fixtures::secrets(), "unsplash.accessKey", remoteKey)),
                fixtures::text(fixtures::app()), &error));
        }
        const UnsplashService::Settings settings = UnsplashService::configuredSettings();
        QCOMPARE(settings.accessKey, expected);
        // The base address comes from the environment in all three rows, even when a configuration
        // has been applied and supplies the key.
        QCOMPARE(settings.baseAddress, QStringLiteral("http://127.0.0.1:9"));
    }

    void initRunsOnceTheConfigurationIsApplied()
    {
        FakeUnsplashServer server;
        // Registered before the installation is built, so that the photo service finds a
        // configuration it has to wait for.
        ServiceRegistry::instance().registerLazy<ConfigService>(
            [] { return std::make_unique<ConfigService>(ConfigDefaults::builtIn()); });
        PhotosInstallation installation(server.address());
        // Gives a premature fetch time to show up. Only then does the empty request list mean that
        // the service is waiting.
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());
        // The test never calls the photo service's init() itself: finishing the configuration has
        // to trigger the fetch.
        ServiceRegistry::instance().get<ConfigService>()->postInit();
        QTRY_COMPARE(server.requestsTo("random").size(), 1);
        QTRY_COMPARE(installation.service->stockPhotos().size(), 30);
    }
};

QTEST_MAIN(TestUnsplashService)

#include "tst_unsplash_service.moc"
