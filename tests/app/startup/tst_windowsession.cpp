// The start-up's use of the settings: the box opened in the documents directory at steps 8 to 10, the
// window opened at the stored size (and never below its minimum), every resize stored, and the session
// count raised by one at every start, so that it reads 2 after the very first one.

#include "app/startup/AppService.h"
#include "app/startup/GuardedApplication.h"
#include "app/startup/Startup.h"
#include "app/startup/WindowSizeKeeper.h"
#include "core/Console.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "persistence/Globals.h"
#include "persistence/HiveService.h"
#include "persistence/Persistence.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

using namespace vellumo;

// Each test plays one or more launches inside one process. What a launch stores reaches the next
// through the box file, since start() empties the service registry at its end; init() removes that
// file, so each test and each data row begins with a first start.
class TestWindowSession : public QObject {
    Q_OBJECT

private:
    QStringList m_lines;

    static QString boxFile()
    {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("persistence.vbox"));
    }

    // One start of the application up to its first frame, then the end of the process.
    static Startup::WindowOptions start(const std::function<void()> &whileRunning = {})
    {
        Startup startup;
        startup.run();
        AppService::to();
        ServiceRegistry::instance().frameDrawn();
        if (whileRunning)
            whileRunning();
        const Startup::WindowOptions options = startup.windowOptions();
        ServiceRegistry::instance().clear();
        return options;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        PlatformInfo::setOverride(PlatformInfo::Platform::Linux);
    }

    void init()
    {
        QFile::remove(boxFile());
        m_lines.clear();
        Console::setSink([this](Console::Level level, const QString &line) {
            if (level == Console::Level::Wtf)
                m_lines << line;
        });
    }

    void cleanup()
    {
        // The sink goes first: after aBoxThatCannotBeOpenedLeavesTheDefaults() it still refers to
        // that test's local list, which is gone by now, so a line logged while the registry
        // empties must not reach it.
        Console::setSink({});
        ServiceRegistry::instance().clear();
    }

    void startupOpensTheBoxInTheDocumentsDirectory()
    {
        // Runs the steps without start(), which would empty the registry before the checks could
        // look at the open box; cleanup() does that here.
        Startup startup;
        startup.run();
        QCOMPARE(HiveService::directory(),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QVERIFY(Globals::metadata());
        QVERIFY(Persistence::to()->isOpen());
        QVERIFY(QFile::exists(boxFile()));
        QCOMPARE(startup.windowOptions().size, QSize(1000, 850));
        QCOMPARE(startup.windowOptions().minimumSize, QSize(400, 700));
    }

    void sessionCountIsTwoAfterTheFirstStart()
    {
        // A count not yet stored reads 1, so the three starts raise it to 2, 3 and 4. The whole
        // list is compared after the first, so a second line at that level would fail too.
        start();
        QCOMPARE(m_lines, QStringList{QStringLiteral("AppService: session count: 2")});
        start();
        start([] { QCOMPARE(Persistence::to()->sessionCount().val(), qint64(4)); });
        QCOMPARE(m_lines.last(), QStringLiteral("AppService: session count: 4"));
    }

    void windowOpensAtTheStoredSize_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QSize>("opened");
        QTest::newRow("1280 x 900") << 1280.0 << 900.0 << QSize(1280, 900);
        QTest::newRow("fractions round") << 1024.6 << 768.4 << QSize(1025, 768);
        QTest::newRow("below the minimum") << 300.0 << 500.0 << QSize(400, 700);
        // A negative width and a height beyond the range of int give the default size, not the
        // minimum as in the row above.
        QTest::newRow("not a size") << -1.0 << 1e300 << QSize(1000, 850);
    }

    void windowOpensAtTheStoredSize()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QSize, opened);
        // The first start only writes the size; the second, below, opens with it.
        start([&] {
            Persistence::to()->windowWidth().setVal(width);
            Persistence::to()->windowHeight().setVal(height);
        });
        QCOMPARE(start().size, opened);
    }

    void everyResizeIsStoredAndTheNextStartOpensThere()
    {
        start([] {
            QWindow window;
            window.resize(1000, 850);
            window.show();
            WindowSizeKeeper::attach(&window);
            for (const QSize size : {QSize(1100, 800), QSize(1234, 777)}) {
                window.resize(size);
                // A window system may apply a resize later, so the checks poll while events are
                // processed. Waiting until the first size is stored before asking for the second
                // shows that both were written, not just the last.
                QTRY_COMPARE(window.size(), size);
                QTRY_COMPARE(Persistence::to()->windowWidth().val(), double(size.width()));
                QTRY_COMPARE(Persistence::to()->windowHeight().val(), double(size.height()));
            }
        });
        QCOMPARE(start().size, QSize(1234, 777));
    }

    void aBoxThatCannotBeOpenedLeavesTheDefaults()
    {
        // A deployment whose key is unusable: the box cannot be opened, the application still starts.
        qputenv("VELLUMO_SETTINGS_BOX_KEY", "not a key");
        QStringList errors;
        Console::setSink([&errors](Console::Level level, const QString &line) {
            if (level == Console::Level::Error)
                errors << line;
        });
        const Startup::WindowOptions options = start([] {
            QVERIFY(!Persistence::to()->isOpen());
            // Without a box the raised count is not kept, and the default of 1 is read.
            QCOMPARE(Persistence::to()->sessionCount().val(), qint64(1));
        });
        // Unset before the checks, since a failing QCOMPARE returns at once and would leave the
        // bad key to later tests.
        qunsetenv("VELLUMO_SETTINGS_BOX_KEY");
        QCOMPARE(options.size, QSize(1000, 850));
        QVERIFY(errors.contains(QStringLiteral("Persistence: could not open the settings box: The settings "
                                               "box key is not base64 text of 44 characters.")));
    }
};

int main(int argc, char **argv)
{
    // The application object must exist before qExec(), because one of the tests creates a
    // QWindow.
    vellumo::GuardedApplication app(argc, argv);
    TestWindowSession test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsession.moc"
