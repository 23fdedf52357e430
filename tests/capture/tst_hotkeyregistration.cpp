// AppService.registerHotKeys over a recording hotkey service: the seven combinations of the action table
// in their order with the platform's modifiers, registering again replacing the earlier set, and what
// each handler does with the design it finds when it fires (the actions' own rules). Also the shortcut
// texts the menus show.

#include "CaptureFakes.h"

#include "../media/MediaFixtures.h"
#include "app/actions/Actions.h"
#include "app/actions/HotkeyText.h"
#include "app/media/ScreenshotService.h"
#include "app/startup/AppService.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "design/EditorController.h"
#include "media/MediaController.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace vellumo;
using P = PlatformInfo::Platform;

// Checks which hotkeys AppService registers and what pressing them does, with fakes in place of
// the system's hotkeys, screen capture, window control and dialogs. init() builds a new set of
// services in the registry and hands AppService a recording hotkey service; a test then picks a
// platform, calls registerHotKeys() and fires handlers through press(). Results are read from the
// log, from the event list the capture fakes share and from the editor. cleanup() takes it all
// down again, so no design or busy flag passes from one row to the next.
class TstHotkeyRegistration : public QObject {
    Q_OBJECT
private:
    // Shared by the capture and window fakes, so that one list shows the order of steps across
    // both.
    std::shared_ptr<fakes::Events> m_events;
    // Borrowed: init() moves the object into ScreenshotService, so the pointer is stale from
    // cleanup() until the next init().
    fakes::CaptureFacility *m_facility = nullptr;
    EditorController *m_editor = nullptr;
    // MediaController is given a pointer to this, so it has to outlive the registry's services; as
    // a member of the test class it does.
    fixtures::FakeDialogs m_dialogs;
    std::unique_ptr<AppService> m_app;
    // Also borrowed, from the object handed to m_app in init().
    fakes::GlobalHotkeys *m_hotkeys = nullptr;

    void importPicture()
    {
        bool done = false;
        MediaController::to()->decodeMedia(fixtures::encode(fixtures::twoColours(200, 100)),
                                           [&](bool) { done = true; });
        // Decoding reports through a callback, so the event loop has to run until it has come;
        // only then can the editor be ready.
        QTRY_VERIFY(done);
        QVERIFY(m_editor->isReady());
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_events = std::make_shared<fakes::Events>();
        auto facility = std::make_unique<fakes::CaptureFacility>(m_events);
        m_facility = facility.get();
        m_facility->picture = fixtures::twoColours(320, 240);
        auto &registry = ServiceRegistry::instance();
        registry.registerImmediate<ScreenshotService>(std::make_unique<ScreenshotService>(
            std::move(facility), std::make_unique<fakes::WindowControl>(m_events)));
        // The editor has to exist before MediaController, which is constructed with a pointer to
        // it.
        m_editor = registry.registerImmediate<EditorController>();
        registry.registerImmediate<MediaController>(m_editor)->setDialogs(&m_dialogs);
        registry.registerImmediate<Actions>();
        m_app = std::make_unique<AppService>();
        auto hotkeys = std::make_unique<fakes::GlobalHotkeys>();
        m_hotkeys = hotkeys.get();
        m_app->setGlobalHotkeys(std::move(hotkeys));
    }

    void cleanup()
    {
        // AppService goes first, while the registry still holds the services it was created after.
        m_app.reset();
        ServiceRegistry::instance().clear();
        // The override is global; left set, it would decide the platform for the next test.
        PlatformInfo::setOverride(std::nullopt);
        m_dialogs = fixtures::FakeDialogs();
    }

