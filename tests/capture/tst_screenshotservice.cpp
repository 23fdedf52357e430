// ScreenshotService over fakes of the capture tool and the window, with the real editor and media
// import: the steps of one capture in every mode, the window always coming back, the file name and
// place, the usage events, and what cancelled, failed, refused and undecodable captures leave behind.

#include "CaptureFakes.h"

#include "../media/MediaFixtures.h"
#include "AppServices.h"
#include "app/media/ScreenshotService.h"
#include "core/AnalyticsEvents.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "design/EditorController.h"
#include "media/MediaController.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace vellumo;

// Each test gets its own set of services, registered in init and cleared in cleanup. The service,
// the capture fake and the editor are held here as plain pointers: their owners are the registry
// and the service, so the pointers hold good only between init and cleanup.
class TstScreenshotService : public QObject {
    Q_OBJECT
private:
    // One list shared by the capture fake and the window fake. Because both write to it, a
    // comparison checks the order of steps across the two, such as "minimize" before
    // "capture:region", and not just that each step happened.
    std::shared_ptr<fakes::Events> m_events;
    // Borrowed: the service takes ownership of the fake in init. Tests go through this pointer to
    // set the picture, the outcome or the access before they start a capture.
    fakes::CaptureFacility *m_facility = nullptr;
    ScreenshotService *m_service = nullptr;
    EditorController *m_editor = nullptr;
    fixtures::FakeDialogs m_dialogs;
    QStringList m_analytics;

    // A picture whose top-left pixel differs from the rest, so the border colour shows where it came from.
    static QImage picture(int w, int h)
    {
        QImage image = fixtures::twoColours(w, h);
        image.setPixelColor(0, 0, QColor(250, 10, 120));
        return image;
    }

    // Runs one capture to its end and returns the flag carried by screenshotFinished. The spy is
    // connected before the request so that the signal can't be missed, and wait() accepts just a
    // signal that arrives while it waits. False therefore means either a capture that ended
    // without an import or five seconds without a signal, so a test that expects false has to
    // check the recorded steps, notices or log as well.
    bool run(ScreenshotMode mode, bool hide = true)
    {
        QSignalSpy finished(m_service, &ScreenshotService::screenshotFinished);
        m_service->takeScreenshot(mode, hide);
        if (!finished.wait(5000))
            return false;
        return finished.first().first().toBool();
    }

private slots:
    void initTestCase() { testsupport::useTestPathsAndEnglish(); }

    void init()
    {
        // Captured files stay on disk after an import, so the folder is emptied here to keep one
        // test's pictures out of the next.
        QDir(ScreenshotService::captureFolder()).removeRecursively();
        m_events = std::make_shared<fakes::Events>();
        auto facility = std::make_unique<fakes::CaptureFacility>(m_events);
        // Take the pointer before the move below: afterwards the local unique_ptr is empty.
        m_facility = facility.get();
        m_facility->picture = picture(400, 200);
        auto &registry = ServiceRegistry::instance();
        // Both fakes get the same event list. The service comes first, then the editor, then the
        // media controller, which needs the editor's pointer when it is built.
        m_service = registry.registerImmediate<ScreenshotService>(std::make_unique<ScreenshotService>(
            std::move(facility), std::make_unique<fakes::WindowControl>(m_events)));
        m_editor = registry.registerImmediate<EditorController>();
        registry.registerImmediate<MediaController>(m_editor)->setDialogs(&m_dialogs);
        m_analytics.clear();
        // The sink captures this test object and records the names in the order they are reported.
        // It is process-wide, so cleanup has to take it out again.
        AnalyticsEvents::setSink([this](const QString &name) { m_analytics << name; });
    }

    void cleanup()
    {
        // The sink goes first, so nothing the services might report while they are being destroyed
        // ends up in m_analytics.
        AnalyticsEvents::setSink({});
        ServiceRegistry::instance().clear();
        // The media controller was given a pointer to this member, so it is replaced only after
        // the registry has let go of the controller. A fresh value drops the notices of the
        // finished test.
        m_dialogs = fixtures::FakeDialogs();
    }

