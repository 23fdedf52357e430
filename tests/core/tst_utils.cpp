/*
 * Runs the general helpers against replaceable platform hooks and checks what reaches the log, the
 * clipboard and the UI signals. Those hooks sit behind static setters and shared instances, so
 * whatever one test installs would still be there for the next. For that reason cleanup() puts
 * them back after each row, and init() empties the captured log before it. A typical test installs
 * a fake, starts its QSignalSpy, calls the helper and then reads the fake, the spy or lines().
 */
#include "Images.h"
#include "LogCapture.h"

#include "core/Console.h"
#include "core/NotificationsManager.h"
#include "core/PlatformInfo.h"
#include "core/Translations.h"
#include "core/UIUtils.h"
#include "core/Utils.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <optional>

using namespace vellumo;

namespace {

// Calls the answer back from inside canLaunch, so a test needs no event loop before it checks the
// outcome.
struct FakeLauncher : Utils::UrlLauncher {
    bool possible = false;
    // Not owned and not checked for null: a test must point it at a list before launch() can run.
    // The list lives outside the fake because the fake itself is handed over to Utils.
    QList<QUrl> *launched = nullptr;
    void canLaunch(const QUrl &, std::function<void(bool)> answer) override { answer(possible); }
    bool launch(const QUrl &url) override
    {
        launched->append(url);
        return true;
    }
};

// Records the ids only; the two texts are dropped. Tests keep their own shared_ptr so that they
// can read the ids after handing the object over.
struct FakeLocalNotifications : NotificationsManager::LocalNotifications {
    QList<qint64> ids;
    void initialize() override {}
    void show(qint64 id, const QString &, const QString &) override { ids.append(id); }
};

QImage imageWithCorner(QImage::Format format, QRgb corner)
{
    QImage image(3, 2, format);
    // This overload takes a raw pixel value, so the colour of the other pixels depends on the
    // format. They only need to differ from the corner, so that reading the wrong pixel shows up.
    // The corner is set afterwards because the fill covers it too.
    image.fill(qRgba(200, 10, 10, 255));
    image.setPixel(0, 0, corner);
    return image;
}

} // namespace

// The log capture is an optional so that it starts in initTestCase() and ends in
// cleanupTestCase(), not with the lifetime of the test object.
class TstUtils : public QObject {
    Q_OBJECT
    std::optional<testsupport::LogCapture> m_log;

    // Every line so far as "<level> <line>", for the lines whose level is part of the behaviour.
    QStringList lines() const
    {
        QStringList out;
        for (const auto &entry : m_log->entries())
            out.append(Console::levelName(entry.level) + QLatin1Char(' ') + entry.line);
        return out;
    }

private slots:
    void initTestCase()
    {
        // Moves the standard locations to test directories, so it comes before the first use of
        // the instances below.
        QStandardPaths::setTestModeEnabled(true);
        m_log.emplace();
        // Later tests compare English texts such as "Okay" and "Copied", so the language must not
        // depend on the machine.
        Translations::instance().setLanguageCode(QStringLiteral("en"));
        // The overlay host of a window; without it the helpers only log.
        connect(&UIUtils::instance(), &UIUtils::dialogRequested, this, [] {});
    }
    // Qt Test calls this before every data row, so contains() and count() on lines() see that
    // row's output alone.
    void init() { m_log->clear(); }
    void cleanup()
    {
        // Qt Test calls cleanup() also after a failed check has left the test function early,
        // which is why the resets are here and not at the end of each test.
        PlatformInfo::setOverride(std::nullopt);
        Utils::instance().setUrlLauncher(nullptr);
        NotificationsManager::setLocalNotifications(nullptr);
        // notifyOnAndroidCountsIds() installs functions that refer to one of its local variables.
        // They must be dropped before anything else can ask for an id.
        NotificationsManager::setIdStore({});
    }
    void cleanupTestCase() { m_log.reset(); }

