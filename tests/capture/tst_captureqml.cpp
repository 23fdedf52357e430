// What QML sees of capture: the ScreenshotService singleton (the registry's instance), the capture modes
// as ScreenshotMode.Region and so on, the mode by name, and the HotkeyText's shortcut texts.

#include "CaptureFakes.h"

#include "app/media/ScreenshotService.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

// A statically linked QML plugin has to be referenced by name, or the linker may drop it and
// `import Vellumo` fails.
Q_IMPORT_QML_PLUGIN(VellumoPlugin)

using namespace vellumo;

// One service, registered for the whole run, is called from a small QML object built anew for each
// row. Both fakes behind it write to m_events, so one list shows how window and capture steps
// interleave.
class TstCaptureQml : public QObject {
    Q_OBJECT
private:
    std::shared_ptr<fakes::Events> m_events;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        PlatformInfo::setOverride(PlatformInfo::Platform::Linux);
        m_events = std::make_shared<fakes::Events>();
        auto facility = std::make_unique<fakes::CaptureFacility>(m_events);
        // Set before the facility is moved into the service. Cancel answers from a zero timer and
        // writes no picture file.
        facility->outcome = fakes::CaptureFacility::Outcome::Cancel;
        ServiceRegistry::instance().registerImmediate<ScreenshotService>(std::make_unique<ScreenshotService>(
            std::move(facility), std::make_unique<fakes::WindowControl>(m_events)));
    }
    void cleanupTestCase()
    {
        ServiceRegistry::instance().clear();
        PlatformInfo::setOverride(std::nullopt);
    }

    // Only the first row expects "minimize": passing false leaves it out, and so does the window
    // mode even without that argument. Each row ends in "show" although the capture is cancelled.
    void calls_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("region, hidden") << "ScreenshotService.takeScreenshot(ScreenshotMode.Region)"
                                        << QStringList{"minimize", "capture:region", "show"};
        QTest::newRow("region, kept") << "ScreenshotService.takeScreenshot(ScreenshotMode.Region, false)"
                                      << QStringList{"capture:region", "show"};
        QTest::newRow("window without shadow")
            << "ScreenshotService.takeScreenshot(ScreenshotMode.WindowNoShadow)"
            << QStringList{"capture:windowNoShadow", "show"};
        QTest::newRow("screen by name")
            << "ScreenshotService.takeScreenshot(\"screen\", false)" << QStringList{"capture:screen", "show"};
    }
    void calls()
    {
        QFETCH(QString, call);
        QFETCH(QStringList, steps);
        // The service and its list outlive a row, so steps of the previous row would otherwise be
        // compared too.
        m_events->list.clear();
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The call is pasted into run() as source text, so the QML engine itself resolves the
        // singleton, the enum value and the omitted argument.
        component.setData(("import QtQml\nimport Vellumo\nQtObject {\n"
                           "    readonly property string portion: HotkeyText.text(\"P\")\n"
                           "    function run() { " +
                           call + " }\n}\n")
                              .toUtf8(),
                          QUrl("qrc:/tst_captureqml.qml"));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("portion").toString(), QString("Alt + ⌘⇧P"));
        // Must exist before run() is invoked, so that no signal is missed; wait() then spins the
        // event loop that delivers the fake's answer.
        QSignalSpy finished(ScreenshotService::to(), &ScreenshotService::screenshotFinished);
        QVERIFY(QMetaObject::invokeMethod(object.get(), "run"));
        QVERIFY(finished.wait(5000));
        QCOMPARE(m_events->list, steps);
    }
};

QTEST_MAIN(TstCaptureQml)
#include "tst_captureqml.moc"
