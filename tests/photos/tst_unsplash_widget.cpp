// The search sheet's controller and the strip's controller over the real service and a local fake of
// the stock photo API: what the sheet shows, searching, choosing a photo (loaded first, then the
// background, then the download report), and a photo that cannot be loaded.
#include "FakeUnsplashServer.h"
#include "LogCapture.h"
#include "PhotosTestSupport.h"

#include "app/background/ImageControlsController.h"
#include "app/background/UnsplashWidgetController.h"
#include "core/AnalyticsEvents.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "core/UIUtils.h"
#include "design/EditorController.h"
#include "media/BgUnsplashPhotosDefaultItems.h"
#include "media/ImageLoader.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace vellumo;
using testsupport::LogCapture;
using Status = UnsplashWidgetController::Status;

// Drives the strip's and the sheet's controllers through the real service, with a local server in
// place of the photo API. Photos go from the server to the service, from there by hand into the
// editor's session, and so to the strip. A chosen photo goes through the image loader before the
// editor's background changes. init builds this chain anew for a test and cleanup takes it down
// from the users to what they use. Network and loading steps finish later, so tests wait for
// results with QTRY and use a short fixed wait where nothing may happen.
class TestUnsplashWidget : public QObject {
    Q_OBJECT

private:
    std::optional<LogCapture> m_log;
    std::unique_ptr<FakeUnsplashServer> m_server;
    std::unique_ptr<PhotosInstallation> m_installation;
    std::unique_ptr<EditorController> m_editor;
    std::unique_ptr<ImageLoader> m_loader;
    std::unique_ptr<ImageControlsController> m_strip;
    QStringList m_searches;

    // Looked up on each call because restarting the installation replaces the service; a stored
    // pointer would be left dangling.
    UnsplashService *service() const { return m_installation->service.get(); }

    // The state an import leaves: an image over the first built-in photo.
    void importSomething()
    {
        // The text stands in for an image. It is enough for isReady, which is what the strip's
        // tiles depend on.
        m_editor->setMediaBytes("png bytes");
        m_editor->setMediaType(MediaType::File);
        m_editor->setBackgroundUrl(BgUnsplashPhotosDefaultItems::firstRegular());
        m_editor->setBackgroundType(BackgroundType::Url);
        QVERIFY(m_editor->isReady());
    }

    // A started service with 30 photos fetched and handed to the editor, as at start.
    void startService(int count = 30)
    {
        // init only starts the fetch, so the next line waits for the photos. The count has to
        // match what the server is set to answer.
        service()->init();
        QTRY_COMPARE(service()->stockPhotos().size(), count);
        // Nothing else in these tests passes the photos on to the editor, and the strip lists them
        // only after this step.
        m_editor->session()->setStockPhotos(service()->stockPhotos());
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Fixes the language, because a later test compares the snack bar's English text.
        Translations::instance().setLanguageCode(QStringLiteral("en"));
    }

    // The order follows the dependencies: the installation needs the server's address, and the
    // strip holds plain pointers to the editor and the loader.
    void init()
    {
        m_log.emplace();
        m_server = std::make_unique<FakeUnsplashServer>();
        m_installation = std::make_unique<PhotosInstallation>(m_server->address());
        m_editor = std::make_unique<EditorController>();
        m_loader = std::make_unique<ImageLoader>();
        m_strip = std::make_unique<ImageControlsController>(m_editor.get(), m_loader.get());
        m_searches.clear();
        AnalyticsEvents::setSearchSink([this](const QString &term) { m_searches << term; });
    }

    void cleanup()
    {
        // The sink is process-wide and its lambda writes to this object, so it is removed before
        // anything else goes.
        AnalyticsEvents::setSearchSink({});
        // The strip goes before the loader and the editor, whose pointers it holds.
        m_strip.reset();
        m_loader.reset();
        m_editor.reset();
        m_installation.reset();
        m_server.reset();
        // Makes sure, after each test, that the access key was not logged. It stands after the
        // teardown so that lines written while the service ends are included, and before the
        // capture is dropped.
        QCOMPARE(m_log->lineContainingAny({QLatin1String(PhotosInstallation::Key)}), QString());
        m_log.reset();
    }

