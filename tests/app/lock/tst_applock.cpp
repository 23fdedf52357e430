#include "LogCapture.h"
#include "app/actions/Actions.h"
#include "app/lock/AppLock.h"
#include "app/navigation/Navigator.h"
#include "app/startup/AppService.h"
#include "app/startup/Startup.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "media/TimeLock.h"
#include "persistence/HiveService.h"
#include "persistence/Persistence.h"
#include "persistence/PinHash.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace vellumo;

class TstAppLock : public QObject {
    Q_OBJECT

    QDateTime m_now = QDateTime(QDate(2026, 12, 15), QTime(12, 0));

    Persistence *start()
    {
        PlatformInfo::setOverride(PlatformInfo::Platform::Linux);
        Startup startup;
        startup.run();
        AppLock::instance().reset();
        AppLock::instance().setClock([this] { return m_now; });
        return ServiceRegistry::instance().get<Persistence>();
    }

    // Every byte the settings box keeps on disk.
    static QByteArray boxBytes()
    {
        QByteArray bytes;
        QDirIterator files(HiveService::directory(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
        }
        return bytes;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup()
    {
        // The box outlives the registry: the next test starts with the lock off and nothing counted.
        if (Persistence *persistence = ServiceRegistry::instance().find<Persistence>()) {
            persistence->lockEnabled().setVal(false);
            persistence->lockPinHash().setVal(QString());
            persistence->unlockFailures().setVal(0);
            persistence->unlockRetryAt().setVal(0);
        }
        TimeLock::setEnabled(true);
        AppLock::instance().reset();
        AppLock::instance().setClock({});
        ServiceRegistry::instance().clear();
        PlatformInfo::setOverride(std::nullopt);
    }

    void pinRules_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("valid");
        QTest::newRow("four digits") << "0000" << true;
        QTest::newRow("twelve digits") << "123456789012" << true;
        QTest::newRow("three digits") << "123" << false;
        QTest::newRow("thirteen digits") << "1234567890123" << false;
        QTest::newRow("letter") << "12a4" << false;
        QTest::newRow("space") << "12 34" << false;
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("١٢٣٤") << false;
        QTest::newRow("empty") << "" << false;
    }
    void pinRules()
    {
        QFETCH(QString, pin);
        QFETCH(bool, valid);
        QCOMPARE(PinHash::isValidPin(pin), valid);
        QCOMPARE(PinHash::make(pin, 1000).isEmpty(), !valid);
    }

    void digestIsSaltedAndChecked()
    {
        const QString a = PinHash::make("4711", 1000);
        const QString b = PinHash::make("4711", 1000);
        QVERIFY(a.startsWith("pbkdf2-sha256$1000$"));
        QVERIFY(a != b); // a fresh salt each time
        QVERIFY(!a.contains("4711"));
        QVERIFY(PinHash::verify("4711", a));
        QVERIFY(PinHash::verify("4711", b));
        QVERIFY(!PinHash::verify("4712", a));
        QVERIFY(!PinHash::verify("47110", a));
    }

    void damagedRecordsNeverMatch_data()
    {
        const QStringList good = PinHash::make("4711", 1000).split('$');
        QTest::addColumn<QString>("record");
        QTest::newRow("empty") << "";
        QTest::newRow("other scheme") << QStringList{"md5", good[1], good[2], good[3]}.join('$');
        QTest::newRow("no iterations") << QStringList{good[0], "", good[2], good[3]}.join('$');
        QTest::newRow("zero iterations") << QStringList{good[0], "0", good[2], good[3]}.join('$');
        // A hostile box must not make a check take minutes.
        QTest::newRow("absurd iterations") << QStringList{good[0], "2000000000", good[2], good[3]}.join('$');
        QTest::newRow("bad salt") << QStringList{good[0], good[1], "***", good[3]}.join('$');
        QTest::newRow("short digest") << QStringList{good[0], good[1], good[2], "AAAA"}.join('$');
        QTest::newRow("extra field") << (good.join('$') + "$x");
    }
    void damagedRecordsNeverMatch()
    {
        QFETCH(QString, record);
        QVERIFY(!PinHash::verify("4711", record));
    }

    void delaysGrowAndStop()
    {
        QCOMPARE(AppLock::delayAfterRound(1), 30);
        QCOMPARE(AppLock::delayAfterRound(2), 60);
        QCOMPARE(AppLock::delayAfterRound(4), 240);
        QCOMPARE(AppLock::delayAfterRound(8), 3600);
        QCOMPARE(AppLock::delayAfterRound(100), 3600);
    }

    void choosingAPinTurnsTheLockOnAndKeepsOnlyTheDigest()
    {
        Persistence *persistence = start();
        testsupport::LogCapture log;
        AppLock &lock = AppLock::instance();
        QVERIFY(!lock.enabled());
        QCOMPARE(lock.choosePin("12", "12"), QString("pin_invalid"));
        QCOMPARE(lock.choosePin("258013", "258031"), QString("pins_differ"));
        QVERIFY(!lock.enabled());
        QCOMPARE(lock.choosePin("258013", "258013"), QString());
        QVERIFY(lock.enabled());
        QVERIFY(persistence->readLockEnabled());
        QVERIFY(PinHash::verify("258013", persistence->readLockPinHash()));
        // Neither the box (stored values and file bytes) nor the log holds the digits.
        for (const SettingDefinition &setting : Settings::table())
            QVERIFY2(!persistence->get(setting.key).toString().contains("258013"), setting.key);
        QVERIFY(!boxBytes().isEmpty());
        QVERIFY(!boxBytes().contains("258013"));
        QCOMPARE(log.lineContainingAny({"258013"}), QString());

        QCOMPARE(lock.turnOff("258031"), QString("wrong_pin"));
        QVERIFY(lock.enabled());
        QCOMPARE(lock.turnOff("258013"), QString());
        QVERIFY(!lock.enabled());
        QVERIFY(persistence->readLockPinHash().isEmpty());
    }

    // With the lock on, a new PIN and turning the lock off need the current PIN; wrong ones count
    // towards the delays as on the lock screen, so the settings are no way round them.
    void changingThePinAsksForTheCurrentOne()
    {
        Persistence *persistence = start();
        persistence->maxUnlockAttempts().setVal(2);
        AppLock &lock = AppLock::instance();
        QCOMPARE(lock.choosePin("4711", "4711"), QString());
        QCOMPARE(lock.choosePin("1234", "1234"), QString("wrong_pin"));
        QCOMPARE(lock.choosePin("1234", "1234", "0000"), QString("pin_wait"));
        QVERIFY(PinHash::verify("4711", persistence->readLockPinHash()));
        QCOMPARE(lock.turnOff("4711"), QString("pin_wait"));
        QVERIFY(lock.enabled());
        m_now = m_now.addSecs(30);
        QCOMPARE(lock.choosePin("1234", "1234", "4711"), QString());
        QCOMPARE(lock.failedAttempts(), 0);
        QVERIFY(PinHash::verify("1234", persistence->readLockPinHash()));
        QCOMPARE(lock.turnOff("4711"), QString("wrong_pin"));
        QCOMPARE(lock.turnOff("1234"), QString());
        QVERIFY(!lock.enabled());
        // With the lock off a PIN is chosen without one.
        QCOMPARE(lock.choosePin("5555", "5555"), QString());
    }

    // Closing the locked window and starting again: the start asks for the PIN, and a wait for the next
    // PIN goes on where it was.
    void aStartAsksForThePinAndKeepsTheWait()
    {
        Persistence *persistence = start();
        AppLock &lock = AppLock::instance();
        lock.lockAtStart();
        QVERIFY(!lock.locked()); // no PIN chosen
        persistence->maxUnlockAttempts().setVal(3);
        QCOMPARE(lock.choosePin("4711", "4711"), QString());
        lock.lock();
        for (const char *wrong : {"1111", "2222", "3333"})
            QCOMPARE(lock.unlock(wrong), AppLock::WrongPin);
        QCOMPARE(lock.retrySeconds(), 30);

        // The application ends and starts again ten seconds later.
        ServiceRegistry::instance().clear();
        lock.reset();
        QVERIFY(!Navigator::instance().locked());
        m_now = m_now.addSecs(10);
        persistence = start();
        Navigator::instance().toNamed("/welcome", Utils::NavigationMethod::ReplaceAll);
        lock.lockAtStart();
        QVERIFY(lock.locked());
        QCOMPARE(Navigator::instance().currentRoute(), QString("/unlock"));
        QCOMPARE(lock.failedAttempts(), 3);
        QCOMPARE(lock.retrySeconds(), 20);
        QCOMPARE(lock.unlock("4711"), AppLock::Waiting);
        m_now = m_now.addSecs(20);
        // The next wrong one starts the count towards the second round, not a new first one.
        QCOMPARE(lock.unlock("1111"), AppLock::WrongPin);
        QCOMPARE(lock.failedAttempts(), 4);
        QCOMPARE(lock.unlock("4711"), AppLock::Unlocked);
        QCOMPARE(Navigator::instance().currentRoute(), QString("/welcome"));
        QCOMPARE(persistence->readUnlockFailures(), 0);
        QCOMPARE(persistence->readUnlockRetryAt(), 0);
    }

    // A user who stays in the window without touching it is locked after the duration; any input
    // starts the time again, and an open file dialog counts as input.
    void idleInTheWindowLocks()
    {
        Persistence *persistence = start();
        persistence->writeTimeLockDuration(120);
        AppLock &lock = AppLock::instance();
        QObject window;
        lock.watchInput(&window);
        lock.checkIdle();
        QVERIFY(!lock.locked()); // lock off
        QCOMPARE(lock.choosePin("4711", "4711"), QString());

        m_now = m_now.addSecs(119);
        lock.checkIdle();
        QVERIFY(!lock.locked());
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QCoreApplication::sendEvent(&window, &key);
        m_now = m_now.addSecs(119);
        lock.checkIdle();
        QVERIFY(!lock.locked());

        TimeLock::setEnabled(false);
        m_now = m_now.addSecs(600);
        lock.checkIdle();
        QVERIFY(!lock.locked());
        TimeLock::setEnabled(true);
        m_now = m_now.addSecs(60);
        lock.checkIdle();
        QVERIFY(!lock.locked());

        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &move);
        m_now = m_now.addSecs(120);
        lock.checkIdle();
        QVERIFY(lock.locked());
        QCOMPARE(lock.unlock("4711"), AppLock::Unlocked);
    }

