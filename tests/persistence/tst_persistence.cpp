// Persistence: the settings table's defaults (also per platform), read-through and write-through to the
// box, one change notification per write, the first-run language, and opening the box with the
// deployment's key.

#include "LogCapture.h"

#include "core/PlatformInfo.h"
#include "core/UIUtils.h"
#include "persistence/HiveService.h"
#include "persistence/Persistence.h"
#include "settingsbox/BoxCipher.h"
#include "settingsbox/BoxError.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace vellumo;
using testsupport::LogCapture;

// Runs Persistence against real box files in a temporary directory and compares what it reads,
// stores and signals. Tests of values open the box through openBox with a chosen device locale.
// Tests of the application's own start point HiveService at the directory and call open() without
// arguments, so the key and the file name come from the code under test. A restart is played by
// closing the box and opening a second Persistence on the same file. The platform override, the
// HiveService directory and the key variable are process-wide, so cleanup has to undo them between
// tests.
class TestPersistence : public QObject {
    Q_OBJECT

private:
    // One directory serves the whole run. The object keeps its path when init deletes and
    // recreates the directory on disk.
    QTemporaryDir m_dir;
    // Optional so that init can start a new capture for a test and cleanup can end it, which keeps
    // one test's errors out of another's counts.
    std::optional<LogCapture> m_log;

    // Uses the same directory, name and key on every call, so a second call after a close reads
    // what the first one stored. The name "persistence" gives the file persistence.vbox, which
    // later tests open by that path.
    std::shared_ptr<SettingsBox> openBox()
    {
        return SettingsBox::open(
            m_dir.path().toStdString(), "persistence",
            Persistence::cipherFromBase64(QStringLiteral("Q7mYk2VdP9sLx4TbN8cWf1JhZ6gRu3EaK5nBv0XoMiS=")));
    }

