/*
 * Drives DeviceFrameController against a real EditorController and reads the outcome from the
 * editor: which device key it holds and whether the frame is shown. The controller works on the
 * editor it is given, so a test acts through one and checks the other. Tests that expect a choice
 * to take effect call makeReady first, because choosing and toggling do nothing until the editor
 * has an image and a background.
 */
#include "design/DeviceFrameController.h"
#include "design/EditorController.h"
#include "render/DeviceCatalogue.h"

#include <QSignalSpy>
#include <QTest>

using namespace vellumo;

class TstDeviceFrameController : public QObject {
    Q_OBJECT

    static void makeReady(EditorController &editor)
    {
        // Ready means media with both a type and bytes, plus a background; a solid one needs no
        // address or bytes. A failed QVERIFY here returns from this helper only, so the calling
        // test still runs on.
        editor.setMediaType(MediaType::File);
        editor.setMediaBytes(QByteArray("picture"));
        editor.setBackgroundType(BackgroundType::Solid);
        QVERIFY(editor.isReady());
    }

private slots:
    // The drop-downs list the catalogue by group, in order, by key and shown name.
    void groupsFollowTheCatalogue()
    {
        EditorController editor;
        const QVariantList groups = DeviceFrameController(&editor).groups();
        QCOMPARE(groups.size(), 5);
        QStringList names;
        // Runs on across the groups without restarting, so the groups laid end to end must give
        // the catalogue's own order.
        int index = 0;
        for (const QVariant &g : groups) {
            const QVariantMap group = g.toMap();
            names << group.value("name").toString();
            for (const QVariant &d : group.value("devices").toList()) {
                const Device &device = DeviceCatalogue::devices().at(index++);
                QCOMPARE(d.toMap().value("key").toString(), device.key);
                QCOMPARE(d.toMap().value("name").toString(), device.name);
                QCOMPARE(DeviceCatalogue::groupName(device.group), group.value("name").toString());
            }
        }
        QCOMPARE(index, DeviceCatalogue::devices().size());
        QCOMPARE(names, QStringList({"iOS", "Android", "Mac", "Windows", "Linux"}));
    }

    void choosingShowsTheFrame()
    {
        EditorController editor;
        makeReady(editor);
        DeviceFrameController controller(&editor);
        QSignalSpy device(&editor, &EditorController::deviceChanged);
        QSignalSpy enabled(&editor, &EditorController::deviceFrameEnabledChanged);
        controller.choose(QStringLiteral("samsung-galaxy-s20"));
        QCOMPARE(editor.device(), QStringLiteral("samsung-galaxy-s20"));
        QVERIFY(editor.deviceFrameEnabled());
        QCOMPARE(device.count(), 1);
        QCOMPARE(enabled.count(), 1);
        // A key the catalogue does not know changes nothing.
        controller.choose(QStringLiteral("nokia-3310"));
        QCOMPARE(editor.device(), QStringLiteral("samsung-galaxy-s20"));
    }

    void noneTogglesTheLastDevice()
    {
        EditorController editor;
        makeReady(editor);
        DeviceFrameController controller(&editor);
        // Differs from the default device, so the checks below show that hiding the frame keeps
        // the chosen key.
        controller.choose(QStringLiteral("windows/laptop"));
        controller.toggleNone();
        QVERIFY(!editor.deviceFrameEnabled());
        QCOMPARE(editor.device(), QStringLiteral("windows/laptop"));
        controller.toggleNone();
        QVERIFY(editor.deviceFrameEnabled());
        QCOMPARE(editor.device(), QStringLiteral("windows/laptop"));
    }

    // Before an image and a background exist, the panel's actions do nothing.
    void nothingBeforeTheDesignIsReady()
    {
        EditorController editor;
        DeviceFrameController controller(&editor);
        controller.choose(QStringLiteral("ipad"));
        controller.toggleNone();
        QVERIFY(!editor.deviceFrameEnabled());
        // Still the default key; "ipad" here would mean the choice had gone through.
        QCOMPARE(editor.device(), QStringLiteral("iphone-13-pro-max"));
    }

    void resetReturnsToNoFrameAndTheDefault()
    {
        EditorController editor;
        makeReady(editor);
        DeviceFrameController(&editor).choose(QStringLiteral("macbook-pro"));
        editor.reset();
        QVERIFY(!editor.deviceFrameEnabled());
        QCOMPARE(editor.device(), QStringLiteral("iphone-13-pro-max"));
        // The default is a plain string in the design, so it is checked to name a device the
        // catalogue has.
        QVERIFY(DeviceCatalogue::find(editor.device()));
    }
};

QTEST_MAIN(TstDeviceFrameController)
#include "tst_deviceframecontroller.moc"