    void theStripListsTheBuiltInPhotosThenTheFetchedOnes()
    {
        QCOMPARE(m_strip->items(), BgUnsplashPhotosDefaultItems::items());
        QSignalSpy changed(m_strip.get(), &ImageControlsController::itemsChanged);
        startService();
        // Handing over 30 photos is one change for the view, not 30.
        QCOMPARE(changed.size(), 1);
        const QVariantList items = m_strip->items();
        QCOMPARE(items.size(), 9 + 30);
        QCOMPARE(items.mid(0, 9), BgUnsplashPhotosDefaultItems::items());
        // The nine built-in photos take places 0 to 8, so place 9 is the first fetched one.
        const QVariantMap first = items.at(9).toMap();
        QCOMPARE(first.value("thumb").toString(), m_server->address() + "/images/ph0-thumb.jpg");
        QCOMPARE(first.value("regular").toString(), m_server->address() + "/images/ph0.jpg");
        QCOMPARE(first.value("tooltip").toString(), QStringLiteral("Maya Lindqvist"));
        QCOMPARE(first.value("name").toString(), QString());
    }

    // A record whose pictures are not remote addresses is dropped by itself: of the two records
    // one is left, which gives 9 + 1 tiles.
    void aRecordWithLocalPicturesIsNotOffered()
    {
        QJsonArray records = m_server->photos(2);
        QJsonObject bad = records.at(0).toObject();
        bad.insert("urls", QJsonObject{{"thumb", "file:///etc/passwd"}, {"regular", "file:///etc/passwd"}});
        records.replace(0, bad);
        m_editor->session()->setStockPhotos(records.toVariantList());
        QCOMPARE(m_strip->items().size(), 9 + 1);
    }

    void theTilesAreInertBeforeAnImport()
    {
        m_strip->choosePhoto(BgUnsplashPhotosDefaultItems::items().at(3).toMap().value("regular").toString());
        // Empty straight after the call, so the choice was refused at once and not queued until an
        // import.
        QCOMPARE(m_strip->pendingPhoto(), QString());
        // Leaves time for a late change to show up before the background is checked.
        QTest::qWait(100);
        QCOMPARE(m_editor->backgroundUrl(), QString());
        QCOMPARE(m_editor->backgroundType(), BackgroundType::None);
    }

    void choosingATileSetsTheBackgroundOnceThePhotoHasLoaded_data()
    {
        QTest::addColumn<bool>("builtIn");
        QTest::newRow("built-in photo") << true;
        QTest::newRow("fetched photo") << false;
    }
    void choosingATileSetsTheBackgroundOnceThePhotoHasLoaded()
    {
        QFETCH(bool, builtIn);
        startService();
        importSomething();
        // The import leaves an image background. Switching to a solid one first means that the
        // type seen at the end can only come from the choice.
        m_editor->setBackgroundType(BackgroundType::Solid);
        // Place 4 lies within the nine built-in photos; place 12 is the fetched photo with index
        // 3.
        const QString regular = m_strip->items().at(builtIn ? 4 : 12).toMap().value("regular").toString();
        m_strip->choosePhoto(regular);
        QTRY_COMPARE(m_editor->backgroundUrl(), regular);
        QCOMPARE(m_editor->backgroundType(), BackgroundType::Url);
        QCOMPARE(m_strip->pendingPhoto(), QString());
        // The picture is already in the loader's cache when the background names it, so the editor
        // does not have to wait for it.
        QVERIFY(!m_loader->cached(regular).isNull());
    }

    void aPhotoThatCannotBeLoadedLeavesTheBackground()
    {
        importSomething();
        const QString before = m_editor->backgroundUrl();
        // A connected listener is what UIUtils takes for a window that shows its requests.
        QSignalSpy dialogs(&UIUtils::instance(), &UIUtils::dialogRequested);
        QSignalSpy snackBars(&UIUtils::instance(), &UIUtils::snackBarRequested);
        QSignalSpy failed(m_strip.get(), &ImageControlsController::photoFailed);
        // The server has no such picture, so the load ends in an error.
        m_strip->choosePhoto(m_server->address() + "/images/missing.jpg");
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(m_editor->backgroundUrl(), before);
        QCOMPARE(m_editor->backgroundType(), BackgroundType::Url);
        QCOMPARE(snackBars.size(), 1);
        QCOMPARE(snackBars.first().at(0).toString(),
                 QStringLiteral("This photo could not be loaded. The background was not changed."));
        QCOMPARE(m_strip->pendingPhoto(), QString());
    }

