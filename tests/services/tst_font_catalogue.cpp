// The font catalogue: the shipped family list and its filter, the checks on catalogue entries, and the
// client that fetches a family's file from a local fake font server serving real font files, keeps it in
// the cache directory and loads it.
#include "FakeFontServer.h"
#include "LogCapture.h"

#include "services/FontCatalogue.h"
#include "services/FontFamilyList.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace vellumo;

namespace {

// Families whose files name what the fake server does with them.
const char *testCatalogue = R"({"families":[
["Abel","abel","s/abel/v18/",{"400":"serif.ttf"}],
["Actor","actor","s/actor/v17/",{"400":"serif.ttf"}],
["Broken Mono","broken-mono","s/brokenmono/v1/",{"400":"missing.ttf","700":"missing2.ttf"}],
["DejaVu Sans","dejavu-sans","s/dejavusans/v1/",{"400":"serif.ttf"}],
["Far Away","far-away","s/faraway/v1/",{"400":"serif.ttf"}],
["Garbage Sans","garbage-sans","s/garbagesans/v1/",{"400":"garbage.ttf"}],
["Huge Serif","huge-serif","s/hugeserif/v1/",{"400":"huge.ttf"}],
["Moved Away","moved-away","s/movedaway/v1/",{"400":"redirect.ttf"}],
["Nowhere","nowhere","s/nowhere/v1/",{"400":"serif.ttf"}],
["Zilla Slab","zilla-slab","s/zillaslab/v12/",{"400":"serif.ttf","700":"sansbold.ttf","400i":"gone.ttf"}]
]})";

} // namespace

// Loaded fonts and substitutions belong to the whole process, not to a FontCatalogue, so the tests
// that load or fail a family each use one of their own. Reusing "Zilla Slab" or "Abel" in a new
// test would make its result depend on the order of the tests.
class TestFontCatalogue : public QObject {
    Q_OBJECT

private:
    // Catalogues receive a pointer to this list, so it must outlive them. As a member it does.
    FontFamilyList m_list = FontFamilyList::fromJson(testCatalogue);
    // Null until initTestCase() creates it; the same server then serves all tests.
    std::unique_ptr<FakeFontServer> m_server;

    // A null base means the fake server. The test is isNull() and not isEmpty(), so a row can
    // still pass an address of its own, even an unusable one. Each call gives a new catalogue
    // without memory of earlier loads or failures.
    std::unique_ptr<FontCatalogue> catalogue(const QString &cacheDir, const QString &base = {})
    {
        return std::make_unique<FontCatalogue>(
            &m_list, FontCatalogue::Settings{QUrl(base.isNull() ? m_server->address() : base), cacheDir});
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Without the real font file the later tests would fail in ways that hide the cause, so
        // the missing package is named here.
        QVERIFY2(!FakeFontServer::fontBytes(QStringLiteral("DejaVuSerif.ttf")).isEmpty(),
                 "fonts-dejavu-core is needed");
        // The server is given the catalogue's size limit, which the answer for "Huge Serif" has to
        // exceed.
        m_server = std::make_unique<FakeFontServer>(FontCatalogue::MaxFileSize);
        // Rejected entries are simply dropped from the list, so the count proves that all ten test
        // families passed the checks.
        QCOMPARE(m_list.families().size(), 10);
    }

    // Several tests count requests from zero, so those of the test before have to go.
    void init() { m_server->clear(); }

