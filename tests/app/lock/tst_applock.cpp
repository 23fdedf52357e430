#include "LogCapture.h"
#include "app/lock/AppLock.h"
#include "app/navigation/Navigator.h"
#include "app/startup/AppService.h"
#include "app/startup/Startup.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "persistence/HiveService.h"
#include "persistence/Persistence.h"
#include "persistence/PinHash.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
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
        AppLock::instance().turnOff();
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

        lock.turnOff();
        QVERIFY(!lock.enabled());
        QVERIFY(persistence->readLockPinHash().isEmpty());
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

QTEST_GUILESS_MAIN(TstAppLock)
#include "tst_applock.moc"