    // The first photo is still loading when the second is chosen, and its late arrival must not
    // replace the newer choice.
    void aLaterChoiceWins()
    {
        importSomething();
        const QString slow = m_server->address() + "/images/ph7.jpg";
        const QString fast = BgUnsplashPhotosDefaultItems::items().at(2).toMap().value("regular").toString();
        m_strip->choosePhoto(slow);
        m_strip->choosePhoto(fast);
        QTRY_COMPARE(m_editor->backgroundUrl(), fast);
        // Waits until the overtaken load has ended, then a little longer for its handlers.
        // Checking earlier would prove nothing about a late result.
        QTRY_VERIFY(!m_loader->isLoading(slow));
        QTest::qWait(50);
        QCOMPARE(m_editor->backgroundUrl(), fast);
    }

    void theSheetOpensWithTheStripsPhotos()
    {
        startService();
        UnsplashWidgetController sheet(service(), m_strip.get());
        QCOMPARE(sheet.status(), Status::Success);
        QCOMPARE(sheet.results(), service()->stockPhotos());
    }

    void aSearchReplacesTheResultsAndTheCache()
    {
        startService();
        UnsplashWidgetController sheet(service(), m_strip.get());
        QSignalSpy status(&sheet, &UnsplashWidgetController::statusChanged);
        sheet.feelingLucky();
        // The status changes within the call, before any answer can arrive, and the search term is
        // reported at the same moment.
        QCOMPARE(sheet.status(), Status::Loading);
        QCOMPARE(m_searches, QStringList{"Abstract Backgrounds"});
        QTRY_COMPARE(sheet.status(), Status::Success);
        // The sheet was already at Success when the spy was attached, so the two changes are to
        // Loading and back to Success.
        QCOMPARE(status.size(), 2);
        const QJsonArray found = m_server->photos(30, "Abstract Backgrounds");
        QCOMPARE(QJsonArray::fromVariantList(sheet.results()), found);
        QCOMPARE(QJsonDocument::fromJson(m_installation->cache().toUtf8()).array(), found);
        QCOMPARE(m_server->requestsTo("random").last().query.queryItemValue("query"),
                 QStringLiteral("Abstract Backgrounds"));
        // The strip keeps the start-up photos until the next start.
        QCOMPARE(QJsonArray::fromVariantList(m_editor->session()->stockPhotos()), m_server->photos(30));
    }