    void sevenKeysInOrder_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("portionText");
        // Passed as an int, like the platform, and compared as one in the test.
        const int shiftMetaAlt = int(Qt::ShiftModifier | Qt::MetaModifier | Qt::AltModifier);
        QTest::newRow("linux") << int(P::Linux) << shiftMetaAlt << "Alt + ⌘⇧P";
        QTest::newRow("windows") << int(P::Windows) << shiftMetaAlt << "Alt + ⌘⇧P";
        // Shift + Command; Qt calls Command "Control" on macOS.
        QTest::newRow("macos") << int(P::MacOS) << int(Qt::ShiftModifier | Qt::ControlModifier) << "⌘⇧P";
    }
    void sevenKeysInOrder()
    {
        QFETCH(int, platform);
        QFETCH(int, modifiers);
        QFETCH(QString, portionText);
        PlatformInfo::setOverride(P(platform));
        fixtures::LogCapture log;
        m_app->registerHotKeys();
        QList<int> keys;
        for (const auto &registration : std::as_const(m_hotkeys->registrations)) {
            keys << registration.hotkey.key;
            QCOMPARE(int(registration.hotkey.modifiers), modifiers);
        }
        // Comparing lists checks the order as well as the set, so a reordered action table fails
        // here.
        QCOMPARE(keys,
                 (QList<int>{Qt::Key_E, Qt::Key_C, Qt::Key_V, Qt::Key_P, Qt::Key_O, Qt::Key_W, Qt::Key_F}));
        QVERIFY(log.lines().contains("AppService: registerHotKeys"));
        QCOMPARE(HotkeyText::shortcutText(Qt::Key_P), portionText);
        // The lookup takes a lower-case letter too. replace() changes portionText itself: "Alt +
        // ⌘⇧P" becomes "Alt + ⌘⇧O", which works because the letter P occurs once in each text.
        QCOMPARE(HotkeyText::instance().text("o"), portionText.replace("P", "O"));
        // A letter without an action gives an empty text.
        QCOMPARE(HotkeyText::instance().text("Z"), QString());
    }

    void phonesRegisterNothing()
    {
        PlatformInfo::setOverride(P::Android);
        m_app->registerHotKeys();
        // This counter is never lowered by unregistering, so 0 rules out keys that were registered
        // and dropped again.
        QCOMPARE(m_hotkeys->everRegistered, 0);
    }

    void registeringAgainReplacesTheSet()
    {
        PlatformInfo::setOverride(P::Linux);
        m_app->registerHotKeys();
        m_app->registerHotKeys();
        // Each call clears the old set before it registers, the first one included. That makes 2
        // clearings and 7 + 7 = 14 registrations, of which 7 are still live.
        QCOMPARE(m_hotkeys->unregisterCalls, 2);
        QCOMPARE(m_hotkeys->registrations.size(), 7);
        QCOMPARE(m_hotkeys->everRegistered, 14);
        // One press, one action.
        fixtures::LogCapture log;
        QVERIFY(m_hotkeys->press(Qt::Key_V));
        QCOMPARE(log.lines().count("AppService: paste"), 1);
    }

    void exportAndCopyNeedADesign_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("line");
        QTest::newRow("E") << int(Qt::Key_E) << "AppService: export";
        QTest::newRow("C") << int(Qt::Key_C) << "AppService: copy";
    }
    void exportAndCopyNeedADesign()
    {
        QFETCH(int, key);
        QFETCH(QString, line);
        PlatformInfo::setOverride(P::Linux);
        m_app->registerHotKeys();
        {
            // The inner block ends this capture before the second one starts, so the lines of the
            // refused press cannot reach the later checks.
            fixtures::LogCapture log;
            QVERIFY(m_hotkeys->press(Qt::Key(key)));
            // The handler logs its own line first and looks at the design afterwards, so a refused
            // press still leaves both lines, in this order.
            QCOMPARE(log.lines(), (QStringList{line, "AppService: not ready"}));
            QVERIFY(!m_editor->session()->isExporting());
        }
        // The handler reads the design when it fires: after an import the same key exports or copies.
        importPicture();
        fixtures::LogCapture log;
        QVERIFY(m_hotkeys->press(Qt::Key(key)));
        QVERIFY(!log.lines().contains("AppService: not ready"));
        QVERIFY(log.lines().contains(line));
        // The two keys show success differently: export asks for a path through the dialogs, copy
        // logs a line starting with "copied: ".
        if (key == Qt::Key_E) {
            QTRY_COMPARE(m_dialogs.opened, QStringList{"choose_export_path"}); // the untranslated title key
        } else {
            QTRY_VERIFY(log.contains("copied: "));
        }
        // Waits for the work to end, so that cleanup() does not destroy the services in the middle
        // of an export.
        QTRY_VERIFY(!m_editor->session()->isExporting());
    }

    // A key whose action is busy does not start it a second time: E or C while an export runs, V while an
    // import runs.
    void busyActionsWait_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("importing");
        QTest::newRow("E while exporting") << int(Qt::Key_E) << "AppService: export" << false;
        QTest::newRow("C while exporting") << int(Qt::Key_C) << "AppService: copy" << false;
        QTest::newRow("V while importing") << int(Qt::Key_V) << "AppService: paste" << true;
    }
    void busyActionsWait()
    {
        QFETCH(int, key);
        QFETCH(QString, line);
        QFETCH(bool, importing);
        PlatformInfo::setOverride(P::Linux);
        m_app->registerHotKeys();
        // With a design loaded the editor is ready, which leaves the busy flag set next as the
        // reason for the refusal.
        importPicture();
        if (importing)
            m_editor->session()->setIsImporting(true);
        else
            m_editor->session()->setIsExporting(true);
        fixtures::LogCapture log;
        QVERIFY(m_hotkeys->press(Qt::Key(key)));
        QCOMPARE(log.lines(), (QStringList{line, "AppService: not ready"}));
        // The checks below are for things that must not happen. Work queued by the press needs
        // some time in the event loop to show itself, or they would pass too early.
        QTest::qWait(50);
        QVERIFY(m_dialogs.opened.isEmpty());
        QVERIFY(!log.contains("copied: "));
        QVERIFY(!log.contains("null pasted image"));
    }

    void captureKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("steps");
        // P and O differ in the first step only: P minimizes the window before the capture. The
        // window is shown at the end in each row, even where it was not minimized.
        QTest::newRow("P hides the window") << int(Qt::Key_P) << "AppService: portion + hide"
                                            << QStringList{"minimize", "capture:region", "show"};
        QTest::newRow("O keeps it") << int(Qt::Key_O) << "AppService: portion + no hide"
                                    << QStringList{"capture:region", "show"};
        QTest::newRow("W picks a window without shadow")
            << int(Qt::Key_W) << "AppService: window" << QStringList{"capture:windowNoShadow", "show"};
        QTest::newRow("F takes the screen")
            << int(Qt::Key_F) << "AppService: full" << QStringList{"capture:screen", "show"};
    }
    void captureKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, line);
        QFETCH(QStringList, steps);
        PlatformInfo::setOverride(P::Linux);
        m_app->registerHotKeys();
        fixtures::LogCapture log;
        QSignalSpy finished(ScreenshotService::to(), &ScreenshotService::screenshotFinished);
        QVERIFY(m_hotkeys->press(Qt::Key(key)));
        // wait() notices signals emitted while it runs, so press() has to return before the
        // capture finishes.
        QVERIFY(finished.wait(5000));
        QVERIFY(finished.first().first().toBool());
        QCOMPARE(log.lines().first(), line);
        QCOMPARE(m_events->list, steps);
        // 320 by 240 is the size of the picture init() gave the fake facility, so the capture has
        // reached the editor as its media.
        QCOMPARE(m_editor->mediaSize(), QSizeF(320, 240));
    }
};

QTEST_MAIN(TstHotkeyRegistration)
#include "tst_hotkeyregistration.moc"