    void bundledList()
    {
        // Starts at -1 so that the 0 expected below can only have been written by fromJson().
        int rejected = -1;
        QFile file(QStringLiteral(":/vellumo/fonts/font-catalogue.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const FontFamilyList list = FontFamilyList::fromJson(file.readAll(), &rejected);
        QCOMPARE(rejected, 0);
        const QStringList names = list.names();
        // A range and not an exact number leaves room for small changes to the shipped list, yet
        // catches one that is cut short.
        QVERIFY2(names.size() > 1400 && names.size() < 1500, qPrintable(QString::number(names.size())));
        QCOMPARE(names.first(), QStringLiteral("ABeeZee"));
        QCOMPARE(names.last(), QStringLiteral("Zilla Slab Highlight"));
        QVERIFY(names.contains(QStringLiteral("Actor")));
        QStringList sorted = names;
        // The order has to ignore case, as a plain comparison would put capitals before all small
        // letters.
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(names, sorted);
        // bundled() must give the same families as reading the resource by hand, so the checks on
        // this list hold for it too.
        QCOMPARE(FontFamilyList::bundled().names(), names);
        // Every family can be fetched in its regular or nearest weight.
        for (const FontFamily &family : list.families())
            QVERIFY2(!family.variantFor(400, false).isEmpty(), qPrintable(family.name));
    }

    void matching_data()
    {
        // The filter ignores case and looks anywhere in the name. "lla slab h" starts in the
        // middle of a word and needs the "h", so it finds "Zilla Slab Highlight" but not "Zilla
        // Slab".
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("zilla") << "zilla" << QStringList{"Zilla Slab", "Zilla Slab Highlight"};
        QTest::newRow("upper case") << "ABEL" << QStringList{"Abel"};
        QTest::newRow("inside a name") << "lla slab h" << QStringList{"Zilla Slab Highlight"};
        QTest::newRow("no family") << "qqqxqqq" << QStringList{};
    }
    void matching()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(FontFamilyList::bundled().matching(text), expected);
    }

    void emptyTextMatchesAll()
    {
        // An empty filter leaves the list whole, in the same order.
        QCOMPARE(FontFamilyList::bundled().matching(QString()), FontFamilyList::bundled().names());
    }

    void rejectedEntries_data()
    {
        // An entry is name, id, folder and files by variant. Folder and file name make up the
        // address that is fetched, and the id becomes part of the cache file's name, so none of
        // them may lead out of its place. Each row breaks a single rule and is otherwise well
        // formed.
        QTest::addColumn<QString>("entry");
        QTest::newRow("id leaves the folder") << R"(["Evil","../evil","s/evil/v1/",{"400":"a.ttf"}])";
        QTest::newRow("folder leaves the tree") << R"(["Evil","evil","s/../../etc/",{"400":"a.ttf"}])";
        QTest::newRow("absolute folder")
            << R"(["Evil","evil","https://elsewhere/s/evil/v1/",{"400":"a.ttf"}])";
        QTest::newRow("file with a path") << R"(["Evil","evil","s/evil/v1/",{"400":"../a.ttf"}])";
        QTest::newRow("not a font file") << R"(["Evil","evil","s/evil/v1/",{"400":"a.exe"}])";
        QTest::newRow("odd variant") << R"(["Evil","evil","s/evil/v1/",{"regular":"a.ttf"}])";
        QTest::newRow("no files") << R"(["Evil","evil","s/evil/v1/",{}])";
        QTest::newRow("no name") << R"(["","evil","s/evil/v1/",{"400":"a.ttf"}])";
        // Id and folder differ from the first "Abel"; the repeated name alone is enough for a
        // rejection, and the earlier entry stays.
        QTest::newRow("name twice") << R"(["Abel","abel2","s/abel/v1/",{"400":"a.ttf"}])";
    }
    void rejectedEntries()
    {
        QFETCH(QString, entry);
        int rejected = 0;
        // The entry follows a good one, which shows that a bad entry costs only itself and not the
        // list.
        const FontFamilyList list = FontFamilyList::fromJson(
            QStringLiteral(R"({"families":[["Abel","abel","s/abel/v18/",{"400":"a.ttf"}],%1]})")
                .arg(entry)
                .toUtf8(),
            &rejected);
        QCOMPARE(rejected, 1);
        QCOMPARE(list.names(), QStringList{"Abel"});
    }

    void variantFor_data()
    {
        // Zilla Slab has 400, 700 and 400i. Weight 800 takes 700, which is 100 away, and not 400,
        // which is 400 away. Italic 700 takes 400i, because the slant counts before the weight.
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact") << 700 << false << "700";
        QTest::newRow("nearest") << 800 << false << "700";
        QTest::newRow("tie goes lighter") << 500 << false << "400";
        QTest::newRow("italic kept") << 700 << true << "400i";
        QTest::newRow("upright when no italic") << 300 << false << "400";
    }
    void variantFor()
    {
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFETCH(QString, expected);
        QCOMPARE(m_list.find(QStringLiteral("Zilla Slab"))->variantFor(weight, italic), expected);
    }

    void usableBase_data()
    {
        // Only http and https addresses with a host and without user or query are taken; the rest
        // come back as an empty address.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("https") << "https://fonts.example.org/"
                               << "https://fonts.example.org/";
        // Resolving a relative path replaces the last part of a base that has no closing slash, so
        // "fonts" would be lost from the address.
        QTest::newRow("folder gets its slash") << "http://127.0.0.1:8080/fonts"
                                               << "http://127.0.0.1:8080/fonts/";
        QTest::newRow("file") << "file:///usr/share/fonts/"
                              << "";
        QTest::newRow("ftp") << "ftp://fonts.example.org/"
                             << "";
        QTest::newRow("no host") << "https:///fonts/"
                                 << "";
        QTest::newRow("with a user") << "https://user@fonts.example.org/"
                                     << "";
        QTest::newRow("with a query") << "https://fonts.example.org/?x=1"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void usableBase()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(FontCatalogue::usableBase(address).toString(), expected);
    }

    void configuredSettings()
    {
        qputenv("VELLUMO_FONTS_URL", "https://fonts.example.org/files");
        const FontCatalogue::Settings settings = FontCatalogue::configuredSettings();
        // Removed before the first comparison, since a failing one leaves the test at once and
        // would pass the variable on to later tests.
        qunsetenv("VELLUMO_FONTS_URL");
        // The address is kept as written, still without its closing slash; making it usable is
        // left to usableBase().
        QCOMPARE(settings.base.toString(), QStringLiteral("https://fonts.example.org/files"));
        QCOMPARE(settings.cacheDirectory,
                 QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/fonts"));
        // With the variable gone there is still a base to fetch from.
        QVERIFY(!FontCatalogue::configuredSettings().base.isEmpty());
    }

    // First use fetches once, however often it is asked for meanwhile; the file lands in the cache under
    // the catalogue's name and QFont draws the family with it. A new catalogue on the same cache loads it
    // from there without asking the server.
    void fetchesOnceAndCaches()
    {
        QTemporaryDir cache;
        const QFont asked(QStringLiteral("Zilla Slab"));
        // The cached file is really DejaVu Serif, which is how its use is recognised further down.
        // If this machine already drew the family that way, the later check would prove nothing.
        QVERIFY(QFontInfo(asked).family() != QStringLiteral("DejaVu Serif"));
        {
            auto fonts = catalogue(cache.path());
            QSignalSpy loaded(fonts.get(), &FontCatalogue::fontLoaded);
            fonts->request(QStringLiteral("Zilla Slab"));
            // The same file as the call above, which shows that weight 400 upright is the default.
            // Both come before the event loop has run, so the first fetch is still out when the
            // second request is made.
            fonts->request(QStringLiteral("Zilla Slab"), 400, false);
            QVERIFY(!fonts->isAvailable(QStringLiteral("Zilla Slab")));
            QVERIFY(loaded.wait(10000));
            QCOMPARE(loaded.first().first().toString(), QStringLiteral("Zilla Slab"));
            fonts->request(QStringLiteral("Zilla Slab"));
            // Gives a surplus request time to reach the server; that something does not happen can
            // only be shown by waiting.
            QTest::qWait(50);
            QCOMPARE(m_server->requestsTo(QStringLiteral("font")).size(), 1);
            // The path is the folder from the catalogue followed by the file for the variant.
            QCOMPARE(m_server->requests().first().path, QStringLiteral("/s/zillaslab/v12/serif.ttf"));
            QVERIFY(fonts->isAvailable(QStringLiteral("Zilla Slab")));
            QVERIFY(!fonts->hasFailed(QStringLiteral("Zilla Slab")));
            // One load, one step, although the family was requested three times.
            QCOMPARE(fonts->revision(), 1);
        }
        // Made from the id, the version at the end of the folder and the variant: "zilla-slab",
        // "v12" and "400". A new version of a family therefore gets a new file.
        const QString cached = cache.filePath(QStringLiteral("zilla-slab-v12-400.ttf"));
        QFile file(cached);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), FakeFontServer::fontBytes(QStringLiteral("DejaVuSerif.ttf")));
        // The catalogue is gone by now, yet the family is still drawn with its file: the font
        // stays loaded for the rest of the process.
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Zilla Slab"))).family(), QStringLiteral("DejaVu Serif"));

        auto again = catalogue(cache.path());
        QSignalSpy loaded(again.get(), &FontCatalogue::fontLoaded);
        again->request(QStringLiteral("Zilla Slab"));
        // No event loop has run since the request, so loading from the cache has to finish, signal
        // included, inside request().
        QCOMPARE(loaded.size(), 1);
        QVERIFY(again->isAvailable(QStringLiteral("Zilla Slab")));
        QTest::qWait(50);
        QCOMPARE(m_server->requestsTo(QStringLiteral("font")).size(), 1);

        // A later run of the application: another process with the same cache directory.
        QProcess later;
        // Because the font stays loaded in this process, only a fresh one can show that the cache
        // file by itself is enough. Waiting with a spy keeps the event loop running here, so the
        // fake server could still answer and record a request from the other process.
        QSignalSpy ended(&later, &QProcess::finished);
        // Starts this same program, whose main() sees the option and goes to loadCached().
        later.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--load-cached"), m_server->address(), cache.path()});
        QVERIFY(ended.wait(20000));
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QVERIFY2(later.exitCode() == 0, later.readAllStandardError().constData());
        // Still the one request from the beginning: neither the second catalogue nor the other
        // process asked the server.
        QCOMPARE(m_server->requestsTo(QStringLiteral("font")).size(), 1);

        // Another weight is another file.
        again->request(QStringLiteral("Zilla Slab"), 700);
        QVERIFY(loaded.wait(10000));
        QCOMPARE(m_server->requestsTo(QStringLiteral("font")).last().path,
                 QStringLiteral("/s/zillaslab/v12/sansbold.ttf"));
        // The weight is part of the file name, so the bold file lies beside the regular one and
        // does not replace it.
        QVERIFY(QFile::exists(cache.filePath(QStringLiteral("zilla-slab-v12-700.ttf"))));
    }

