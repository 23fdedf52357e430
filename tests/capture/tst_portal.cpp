// The Wayland path of capture and hotkeys against a fake desktop portal on a private session bus: the
// D-Bus calls, the request/Response handshake, the file handling, the shortcut session.

#include "FakePortal.h"
#include "LogCapture.h"

#include "platform/PortalCaptureFacility.h"
#include "platform/PortalGlobalHotkeys.h"

#include <QDBusConnection>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <memory>
#include <optional>

using namespace vellumo;

// Drives the portal classes over real D-Bus calls, but on a dbus-daemon this test starts for
// itself. Each test puts a FakePortal on one connection and the client under test on another; the
// fake answers as told and records the requests it got. The capture tests mostly go through
// captureWith(), which waits for the result, while the hotkey tests keep both ends alive and
// follow a session through binding, activation and closing. Answers arrive through the event loop,
// so results are awaited with a time limit. The daemon's address, read in initTestCase(), is
// needed before connect() can be used.
class TstPortal : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    // Makes each connection name unique. Qt keeps connections by name, so a repeated one would
    // give back the earlier connection in place of a fresh one.
    int m_connections = 0;

    // A fresh pair of connections to the private bus: one for the fake portal, one for the client.
    QDBusConnection connect(const QString &role)
    {
        // The number goes up with each call whatever the role, for example "portal-1", then
        // "client-2".
        return QDBusConnection::connectToBus(m_address, QString("%1-%2").arg(role).arg(++m_connections));
    }

    // Runs one capture against a portal that gives the chosen answer. An empty return means that
    // the portal did not start or no result came within 5 seconds; a capture that failed or was
    // cancelled still returns a result, with its status. If seen is given, the caller becomes the
    // owner of the portal and can read what it recorded.
    std::optional<CaptureResult> captureWith(FakePortal::ScreenshotAnswer answer, ScreenshotMode mode,
                                             const QString &path, FakePortal **seen = nullptr)
    {
        auto portal = std::make_unique<FakePortal>(connect("portal"));
        portal->screenshotAnswer = answer;
        if (!portal->start())
            return std::nullopt;
        PortalCaptureFacility facility(connect("client"));
        std::optional<CaptureResult> result;
        // The callback writes into a local variable, so the wait below has to happen in this
        // function, while both the variable and the facility exist.
        facility.capture(mode, path, [&](const CaptureResult &r) { result = r; });
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 5000))
            return std::nullopt;
        portal->stop();
        // The portal is handed over after it has stopped, and only when a result came; on the
        // early returns the pointer stays null and the portal is destroyed here.
        if (seen)
            *seen = portal.release();
        return result;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        // A bus of our own with no service activation, so nothing of the real desktop can answer.
        const QString config = m_dir.filePath("bus.conf");
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // unix:dir makes the daemon create its socket inside the temporary folder under a name it
        // picks itself. The policy lets the fake own the portal's name and lets both connections
        // talk to each other.
        file.write(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:dir=" +
            m_dir.path().toUtf8() +
            "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
            "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        file.close();
        // --nofork keeps the daemon as the direct child of m_daemon, so that cleanupTestCase() can
        // end it. --print-address writes the address to the standard output read below.
        m_daemon.start("dbus-daemon", {"--config-file=" + config, "--print-address", "--nofork"});
        // A skip in initTestCase() skips the whole test class, since each test here needs the bus.
        if (!m_daemon.waitForStarted(5000))
            QSKIP("dbus-daemon is not installed");
        QVERIFY(m_daemon.waitForReadyRead(5000));
        // The address holds the name picked at run time and ends in a newline, which would not be
        // part of a valid address.
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
    }

    void cleanupTestCase()
    {
        m_daemon.terminate();
        // Gives the daemon time to exit before the QProcess object and the temporary folder are
        // destroyed.
        m_daemon.waitForFinished(5000);
    }

    void screenshotIsCopiedToThePath_data()
    {
        QTest::addColumn<ScreenshotMode>("mode");
        QTest::addColumn<bool>("interactive");
        QTest::newRow("region asks for the interactive dialog") << ScreenshotMode::Region << true;
        QTest::newRow("window") << ScreenshotMode::Window << true;
        QTest::newRow("window without shadow") << ScreenshotMode::WindowNoShadow << true;
        // A full screen leaves the user nothing to choose, so the request is sent without the
        // interactive option; the other three modes need the desktop's dialog.
        QTest::newRow("screen needs no interaction") << ScreenshotMode::Screen << false;
    }
    void screenshotIsCopiedToThePath()
    {
        QFETCH(ScreenshotMode, mode);
        QFETCH(bool, interactive);
        // The folder does not exist yet: the facility makes it.
        const QString path =
            m_dir.filePath(QString("support/%1/screenshot_1.png").arg(QTest::currentDataTag()));
        FakePortal *seen = nullptr;
        const std::optional<CaptureResult> result =
            captureWith(FakePortal::ScreenshotAnswer::Png, mode, path, &seen);
        // Takes ownership before the first check, because a failing QVERIFY leaves the function at
        // once. A null pointer is fine here.
        std::unique_ptr<FakePortal> portal(seen);
        QVERIFY(result);
        QVERIFY2(result->isCaptured(), qPrintable(result->error));
        QCOMPARE(result->path, path);
        QCOMPARE(result->width, 64);
        QCOMPARE(result->height, 48);
        // One capture makes exactly one request, and the options are read from it.
        QCOMPARE(portal->screenshotOptions.size(), 1);
        const QVariantMap options = portal->screenshotOptions.first();
        QCOMPARE(options.value("interactive").toBool(), interactive);
        // The token is what the portal builds the request's object path from, so it has to be sent
        // with the call.
        QVERIFY(options.value("handle_token").toString().startsWith("vellumo"));
        // A PNG from the portal arrives byte for byte; the portal's own file stays where it is.
        QFile ours(path);
        QFile theirs(portal->lastPicture);
        QVERIFY(ours.open(QIODevice::ReadOnly));
        QVERIFY(theirs.open(QIODevice::ReadOnly));
        QCOMPARE(ours.readAll(), theirs.readAll());
        // The user's screen is theirs alone, whatever the umask: the capture 0600, folders made 0700.
        const auto modeOf = [](const QString &file) {
            struct stat st {};
            // The mask drops the file type and keeps the permission bits. -1 matches no mode, so a
            // missing file fails the comparison.
            return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(modeOf(QFileInfo(path).absolutePath()), 0700);
    }

    void otherFormatsBecomePng()
    {
        const QString path = m_dir.filePath("jpeg/screenshot_2.png");
        const std::optional<CaptureResult> result =
            captureWith(FakePortal::ScreenshotAnswer::Jpeg, ScreenshotMode::Region, path);
        QVERIFY(result);
        QVERIFY2(result->isCaptured(), qPrintable(result->error));
        QImageReader reader(path);
        // QImageReader checks the data as well as the suffix, so JPEG bytes copied unchanged under
        // the .png name would not be reported as PNG.
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), QSize(64, 48));
    }

    void endingsWithoutAPicture_data()
    {
        QTest::addColumn<FakePortal::ScreenshotAnswer>("answer");
        QTest::addColumn<ScreenshotMode>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("problem"); // what the user is told
        using P = CaptureResult::Problem;
        using S = CaptureResult::Status;
        using A = FakePortal::ScreenshotAnswer;
        // A cancelled capture carries no problem, because the user ended it and needs no message
        // about it.
        QTest::newRow("user cancelled (1)")
            << A::Cancel << ScreenshotMode::Region << int(S::Cancelled) << int(P::None);
        // After the desktop's picker, 2 is how the wlroots back end says the user left it.
        QTest::newRow("picker ended otherwise (2)")
            << A::Other << ScreenshotMode::Region << int(S::Cancelled) << int(P::None);
        // The same answer as in the row above, but no picker was open that the user could have
        // left, so it counts as a failure.
        QTest::newRow("full screen ended otherwise (2)")
            << A::Other << ScreenshotMode::Screen << int(S::Failed) << int(P::Refused);
        QTest::newRow("the call is refused")
            << A::CallError << ScreenshotMode::Region << int(S::Failed) << int(P::Refused);
    }
    void endingsWithoutAPicture()
    {
        QFETCH(FakePortal::ScreenshotAnswer, answer);
        QFETCH(ScreenshotMode, mode);
        QFETCH(int, status);
        QFETCH(int, problem);
        const QString path = m_dir.filePath(QString("none/%1.png").arg(QTest::currentDataTag()));
        const std::optional<CaptureResult> result = captureWith(answer, mode, path);
        QVERIFY(result);
        QCOMPARE(int(result->status), status);
        QCOMPARE(int(result->problem), problem);
        // An ending without a picture must not leave a file at the target path, not even an empty
        // one.
        QVERIFY(!QFile::exists(path));
    }

    void noPortalFailsAtOnce()
    {
        // No FakePortal is started here, so nobody owns the portal's name on the bus. With no
        // service to activate either, the daemon itself answers with ServiceUnknown.
        PortalCaptureFacility facility(connect("client"));
        std::optional<CaptureResult> result;
        facility.capture(ScreenshotMode::Screen, m_dir.filePath("absent/shot.png"),
                         [&](const CaptureResult &r) { result = r; });
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);
        QCOMPARE(result->status, CaptureResult::Status::Failed);
        QVERIFY2(result->error.contains("ServiceUnknown"), qPrintable(result->error));
        // Unavailable is kept apart from Refused, which is the problem when a portal exists but
        // turns the call down.
        QCOMPARE(result->problem, CaptureResult::Problem::Unavailable);
    }

    void shortcutsAreBoundInOneSession()
    {
        FakePortal portal(connect("portal"));
        QVERIFY(portal.start());
        PortalGlobalHotkeys hotkeys(connect("client"));
        QSignalSpy bound(&hotkeys, &PortalGlobalHotkeys::bound);
        const Qt::KeyboardModifiers modifiers = Qt::ShiftModifier | Qt::MetaModifier | Qt::AltModifier;
        QStringList fired;
        QStringList ids;
        // The order matters below: P is fourth in this list, so ids[3] and shortcuts[3] both
        // belong to it.
        for (const Qt::Key key :
             {Qt::Key_E, Qt::Key_C, Qt::Key_V, Qt::Key_P, Qt::Key_O, Qt::Key_W, Qt::Key_F}) {
            // The Qt key codes of the letters A to Z are their character codes, so Key_P (0x50)
            // turns into "P".
            const QString letter = QChar(char16_t(key));
            // The identifier comes back at once, before the session exists, and is the one later
            // sent to the portal.
            ids << hotkeys.registerHotkey({key, modifiers, "Action " + letter},
                                          [&fired, letter] { fired << letter; });
        }
        QCOMPARE(hotkeys.registeredIds(), ids);
        // Registered is not yet working: only the desktop's confirmation makes them so.
        QSignalSpy working(&hotkeys, &GlobalHotkeys::workingChanged);
        // No event loop has run since the registrations, so the portal's answers cannot have been
        // handled yet.
        QVERIFY(!hotkeys.isWorking());
        QTRY_COMPARE_WITH_TIMEOUT(bound.size(), 1, 5000);
        // The signal carries the number of shortcuts that were bound.
        QCOMPARE(bound.first().first().toInt(), 7);
        QVERIFY(hotkeys.isWorking());
        QCOMPARE(working.size(), 1);
        QCOMPARE(portal.createdSessions.size(), 1);
        // The seven registrations are gathered into a single bind request and do not become seven
        // requests.
        QCOMPARE(portal.bindCalls.size(), 1);
        const QList<FakePortal::Shortcut> shortcuts = portal.bindCalls.first();
        QCOMPARE(shortcuts.size(), 7);
        for (int i = 0; i < shortcuts.size(); ++i)
            QCOMPARE(shortcuts[i].id, ids[i]);
        // The portal's notation differs from Qt's: Meta is written LOGO, and the key itself is in
        // lower case.
        QCOMPARE(shortcuts[3].trigger, QString("ALT+SHIFT+LOGO+p"));
        QCOMPARE(shortcuts[3].description, QString("Action P"));
        // Every identifier is a fresh version 4 UUID.
        for (const QString &id : ids)
            QCOMPARE(QUuid::fromString(id).version(), QUuid::Random);

        // The desktop reports activations of our session's shortcuts only.
        portal.activate(hotkeys.sessionPath(), ids[3]);
        // A known identifier under a foreign session path. If the session were not compared, this
        // would add "E" to the list.
        portal.activate("/org/freedesktop/portal/desktop/session/other/s1", ids[0]);
        QTRY_COMPARE_WITH_TIMEOUT(fired, QStringList{"P"}, 5000);
        // The list is already right after the first activation; the extra time lets a wrongly
        // accepted second one show up.
        QTest::qWait(100);
        QCOMPARE(fired, QStringList{"P"});

        // Dropping them closes the session; registering again makes a new one with only the new keys.
        const QString firstSession = hotkeys.sessionPath();
        // The session path has to be read before this call, as the session it names is dropped
        // here.
        hotkeys.unregisterAll();
        // The state changes within the call itself, without waiting for the portal to hear of the
        // closing. With the earlier change to working, that makes two signals.
        QVERIFY(!hotkeys.isWorking());
        QCOMPARE(working.size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(portal.closedSessions, QStringList{firstSession}, 5000);
        QVERIFY(hotkeys.registeredIds().isEmpty());
        const QString again = hotkeys.registerHotkey({Qt::Key_F, modifiers, {}}, [&fired] { fired << "F"; });
        QTRY_COMPARE_WITH_TIMEOUT(bound.size(), 2, 5000);
        QCOMPARE(portal.createdSessions.size(), 2);
        QCOMPARE(portal.bindCalls.last().size(), 1);
        QCOMPARE(portal.bindCalls.last().first().id, again);
        // With an empty description the key combination in Qt's words is sent, so the desktop has
        // something to show.
        QCOMPARE(portal.bindCalls.last().first().description, QString("Shift+Meta+Alt+F"));
        // Sent before the valid activation on purpose: had the closed session still counted, the
        // list would read P, P, F.
        portal.activate(firstSession, ids[3]);
        portal.activate(hotkeys.sessionPath(), again);
        QTRY_COMPARE_WITH_TIMEOUT(fired, (QStringList{"P", "F"}), 5000);
        portal.stop();
    }

    void desktopWithoutShortcutsSaysSoOnce()
    {
        // The second argument makes a portal that answers on the bus but has no shortcuts to
        // offer.
        FakePortal portal(connect("portal"), false);
        QVERIFY(portal.start());
        testsupport::LogCapture log;
        PortalGlobalHotkeys hotkeys(connect("client"));
        // The first registration is still accepted and gets an identifier, because the desktop's
        // answer is not known until the event loop runs.
        QVERIFY(!hotkeys.registerHotkey({Qt::Key_E, Qt::ShiftModifier, {}}, [] {}).isEmpty());
        QCOMPARE(hotkeys.registeredIds().size(), 1);
        // The desktop's answer that it has no such portal drops the registration: the hotkeys are off.
        QTRY_VERIFY_WITH_TIMEOUT(hotkeys.registeredIds().isEmpty(), 5000);
        QVERIFY(!hotkeys.isWorking());
        // Later registrations are refused at once.
        QVERIFY(hotkeys.registerHotkey({Qt::Key_C, Qt::ShiftModifier, {}}, [] {}).isEmpty());
        // Time for a request that should not be sent to reach the portal before its records are
        // checked.
        QTest::qWait(100);
        QVERIFY(hotkeys.registeredIds().isEmpty());
        QVERIFY(portal.createdSessions.isEmpty());
        QVERIFY(portal.bindCalls.isEmpty());
        // The one notice of it is a single warning, not one per registration.
        QStringList warnings = log.lines(testsupport::LogCapture::Level::Warning);
        // Keeps the class's own warnings, recognised by their prefix, so that messages from
        // elsewhere do not disturb the count.
        warnings = warnings.filter(QRegularExpression("^PortalGlobalHotkeys: "));
        QCOMPARE(warnings.size(), 1);
        portal.stop();
    }
};

QTEST_GUILESS_MAIN(TstPortal)
#include "tst_portal.moc"