    // Away long enough with the lock on: the window locks once per time away, the navigator refuses
    // everything but "need help", wrong PINs hold input back for growing delays, the right one unlocks
    // and returns to the page under the lock.
    void lockingAndUnlocking()
    {
        Persistence *persistence = start();
        persistence->maxUnlockAttempts().setVal(3);
        testsupport::LogCapture log;
        Navigator &navigator = Navigator::instance();
        navigator.toNamed("/welcome", Utils::NavigationMethod::ReplaceAll);
        AppLock &lock = AppLock::instance();
        const QDateTime away = m_now;

        // Lock off: nothing happens however long the window was away.
        m_now = away.addSecs(500);
        QVERIFY(!lock.resumedAfter(away, 120));
        QVERIFY(!lock.locked());

        QCOMPARE(lock.choosePin("4711", "4711"), QString());
        m_now = away.addSecs(119);
        QVERIFY(!lock.resumedAfter(away, 120));
        m_now = away.addSecs(120);
        QVERIFY(lock.resumedAfter(away, 120));
        QVERIFY(lock.locked());
        QVERIFY(navigator.locked());
        QCOMPARE(navigator.currentRoute(), QString("/unlock"));

        navigator.back();
        navigator.toNamed("/settings");
        QCOMPARE(navigator.currentRoute(), QString("/unlock"));
        QCOMPARE(navigator.pageRoutes(), QStringList{"/welcome"});
        // "need help" opens above the lock and its back returns to the lock.
        navigator.toNamed("/feedback");
        QCOMPARE(navigator.currentRoute(), QString("/feedback"));
        navigator.back();
        QCOMPARE(navigator.currentRoute(), QString("/unlock"));
        QCOMPARE(navigator.pageRoutes(), QStringList{"/welcome"});

        QCOMPARE(lock.unlock("1111"), AppLock::WrongPin);
        QCOMPARE(lock.unlock("2222"), AppLock::WrongPin);
        QCOMPARE(lock.retrySeconds(), 0);
        QCOMPARE(lock.unlock("3333"), AppLock::WrongPin);
        QCOMPARE(lock.failedAttempts(), 3);
        QCOMPARE(lock.retrySeconds(), 30);
        // While held back even the right PIN is not taken.
        QCOMPARE(lock.unlock("4711"), AppLock::Waiting);
        QVERIFY(lock.locked());
        m_now = m_now.addSecs(30);
        QCOMPARE(lock.retrySeconds(), 0);
        for (const char *wrong : {"1", "12345", "0000"})
            QCOMPARE(lock.unlock(wrong), AppLock::WrongPin);
        QCOMPARE(lock.retrySeconds(), 60);
        m_now = m_now.addSecs(60);

        QCOMPARE(lock.unlock("4711"), AppLock::Unlocked);
        QVERIFY(!lock.locked());
        QVERIFY(!navigator.locked());
        QCOMPARE(lock.failedAttempts(), 0);
        QCOMPARE(navigator.currentRoute(), QString("/welcome"));
        // The same time away does not lock again; a new one does.
        QVERIFY(!lock.resumedAfter(away, 120));
        QVERIFY(lock.resumedAfter(m_now.addSecs(-200), 120));
        QCOMPARE(lock.unlock("4711"), AppLock::Unlocked);
        QCOMPARE(log.lineContainingAny({"4711", "1111", "3333"}), QString());
    }