    // The rows fix which requests touch the window. Only a region capture with hide set minimises
    // it; screen and window captures ignore the flag. "show" ends the list in each row, even where
    // nothing was minimised.
    void oneCapturePerMode_data()
    {
        QTest::addColumn<ScreenshotMode>("mode");
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("plainBox"); // radius and border width 0
        QTest::newRow("region, hidden")
            << ScreenshotMode::Region << true << QStringList{"minimize", "capture:region", "show"}
            << "screenshot-capturemode.region" << false;
        QTest::newRow("region, not hidden")
            << ScreenshotMode::Region << false << QStringList{"capture:region", "show"}
            << "screenshot-capturemode.region" << false;
        QTest::newRow("screen never hides")
            << ScreenshotMode::Screen << true << QStringList{"capture:screen", "show"}
            << "screenshot-capturemode.screen" << false;
        QTest::newRow("window") << ScreenshotMode::Window << true << QStringList{"capture:window", "show"}
                                << "screenshot-capturemode.window" << true;
        QTest::newRow("window without shadow")
            << ScreenshotMode::WindowNoShadow << true << QStringList{"capture:windowNoShadow", "show"}
            << "screenshot-capturemode.windownoshadow" << true;
    }
    // Follows a capture through the whole chain: recorded steps, file on disk, media in the
    // editor, usage event. The facility fake supplies the 400 by 200 picture set in init.
    void oneCapturePerMode()
    {
        QFETCH(ScreenshotMode, mode);
        QFETCH(bool, hide);
        QFETCH(QStringList, steps);
        QFETCH(QString, event);
        QFETCH(bool, plainBox);
        // The clock is read on both sides of the run, so the time in the file name can be checked
        // against a range without a fake clock.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(run(mode, hide));
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        // Compares the whole list, so an extra, missing or reordered step fails, not only a wrong
        // one.
        QCOMPARE(m_events->list, steps);

        // "screenshot_<ms>.png" in the application support directory, left there after the import.
        QCOMPARE(m_facility->paths.size(), 1);
        const QFileInfo file(m_facility->paths.first());
        QCOMPARE(file.absolutePath(), QFileInfo(ScreenshotService::captureFolder()).absoluteFilePath());
        const QRegularExpressionMatch name =
            QRegularExpression("^screenshot_(\\d+)\\.png$").match(file.fileName());
        QVERIFY2(name.hasMatch(), qPrintable(file.fileName()));
        QVERIFY(name.captured(1).toLongLong() >= before && name.captured(1).toLongLong() <= after);
        QVERIFY(file.exists());

        // The capture is the media: 4 : 3 canvas as wide as the picture, border in its top-left colour.
        QCOMPARE(m_editor->mediaSize(), QSizeF(400, 200));
        // The canvas keeps the picture's width and takes three quarters of it as height: 400 * 3 /
        // 4 = 300, although the picture itself is only 200 high.
        QCOMPARE(m_editor->canvasSize(), QSizeF(400, 300));
        QCOMPARE(m_editor->mediaBorderColor(), QColor(250, 10, 120));
        QVERIFY(m_editor->hasBackground());
        // For the window modes radius and border width must both be 0. For region and screen the
        // comparison asks only that at least one of them is not 0, whatever its value.
        QCOMPARE(m_editor->mediaRadius() == 0 && m_editor->mediaBorderWidth() == 0, plainBox);
        // Equality with a one-element list also proves that a capture is counted once.
        QCOMPARE(m_analytics, QStringList{event});
    }

