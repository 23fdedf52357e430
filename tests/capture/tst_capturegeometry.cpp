// The pure parts of capture and hotkeys: overlay coordinates at pixel ratios, the window rectangles
// without shadow, the X11 key and modifier tables, the portal's trigger notation, the capture modes.

#include "platform/CaptureGeometry.h"
#include "platform/CaptureScreens.h"
#include "platform/Hotkey.h"
#include "platform/PortalGlobalHotkeys.h"
#include "platform/PortalRequest.h"
#include "platform/ScreenshotMode.h"
#include "platform/X11GlobalHotkeys.h"
#include "platform/X11WindowList.h"

#include <QTest>

using namespace vellumo;

class TstCaptureGeometry : public QObject {
    Q_OBJECT
private slots:
    // Drag points are in overlay coordinates, while origin and expected are in native pixels. The
    // QRect values are x, y, width and height, so a drag from 100 to 500 is 400 wide.
    void selection_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("drag down-right, ratio 1")
            << QPointF(100, 100) << QPointF(500, 400) << 1.0 << QPoint(0, 0) << QRect(100, 100, 400, 300);
        QTest::newRow("drag up-left gives the same rectangle")
            << QPointF(500, 400) << QPointF(100, 100) << 1.0 << QPoint(0, 0) << QRect(100, 100, 400, 300);
        QTest::newRow("ratio 2 doubles the native size")
            << QPointF(100, 100) << QPointF(500, 400) << 2.0 << QPoint(0, 0) << QRect(200, 200, 800, 600);
        // The origin is added after scaling: x is 10 * 1.5 + 1920 = 1935 and y is 20 * 1.5 + 0 =
        // 30. The size is 100 * 1.5 = 150 by 200 * 1.5 = 300.
        QTest::newRow("ratio 1.5 on a second screen")
            << QPointF(10, 20) << QPointF(110, 220) << 1.5 << QPoint(1920, 0) << QRect(1935, 30, 150, 300);
        QTest::newRow("a click is empty")
            << QPointF(50, 50) << QPointF(50, 50) << 1.0 << QPoint(0, 0) << QRect(50, 50, 0, 0);
    }
    void selection()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(qreal, ratio);
        QFETCH(QPoint, origin);
        QFETCH(QRect, expected);
        const QRect rect = CaptureGeometry::selection(from, to, ratio, origin);
        QCOMPARE(rect, expected);
        // The width alone can stand for emptiness because the click row is the only one with a
        // zero side.
        QCOMPARE(rect.isEmpty(), expected.width() == 0);
        // Back in the overlay's coordinates the rectangle covers exactly the dragged area.
        if (!rect.isEmpty()) {
            const QRectF local = CaptureGeometry::toLocal(rect, ratio, origin);
            // The smaller coordinate of each pair is the corner whichever way the drag went. In
            // the second-screen row, (1935 - 1920) / 1.5 gives back 10.
            QCOMPARE(local.topLeft(), QPointF(std::min(from.x(), to.x()), std::min(from.y(), to.y())));
            QCOMPARE(local.size(), QSizeF(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())));
        }
    }

    // Three screens of different sizes in a row, the middle one higher, with a gap above the first.
    static QList<CaptureScreens::Screen> threeScreens()
    {
        return {{nullptr, QStringLiteral("A"), QRect(0, 232, 1024, 768), 1.25},
                {nullptr, QStringLiteral("B"), QRect(1024, 0, 1280, 720), 2},
                {nullptr, QStringLiteral("C"), QRect(2304, 400, 800, 600), 1}};
    }

    void screenAtPoint_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("expected");
        QTest::newRow("on the first") << QPoint(10, 500) << 0;
        QTest::newRow("first pixel of the second") << QPoint(1024, 0) << 1;
        QTest::newRow("last pixel of the second") << QPoint(2303, 719) << 1;
        QTest::newRow("on the third") << QPoint(3000, 900) << 2;
        // Where no screen is (above the first, below the second), the nearest screen counts.
        QTest::newRow("gap above the first") << QPoint(100, 200) << 0;
        QTest::newRow("gap below the second, nearer the third") << QPoint(2250, 990) << 2;
        QTest::newRow("left of everything") << QPoint(-50, 10) << 0;
    }

    void screenAtPoint()
    {
        QFETCH(QPoint, point);
        QFETCH(int, expected);
        QCOMPARE(CaptureScreens::indexAt(threeScreens(), point), expected);
    }

    void screenBounds()
    {
        QCOMPARE(CaptureScreens::bounds(threeScreens()), QRect(0, 0, 3104, 1000));
        QCOMPARE(CaptureScreens::indexAt({}, QPoint(0, 0)), -1);
    }

    void nativeFromLogical_data()
    {
        QTest::addColumn<QRect>("logical");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("ratio 1") << QRect(0, 0, 1280, 800) << 1.0 << QRect(0, 0, 1280, 800);
        QTest::newRow("ratio 2 keeps the corner")
            << QRect(1280, 300, 640, 400) << 2.0 << QRect(1280, 300, 1280, 800);
        QTest::newRow("ratio 1.25 rounds") << QRect(1920, 0, 1024, 819) << 1.25 << QRect(1920, 0, 1280, 1024);
        QTest::newRow("ratio 1.5") << QRect(0, 0, 853, 683) << 1.5 << QRect(0, 0, 1280, 1025);
    }

    void nativeFromLogical()
    {
        QFETCH(QRect, logical);
        QFETCH(qreal, ratio);
        QFETCH(QRect, expected);
        QCOMPARE(CaptureScreens::nativeFromLogical(logical, ratio), expected);
    }

    // A window's picture without the desktop: a 20 x 10 crop at (100, 50) of a grey screen.
    void windowAloneCutsToTheOutline()
    {
        QImage crop(20, 10, QImage::Format_RGB32);
        crop.fill(QColor(90, 90, 90));
        const QRect rect(100, 50, 20, 10);

        // A plain rectangular window of the screen's pixels stays as it is, opaque.
        const QImage plain = CaptureGeometry::windowAlone(crop, rect, QRegion(), QImage(), QRect());
        QCOMPARE(plain.format(), QImage::Format_RGB32);
        QCOMPARE(plain, crop);
        // A shape that covers everything changes nothing either.
        QCOMPARE(CaptureGeometry::windowAlone(crop, rect, QRegion(rect), QImage(), QRect()).format(),
                 QImage::Format_RGB32);

        // A shape without the top-left 3 x 2 corner: those 6 pixels are transparent, the rest kept.
        const QRegion shape = QRegion(rect) - QRegion(100, 50, 3, 2);
        const QImage cut = CaptureGeometry::windowAlone(crop, rect, shape, QImage(), QRect());
        QVERIFY(cut.hasAlphaChannel());
        int clear = 0;
        for (int y = 0; y < cut.height(); ++y)
            for (int x = 0; x < cut.width(); ++x)
                clear += qAlpha(cut.pixel(x, y)) == 0 ? 1 : 0;
        QCOMPARE(clear, 6);
        QCOMPARE(qAlpha(cut.pixel(2, 1)), 0);
        QCOMPARE(cut.pixelColor(3, 1), QColor(90, 90, 90));
        QCOMPARE(cut.pixelColor(0, 2), QColor(90, 90, 90));

        // A window with its own alpha (it reaches past the crop on the left): its pixels, alpha and all,
        // replace the screen's where it is; the crop's part left of it stays the screen's.
        QImage own(30, 10, QImage::Format_ARGB32_Premultiplied);
        own.fill(Qt::transparent);
        own.setPixelColor(29, 9, QColor(200, 0, 0));
        const QImage mixed = CaptureGeometry::windowAlone(crop, rect, QRegion(), own, QRect(90, 50, 30, 10));
        QCOMPARE(qAlpha(mixed.pixel(0, 0)), 0);
        QCOMPARE(mixed.pixelColor(19, 9), QColor(200, 0, 0));
        QCOMPARE(qAlpha(mixed.pixel(10, 5)), 0);
    }

    // Extents are ordered left, right, top, bottom. GTK extents shrink the client rectangle: 180 +
    // 20 = 200, 135 + 15 = 150, 360 - 40 = 320, 280 - 40 = 240. Window manager extents grow it:
    // 201 - 1 = 200, 181 - 30 = 151, 320 + 2 = 322, 240 + 31 = 271.
    void windowWithoutShadow_data()
    {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QList<quint32>>("netExtents");
        QTest::addColumn<QList<quint32>>("gtkExtents");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("plain window, no window manager")
            << QRect(200, 150, 320, 240) << QList<quint32>{} << QList<quint32>{} << QRect(200, 150, 320, 240);
        // A client-side decorated window draws its shadow inside its own rectangle.
        QTest::newRow("client shadow 20/20/15/25 (left, right, top, bottom)")
            << QRect(180, 135, 360, 280) << QList<quint32>{} << QList<quint32>{20, 20, 15, 25}
            << QRect(200, 150, 320, 240);
        // A reparenting window manager's title bar and borders belong to the window.
        QTest::newRow("title bar 30 and borders 1")
            << QRect(201, 181, 320, 240) << QList<quint32>{1, 1, 30, 1} << QList<quint32>{}
            << QRect(200, 151, 322, 271);
        // Lists of two and one values instead of four count as no extents, so the client rectangle
        // comes back unchanged.
        QTest::newRow("malformed extents are ignored")
            << QRect(0, 0, 100, 100) << QList<quint32>{5, 5} << QList<quint32>{1} << QRect(0, 0, 100, 100);
    }
    void windowWithoutShadow()
    {
        QFETCH(QRect, client);
        QFETCH(QList<quint32>, netExtents);
        QFETCH(QList<quint32>, gtkExtents);
        QFETCH(QRect, expected);
        QCOMPARE(X11WindowList::withoutShadowRect(client, X11WindowList::extents(netExtents),
                                                  X11WindowList::extents(gtkExtents)),
                 expected);
    }

    // The list runs from the topmost window down, and the result is an index into it, or -1 when
    // no window contains the point.
    void topmostWindowWins()
    {
        X11WindowList::Window top;
        // The frame reaches 10 pixels beyond withoutShadow on each side; the point (95, 95) used
        // below falls in that ring.
        top.frame = QRect(90, 90, 220, 220);
        top.withoutShadow = QRect(100, 100, 200, 200);
        X11WindowList::Window below;
        below.frame = below.withoutShadow = QRect(0, 0, 1000, 800);
        const QList<X11WindowList::Window> windows{top, below};
        QCOMPARE(X11WindowList::topmostAt(windows, QPoint(150, 150), false), 0);
        // The shadow of the top window does not pick it when the shadow is left out...
        QCOMPARE(X11WindowList::topmostAt(windows, QPoint(95, 95), false), 1);
        // ...but does when the window is taken with its shadow.
        QCOMPARE(X11WindowList::topmostAt(windows, QPoint(95, 95), true), 0);
        QCOMPARE(X11WindowList::topmostAt(windows, QPoint(2000, 5), false), -1);
    }

    void keysyms_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<quint32>("keysym");
        // Qt::Key_E has the code of the capital letter, 0x45, while the expected keysym is 0x65,
        // so letters have to be lowered on the way.
        QTest::newRow("E is the lower-case e") << int(Qt::Key_E) << quint32('e');
        QTest::newRow("P") << int(Qt::Key_P) << quint32('p');
        QTest::newRow("7") << int(Qt::Key_7) << quint32('7');
        // X11 function keysyms are consecutive from F1 at 0xffbe, so F5 is 0xffbe + 4 = 0xffc2.
        QTest::newRow("F5") << int(Qt::Key_F5) << quint32(0xffc2);
        // Zero is the answer for a key outside the supported set.
        QTest::newRow("Escape is not supported") << int(Qt::Key_Escape) << quint32(0);
    }
    void keysyms()
    {
        QFETCH(int, key);
        QFETCH(quint32, keysym);
        QCOMPARE(X11GlobalHotkeys::keysymFor(Qt::Key(key)), keysym);
    }

    void modifierBitsFollowTheServerMap()
    {
        X11GlobalHotkeys::ModifierMasks usual;
        const Qt::KeyboardModifiers hotkey = Qt::ShiftModifier | Qt::MetaModifier | Qt::AltModifier;
        // The default masks put Super on Mod4 (0x40) and Alt on Mod1 (0x08); Shift is fixed at
        // 0x01. Together they make 0x49.
        QCOMPARE(X11GlobalHotkeys::modifierBits(hotkey, usual), std::optional<quint16>(0x01 | 0x40 | 0x08));
        // A server that puts Super on Mod3 and Num Lock on Mod5.
        X11GlobalHotkeys::ModifierMasks unusual{0x08, 0x20, 0x80};
        QCOMPARE(X11GlobalHotkeys::modifierBits(hotkey, unusual), std::optional<quint16>(0x01 | 0x20 | 0x08));
        // Caps Lock is fixed at 0x02 and only the Num Lock bit follows the map, so the last
        // variant is 0x02 | 0x80 = 0x82. The comparison also fixes the order of the list.
        QCOMPARE(X11GlobalHotkeys::lockVariants(unusual), (QList<quint16>{0, 0x02, 0x80, 0x82}));
        // Every lock state is grabbed: none, Caps Lock, Num Lock, both.
        QCOMPARE(X11GlobalHotkeys::lockVariants(usual), (QList<quint16>{0, 0x02, 0x10, 0x12}));
    }

    // Key and modifiers travel as int and are cast back in the test. The trigger has its own
    // modifier order, unlike the row name, and spells Meta as LOGO; letters become lower case
    // while F2 keeps its capital. An unsupported key gives an empty trigger.
    void portalTriggers_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("Shift+Meta+Alt+P")
            << int(Qt::Key_P) << int(Qt::ShiftModifier | Qt::MetaModifier | Qt::AltModifier)
            << "ALT+SHIFT+LOGO+p";
        QTest::newRow("Ctrl+F2") << int(Qt::Key_F2) << int(Qt::ControlModifier) << "CTRL+F2";
        QTest::newRow("unsupported key") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << "";
    }
    void portalTriggers()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, trigger);
        QCOMPARE(PortalGlobalHotkeys::preferredTrigger({Qt::Key(key), Qt::KeyboardModifiers(modifiers), {}}),
                 trigger);
    }

    void portalRequestPath()
    {
        // The leading colon is dropped and the dot becomes an underscore. FakePortal::requestPath
        // builds its paths by the same rule, and the two must agree for a client to receive the
        // Response signal.
        QCOMPARE(PortalRequest::requestPath(":1.42", "vellumo7"),
                 QString("/org/freedesktop/portal/desktop/request/1_42/vellumo7"));
    }

    void hotkeyText()
    {
        // The text names modifiers in the order Shift, Meta, Alt, with a capital letter, unlike
        // the portal trigger for the same kind of combination.
        QCOMPARE((Hotkey{Qt::Key_W, Qt::ShiftModifier | Qt::MetaModifier | Qt::AltModifier, {}}).text(),
                 QString("Shift+Meta+Alt+W"));
    }

    // The names are compared exactly, including case. The fake CaptureFacility puts them into its
    // "capture:" events, so a renamed mode also changes those entries.
    void modeNames_data()
    {
        QTest::addColumn<ScreenshotMode>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pickWindow");
        QTest::newRow("region") << ScreenshotMode::Region << "region" << false;
        QTest::newRow("screen") << ScreenshotMode::Screen << "screen" << false;
        QTest::newRow("window") << ScreenshotMode::Window << "window" << true;
        QTest::newRow("windowNoShadow") << ScreenshotMode::WindowNoShadow << "windowNoShadow" << true;
    }
    void modeNames()
    {
        QFETCH(ScreenshotMode, mode);
        QFETCH(QString, name);
        QFETCH(bool, pickWindow);
        QCOMPARE(capture::screenshotModeName(mode), name);
        QCOMPARE(capture::isWindowMode(mode), pickWindow);
    }
};

// A core application without a GUI is enough, since these checks open no window and need no
// display.
QTEST_GUILESS_MAIN(TstCaptureGeometry)
#include "tst_capturegeometry.moc"