    // The window is covered the moment it loses the focus (so the click that brings it back lands on the
    // cover), uncovered when it comes back in time, locked when it comes back late; a file dialog neither
    // covers it nor leaves the time away from before it to lock right after it.
    void losingTheFocusCoversTheWindow()
    {
        Persistence *persistence = start();
        persistence->writeTimeLockDuration(120);
        AppService *app = AppService::to();
        AppLock &lock = AppLock::instance();
        const QString inactive = AppService::lifecycleMessage(Qt::ApplicationInactive);
        const QString resumed = AppService::lifecycleMessage(Qt::ApplicationActive);
        app->onLifecycleMessage(inactive);
        QVERIFY(!lock.covered()); // lock off
        app->onLifecycleMessage(resumed);

        QCOMPARE(lock.choosePin("4711", "4711"), QString());
        app->onLifecycleMessage(inactive);
        QVERIFY(lock.covered());
        m_now = app->inactiveSince().addSecs(5);
        app->onLifecycleMessage(resumed);
        QVERIFY(!lock.covered());
        QVERIFY(!lock.locked());

        // A file dialog opens after a short time away, and stays open long.
        TimeLock::setEnabled(false);
        app->onLifecycleMessage(inactive);
        QVERIFY(!lock.covered());
        m_now = m_now.addSecs(600);
        TimeLock::setEnabled(true);
        app->onLifecycleMessage(resumed);
        QVERIFY(!lock.locked());

        app->onLifecycleMessage(inactive);
        QVERIFY(lock.covered());
        m_now = app->inactiveSince().addSecs(120);
        app->onLifecycleMessage(resumed);
        QVERIFY(lock.locked());
        QVERIFY(!lock.covered());
        QCOMPARE(lock.unlock("4711"), AppLock::Unlocked);
    }