    // A delayed capture counts down (after the window is minimised) and then captures; the countdown
    // can be abandoned, and the window comes back then too.
    void delayedCaptureCountsDown()
    {
        // Shortens a countdown step to 5 ms, so the three steps take about 15 ms instead of
        // holding up the test.
        m_service->setCountdownStepMs(5);
        QList<int> seen;
        // The value is read from the service when the signal arrives, so the property must already
        // be updated when countdownChanged is emitted.
        connect(m_service, &ScreenshotService::countdownChanged, this,
                [this, &seen] { seen << m_service->countdown(); });
        QSignalSpy finished(m_service, &ScreenshotService::screenshotFinished);
        m_service->takeScreenshot(ScreenshotMode::Region, true, 3);
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), true);
        // The starting value is announced as well as the final 0, which gives four notifications
        // for a delay of 3.
        QCOMPARE(seen, (QList<int>{3, 2, 1, 0}));
        QCOMPARE(m_events->list, (QStringList{"minimize", "capture:region", "show"}));
        QCOMPARE(m_editor->mediaSize(), QSizeF(400, 200));
    }

    void cancelledCountdownCapturesNothing()
    {
        // With a step of one minute no tick can fall within the test, so the count stays at 5
        // until it is cancelled.
        m_service->setCountdownStepMs(60000);
        QSignalSpy finished(m_service, &ScreenshotService::screenshotFinished);
        m_service->takeScreenshot(ScreenshotMode::Screen, true, 5);
        QTRY_COMPARE(m_service->countdown(), 5);
        m_service->cancelCountdown();
        // Checked without waiting: cancelCountdown must emit screenshotFinished before it returns.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(m_service->countdown(), 0);
        // A screen capture doesn't minimise the window, yet an abandoned countdown still asks for
        // it to be shown.
        QCOMPARE(m_events->list, QStringList{"show"});
        QVERIFY(m_facility->paths.isEmpty());
        QVERIFY(!m_editor->hasMedia());
        QVERIFY(m_analytics.isEmpty());
    }

    // A second request during a countdown takes its place: the first ends unimported, one capture runs.
    void newRequestReplacesTheCountdown()
    {
        m_service->setCountdownStepMs(5);
        QSignalSpy finished(m_service, &ScreenshotService::screenshotFinished);
        // Ten steps of 5 ms make about 50 ms, long enough for the second request to arrive while
        // the count is still running.
        m_service->takeScreenshot(ScreenshotMode::Screen, false, 10);
        QTRY_VERIFY(m_service->countdown() > 0);
        m_service->takeScreenshot(ScreenshotMode::Region, false, 0);
        QTRY_COMPARE(finished.size(), 2);
        // The replaced request reports its false first, then the new one its true. A listener thus
        // gets one result for each request, in the order they were made.
        QCOMPARE(finished.at(0).first().toBool(), false);
        QCOMPARE(finished.at(1).first().toBool(), true);
        // The replaced countdown adds no "show" of its own: the only one belongs to the capture
        // that ran.
        QCOMPARE(m_events->list, (QStringList{"capture:region", "show"}));
        // Waits longer than the whole first countdown would have taken (50 ms), so a timer left
        // running would by now have added a second path.
        QTest::qWait(100);
        QCOMPARE(m_facility->paths.size(), 1);
    }

    // The desktop's own limits are told to the user; a fault of ours only goes to the log.
    void desktopProblemsAreTold_data()
    {
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("message"); // empty: nothing is shown
        QTest::newRow("no portal") << int(CaptureResult::Problem::Unavailable)
                                   << "This desktop offers no way to capture the screen";
        QTest::newRow("refused") << int(CaptureResult::Problem::Refused)
                                 << "The desktop refused the screen capture";
        // The capture fails here too, but with Problem::None; the empty message makes the test
        // expect silence towards the user.
        QTest::newRow("our fault") << int(CaptureResult::Problem::None) << QString();
    }
    void desktopProblemsAreTold()
    {
        QFETCH(int, problem);
        QFETCH(QString, message);
        QList<QPair<QString, QString>> told;
        // The callback receives the text first and the title second; the pair is stored the other
        // way round, so first is the title in the checks below.
        m_service->setNotify([&told](const QString &text, const QString &title) {
            told.append({title, text});
        });
        m_facility->outcome = fakes::CaptureFacility::Outcome::Fail;
        m_facility->problem = CaptureResult::Problem(problem);
        QVERIFY(!run(ScreenshotMode::Screen));
        if (message.isEmpty()) {
            QVERIFY(told.isEmpty());
            return;
        }
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().first, QStringLiteral("Screen capture"));
        // Only the beginning is compared, which leaves room for a longer explanation after it.
        QVERIFY2(told.first().second.startsWith(message), qPrintable(told.first().second));
    }

    void noCaptureLeavesTheDesignAlone_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("errorLogged");
        QTest::newRow("cancelled") << int(fakes::CaptureFacility::Outcome::Cancel) << false;
        QTest::newRow("the tool failed") << int(fakes::CaptureFacility::Outcome::Fail) << true;
        QTest::newRow("the tool threw") << int(fakes::CaptureFacility::Outcome::Throw) << true;
    }
    // Makes one good capture, restyles it, then runs a second one that yields no picture. Whatever
    // the first capture and the restyling left in the editor must still be there afterwards.
    void noCaptureLeavesTheDesignAlone()
    {
        QFETCH(int, outcome);
        QFETCH(bool, errorLogged);
        m_facility->picture = picture(300, 300);
        // This mode sets radius and border width to 0, so the 40 and 12 set below can't be
        // mistaken for values that came with the capture.
        QVERIFY(run(ScreenshotMode::WindowNoShadow));
        const QByteArray media = m_editor->mediaBytes();
        m_editor->setMediaRadius(40);
        m_editor->setMediaBorderWidth(12);
        // Forget the first capture's steps and event, so that the checks below speak of the second
        // one alone.
        m_events->list.clear();
        m_analytics.clear();

        fixtures::LogCapture log;
        m_facility->outcome = fakes::CaptureFacility::Outcome(outcome);
        QVERIFY(!run(ScreenshotMode::Region));
        // The window was minimised and comes back in every case.
        QCOMPARE(m_events->list, (QStringList{"minimize", "capture:region", "show"}));
        QCOMPARE(m_editor->mediaBytes(), media);
        // Still the canvas of the first picture: 300 wide and 300 * 3 / 4 = 225 high.
        QCOMPARE(m_editor->canvasSize(), QSizeF(300, 225));
        QCOMPARE(m_editor->mediaRadius(), 40.0);
        QCOMPARE(m_editor->mediaBorderWidth(), 12.0);
        QVERIFY(m_analytics.isEmpty());
        // A cancelled capture is the user's choice and leaves no error in the log; a failing or
        // throwing tool does.
        QCOMPARE(log.contains("ScreenshotService: capture failed"), errorLogged);
        QVERIFY(m_dialogs.notices.isEmpty());
    }

    // Here the tool itself reports no failure but delivers bytes that are no image. The error then
    // comes from the import, through the dialogs, and the capture still finishes with false after
    // the window is shown again.
    void undecodableCaptureIsReported()
    {
        m_facility->outcome = fakes::CaptureFacility::Outcome::Garbage;
        QVERIFY(!run(ScreenshotMode::Screen));
        QCOMPARE(m_events->list, (QStringList{"capture:screen", "show"}));
        QVERIFY(!m_editor->hasMedia());
        QCOMPARE(m_dialogs.notices.size(), 1);
        QCOMPARE(m_dialogs.notices.first().first, QString("Error Decoding Image"));
    }

    void accessIsAskedForOnce_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::newRow("granted on request") << true;
        QTest::newRow("refused") << false;
    }
    // Access is missing at the start, so the service has to ask before it does anything else. Once
    // it is granted the same request carries on to the capture; the caller doesn't have to repeat
    // it.
    void accessIsAskedForOnce()
    {
        QFETCH(bool, granted);
        m_facility->allowed = false;
        m_facility->grantOnRequest = granted;
        fixtures::LogCapture log;
        QCOMPARE(run(ScreenshotMode::Region), granted);
        if (granted) {
            // The request comes before "minimize", so the window is still in place while access is
            // being asked for.
            QCOMPARE(m_events->list, (QStringList{"requestAccess", "minimize", "capture:region", "show"}));
        } else {
            // Refused: nothing happens to the window, nothing is captured, nobody is told.
            QCOMPARE(m_events->list, QStringList{"requestAccess"});
            QVERIFY(m_dialogs.notices.isEmpty());
            QVERIFY(m_analytics.isEmpty());
        }
    }

    void modesByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("region") << "region" << QStringList{"minimize", "capture:region", "show"};
        QTest::newRow("windowNoShadow") << "windowNoShadow" << QStringList{"capture:windowNoShadow", "show"};
        // An empty list marks a name that must be turned down.
        QTest::newRow("unknown") << "everything" << QStringList{};
    }
    void modesByName()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, steps);
        fixtures::LogCapture log;
        QSignalSpy finished(m_service, &ScreenshotService::screenshotFinished);
        // Calls the overload that takes a name through the meta-object, the way QML reaches it.
        // The result says only that such a method exists and was called, so it is true for an
        // unknown mode too.
        QVERIFY(
            QMetaObject::invokeMethod(m_service, "takeScreenshot", Q_ARG(QString, name), Q_ARG(bool, true)));
        // An unknown name is logged and starts nothing, so there is no signal to wait for in this
        // branch.
        if (steps.isEmpty()) {
            QVERIFY(log.lines().contains("ScreenshotService: no capture mode named everything"));
        } else {
            QVERIFY(finished.wait(5000));
        }
        QCOMPARE(m_events->list, steps);
    }

    void eventNames()
    {
        QCOMPARE(ScreenshotService::analyticsEventName(ScreenshotMode::WindowNoShadow),
                 QString("screenshot-capturemode.windownoshadow"));
        QCOMPARE(ScreenshotService::captureFileName(1765781234567), QString("screenshot_1765781234567.png"));
    }
};

QTEST_MAIN(TstScreenshotService)
#include "tst_screenshotservice.moc"