    // A cached file that is no font (cut short, tampered with) is thrown away and fetched again.
    void brokenCacheFileIsFetchedAgain()
    {
        QTemporaryDir cache;
        // Has to be exactly the name the catalogue builds for Abel's regular weight, or the broken
        // file would be ignored and the test would pass without trying it.
        QFile broken(cache.filePath(QStringLiteral("abel-v18-400.ttf")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a font");
        // Closing writes the buffered text out before the catalogue looks at the file.
        broken.close();
        auto fonts = catalogue(cache.path());
        QSignalSpy loaded(fonts.get(), &FontCatalogue::fontLoaded);
        fonts->request(QStringLiteral("Abel"));
        QVERIFY(loaded.wait(10000));
        QCOMPARE(m_server->requestsTo(QStringLiteral("font")).size(), 1);
        QVERIFY(broken.open(QIODevice::ReadOnly));
        // The good file has taken the place of the broken one under the same name, so the next run
        // need not fetch it.
        QCOMPARE(broken.readAll(), FakeFontServer::fontBytes(QStringLiteral("DejaVuSerif.ttf")));
    }

    void installedBundledAndUnknownFamiliesAreNotFetched()
    {
        QTemporaryDir cache;
        auto fonts = catalogue(cache.path());
        // The test catalogue does offer files for "DejaVu Sans" and "Actor", so it is their being
        // available already that prevents a fetch. The third family is in no list and is neither
        // fetched nor available.
        fonts->request(QStringLiteral("DejaVu Sans"));
        fonts->request(QStringLiteral("Actor"), 700);
        fonts->request(QStringLiteral("No Such Family"));
        QTest::qWait(100);
        // Counts requests of any kind, not only those for fonts.
        QCOMPARE(m_server->requests().size(), 0);
        QVERIFY(fonts->isAvailable(QStringLiteral("DejaVu Sans")));
        QVERIFY(fonts->isAvailable(QStringLiteral("Actor")));
        QVERIFY(!fonts->isAvailable(QStringLiteral("No Such Family")));
        QVERIFY(QDir(cache.path()).isEmpty());
    }

    // Whatever goes wrong, the family is drawn in the fallback typeface, nothing lands in the cache, and
    // the log says so once for the family, however many of its files fail.
    void failures_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("reason");
        // "Broken Mono" has separate files for 400 and 700, both missing, so it is the row where
        // two fetches can fail for one family. A null base selects the fake server.
        QTest::newRow("not found") << "Broken Mono" << QString() << "Not Found";
        QTest::newRow("not a font") << "Garbage Sans" << QString() << "is not a font";
        QTest::newRow("too large") << "Huge Serif" << QString() << "larger than allowed";
        // Without its first letter the word matches whether or not the message writes it with a
        // capital.
        QTest::newRow("redirect elsewhere") << "Moved Away" << QString() << "edirect";
        QTest::newRow("server down") << "Far Away"
                                     << "http://127.0.0.1:9/"
                                     << "";
        QTest::newRow("no usable server") << "Nowhere"
                                          << "file:///usr/share/fonts/"
                                          << "no font server";
    }
    void failures()
    {
        QFETCH(QString, family);
        QFETCH(QString, base);
        QFETCH(QString, reason);
        QTemporaryDir cache;
        // Set up before the catalogue, so that a line logged while it is being built is counted
        // too.
        testsupport::LogCapture log;
        auto fonts = catalogue(cache.path(), base);
        QSignalSpy failed(fonts.get(), &FontCatalogue::familyFailed);
        fonts->request(family);
        fonts->request(family, 700);
        // Without a usable server the failure can come inside request(). Waiting would then run
        // into the time limit, because no second signal follows.
        QVERIFY(failed.size() == 1 || failed.wait(30000));
        // Time for the second file to fail as well, which must not add another signal or log line.
        QTest::qWait(200);
        QCOMPARE(failed.size(), 1);
        QVERIFY(fonts->hasFailed(family));
        QVERIFY(!fonts->isAvailable(family));
        // Exactly one, so the second failure has not entered the fallback again. The names are
        // compared in lower case because QFont may store them that way.
        QCOMPARE(QFont::substitutes(family).size(), 1);
        QCOMPARE(QFont::substitutes(family).first().toLower(), FontCatalogue::fallbackFamily().toLower());
        const QStringList lines = log.linesOf(QStringLiteral("FontCatalogue"));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(QStringLiteral("FontCatalogue: ") + family + " cannot be had"),
                 qPrintable(lines.first()));
        QVERIFY2(lines.first().contains(reason), qPrintable(lines.first()));
        QVERIFY(QDir(cache.path()).isEmpty());
        // At most one request for each of the two weights, so a failed file is not tried again.
        QVERIFY(m_server->requestsTo(QStringLiteral("font")).size() <= 2);
        // Not asked again in this run.
        const qsizetype asked = m_server->requests().size();
        // The failure is remembered by the catalogue, so this request must end without reaching
        // the server.
        fonts->request(family);
        QTest::qWait(50);
        QCOMPARE(m_server->requests().size(), asked);
        // Substitutions last as long as the process, so the family is cleared for whatever runs
        // next.
        QFont::removeSubstitutions(family);
    }
};

