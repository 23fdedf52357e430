/*
 * Runs ImageLoader against an HTTP server in the same process, so fetching, retrying, storing on
 * disk and decoding are tested end to end over the loopback interface. The handlers count requests
 * by path, and the tests compare those counts with the fetches they expect, while size and colour
 * tell which picture arrived. The server, the counters and the cache directory last for the whole
 * run, so a test either clears what it needs fresh or builds on an earlier one. Results arrive
 * through signals: the spies are attached before load is called, then waited on.
 */
#include "Images.h"
#include "media/ImageLoader.h"

#include <QDir>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vellumo;

namespace {
QByteArray pngOf(QColor color, QSize size = QSize(8, 6))
{
    return testsupport::pngBytes(size, color);
}
} // namespace

// A fake picture server on 127.0.0.1: counts requests per path; "/flaky" fails the first time,
// "/broken" always, "/garbage" answers with bytes that are no picture.
class TestImageLoader : public QObject {
    Q_OBJECT

    QHttpServer m_server;
    // Stays 0 until initTestCase has the server listening; address() gives a usable URL only after
    // that.
    quint16 m_port = 0;
    // Requests that reached the server, by path. value() gives 0 for a path that was not asked for
    // or was removed. The handlers run in the event loop of the test's own thread, so no lock is
    // needed.
    QHash<QString, int> m_hits;

    QString address(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }

    static QHttpServerResponse picture(const QByteArray &bytes)
    {
        QHttpServerResponse response("image/png", bytes);
        // 86400 seconds is one day: an HTTP cache may answer again from its copy for that long
        // without asking the server. The tests that expect no second request for a stored picture
        // finish well within it.
        response.addHeader("Cache-Control", "max-age=86400");
        return response;
    }

private slots:
    void initTestCase()
    {
        // Must come before the cache directory is asked for: test mode moves the QStandardPaths
        // locations away from the user's own, and the next line deletes a whole directory tree.
        QStandardPaths::setTestModeEnabled(true);
        QDir(ImageLoader::cacheDirectory()).removeRecursively();
        m_server.route("/red.png", [this] {
            ++m_hits[QStringLiteral("/red.png")];
            return picture(pngOf(Qt::red));
        });
        // The counter is raised before the comparison, so the first request sees 1 and gets a 503,
        // and the second sees 2 and gets the picture. Removing the counter would make the path
        // fail once more.
        m_server.route("/flaky.png", [this] {
            if (++m_hits[QStringLiteral("/flaky.png")] == 1)
                return QHttpServerResponse(QHttpServerResponse::StatusCode::ServiceUnavailable);
            return picture(pngOf(Qt::green, QSize(30, 20)));
        });
        m_server.route("/broken.png", [this] {
            ++m_hits[QStringLiteral("/broken.png")];
            return QHttpServerResponse(QHttpServerResponse::StatusCode::InternalServerError);
        });
        m_server.route("/missing.png", [this] {
            ++m_hits[QStringLiteral("/missing.png")];
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
        });
        m_server.route("/elsewhere.png", [this] {
            ++m_hits[QStringLiteral("/elsewhere.png")];
            return picture(pngOf(Qt::blue));
        });
        m_server.route("/garbage.png", [this] {
            ++m_hits[QStringLiteral("/garbage.png")];
            return QHttpServerResponse("image/png", QByteArray("not a picture"));
        });
        // Port 0 lets the system choose a free port, so two runs at once do not collide. The
        // returned number goes into address(); 0 means the server could not listen.
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
        QVERIFY(m_port != 0);
    }

    // Has to be the first test that asks for /red.png: it expects a count of exactly 1, and it
    // leaves the stored copy that the next test reads.
    void networkPictureArrivesDecoded()
    {
        ImageLoader loader;
        QSignalSpy loaded(&loader, &ImageLoader::loaded);
        QVERIFY(loader.load(address("/red.png")).isNull());
        QVERIFY(loader.isLoading(address("/red.png")));
        QVERIFY(loaded.wait(5000));
        // The signal carries the address as it was passed to load, then the decoded image.
        QCOMPARE(loaded.first().at(0).toString(), address("/red.png"));
        const QImage image = loaded.first().at(1).value<QImage>();
        QCOMPARE(image.size(), QSize(8, 6));
        QCOMPARE(image.pixel(3, 3), qRgb(255, 0, 0));
        QVERIFY(!loader.isLoading(address("/red.png")));
        // In memory now: given at once, nothing fetched.
        QCOMPARE(loader.load(address("/red.png")).size(), QSize(8, 6));
        QCOMPARE(loader.cached(address("/red.png")).size(), QSize(8, 6));
        QCOMPARE(m_hits.value("/red.png"), 1);
    }

