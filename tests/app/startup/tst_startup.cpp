/*
 * Runs the real start-up under pretended platforms and checks what it leaves behind: the trace of
 * steps, the order and laziness of the services, and the way errors reach the log and the error
 * tracker. Further tests take AppService after run() and check start at login, lifecycle messages,
 * the expiry text and the build number. Services live in one shared registry, so a test calls
 * run() before looking any up and cleanup() empties the registry afterwards. Tests that redirect
 * the console must put the sink back, since it refers to their local variables.
 */
#include "../../telemetry/FakeErrorTracker.h"
#include "app/startup/AppService.h"
#include "app/startup/GuardedApplication.h"
#include "app/startup/Startup.h"
#include "core/Console.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/UncaughtErrors.h"
#include "design/EditorController.h"
#include "media/TimeLock.h"
#include "persistence/Globals.h"
#include "persistence/Persistence.h"
#include "platform/ConnectivityService.h"
#include "platform/XdgStartAtLogin.h"
#include "services/CrashlyticsService.h"
#include "services/SupabaseAuthService.h"
#include "settingsbox/BoxCipher.h"
#include "settingsbox/SettingsBox.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <stdexcept>

using namespace vellumo;

class TstStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Without the clearing, the next run() would meet the services of the last test. The platform
    // override goes after it, so the services are disposed of under the platform they ran on.
    void cleanup()
    {
        ServiceRegistry::instance().clear();
        PlatformInfo::setOverride(std::nullopt);
    }

    // Linux and Windows run the same 13 steps. macOS leaves out "errorReporting" and has 12;
    // Android also leaves out "window" and has 11.
    void stepsRunInOrder_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QStringList>("steps");
        using P = PlatformInfo::Platform;
        const QStringList desktopWithReporting{
            "bindings", "errorReporting", "backend", "workers",       "registry", "errorHook", "globals",
            "hive",     "persistence",    "config",  "notifications", "window",   "licenses"};
        QTest::newRow("linux") << int(P::Linux) << desktopWithReporting;
        QTest::newRow("windows") << int(P::Windows) << desktopWithReporting;
        QTest::newRow("macos") << int(P::MacOS)
                               << QStringList{"bindings",  "backend",       "workers", "registry",
                                              "errorHook", "globals",       "hive",    "persistence",
                                              "config",    "notifications", "window",  "licenses"};
        QTest::newRow("android") << int(P::Android)
                                 << QStringList{"bindings",  "backend",       "workers", "registry",
                                                "errorHook", "globals",       "hive",    "persistence",
                                                "config",    "notifications", "licenses"};
    }
    void stepsRunInOrder()
    {
        QFETCH(int, platform);
        QFETCH(QStringList, steps);
        // The platform must be pretended before run(), because the choice of steps depends on it.
        PlatformInfo::setOverride(PlatformInfo::Platform(platform));
        Startup startup;
        startup.run();
        // The whole list is compared, so a missing, an added and a swapped step each fail.
        QCOMPARE(startup.trace(), steps);
    }

    // The trace ends after "backend": the exception leaves run() before the registry step, which
    // is why the editor is not even registered.
    void unsupportedPlatformStopsStartup()
    {
        PlatformInfo::setOverride(PlatformInfo::Platform::Fuchsia);
        Startup startup;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, startup.run());
        QCOMPARE(startup.trace(), QStringList({"bindings", "backend"}));
        QVERIFY(!ServiceRegistry::instance().isRegistered<EditorController>());
    }

    void registryOrderAndLaziness()
    {
        PlatformInfo::setOverride(PlatformInfo::Platform::Linux);
        Startup startup;
        startup.run();
        auto &registry = ServiceRegistry::instance();
        // Lazy registrations come first, then the immediate ones; only the immediate ones are started.
        const QStringList registered = registry.registrationOrder();
        QVERIFY(registered.indexOf("AppService") < registered.indexOf("EditorController"));
        // The sign-in service is the first of the immediate registrations.
        QVERIFY(registered.indexOf("ConfigService") < registered.indexOf("SupabaseAuthService"));
        QVERIFY(registered.indexOf("SupabaseAuthService") < registered.indexOf("EditorController"));
        QVERIFY(registry.isBuilt<SupabaseAuthService>());
        QVERIFY(registry.isBuilt<EditorController>());
        // These checks must stand before AppService::to() below, because that first lookup builds
        // the service.
        QVERIFY(!registry.isBuilt<AppService>());
        QVERIFY(!registry.startOrder().contains("AppService"));

        // The first lookup of AppService builds it once; it holds the editor.
        AppService *app = AppService::to();
        QCOMPARE(AppService::to(), app);
        QCOMPARE(app->editor(), EditorController::to());
        // Two lookups gave the same object, and its name stands only once in the start order, so
        // the second did not build it again.
        QCOMPARE(registry.startOrder().count("AppService"), 1);
        QVERIFY(app->isDark());
    }

    // The registry disposes of the newest first; error reporting must be older than everything that can
    // report while it goes away (an interface binding re-evaluated as the editor is destroyed).
    void errorReportingOutlivesEveryService()
    {
        PlatformInfo::setOverride(PlatformInfo::Platform::Linux);
        Startup startup;
        startup.run();
        auto &registry = ServiceRegistry::instance();
        const QStringList started = registry.startOrder();
        QVERIFY(started.indexOf("CrashlyticsService") >= 0);
        QVERIFY(started.indexOf("CrashlyticsService") < started.indexOf("SupabaseAuthService"));
        QVERIFY(started.indexOf("CrashlyticsService") < started.indexOf("EditorController"));

        // Starts as false, so the test also fails if the editor is never destroyed and the lambda
        // never runs.
        bool reportingThere = false;
        // The lambda runs inside the editor's destruction, in the middle of registry.clear().
        // There it looks whether error reporting still exists and also reports an error, as an
        // interface binding might at that moment.
        QObject::connect(EditorController::to(), &QObject::destroyed, [&reportingThere] {
            reportingThere = ServiceRegistry::instance().find<CrashlyticsService>() != nullptr;
            Startup::recordInterfaceError("TypeError: Cannot read property 'x' of null", "qrc:/Main.qml", 1,
                                          1);
        });
        // Cleared here rather than left to cleanup(): the lambda writes to a local variable that
        // is gone once this function returns.
        registry.clear();
        QVERIFY(reportingThere);
        // Once everything is gone an interface error is only logged, never thrown.
        Startup::recordInterfaceError("late", "qrc:/Main.qml", 1, 1);
    }

    // An error that escapes every handler reaches the error-tracking service with the calls that led to
    // its handler, named where the libraries export them.
    void uncaughtErrorsAreReportedWithTheirStack()
    {
        FakeErrorTracker tracker;
        // The address must be set before run(), whose "errorReporting" step needs to find it. The
        // guard below removes it even when a failing check leaves the test early.
        qputenv("VELLUMO_SENTRY_DSN", tracker.dsn().toUtf8());
        auto restore = qScopeGuard([] { qunsetenv("VELLUMO_SENTRY_DSN"); });
        PlatformInfo::setOverride(PlatformInfo::Platform::Linux);
        Startup startup;
        startup.run();
        // guard() catches the exception, reports it and answers false, so the error does not reach
        // the test itself.
        QVERIFY(!UncaughtErrors::guard([] { throw std::runtime_error("the canvas lost its image"); }));
        // The report travels over a connection, so the check keeps the event loop running until
        // the request is in or the wait runs out.
        QTRY_COMPARE(tracker.requests().size(), 1);
        // The body is a Sentry envelope with one part to a line: the envelope's header, the item's
        // header and then the event. The event's JSON is therefore at index 2, and at least three
        // lines are needed.
        const QList<QByteArray> lines = tracker.requests().first().body.split('\n');
        QVERIFY(lines.size() >= 3);
        const QJsonObject exception = QJsonDocument::fromJson(lines.at(2))
                                          .object()
                                          .value("exception")
                                          .toObject()
                                          .value("values")
                                          .toArray()
                                          .first()
                                          .toObject();
        QCOMPARE(exception.value("value").toString(), QString("the canvas lost its image"));
        const QJsonArray frames = exception.value("stacktrace").toObject().value("frames").toArray();
        QVERIFY(frames.size() >= 3);
        QStringList functions;
        for (const QJsonValue &frame : frames) {
            QVERIFY(frame.toObject().value("instruction_addr").toString().startsWith("0x"));
            functions << frame.toObject().value("function").toString();
        }
        // The test function is itself called by the Qt Test library, so an exported QTest:: name
        // must be among the callers. The message lists all names found.
        QVERIFY2(functions.join('\n').contains("QTest::"), qPrintable(functions.join('\n')));
        QVERIFY(Startup::flushReports(5000));
    }

    // A fresh installation: the first start registers what the stored default says (on) and stores it;
    // later starts leave the registration as the user set it. The switch registers and removes it and
    // stores the setting only when the system took the change.
    void launchAtStartupFirstStartAndSwitch()
    {
        PlatformInfo::setOverride(PlatformInfo::Platform::Linux);
        Startup startup;
        startup.run();
        QTemporaryDir folder;
        AppService *app = AppService::to();
        // The entry goes to a temporary folder, so the test does not touch the start-up entries of
        // the user running it. This has to happen before initLaunchAtStartup() registers anything.
        app->setStartAtLogin(std::make_unique<XdgStartAtLogin>(folder.path()));
        // A settings box of a fresh installation.
        QTemporaryDir boxFolder;
        Persistence *persistence = ServiceRegistry::instance().get<Persistence>();
        // The box is opened on a new file in its own temporary folder, so nothing is stored in it
        // yet. The key is 32 equal bytes, in Base64 because cipherFromBase64() expects that form.
        persistence->open(
            SettingsBox::open(BoxPaths::forFile(boxFolder.filePath("persistence").toStdString()),
                              Persistence::cipherFromBase64(QByteArray(32, 'k').toBase64())));
        // isStored() tells a written value from a mere default. A first start is recognised by
        // this, not by the value, which reads as on in both cases.
        QVERIFY(!persistence->launchAtStartup().isStored());
        app->initLaunchAtStartup();
        // The cast is valid because the object set above is of this type; AppService owns it.
        auto *autostart = static_cast<XdgStartAtLogin *>(app->startAtLogin());
        // The constructor was given only a folder, so name and program path must have been filled
        // in by the application.
        QCOMPARE(autostart->name(), QString("Vellumo"));
        QCOMPARE(autostart->program(), QCoreApplication::applicationFilePath());
        QVERIFY(autostart->isEnabled());
        QVERIFY(persistence->launchAtStartup().isStored());
        QVERIFY(persistence->readLaunchAtStartup());

        QVERIFY(app->setLaunchAtStartup(false));
        QVERIFY(!QFile::exists(autostart->entryPath()));
        QVERIFY(!persistence->readLaunchAtStartup());
        // The next start keeps the user's choice.
        app->initLaunchAtStartup();
        QVERIFY(!QFile::exists(autostart->entryPath()));
        QVERIFY(app->setLaunchAtStartup(true));
        QVERIFY(autostart->isEnabled());
        QVERIFY(persistence->readLaunchAtStartup());
        // Removed outside the application (the desktop's start-up settings): a start does not put it back.
        QVERIFY(QFile::remove(autostart->entryPath()));
        app->initLaunchAtStartup();
        // The stored setting was last on, yet the entry stays away: once a value is stored, a
        // start no longer registers anything.
        QVERIFY(!autostart->isEnabled());

        // Refused by the system: the setting keeps its value.
        QVERIFY(app->setLaunchAtStartup(false));
        // Puts a file of other content at the path the application would use. The switch must
        // answer false rather than overwrite it, and the setting stays off.
        QFile own(autostart->entryPath());
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("[Desktop Entry]\nType=Application\nName=Mine\nExec=true\n");
        // Closed before the switch is tried, so that the content is written out and can be read by
        // it.
        own.close();
        QVERIFY(!app->setLaunchAtStartup(true));
        QVERIFY(!persistence->readLaunchAtStartup());
    }

    void lifecycleMessages()
    {
        PlatformInfo::setOverride(PlatformInfo::Platform::Linux);
        Startup startup;
        startup.run();
        AppService *app = AppService::to();
        // The 120 seconds return below in the locking message and in the expected expiry time.
        ServiceRegistry::instance().get<Persistence>()->writeTimeLockDuration(120);
        QStringList lines;
        // Keeps only the lines of AppService and cuts off their prefix: "AppService: " is 12
        // characters long.
        Console::setSink([&](Console::Level, const QString &line) {
            if (line.startsWith("AppService: "))
                lines << line.mid(12);
        });
        // Runs also when a check fails and returns early. It is declared after the list, so the
        // sink is gone before the list it writes to, and the time lock is on again for later
        // tests.
        auto restore = qScopeGuard([] {
            Console::setSink({});
            TimeLock::setEnabled(true);
        });
        const QString inactive = AppService::lifecycleMessage(Qt::ApplicationInactive);
        const QString resumed = AppService::lifecycleMessage(Qt::ApplicationActive);
        QCOMPARE(inactive, QString("AppLifecycleState.inactive"));

        // Resumed before any inactive message: only the message itself.
        QCOMPARE(app->onLifecycleMessage(resumed), resumed);
        // With no earlier inactive message there is no time to count from, so no expiry line may
        // follow.
        QCOMPARE(lines, QStringList{resumed});
        lines.clear();

        const QDateTime before = QDateTime::currentDateTime();
        QCOMPARE(app->onLifecycleMessage(inactive), inactive);
        QCOMPARE(lines, QStringList({inactive, "lifecycle: locking in 120 seconds of inactivity"}));
        QVERIFY(app->inactiveSince() >= before.addSecs(-1));
        lines.clear();

        app->onLifecycleMessage(resumed);
        QCOMPARE(lines.size(), 2);
        // The expiry is the moment of going inactive plus the duration, not the moment of the
        // resume: inactive at 17:28:12 with 120 seconds gives 17:30:12.
        QCOMPARE(lines[1],
                 "lifecycle: expires in " + AppService::expiryText(app->inactiveSince().addSecs(120)));
        lines.clear();

        // A system file dialog is open: the watcher says so, and the time away from before the dialog no
        // longer counts, so that its end does not lock the window at once.
        QVERIFY(app->inactiveSince().isValid());
        // A valid time is still held from before, so its absence after the next inactive message
        // shows that it was cleared and not merely never set.
        TimeLock::setEnabled(false);
        app->onLifecycleMessage(inactive);
        QCOMPARE(lines, QStringList({inactive, "lifecycle: timeLock is disabled"}));
        QVERIFY(!app->inactiveSince().isValid());
    }

    // One moment is written both ways: month first with a 12-hour clock for en_US, day first with
    // a 24-hour clock for de_DE.
    void expiryIsWrittenInTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("en_US") << "en_US"
                               << "December 15, 2026 5:30:12 PM";
        QTest::newRow("de_DE") << "de_DE"
                               << "15. Dezember 2026 17:30:12";
    }
    void expiryIsWrittenInTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        // A default-constructed QLocale takes the current default, so this copy must be made
        // before setDefault(). The guard puts it back, because the default holds for the whole
        // process.
        const QLocale saved;
        QLocale::setDefault(QLocale(locale));
        auto restore = qScopeGuard([&] { QLocale::setDefault(saved); });
        QCOMPARE(AppService::expiryText(QDateTime(QDate(2026, 12, 15), QTime(17, 30, 12))), text);
    }

    // The build number is recorded where stores update the application (not on Windows and Linux).
    void buildNumberIsStoredOffTheDesktop_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<bool>("stored");
        QTest::newRow("linux") << int(PlatformInfo::Platform::Linux) << false;
        QTest::newRow("windows") << int(PlatformInfo::Platform::Windows) << false;
        QTest::newRow("macos") << int(PlatformInfo::Platform::MacOS) << true;
    }
    void buildNumberIsStoredOffTheDesktop()
    {
        QFETCH(int, platform);
        QFETCH(bool, stored);
        PlatformInfo::setOverride(PlatformInfo::Platform(platform));
        Startup startup;
        startup.run();
        Persistence *persistence = ServiceRegistry::instance().get<Persistence>();
        // Zero is written first so that "not recorded" can be told apart: on Linux and Windows it
        // must still be 0 afterwards, on macOS it must be the build number, which is checked to be
        // above 0.
        persistence->writeLastBuildNumber(0);
        // Checked before it is dereferenced in the next line; the metadata is expected to be there
        // once run() is through.
        QVERIFY(Globals::metadata());
        const qint64 build = Globals::metadata()->app.buildNumber.toLongLong();
        QVERIFY(build > 0);
        AppService::to()->updateBuildNumber();
        QCOMPARE(persistence->readLastBuildNumber(), stored ? build : 0);
    }

    void connectivityFollowsTheProbe()
    {
        Startup startup;
        startup.run();
        QStringList lines;
        // Set before the first lookup of the service, so that the line it logs while being built
        // is caught too.
        Console::setSink([&](Console::Level, const QString &line) {
            if (line.startsWith("ConnectivityService: connected"))
                lines << line;
        });
        auto restore = qScopeGuard([] { Console::setSink({}); });
        ConnectivityService *connectivity = ConnectivityService::to();
        // Whatever the machine says at the first lookup is logged once.
        QCOMPARE(lines.size(), 1);
        // The machine may be online or offline, so the state is first forced to true. The spy is
        // made only afterwards and does not count this change.
        connectivity->setReachable(true);
        QSignalSpy changed(connectivity, &ConnectivityService::connectedChanged);
        connectivity->setReachable(false);
        QVERIFY(!connectivity->connected());
        // Each real change emits once: going to false makes 1, going back to true makes 2.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(lines.last(), QString("ConnectivityService: connected: false"));
        connectivity->setReachable(true);
        QVERIFY(connectivity->connected());
        QCOMPARE(changed.size(), 2);
    }

    void workerPool()
    {
        Startup startup;
        startup.run();
        // The thread count is capped at 50, one is taken off, and at least one remains: 8 threads
        // give 7, 64 give 49, and 1 gives 1 instead of 0.
        const int expected = std::max(1, std::min(QThread::idealThreadCount(), 50) - 1);
        QCOMPARE(QThreadPool::globalInstance()->maxThreadCount(), expected);
        QCOMPARE(startup.windowOptions().size, QSize(1000, 850));
        QCOMPARE(startup.windowOptions().minimumSize, QSize(400, 700));
    }

    void escapedErrorsAreLoggedAndTheApplicationGoesOn()
    {
        QStringList lines;
        // Only lines of level Error are kept, so other output during the wait cannot disturb the
        // exact comparison at the end.
        Console::setSink([&](Console::Level level, const QString &line) {
            if (level == Console::Level::Error)
                lines << line;
        });
        bool laterCallRan = false;
        // Nothing is thrown yet: this call and the next only queue work, which runs when the wait
        // below turns the event loop. They cover two ways into it, a timer and a queued call.
        QTimer::singleShot(0, qApp, [] { throw std::runtime_error("boom in a handler"); });
        QMetaObject::invokeMethod(
            qApp, [] { throw std::runtime_error("boom in a queued call"); }, Qt::QueuedConnection);
        // This timer comes due after the two that throw, so its flag shows that the loop survived
        // both exceptions.
        QTimer::singleShot(5, qApp, [&] { laterCallRan = true; });
        QTRY_VERIFY(laterCallRan);
        // Taken out before the comparison, since a failing check returns at once and would leave a
        // sink that refers to a list already gone.
        Console::setSink({});
        QCOMPARE(lines, QStringList({"Main: uncaught error: boom in a handler",
                                     "Main: uncaught error: boom in a queued call"}));
    }
};

// Written by hand instead of with a Qt Test macro, because the application object has to be a
// GuardedApplication: the last test lets exceptions escape from handlers into its event loop.
int main(int argc, char **argv)
{
    vellumo::GuardedApplication app(argc, argv);
    TstStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