    void backgroundColor_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("opaque corner")
            << imageWithCorner(QImage::Format_ARGB32, qRgba(18, 52, 86, 255)) << qRgba(18, 52, 86, 255);
        // All four components are zero here, and that one stored value is reported as opaque
        // white.
        QTest::newRow("transparent black gives white")
            << imageWithCorner(QImage::Format_ARGB32, qRgba(0, 0, 0, 0)) << qRgba(255, 255, 255, 255);
        // Alpha 0 alone does not trigger the replacement: the colour parts are not zero, so the
        // pixel comes back with its alpha.
        QTest::newRow("transparent white stays")
            << imageWithCorner(QImage::Format_ARGB32, qRgba(255, 255, 255, 0)) << qRgba(255, 255, 255, 0);
        // Premultiplied reading would give about 5, 10, 15 instead of 10, 20, 30.
        QTest::newRow("half transparent kept as stored")
            << imageWithCorner(QImage::Format_ARGB32, qRgba(10, 20, 30, 128)) << qRgba(10, 20, 30, 128);
        // RGB32 has no alpha of its own and reads as 255, so this black is not the all-zero value.
        QTest::newRow("opaque black is not white")
            << imageWithCorner(QImage::Format_RGB32, qRgb(0, 0, 0)) << qRgba(0, 0, 0, 255);
        // The bytes lie in a different order than in ARGB32. Taking them unconverted on a
        // little-endian machine would swap red and blue and give 3, 2, 1, 4.
        QTest::newRow("rgba8888 source")
            << imageWithCorner(QImage::Format_RGBA8888, qRgba(1, 2, 3, 4)) << qRgba(1, 2, 3, 4);
        QImage onePixel(1, 1, QImage::Format_ARGB32);
        onePixel.setPixel(0, 0, qRgba(90, 80, 70, 255));
        QTest::newRow("one pixel") << onePixel << qRgba(90, 80, 70, 255);
        // A null image has no pixel to read and gets the same opaque white.
        QTest::newRow("empty image") << QImage() << qRgba(255, 255, 255, 255);
    }
    void backgroundColor()
    {
        QFETCH(QImage, image);
        QFETCH(QRgb, expected);
        QCOMPARE(Utils::extractBackgroundColorFromImage(image).rgba(), expected);
    }

    // A PNG whose corner is transparent white decodes to the same stored bytes.
    void backgroundColorOfDecodedPng()
    {
        const QByteArray png =
            testsupport::encode(imageWithCorner(QImage::Format_ARGB32, qRgba(255, 255, 255, 0)));
        QVERIFY(!png.isEmpty());
        const QImage decoded = QImage::fromData(png, "PNG");
        // If encoding or decoding cleared the colour of transparent pixels, the corner would
        // become all zero and the result opaque white.
        QCOMPARE(Utils::extractBackgroundColorFromImage(decoded).rgba(), qRgba(255, 255, 255, 0));
    }

    void inputFilters_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("numeric");
        QTest::addColumn<QString>("noSpaces");
        QTest::newRow("digits") << "1080"
                                << "1080"
                                << "1080";
        // The numeric filter drops the point and the minus sign too, so "3.5" closes up to "35";
        // it cannot be used for fractions or negative numbers.
        QTest::newRow("mixed") << "12a 3.5-"
                               << "1235"
                               << "12a3.5-";
        QTest::newRow("tabs and newlines") << "a\tb\nc d"
                                           << ""
                                           << "abcd";
        // Only ASCII digits pass the numeric filter. QChar::isDigit() would accept the Arabic ones
        // as well.
        QTest::newRow("non-latin digits dropped")
            << QString::fromUtf8("١٢3") << "3" << QString::fromUtf8("١٢3");
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void inputFilters()
    {
        QFETCH(QString, input);
        QFETCH(QString, numeric);
        QFETCH(QString, noSpaces);
        QCOMPARE(Utils::inputFormatterNumericOnly(input), numeric);
        QCOMPARE(Utils::inputFormatterRestrictSpaces(input), noSpaces);
    }

    void sizesSwitchAt800_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("small");
        QTest::addColumn<QSizeF>("tile");
        QTest::addColumn<double>("popupItem");
        QTest::newRow("phone") << 420.0 << true << QSizeF(60, 50) << 48.0;
        QTest::newRow("just below") << 799.0 << true << QSizeF(60, 50) << 48.0;
        // The limit itself belongs to the large layout: 799 is still small, 800 is not.
        QTest::newRow("threshold") << 800.0 << false << QSizeF(80, 50) << 30.0;
        QTest::newRow("desktop") << 1280.0 << false << QSizeF(80, 50) << 30.0;
    }
    void sizesSwitchAt800()
    {
        QFETCH(double, width);
        QFETCH(bool, small);
        QFETCH(QSizeF, tile);
        QFETCH(double, popupItem);
        Utils::instance().setWindowWidth(width);
        QCOMPARE(Utils::instance().isSmallScreen(), small);
        QCOMPARE(Utils::instance().mediaButtonSize(), tile);
        QCOMPARE(Utils::instance().popupItemHeight(), popupItem);
    }

    void platformName_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("metaKey");
        using P = PlatformInfo::Platform;
        QTest::newRow("windows") << int(P::Windows) << "Windows" << QString::fromUtf8("Alt + ⌘");
        QTest::newRow("macos") << int(P::MacOS) << "macOS" << QString::fromUtf8("⌘");
        QTest::newRow("linux") << int(P::Linux) << "Linux" << QString::fromUtf8("Alt + ⌘");
        QTest::newRow("android") << int(P::Android) << "Android" << QString::fromUtf8("Alt + ⌘");
        // iOS shares the text of the other systems; macOS is the one row with ⌘ alone.
        QTest::newRow("ios") << int(P::IOS) << "iOS" << QString::fromUtf8("Alt + ⌘");
        QTest::newRow("fuchsia") << int(P::Fuchsia) << "Fuchsia" << QString::fromUtf8("Alt + ⌘");
        QTest::newRow("unknown") << int(P::Unknown) << "unknown" << QString::fromUtf8("Alt + ⌘");
    }
    void platformName()
    {
        QFETCH(int, platform);
        QFETCH(QString, name);
        QFETCH(QString, metaKey);
        PlatformInfo::setOverride(PlatformInfo::Platform(platform));
        QCOMPARE(Utils::instance().platformName(), name);
        QCOMPARE(Utils::instance().metaKey(), metaKey);
    }

    void openUrl_data()
    {
        QTest::addColumn<bool>("possible");
        QTest::newRow("no application can open it") << false;
        QTest::newRow("an application can open it") << true;
    }
    void openUrl()
    {
        QFETCH(bool, possible);
        QList<QUrl> launched;
        auto launcher = std::make_unique<FakeLauncher>();
        launcher->possible = possible;
        launcher->launched = &launched;
        // The launcher now belongs to Utils, so the check below goes through the local list.
        Utils::instance().setUrlLauncher(std::move(launcher));
        Utils::instance().openUrl(QStringLiteral("nosuchscheme://x/y"));
        QVERIFY(lines().contains(QStringLiteral("info Utils: launching: nosuchscheme://x/y")));
        // Works in both directions: the error must appear when nothing can open the address and
        // must be absent when something can.
        QCOMPARE(lines().contains(QStringLiteral("error Utils: cannot launch")), !possible);
        // The platform is asked to open it in any case.
        QCOMPARE(launched, QList<QUrl>{QUrl(QStringLiteral("nosuchscheme://x/y"))});
    }

    void copyToClipboard()
    {
        QSignalSpy snack(&UIUtils::instance(), &UIUtils::snackBarRequested);
        Utils::instance().copyToClipboard(QStringLiteral("build 42"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("build 42"));
        QCOMPARE(snack.count(), 1);
        // Argument order of the signal: message, title, kind, seconds. The other snack bar tests
        // rely on the same positions.
        QCOMPARE(snack.at(0).at(0).toString(), QStringLiteral("Successfully copied to clipboard"));
        QCOMPARE(snack.at(0).at(1).toString(), QStringLiteral("Copied"));
        QCOMPARE(snack.at(0).at(2).toString(), QStringLiteral("copy"));
        QCOMPARE(snack.at(0).at(3).toInt(), 2);
    }

    void notifyOnDesktopShowsSnackBarForFiveSeconds_data()
    {
        QTest::addColumn<int>("platform");
        QTest::newRow("linux") << int(PlatformInfo::Platform::Linux);
        QTest::newRow("windows") << int(PlatformInfo::Platform::Windows);
    }
    void notifyOnDesktopShowsSnackBarForFiveSeconds()
    {
        QFETCH(int, platform);
        PlatformInfo::setOverride(PlatformInfo::Platform(platform));
        auto local = std::make_shared<FakeLocalNotifications>();
        NotificationsManager::setLocalNotifications(local);
        QSignalSpy snack(&UIUtils::instance(), &UIUtils::snackBarRequested);
        NotificationsManager::notify(QStringLiteral("Saved to Pictures"), QStringLiteral("Export"));
        QCOMPARE(snack.count(), 1);
        QCOMPARE(snack.at(0).at(0).toString(), QStringLiteral("Saved to Pictures"));
        QCOMPARE(snack.at(0).at(1).toString(), QStringLiteral("Export"));
        QCOMPARE(snack.at(0).at(3).toInt(), 5);
        QVERIFY(local->ids.isEmpty()); // no system notification
    }

    void notifyOnAndroidCountsIds()
    {
        PlatformInfo::setOverride(PlatformInfo::Platform::Android);
        auto local = std::make_shared<FakeLocalNotifications>();
        qint64 stored = 0; // a fresh installation
        NotificationsManager::setLocalNotifications(local);
        // First the reader, then the writer. The stored number is the next id to use: the first
        // call shows 0 and stores 1, the second shows 1 and stores 2.
        NotificationsManager::setIdStore({[&] { return stored; }, [&](qint64 v) { stored = v; }});
        QSignalSpy snack(&UIUtils::instance(), &UIUtils::snackBarRequested);
        NotificationsManager::notify(QStringLiteral("a"), QStringLiteral("A"));
        NotificationsManager::notify(QStringLiteral("b"), QStringLiteral("B"));
        QCOMPARE(local->ids, (QList<qint64>{0, 1}));
        QCOMPARE(stored, 2);
        QCOMPARE(snack.count(), 0);
        // Counts whole lines, so each call must log exactly once.
        QCOMPARE(lines().count(QStringLiteral("info NotificationsManager: notified")), 2);
    }

    void payloadHandlersOnlyLog()
    {
        // A null string is logged as the word null.
        NotificationsManager::onForegroundPayload(QString());
        NotificationsManager::onBackgroundPayload(QStringLiteral("p1"));
        QVERIFY(
            lines().contains(QStringLiteral("info NotificationsManager: onForegroundPayload payload: null")));
        QVERIFY(
            lines().contains(QStringLiteral("info NotificationsManager: onBackgroundPayload payload: p1")));
    }

    void simpleDialogDefaultsToOkayAndContinuesWhenClosed()
    {
        QSignalSpy requested(&UIUtils::instance(), &UIUtils::dialogRequested);
        bool closed = false;
        // The empty third argument is the close text, for which "Okay" is filled in. The returned
        // id is what finishDialog() needs to find the callback.
        const int id = UIUtils::instance().showSimpleDialog(QStringLiteral("T"), QStringLiteral("M"),
                                                            QString(), [&] { closed = true; });
        QCOMPARE(requested.count(), 1);
        const QVariantMap options = requested.at(0).at(1).toMap();
        QCOMPARE(options.value("closeText").toString(), QStringLiteral("Okay"));
        QCOMPARE(options.value("kind").toString(), QStringLiteral("simple"));
        // Showing the dialog must not run the callback; it waits for finishDialog().
        QVERIFY(!closed);
        UIUtils::instance().finishDialog(id);
        QVERIFY(closed);
    }

    void snackBarDefaults()
    {
        QSignalSpy snack(&UIUtils::instance(), &UIUtils::snackBarRequested);
        UIUtils::instance().showSnackBar(QStringLiteral("m"));
        QCOMPARE(snack.at(0).at(2).toString(), QStringLiteral("info"));
        // Callers with their own timing differ from this default: copying uses 2 and a desktop
        // notification 5.
        QCOMPARE(snack.at(0).at(3).toInt(), 7);
    }
};

// The clipboard needs a GUI application object, which the guiless variant of this macro would not
// create.
QTEST_MAIN(TstUtils)
#include "tst_utils.moc"