    // The counter is not reset here, so it still holds the 1 from the test before. If this loader
    // went to the server it would become 2.
    void secondLoaderReadsTheDiskCache()
    {
        // Runs after the first load: a fresh loader (empty memory) finds the picture on disk.
        ImageLoader loader;
        QSignalSpy loaded(&loader, &ImageLoader::loaded);
        loader.load(address("/red.png"));
        QVERIFY(loaded.wait(5000));
        QCOMPARE(m_hits.value("/red.png"), 1);
        QVERIFY(!QDir(ImageLoader::cacheDirectory()).isEmpty());
    }

    // The 503 is followed by a second request that succeeds, which makes two hits. The failure in
    // between must not be announced, so the failed spy stays empty.
    void firstFailureThenSuccessOnRetry()
    {
        ImageLoader loader;
        QSignalSpy loaded(&loader, &ImageLoader::loaded);
        QSignalSpy failed(&loader, &ImageLoader::failed);
        loader.load(address("/flaky.png"));
        QVERIFY(loaded.wait(5000));
        QCOMPARE(failed.count(), 0);
        QCOMPARE(m_hits.value("/flaky.png"), 2);
        QCOMPARE(loaded.first().at(1).value<QImage>().size(), QSize(30, 20));
    }

    void givesUpAfterThreeRetries()
    {
        ImageLoader loader;
        QSignalSpy loaded(&loader, &ImageLoader::loaded);
        QSignalSpy failed(&loader, &ImageLoader::failed);
        loader.load(address("/broken.png"));
        // One wait covers all the attempts and the pauses between them, so it has to grow if the
        // pauses or maxRetries do.
        QVERIFY(failed.wait(5000));
        QCOMPARE(m_hits.value("/broken.png"), 1 + ImageLoader::maxRetries);
        QCOMPARE(loaded.count(), 0);
        QVERIFY(!loader.isLoading(address("/broken.png")));
    }

    // A failed address is not fetched again however often it is asked for (the canvas asks at every
    // frame), until the user asks for it once more; the server's refusal is not retried at all.
    void failedAddressIsNotFetchedAgain()
    {
        ImageLoader loader;
        QSignalSpy failed(&loader, &ImageLoader::failed);
        // Starts the count for this path at 0, so the 1 and the 2 below are this test's own
        // requests.
        m_hits.remove("/missing.png");
        loader.load(address("/missing.png"));
        QVERIFY(failed.wait(5000));
        QCOMPARE(m_hits.value("/missing.png"), 1);
        for (int i = 0; i < 20; ++i)
            QVERIFY(loader.load(address("/missing.png")).isNull());
        // Gives a stray request time to reach the server; without the pause the count could be
        // read before it arrived.
        QTest::qWait(300);
        QCOMPARE(m_hits.value("/missing.png"), 1);
        QCOMPARE(failed.count(), 1);
        QVERIFY(!loader.failure(address("/missing.png")).isEmpty());
        // Drops the remembered failure. Without it the next load would again return a null image
        // and fetch nothing, and the wait below would time out.
        loader.forget(address("/missing.png"));
        loader.load(address("/missing.png"));
        QVERIFY(failed.wait(5000));
        QCOMPARE(m_hits.value("/missing.png"), 2);
    }