    // A Persistence over a fresh box, opened the way the application opens it but with a device locale.
    std::unique_ptr<Persistence> openPersistence(const QLocale &device = QLocale(QLocale::English))
    {
        auto persistence = std::make_unique<Persistence>();
        persistence->open(openBox(), device);
        return persistence;
    }

private slots:
    // Has to come before code asks Qt for a standard location, so that data, settings and cache
    // paths lead to test directories instead of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qt Test calls this before each test function and again before each data row, so a row never
    // sees the box file of the row before it.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        // removeRecursively deletes the directory itself as well as its contents, so it has to be
        // made again before a box can be created in it.
        QDir().mkpath(m_dir.path());
        m_log.emplace();
    }

    // Qt Test also runs this after a failed check has left the test function early. That is why
    // the process-wide state is undone here and not at the end of the tests that set it.
    void cleanup()
    {
        m_log.reset();
        PlatformInfo::setOverride(std::nullopt);
        HiveService::reset();
        qunsetenv("VELLUMO_SETTINGS_BOX_KEY");
    }

    // Crash reporting and analytics have no row because their defaults depend on the platform;
    // platformDefaults covers them.
    void defaultsOfAnEmptyBox_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        // This value depends on the device locale passed to open, which is English here. With a
        // German one the same key would read "de", as firstRunLanguage shows.
        QTest::newRow("locale-code") << "locale-code" << QVariant(QStringLiteral("en"));
        QTest::newRow("consented") << "consented" << QVariant(false);
        QTest::newRow("last-build-number") << "last-build-number" << QVariant(qint64(0));
        QTest::newRow("notification-id") << "notification-id" << QVariant(qint64(0));
        // Counting starts at 1, not 0, so a single increment on an empty box gives 2;
        // valuesSurviveARestart relies on that.
        QTest::newRow("session-count") << "session-count" << QVariant(qint64(1));
        QTest::newRow("rate-dialog-shown") << "rate-dialog-shown" << QVariant(false);
        QTest::newRow("pixel-ratio") << "pixel-ratio" << QVariant(100.0);
        QTest::newRow("window-width") << "window-width" << QVariant(1000.0);
        QTest::newRow("window-height") << "window-height" << QVariant(850.0);
        QTest::newRow("minimize-to-tray") << "minimize-to-tray" << QVariant(false);
        QTest::newRow("launch-at-startup") << "launch-at-startup" << QVariant(true);
        QTest::newRow("theme") << "theme" << QVariant(QStringLiteral("dark"));
        QTest::newRow("max-unlock-attempts") << "max-unlock-attempts" << QVariant(qint64(10));
        QTest::newRow("time-lock-duration") << "time-lock-duration" << QVariant(qint64(120));
        QTest::newRow("unsplash-cache") << "unsplash-cache" << QVariant(QString());
        QTest::newRow("supabase-session") << "supabase-session" << QVariant(QString());
        QTest::newRow("subscribe-to-newsletter") << "subscribe-to-newsletter" << QVariant(true);
        QTest::newRow("skip-auth") << "skip-auth" << QVariant(false);
        QTest::newRow("lock-enabled") << "lock-enabled" << QVariant(false);
        QTest::newRow("lock-pin-hash") << "lock-pin-hash" << QVariant(QString());
        QTest::newRow("import-preset") << "import-preset" << QVariant(QString());
        QTest::newRow("capture-delay") << "capture-delay" << QVariant(qint64(0));
        QTest::newRow("capture-all-screens") << "capture-all-screens" << QVariant(false);
        QTest::newRow("capture-window-transparent") << "capture-window-transparent" << QVariant(false);
    }

    void defaultsOfAnEmptyBox()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        Persistence persistence;
        persistence.open(openBox(), QLocale(QLocale::English));
        QCOMPARE(persistence.get(key), expected);
        // The property of the same setting reads the same value.
        const SettingDefinition *setting = Settings::find(key);
        QVERIFY(setting);
        // The box key and the property name differ in form, as "pixel-ratio" and "pixelRatio" do.
        // The table row links them, and this catches a property wired to another row's value.
        QCOMPARE(persistence.property(setting->field), expected);
    }

    // Ties the table to the declared properties. The fixed count of 32 makes an added or removed
    // row fail here, as a reminder to keep both sides and these tests in step.
    void everyRowHasAProperty()
    {
        QCOMPARE(Settings::table().size(), std::size_t(32));
        for (const SettingDefinition &setting : Settings::table()) {
            // indexOfProperty gives -1 for an unknown name, and the field name is then printed as
            // the failure message.
            const int index = Persistence::staticMetaObject.indexOfProperty(setting.field);
            QVERIFY2(index >= 0, setting.field);
            // Without a notify signal a QML binding to the property would not be evaluated again
            // after a write.
            QVERIFY(Persistence::staticMetaObject.property(index).hasNotifySignal());
        }
    }

    void platformDefaults_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<bool>("expected");
        using P = PlatformInfo::Platform;
        QTest::newRow("macOS") << int(P::MacOS) << false;
        QTest::newRow("iOS") << int(P::IOS) << false;
        QTest::newRow("Windows") << int(P::Windows) << true;
        QTest::newRow("Linux") << int(P::Linux) << true;
        QTest::newRow("Android") << int(P::Android) << true;
    }

    void platformDefaults()
    {
        QFETCH(int, platform);
        QFETCH(bool, expected);
        // Set before the Persistence exists, so the default comes from the chosen platform whether
        // it is looked up at construction, at open or at the read.
        PlatformInfo::setOverride(PlatformInfo::Platform(platform));
        auto persistence = openPersistence();
        QCOMPARE(persistence->crashReporting().val(), expected);
        QCOMPARE(persistence->analytics().val(), expected);
        // Writing the opposite value shows that the platform decides only the default: on Windows
        // true becomes false, on macOS false becomes true.
        persistence->crashReporting().setVal(!expected);
        QCOMPARE(persistence->crashReporting().val(), !expected);
    }

    // A language with its own table is taken over, and the others fall back to English.
    void firstRunLanguage_data()
    {
        QTest::addColumn<QLocale>("device");
        QTest::addColumn<QString>("expected");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "de";
        QTest::newRow("Japanese") << QLocale(QLocale::Japanese) << "ja";
        QTest::newRow("Dutch") << QLocale(QLocale::Dutch) << "nl";
        QTest::newRow("Russian") << QLocale(QLocale::Russian) << "ru";
        // The device locale is zh_CN, yet English is expected, so the region plays no part in the
        // choice. Matching by region would change this row.
        QTest::newRow("Chinese (tables are zh-CN, zh-TW)")
            << QLocale(QLocale::Chinese, QLocale::China) << "en";
        QTest::newRow("Korean (no table)") << QLocale(QLocale::Korean) << "en";
        // "iw" is the older code for Hebrew, which Qt still accepts.
        QTest::newRow("Hebrew (no table)") << QLocale(QStringLiteral("iw")) << "en";
    }

    // Also holds the rule that reading a default does not store it. The key list must contain the
    // language alone, so a default changed in the table still reaches users who never set that
    // value.
    void firstRunLanguage()
    {
        QFETCH(QLocale, device);
        QFETCH(QString, expected);
        auto persistence = openPersistence(device);
        QCOMPARE(persistence->localeCode().val(), expected);
        // Only "locale-code" reached the file.
        QCOMPARE(persistence->box()->keys(), std::vector<BoxKey>{std::string("locale-code")});
    }

    // The second open gets the same German device locale. If the first-run choice were made again
    // it would put "de" back over the user's "fr".
    void usersLanguageSurvivesARestart()
    {
        {
            auto persistence = openPersistence(QLocale(QLocale::German));
            QCOMPARE(persistence->localeCode().val(), QStringLiteral("de"));
            persistence->localeCode().setVal(QStringLiteral("fr"));
            // Closes the file before the same path is opened a second time below.
            persistence->box()->close();
        }
        auto again = openPersistence(QLocale(QLocale::German));
        QCOMPARE(again->localeCode().val(), QStringLiteral("fr"));
    }

    // Notifications count writes, not changes: "light" is written twice and signals twice. With
    // the pixel ratio and the generic set() that makes 4, and the write through Qt's property
    // system makes 5.
    void everyWriteNotifiesOnce()
    {
        auto persistence = openPersistence();
        QSignalSpy spy(persistence.get(), &Persistence::changed);
        persistence->theme().setVal(QStringLiteral("light"));
        persistence->theme().setVal(QStringLiteral("light"));
        persistence->pixelRatio().setVal(150.0);
        QVERIFY(persistence->set(QStringLiteral("skip-auth"), true));
        QCOMPARE(spy.count(), 4);
        QCOMPARE(persistence->readTheme(), QStringLiteral("light"));
        QCOMPARE(persistence->property("pixelRatio").toDouble(), 150.0);
        // setProperty returns true only for a declared property, so a misspelt name would fail
        // here instead of quietly creating a dynamic one.
        QVERIFY(persistence->setProperty("windowWidth", 1280.0));
        QCOMPARE(spy.count(), 5);
        QCOMPARE(persistence->windowWidth().val(), 1280.0);
    }

    void valuesSurviveARestart()
    {
        {
            auto persistence = openPersistence();
            // Reads the default 1 from the empty box and stores 2, the number expected after the
            // restart.
            persistence->sessionCount().setVal(persistence->sessionCount().val() + 1);
            persistence->windowWidth().setVal(1280.0);
            persistence->windowHeight().setVal(900.0);
            persistence->consented().setVal(true);
            // The quotes and braces show that text comes back from the file unchanged.
            persistence->supabaseSession().setVal(QStringLiteral("{\"currentSession\":null}"));
            persistence->box()->close();
        }
        auto again = openPersistence();
        QCOMPARE(again->sessionCount().val(), qint64(2));
        QCOMPARE(again->windowWidth().val(), 1280.0);
        QCOMPARE(again->windowHeight().val(), 900.0);
        QVERIFY(again->consented().val());
        QCOMPARE(again->supabaseSession().val(), QStringLiteral("{\"currentSession\":null}"));
    }

    // Covers both ways of having no box: never opened, and opened and then closed. In both, a
    // write changes nothing and signals nothing, and reads give the defaults, so callers need no
    // check of their own.
    void writesWithoutAnOpenBoxAreDropped()
    {
        Persistence unopened;
        QSignalSpy spy(&unopened, &Persistence::changed);
        unopened.sessionCount().setVal(5);
        QCOMPARE(unopened.sessionCount().val(), qint64(1));
        QCOMPARE(spy.count(), 0);

        auto persistence = openPersistence();
        persistence->box()->close();
        QSignalSpy closedSpy(persistence.get(), &Persistence::changed);
        persistence->theme().setVal(QStringLiteral("light"));
        // The box was closed after a proper open, and the read still falls back to the default
        // "dark" instead of returning the refused "light".
        QCOMPARE(persistence->theme().val(), QStringLiteral("dark"));
        QCOMPARE(closedSpy.count(), 0);
        QVERIFY(!persistence->isOpen());
    }

    // Numbers convert only where nothing is lost: 7.0 fits an integer setting, 7.5 does not, and
    // the int 200 fits a real one. Text is not parsed as a number, and a number is not taken as a
    // bool.
    void genericAccessChecksKeyAndType_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("text") << "theme" << QVariant(QStringLiteral("system")) << true;
        QTest::newRow("text given a number") << "theme" << QVariant(3) << false;
        QTest::newRow("integer from a QML number") << "notification-id" << QVariant(7.0) << true;
        QTest::newRow("integer given a fraction") << "notification-id" << QVariant(7.5) << false;
        QTest::newRow("integer given text") << "notification-id" << QVariant(QStringLiteral("7")) << false;
        QTest::newRow("real given an int") << "pixel-ratio" << QVariant(200) << true;
        QTest::newRow("bool") << "consented" << QVariant(true) << true;
        QTest::newRow("bool given a number") << "consented" << QVariant(1) << false;
        QTest::newRow("unknown key") << "no-such-setting" << QVariant(1) << false;
    }

    void genericAccessChecksKeyAndType()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, accepted);
        auto persistence = openPersistence();
        QSignalSpy spy(persistence.get(), &Persistence::changed);
        QCOMPARE(persistence->set(key, value), accepted);
        // A refused value must not signal, or listeners would react to a write that did not
        // happen.
        QCOMPARE(spy.count(), accepted ? 1 : 0);
        if (accepted) {
            const SettingDefinition *setting = Settings::find(key);
            QVERIFY(setting);
            // The expected value goes through the setting's own conversion, because the stored
            // form can differ from the one passed in: 7.0 for "notification-id" reads back as the
            // integer 7.
            QCOMPARE(
                persistence->get(key),
                *SettingValues::toVariant(setting->type, *SettingValues::fromVariant(setting->type, value)));
        }
        QVERIFY(!persistence->get(QStringLiteral("no-such-setting")).isValid());
    }

    void mistypedStoredValueReadsAsDefault()
    {
        auto persistence = openPersistence();
        // Writes straight to the box, past the type check in Persistence, to leave text under a
        // key that holds an integer.
        persistence->box()->put(std::string("session-count"), BoxValue("seven"));
        QCOMPARE(persistence->sessionCount().val(), qint64(1));
        // A read error: reported once, at error level, on the settings' console.
        const QStringList errors = m_log->lines(LogCapture::Level::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QStringLiteral("Persistence: ")), qPrintable(errors.first()));
    }

    void hiveServiceTakesTheDocumentsDirectory()
    {
        HiveService::init();
        QCOMPARE(HiveService::directory(),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QVERIFY(m_log->has(QStringLiteral("HiveService: init")));
    }

    // The key variable is not set here, so open() falls back to its built-in key. Reading the file
    // with openBox afterwards proves that both use the same key and file name.
    void openUsesTheDeploymentKey()
    {
        // open() without arguments takes its directory from HiveService, so this has to come
        // first.
        HiveService::init(m_dir.path());
        {
            Persistence persistence;
            persistence.open();
            QVERIFY(persistence.isOpen());
            persistence.theme().setVal(QStringLiteral("light"));
            persistence.box()->close();
        }
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("persistence.vbox"))));
        // The file is readable with the built-in key.
        QCOMPARE(openBox()->get(std::string("theme")), std::optional<BoxValue>(BoxValue("light")));
    }

    // The application's own recovery keeps the file it is about to cut or leave, logs where it went and
    // tells the user once, after the first frame.
    void unreadableSettingsAreSetAsideAndToldOnce_data()
    {
        // The two cases lose different amounts. Damage in the second frame leaves the first one
        // readable, so the theme is still "light". With another key nothing can be read, and the
        // theme is the default "dark".
        QTest::addColumn<bool>("otherKey");
        QTest::addColumn<QString>("aside");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("theme");
        QTest::newRow("damaged frame in the middle") << false << ".damaged-"
                                                     << "a copy of the file was kept at "
                                                     << "light";
        QTest::newRow("key override that does not match") << true << ".unreadable-"
                                                          << "it was moved to "
                                                          << "dark";
    }

    void unreadableSettingsAreSetAsideAndToldOnce()
    {
        QFETCH(bool, otherKey);
        QFETCH(QString, aside);
        QFETCH(QString, logged);
        QFETCH(QString, theme);
        HiveService::init(m_dir.path());
        const QString boxFile = m_dir.filePath(QStringLiteral("persistence.vbox"));
        {
            auto box = openBox();
            // The order of the writes matters. The theme comes before the damaged spot and must
            // survive; "skip-auth" comes after it and must be lost, although its own bytes are
            // untouched.
            box->put(std::string("theme"), BoxValue("light"));
            box->put(std::string("session-count"), BoxValue(std::int64_t(5)));
            box->put(std::string("skip-auth"), BoxValue(true));
            box->close();
        }
        QFile file(boxFile);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        if (otherKey) {
            // A well-formed key of 32 bytes, so the open gets past the key checks and fails only
            // on the content of the file.
            qputenv("VELLUMO_SETTINGS_BOX_KEY", QByteArray(32, 'o').toBase64());
        } else {
            // Flips a single bit. The array then holds the damaged content, which the kept copy is
            // compared with further down.
            bytes[47 + 30] = char(bytes[47 + 30] ^ 0x40); // inside the second frame
            // Reading moved the position to the end, so without this the write would append
            // instead of replacing the content.
            QVERIFY(file.seek(0));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        file.close();

        Persistence persistence;
        persistence.open();
        QVERIFY(persistence.isOpen());
        QCOMPARE(persistence.theme().val(), theme);
        // False is the default, so the stored true is gone in both cases.
        QCOMPARE(persistence.skipAuth().val(), false);

        // The pattern needs a further suffix after ".vbox", so it leaves out the live box and
        // finds just the file that was set aside.
        const QStringList kept = QDir(m_dir.path()).entryList({QStringLiteral("persistence.vbox.*")});
        QCOMPARE(kept.size(), 1);
        const QString keptPath = m_dir.filePath(kept.first());
        QVERIFY2(kept.first().startsWith(QStringLiteral("persistence.vbox") + aside),
                 qPrintable(kept.first()));
        QFile keptFile(keptPath);
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        // The kept file must equal the bytes as they were before the open, which shows that it was
        // taken before anything was cut.
        QCOMPARE(keptFile.readAll(), bytes);
        const QStringList lines = m_log->linesOf(QStringLiteral("Persistence"));
        QVERIFY(std::any_of(lines.begin(), lines.end(),
                            [&](const QString &line) { return line.contains(logged + keptPath); }));
        QVERIFY(persistence.recoveryNotice().contains(keptPath));

        // One snack bar, at the first frame; later frames say nothing more.
        UIUtils &ui = UIUtils::instance();
        QObject host;
        // UIUtils takes a connected listener for a window that can show its requests. Tying the
        // connection to the local host object ends it with this test, although UIUtils itself
        // lives on.
        connect(&ui, &UIUtils::dialogRequested, &host, [] {});
        QSignalSpy snackBars(&ui, &UIUtils::snackBarRequested);
        persistence.onReady();
        persistence.onReady();
        QCOMPARE(snackBars.size(), 1);
        QCOMPARE(snackBars.first().at(0).toString(), persistence.recoveryNotice());
        persistence.box()->close();
    }

    // A box newly created in an empty directory counts as intact, so there is no notice to show at
    // the first frame.
    void anIntactBoxSaysNothing()
    {
        HiveService::init(m_dir.path());
        Persistence persistence;
        persistence.open();
        QVERIFY(persistence.recoveryNotice().isEmpty());
        QSignalSpy snackBars(&UIUtils::instance(), &UIUtils::snackBarRequested);
        persistence.onReady();
        QCOMPARE(snackBars.size(), 0);
        persistence.box()->close();
    }

    // Two checks stand in a row: the text must be 44 characters of base64, then it must decode to
    // 32 bytes. 31, 32 and 33 bytes all encode to 44 characters, so the last two rows pass the
    // first check and fail the second.
    void badKeysFailTheOpen_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("not base64") << QString(44, QLatin1Char('*'))
                                    << "The settings box key is not base64 text of 44 characters.";
        QTest::newRow("too short") << "AAAA"
                                   << "The settings box key is not base64 text of 44 characters.";
        QTest::newRow("33 bytes") << QString::fromLatin1(QByteArray(33, 'k').toBase64())
                                  << "The encryption key has to be a 32 byte (256 bit) array.";
        QTest::newRow("31 bytes") << QString::fromLatin1(QByteArray(31, 'k').toBase64())
                                  << "The encryption key has to be a 32 byte (256 bit) array.";
    }

    void badKeysFailTheOpen()
    {
        QFETCH(QString, key);
        QFETCH(QString, message);
        HiveService::init(m_dir.path());
        qputenv("VELLUMO_SETTINGS_BOX_KEY", key.toLatin1());
        Persistence persistence;
        try {
            persistence.open();
            QFAIL("the open should fail");
        } catch (const std::exception &e) {
            QCOMPARE(QString::fromStdString(e.what()), message);
        }
        // After the exception the object is still usable: it counts as not open and answers with
        // defaults.
        QVERIFY(!persistence.isOpen());
        QCOMPARE(persistence.theme().val(), QStringLiteral("dark"));
    }
};

// These tests need an event loop object but no windows, so the program also runs without a
// display.
QTEST_GUILESS_MAIN(TestPersistence)
#include "tst_persistence.moc"