// The later run of fetchesOnceAndCaches: asks for "Zilla Slab" with the given server and cache directory
// and succeeds when it is drawn with the cached file.
static int loadCached(const QString &base, const QString &cacheDir)
{
    // The catalogue keeps a pointer to the list, so the list is declared first and destroyed last.
    const FontFamilyList list = FontFamilyList::fromJson(testCatalogue);
    FontCatalogue fonts(&list, FontCatalogue::Settings{QUrl(base), cacheDir});
    // Loading from the cache signals inside request(), before exec() has started, when a direct
    // quit() would have no effect. Queued, the quit is delivered once the loop runs.
    QObject::connect(&fonts, &FontCatalogue::fontLoaded, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&fonts, &FontCatalogue::familyFailed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // Ends the loop if neither signal comes, well within the 20 seconds the parent waits.
    QTimer::singleShot(10000, qApp, &QCoreApplication::quit);
    fonts.request(QStringLiteral("Zilla Slab"));
    QCoreApplication::exec();
    // Being available is not enough: the family also has to be drawn with the typeface in the
    // file. Whether that came from the cache or from a new fetch is told by the parent's request
    // count.
    const QString drawnWith = QFontInfo(QFont(QStringLiteral("Zilla Slab"))).family();
    if (!fonts.isAvailable(QStringLiteral("Zilla Slab")) || drawnWith != QStringLiteral("DejaVu Serif")) {
        // Goes to standard error, which the parent shows as the reason for the failed check.
        qCritical("not loaded from the cache (drawn with %s)", qPrintable(drawnWith));
        return 1;
    }
    return 0;
}

// Written out because the program has two roles: the test run, and the later run started by
// fetchesOnceAndCaches with its own arguments.
int main(int argc, char **argv)
{
    // Fonts need a QGuiApplication, so it is created before either role begins.
    QGuiApplication app(argc, argv);
    // Four arguments are the program, the option, the server's address and the cache directory.
    // Anything else goes to Qt Test, so its usual options keep working.
    if (argc == 4 && qstrcmp(argv[1], "--load-cached") == 0)
        return loadCached(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestFontCatalogue test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_font_catalogue.moc"