    // Only the stored copy: the server is never asked, the stored picture is shown when there is one.
    void storedOnlyNeverAsksTheServer()
    {
        ImageLoader loader;
        QSignalSpy failed(&loader, &ImageLoader::failed);
        QSignalSpy loaded(&loader, &ImageLoader::loaded);
        m_hits.remove("/elsewhere.png");
        loader.load(address("/elsewhere.png"), ImageLoader::Reach::StoredOnly);
        // With nothing stored yet, the loader reports a failure instead of staying silent. That
        // failure does not block the plain load that follows, which needs no forget() first.
        QVERIFY(failed.wait(5000));
        QCOMPARE(m_hits.value("/elsewhere.png"), 0);
        // The user chooses it: fetched once, and from then on it is stored.
        loader.load(address("/elsewhere.png"));
        QVERIFY(loaded.wait(5000));
        QCOMPARE(m_hits.value("/elsewhere.png"), 1);
        // A new loader has nothing in memory, so the picture can come only from the stored copy,
        // and the count stays at 1.
        ImageLoader fresh;
        QSignalSpy freshLoaded(&fresh, &ImageLoader::loaded);
        fresh.load(address("/elsewhere.png"), ImageLoader::Reach::StoredOnly);
        QVERIFY(freshLoaded.wait(5000));
        QCOMPARE(m_hits.value("/elsewhere.png"), 1);
    }

    // The server answers with success, so the error lies in the bytes and asking again would not
    // help: one request, then a decoding error as the signal's second argument.
    void somethingThatIsNoPictureFailsWithoutRetrying()
    {
        ImageLoader loader;
        QSignalSpy failed(&loader, &ImageLoader::failed);
        loader.load(address("/garbage.png"));
        QVERIFY(failed.wait(5000));
        QCOMPARE(m_hits.value("/garbage.png"), 1);
        QVERIFY(failed.first().at(1).toString().startsWith("cannot decode"));
    }

    void concurrentRequestsForOneAddressFetchOnce()
    {
        // Earlier tests stored /red.png. Without clearing the directory the picture would come
        // from disk and the count would be 0 instead of 1.
        QDir(ImageLoader::cacheDirectory()).removeRecursively();
        m_hits.remove("/red.png");
        ImageLoader loader;
        QSignalSpy loaded(&loader, &ImageLoader::loaded);
        loader.load(address("/red.png"));
        loader.load(address("/red.png"));
        QVERIFY(loaded.wait(5000));
        // A second fetch or a second signal would show up in this time.
        QTest::qWait(200);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(m_hits.value("/red.png"), 1);
    }

    void localAddresses_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("path") << "path";
        QTest::newRow("file url") << "file";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("unsupported") << "unsupported";
    }

    void localAddresses()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("blue.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngOf(Qt::blue, QSize(5, 4)));
        file.close();
        const QString addressOf = kind == "path"      ? path
                                  : kind == "file"    ? QUrl::fromLocalFile(path).toString()
                                  : kind == "missing" ? dir.filePath("none.png")
                                                      : QStringLiteral("ftp://example.invalid/x.png");
        ImageLoader loader;
        QSignalSpy loaded(&loader, &ImageLoader::loaded);
        QSignalSpy failed(&loader, &ImageLoader::failed);
        loader.load(addressOf);
        const bool ok = kind == "path" || kind == "file";
        // Waits on the spy that fits the row. wait() counts only signals emitted after it has
        // started, so even a local file or a refused scheme must be reported after load has
        // returned.
        QVERIFY((ok ? loaded : failed).wait(5000));
        if (ok)
            QCOMPARE(loaded.first().at(1).value<QImage>().pixel(1, 1), qRgb(0, 0, 255));
        QCOMPARE((ok ? failed : loaded).count(), 0);
    }

    void resourceAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("qrc:/") << "qrc:/fixtures/checker.png";
        QTest::newRow(":/") << ":/fixtures/checker.png";
    }

    void resourceAddresses()
    {
        // Hides the address() helper inside this test: the resource name goes to the loader as it
        // stands, without the server's host and port.
        QFETCH(QString, address);
        ImageLoader loader;
        QSignalSpy loaded(&loader, &ImageLoader::loaded);
        loader.load(address);
        QVERIFY(loaded.wait(5000));
        const QImage image = loaded.first().at(1).value<QImage>();
        QCOMPARE(image.size(), QSize(4, 4));
        // Neighbouring pixels differ, black then white, so a picture of the right size with the
        // wrong content is noticed too.
        QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(1, 0), qRgb(255, 255, 255));
    }
};

// The application object made here supplies the event loop in which both the server and the loader
// work while a test waits.
QTEST_MAIN(TestImageLoader)
#include "tst_imageloader.moc"