    // While locked no action runs but quitting: the global hotkeys, the window's keys and the menus all
    // ask the same rule.
    void actionsWaitForTheUnlock()
    {
        start();
        Actions *actions = Actions::to();
        Action *settings = actions->action(Actions::Id::OpenSettings);
        QVERIFY(settings->isEnabled());
        QCOMPARE(AppLock::instance().choosePin("4711", "4711"), QString());
        QSignalSpy enabledChanged(settings, &Action::enabledChanged);
        AppLock::instance().lock();
        QVERIFY(!settings->isEnabled());
        QCOMPARE(enabledChanged.size(), 1);
        QVERIFY(actions->action(Actions::Id::Quit)->isEnabled());
        settings->trigger();
        QCOMPARE(Navigator::instance().currentRoute(), QString("/unlock"));
        QCOMPARE(AppLock::instance().unlock("4711"), AppLock::Unlocked);
        QVERIFY(settings->isEnabled());
    }

    // The watcher acts on the expiry only with the lock on.
    void watcherLocksOnlyWhenTheLockIsOn()
    {
        Persistence *persistence = start();
        persistence->writeTimeLockDuration(0);
        AppService *app = AppService::to();
        const QString inactive = AppService::lifecycleMessage(Qt::ApplicationInactive);
        const QString resumed = AppService::lifecycleMessage(Qt::ApplicationActive);
        app->onLifecycleMessage(inactive);
        m_now = app->inactiveSince().addSecs(1);
        app->onLifecycleMessage(resumed);
        QVERIFY(!AppLock::instance().locked());

        QCOMPARE(AppLock::instance().choosePin("4711", "4711"), QString());
        app->onLifecycleMessage(inactive);
        m_now = app->inactiveSince().addSecs(1);
        app->onLifecycleMessage(resumed);
        QVERIFY(AppLock::instance().locked());
        QCOMPARE(AppLock::instance().unlock("4711"), AppLock::Unlocked);
    }
};

QTEST_MAIN(TstAppLock)
#include "tst_applock.moc"