    // Three ways to fail: an error status, a good status whose body is not JSON, and no server at
    // all. The sheet shows the same message for each.
    void aFailedSearchShowsEmptyResultAndKeepsTheCache_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("error status") << "status";
        QTest::newRow("not JSON") << "html";
        QTest::newRow("refused connection") << "refused";
    }
    void aFailedSearchShowsEmptyResultAndKeepsTheCache()
    {
        QFETCH(QString, failure);
        startService();
        const QString cached = m_installation->cache();
        // In the last case the server object is destroyed, which closes its port. The start-up
        // photos were fetched before that and stay available.
        if (failure == "status")
            m_server->answer("random", 401, R"({"errors":["OAuth error: The access token is invalid"]})");
        else if (failure == "html")
            m_server->answer("random", 200, "<p>maintenance</p>", "text/html");
        else
            m_server.reset();
        UnsplashWidgetController sheet(service(), m_strip.get());
        sheet.search("sea");
        QTRY_COMPARE(sheet.status(), Status::Error);
        QCOMPARE(sheet.message(), QStringLiteral("empty_result"));
        // The earlier photos stay in the sheet, so a failed search takes nothing away from the
        // user.
        QCOMPARE(sheet.results(), service()->stockPhotos());
        QCOMPARE(m_installation->cache(), cached);
        if (failure == "status")
            QVERIFY(m_log->has(
                R"(UnsplashWidgetController: {"errors":["OAuth error: The access token is invalid"]})"));
    }

    void withoutAKeyTheSheetSaysWhyItCannotSearch()
    {
        m_installation->setKey("");
        // The service works with a copy of the key made at its start, so the empty key counts only
        // after a restart.
        m_installation->restart(m_server->address());
        service()->init();
        UnsplashWidgetController sheet(service(), m_strip.get());
        QCOMPARE(sheet.status(), Status::Error);
        QCOMPARE(sheet.message(), QStringLiteral("unsplash_not_configured"));
        // The search must keep the message about the missing configuration instead of turning it
        // into "empty_result", and must not send a request.
        sheet.search("sea");
        QCOMPARE(sheet.status(), Status::Error);
        QCOMPARE(sheet.message(), QStringLiteral("unsplash_not_configured"));
        QTest::qWait(50);
        QVERIFY(m_server->requests().isEmpty());
        QCOMPARE(m_strip->items(), BgUnsplashPhotosDefaultItems::items());
    }

    void choosingACardSetsTheBackgroundAndReportsTheDownload()
    {
        startService();
        importSomething();
        UnsplashWidgetController sheet(service(), m_strip.get());
        sheet.choose(2);
        const QString regular = m_server->address() + "/images/ph2.jpg";
        // Checked without waiting: both addresses are logged during the call itself, before the
        // photo has loaded.
        QVERIFY(
            m_log->has("UnsplashWidgetController: thumb: " + m_server->address() + "/images/ph2-thumb.jpg"));
        QVERIFY(m_log->has("UnsplashWidgetController: regular: " + regular));
        QCOMPARE(m_log->lines(LogCapture::Level::Warning).filter("regular: ").size(), 1);
        QTRY_COMPARE(m_editor->backgroundUrl(), regular);
        QCOMPARE(m_editor->backgroundType(), BackgroundType::Url);
        // The report follows the change of background and is a request of its own, so it needs its
        // own wait.
        QTRY_COMPARE(m_server->requestsTo("download").size(), 1);
        QCOMPARE(m_server->requestsTo("download").first().path, QStringLiteral("/photos/ph2/download"));
    }

    void aCardWhosePhotoCannotBeLoadedReportsNoDownload()
    {
        QJsonArray records = m_server->photos(1);
        QJsonObject record = records.at(0).toObject();
        record.insert("urls", QJsonObject{{"thumb", m_server->address() + "/images/missing-thumb.jpg"},
                                          {"regular", m_server->address() + "/images/missing.jpg"}});
        // The server now answers with this single record, so startService is told to expect one
        // photo instead of 30.
        m_server->answer("random", 200, QJsonDocument(QJsonArray{record}).toJson());
        startService(1);
        importSomething();
        const QString before = m_editor->backgroundUrl();
        UnsplashWidgetController sheet(service(), m_strip.get());
        QSignalSpy failed(m_strip.get(), &ImageControlsController::photoFailed);
        sheet.choose(0);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(m_editor->backgroundUrl(), before);
        // A request that must not come cannot be waited for, so the test allows a short time and
        // then looks.
        QTest::qWait(50);
        QVERIFY(m_server->requestsTo("download").isEmpty());
    }

    void theBylineLinksToTheProfileWithTheReferral()
    {
        startService();
        UnsplashWidgetController sheet(service(), m_strip.get());
        QCOMPARE(sheet.profileLink(1),
                 QStringLiteral("https://unsplash.example/@tomas?utm_source=Vellumo&utm_medium=referral"));
        // An index past the last photo gives an empty link.
        QCOMPARE(sheet.profileLink(99), QString());
    }

    // Needs no fetched photos: 60 characters go in and 50 are kept.
    void theSearchTextIsCutAt50Characters()
    {
        UnsplashWidgetController sheet(service(), m_strip.get());
        sheet.setText(QString(60, QLatin1Char('a')));
        QCOMPARE(sheet.text().size(), 50);
    }
};

// Unlike a main without a GUI, this one creates a GUI application when Qt Gui is linked, which
// suits tests that load pictures.
QTEST_MAIN(TestUnsplashWidget)

#include "tst_unsplash_widget.moc"
