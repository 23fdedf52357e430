#include "RenderFixtures.h"
#include "render/DesignRenderer.h"
#include "render/DeviceCatalogue.h"
#include "render/ImageGroupLayout.h"

#include <QPainter>
#include <QTest>

#include <cmath>

using namespace vellumo;

Q_DECLARE_METATYPE(vellumo::DeviceOrientation)
Q_DECLARE_METATYPE(vellumo::DeviceFit)

namespace {

// A 1000 x 1000 canvas on green with a red 800 x 600 image at scale 100, no watermark: red pixels are
// the image, and nothing else of the mockup is red.
Design framedDesign(const QString &device)
{
    Design d = fixtures::plainDesign();
    d.canvasSize = QSizeF(1000, 1000);
    d.pictures.media = fixtures::solidImage(800, 600, Qt::red);
    d.mediaSize = QSizeF(800, 600);
    d.solidColor = QColor(0, 160, 0);
    d.deviceFrameEnabled = true;
    d.device = device;
    // Upright as chosen: left to itself a phone lies on its side for this landscape picture.
    d.deviceOrientation = DeviceOrientation::Portrait;
    return d;
}

bool isRed(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 40 && qBlue(p) < 40;
}

// Where a point of the device's frame lands on the canvas, at `scale` output pixels per logical pixel.
QPoint onCanvas(const ImageGroupLayout &layout, QPointF framePoint, double scale = 1)
{
    const QPointF p = (layout.deviceTransform * layout.transform).map(framePoint) * scale;
    return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
}

QRect redBounds(const QImage &image)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (isRed(line[x]))
                r |= QRect(x, y, 1, 1);
    }
    return r;
}

} // namespace

class TstDeviceMockup : public QObject {
    Q_OBJECT
private slots:
    // Every device the picker offers, in its order, with its group, shown name, identifier and, for the
    // generic ones, the logical screen size.
    void catalogueOrder_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QSizeF>("logical"); // checked where given
        QTest::addColumn<int>("index");
        int index = 0;
        const auto row = [&index](const char *group, const char *name, const char *id, QSizeF size = {}) {
            QTest::addRow("%d %s %s", index, group, id) << QString::fromUtf8(group) << QString::fromUtf8(name)
                                                        << QString::fromUtf8(id) << size << index;
            ++index;
        };
        row("iOS", "iPhone 12 Mini", "iphone-12-mini");
        row("iOS", "iPhone 12", "iphone-12");
        row("iOS", "iPhone 12 Pro Max", "iphone-12-pro-max");
        row("iOS", "iPhone 13 Mini", "iphone-13-mini");
        row("iOS", "iPhone 13", "iphone-13");
        row("iOS", "iPhone 13 Pro Max", "iphone-13-pro-max");
        row("iOS", "iPhone SE", "iphone-se");
        row("iOS", "iPad Air 4", "ipad-air-4");
        row("iOS", "iPad", "ipad");
        row("iOS", "iPad Pro (11\")", "ipad-pad-pro-11inches");
        row("Android", "Samsung Galaxy A50", "samsung-galaxy-a50");
        row("Android", "Samsung Galaxy S20", "samsung-galaxy-s20");
        row("Android", "Samsung Galaxy Note 20", "samsung-galaxy-note20");
        row("Android", "Samsung Galaxy Note 20 Ultra", "samsung-galaxy-note20-ultra");
        row("Android", "OnePlus 8 Pro", "oneplus-8-pro");
        row("Android", "Sony Xperia 1 II", "sony-xperia-1-ii");
        row("Android", "Small", "small", {360, 640});
        row("Android", "Medium", "medium", {412, 732});
        row("Android", "Big", "big", {480, 853});
        row("Android", "Small", "small", {800, 1280});
        row("Android", "Medium", "medium", {1024, 1350});
        row("Android", "Large", "large", {1280, 1880});
        row("Mac", "MacBook Pro", "macbook-pro");
        row("Mac", "Large", "large");
        row("Windows", "Large", "large");
        row("Windows", "Laptop", "laptop");
        row("Linux", "Large", "large");
        row("Linux", "Laptop", "laptop");
    }
    void catalogueOrder()
    {
        QFETCH(QString, group);
        QFETCH(QString, name);
        QFETCH(QString, identifier);
        QFETCH(QSizeF, logical);
        QFETCH(int, index);
        const QList<Device> &all = DeviceCatalogue::devices();
        // The table above is the whole catalogue.
        QCOMPARE(all.size(), 28);
        const Device &d = all[index];
        QCOMPARE(DeviceCatalogue::groupName(d.group), group);
        QCOMPARE(d.name, name);
        QCOMPARE(d.identifier, identifier);
        if (!logical.isEmpty())
            QCOMPARE(d.logicalSize, logical);
    }

    void groupsListTheirDevicesInOrder()
    {
        const QList<DeviceGroup> groups = DeviceCatalogue::groups();
        QCOMPARE(groups.size(), 5);
        QList<const Device *> joined;
        for (DeviceGroup g : groups)
            joined << DeviceCatalogue::devicesOf(g);
        QCOMPARE(joined.size(), DeviceCatalogue::devices().size());
        for (int i = 0; i < joined.size(); ++i)
            QCOMPARE(joined[i], &DeviceCatalogue::devices()[i]);
    }

    // Every entry has a key of its own, so a design names exactly one device.
    void keysAreUnique()
    {
        QSet<QString> keys;
        for (const Device &d : DeviceCatalogue::devices()) {
            QVERIFY2(!keys.contains(d.key), qPrintable(d.key));
            keys.insert(d.key);
            QCOMPARE(DeviceCatalogue::find(d.key), &d);
        }
        QCOMPARE(DeviceCatalogue::find(Design{}.device)->name, QStringLiteral("iPhone 13 Pro Max"));
        QCOMPARE(DeviceCatalogue::find(QStringLiteral("nokia-3310")), nullptr);
    }

    void resolveTypedNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key"); // empty: refused
        QTest::addColumn<QString>("message");
        QTest::newRow("identifier") << "iphone-12"
                                    << "iphone-12"
                                    << "";
        QTest::newRow("any case") << "Samsung-Galaxy-S20"
                                  << "samsung-galaxy-s20"
                                  << "";
        QTest::newRow("group and identifier") << "linux/laptop"
                                              << "linux/laptop"
                                              << "";
        QTest::newRow("group of a unique one") << "ios/ipad"
                                               << "ipad"
                                               << "";
        QTest::newRow("windows monitor") << "windows/large"
                                         << "windows/large"
                                         << "";
        QTest::newRow("kind too") << "android/tablet/small"
                                  << "android/tablet/small"
                                  << "";
        QTest::newRow("shared identifier") << "laptop"
                                           << ""
                                           << "ambiguous: windows/laptop, linux/laptop";
        QTest::newRow("phone and tablet") << "android/small"
                                          << ""
                                          << "android/phone/small, android/tablet/small";
        QTest::newRow("unknown") << "nokia-3310"
                                 << ""
                                 << "unknown device 'nokia-3310'";
    }
    void resolveTypedNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, message);
        QString error;
        const Device *d = DeviceCatalogue::resolve(text, &error);
        if (key.isEmpty()) {
            QCOMPARE(d, nullptr);
            QVERIFY2(error.contains(message), qPrintable(error));
        } else {
            QVERIFY(d);
            QCOMPARE(d->key, key);
        }
    }

    // The screen is the device's pixels; body and frame hold it; the parts lie in the frame.
    void geometryHoldsTogether()
    {
        for (const Device &d : DeviceCatalogue::devices()) {
            QCOMPARE(d.screen.size(), d.logicalSize * d.pixelRatio);
            QVERIFY2(d.logicalSize.height() > d.logicalSize.width() || d.kind >= DeviceKind::Laptop,
                     qPrintable(d.key));
            QVERIFY2(d.body.contains(d.screen), qPrintable(d.key));
            const QRectF frame(QPointF(0, 0), d.frameSize);
            QVERIFY2(frame.adjusted(-0.01, -0.01, 0.01, 0.01).contains(d.body), qPrintable(d.key));
            for (const QRectF &r : {d.camera, d.homeButton, d.deck, d.foot, d.cutoutRect})
                QVERIFY2(r.isEmpty() || frame.contains(r), qPrintable(d.key));
            if (d.kind == DeviceKind::Laptop)
                QVERIFY(!d.deck.isEmpty() && !d.hinge.isEmpty());
            if (d.kind == DeviceKind::Monitor)
                QVERIFY(!d.neck.isEmpty() && !d.foot.isEmpty());
        }
    }

    // The image covers the rounded screen and nothing of it shows outside: not in the rounded-off
    // corners, not in the bezel, not in the notch.
    void imageFillsTheScreenShapeOnly()
    {
        const Design d = framedDesign(QStringLiteral("iphone-13-pro-max"));
        const ImageGroupLayout layout = ImageGroupLayout::compute(d);
        QVERIFY(layout.device);
        const QImage image = DesignRenderer().renderCanvas(d, 1);
        const QRectF s = layout.device->screen;
        const double r = layout.device->screenRadius;
        const double f = layout.boxRect.width() / layout.device->frameSize.width();
        QVERIFY2(r * f > 20, "the screen's corners are large enough to probe");
        const double px = 3 / f; // three canvas pixels in frame units

        const auto red = [&](QPointF framePoint) {
            const QPoint p = onCanvas(layout, framePoint);
            return isRed(image.pixel(p));
        };
        QVERIFY(red(s.center()));
        QVERIFY(red(QPointF(s.left() + px, s.center().y())));
        QVERIFY(red(QPointF(s.right() - px, s.center().y())));
        QVERIFY(red(QPointF(s.center().x(), s.bottom() - px)));
        // Inside each rounded corner, on the diagonal just within the arc.
        const double in = r * (1 - 1 / std::sqrt(2.0)) + px;
        for (QPointF corner : {s.topLeft(), s.topRight(), s.bottomLeft(), s.bottomRight()}) {
            const QPointF inward(corner.x() < s.center().x() ? 1 : -1, corner.y() < s.center().y() ? 1 : -1);
            QVERIFY2(red(corner + inward * in), "within the corner's arc");
            // The corner of the screen's rectangle lies outside the rounded shape.
            QVERIFY2(!red(corner + inward * px), "outside the corner's arc");
            // Just outside the screen: the bezel.
            QVERIFY(!red(corner + QPointF(inward.x() * r, -inward.y() * px)));
        }
        QVERIFY(!red(QPointF(s.left() - px, s.center().y())));
        QVERIFY(!red(QPointF(s.center().x(), s.bottom() + px)));
        QVERIFY(!red(layout.device->cutoutRect.center()));
        // And nothing red anywhere beyond the screen's rectangle.
        const QRect screenOnCanvas =
            (layout.deviceTransform * layout.transform).mapRect(s).toAlignedRect().adjusted(-1, -1, 1, 1);
        QVERIFY(screenOnCanvas.contains(redBounds(image)));
    }

    // A design's frame replaces the box's border, corners and shadow.
    void boxDecorationIsOffWithAFrame()
    {
        Design d = framedDesign(QStringLiteral("iphone-se"));
        d.mediaBorderColor = QColor(255, 0, 255);
        d.mediaBorderWidth = 50;
        d.shadowOpacity = 100;
        d.shadowColor = QColor(255, 0, 255);
        const ImageGroupLayout layout = ImageGroupLayout::compute(d);
        QCOMPARE(layout.borderWidth, 0.0);
        QCOMPARE(layout.radius, 0.0);
        const QSizeF frame = layout.device->frameSize;
        QVERIFY(qAbs(layout.boxRect.width() / layout.boxRect.height() - frame.width() / frame.height()) <
                1e-9);
        const QImage image = DesignRenderer().renderCanvas(d, 1);
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) {
                const QRgb p = image.pixel(x, y);
                QVERIFY2(!(qRed(p) > 120 && qBlue(p) > 120 && qGreen(p) < 60), "no magenta border or shadow");
            }
    }

    // The mockup is drawn at its natural size (the device's screen pixels) unless the canvas is smaller,
    // and a name the catalogue does not know shows the plain image.
    void mockupSize()
    {
        Design d = framedDesign(QStringLiteral("iphone-13-pro-max"));
        d.canvasSize = QSizeF(4000, 4000);
        ImageGroupLayout layout = ImageGroupLayout::compute(d);
        QCOMPARE(layout.boxRect.size(), layout.device->frameSize);
        d.canvasSize = QSizeF(1000, 1000);
        layout = ImageGroupLayout::compute(d);
        QCOMPARE(layout.boxRect.height(), 1000 - 2 * layout.margin);

        d.device = QStringLiteral("nokia-3310");
        layout = ImageGroupLayout::compute(d);
        QCOMPARE(layout.device, nullptr);
        QCOMPARE(layout.boxRect.size(), QSizeF(800, 600));
        const QImage image = DesignRenderer().renderCanvas(d, 1);
        QVERIFY(isRed(image.pixel(500, 500)));
        QVERIFY(isRed(image.pixel(101, 201)));
    }

    // A quarter turn turns the device with the image: the box lies on its side and the notch, at the
    // top of the upright phone, is on the right after a clockwise turn.
    void quarterTurnTurnsTheDevice()
    {
        Design d = framedDesign(QStringLiteral("iphone-13"));
        d.mediaQuarterTurns = 1;
        d.mediaSize = QSizeF(600, 800);
        const ImageGroupLayout layout = ImageGroupLayout::compute(d);
        QVERIFY(layout.boxRect.width() > layout.boxRect.height());
        const QImage image = DesignRenderer().renderCanvas(d, 1);
        const QPoint notch = onCanvas(layout, layout.device->cutoutRect.center());
        QVERIFY(notch.x() > 500 + layout.boxRect.width() / 3);
        QVERIFY(qAbs(notch.y() - 500) <= 1);
        QVERIFY(!isRed(image.pixel(notch)));
        // The same place on the left is the screen.
        QVERIFY(isRed(image.pixel(1000 - notch.x(), notch.y())));
        // Upright, the notch is at the top.
        d.mediaQuarterTurns = 0;
        d.mediaSize = QSizeF(800, 600);
        const ImageGroupLayout upright = ImageGroupLayout::compute(d);
        QVERIFY(onCanvas(upright, upright.device->cutoutRect.center()).y() <
                500 - upright.boxRect.height() / 3);
    }

    // An export at ultra is the medium picture's geometry times the pixel ratio, drawn at that resolution:
    // the screen's edge stays one pixel wide.
    void ultraIsMediumScaledAndSharp_data()
    {
        QTest::addColumn<QString>("device");
        QTest::newRow("phone") << "iphone-12-mini";
        QTest::newRow("laptop") << "macbook-pro";
        QTest::newRow("monitor") << "windows/large";
    }
    void ultraIsMediumScaledAndSharp()
    {
        QFETCH(QString, device);
        Design d = framedDesign(device);
        d.canvasSize = QSizeF(600, 600);
        DesignRenderer renderer;
        const QImage medium = renderer.renderCanvas(d, 1);
        const QImage ultra = renderer.renderCanvas(d, 2);
        const QRect m = redBounds(medium), u = redBounds(ultra);
        QVERIFY(!m.isEmpty());
        QVERIFY2(std::abs(u.left() - 2 * m.left()) <= 2 && std::abs(u.top() - 2 * m.top()) <= 2 &&
                     std::abs(u.width() - 2 * m.width()) <= 2 && std::abs(u.height() - 2 * m.height()) <= 2,
                 qPrintable(QStringLiteral("medium %1,%2 %3x%4, ultra %5,%6 %7x%8")
                                .arg(m.x())
                                .arg(m.y())
                                .arg(m.width())
                                .arg(m.height())
                                .arg(u.x())
                                .arg(u.y())
                                .arg(u.width())
                                .arg(u.height())));
        // Across the left edge of the screen, half-way down: at most one pixel between full red and the
        // bezel, as a vector edge has; an upscaled medium picture would have two.
        const int y = u.center().y();
        int blended = 0;
        for (int x = u.left() - 6; x <= u.left() + 6; ++x) {
            const QRgb p = ultra.pixel(x, y);
            if (!isRed(p) && qRed(p) > 40)
                ++blended;
        }
        QVERIFY2(blended <= 1, qPrintable(QString::number(blended)));
    }

    // The mockup's shadow is made once and reused while other values change.
    void shadowIsMadeOnce()
    {
        Design d = framedDesign(QStringLiteral("ipad"));
        DesignRenderer renderer;
        renderer.renderCanvas(d, 1);
        d.mediaRotation = 12;
        d.mediaTilt = QPointF(30, 10);
        renderer.renderCanvas(d, 1);
        QCOMPARE(renderer.statistics().deviceShadows, 1);
        d.device = QStringLiteral("ipad-air-4");
        renderer.renderCanvas(d, 1);
        QCOMPARE(renderer.statistics().deviceShadows, 2);
    }

    // A landscape picture lays a phone or tablet on its side unless the design says otherwise; the
    // picture stays upright on it, and a laptop or monitor always stands as it is.
    void orientation_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<DeviceOrientation>("orientation");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("phone, landscape picture")
            << "iphone-13" << QSize(800, 600) << DeviceOrientation::Auto << true;
        QTest::newRow("phone, portrait picture")
            << "iphone-13" << QSize(600, 800) << DeviceOrientation::Auto << false;
        QTest::newRow("phone, square picture")
            << "iphone-13" << QSize(600, 600) << DeviceOrientation::Auto << false;
        QTest::newRow("phone held upright")
            << "iphone-13" << QSize(800, 600) << DeviceOrientation::Portrait << false;
        QTest::newRow("phone turned by choice")
            << "iphone-13" << QSize(600, 800) << DeviceOrientation::Landscape << true;
        QTest::newRow("tablet, landscape picture")
            << "android/tablet/large" << QSize(800, 600) << DeviceOrientation::Auto << true;
        QTest::newRow("laptop stays")
            << "macbook-pro" << QSize(600, 800) << DeviceOrientation::Landscape << false;
    }
    void orientation()
    {
        QFETCH(QString, device);
        QFETCH(QSize, picture);
        QFETCH(DeviceOrientation, orientation);
        QFETCH(bool, landscape);
        QString error;
        const Device *entry = DeviceCatalogue::resolve(device, &error);
        QVERIFY2(entry, qPrintable(error));
        Design d = framedDesign(entry->key);
        d.pictures.media = fixtures::solidImage(picture.width(), picture.height(), Qt::red);
        d.mediaSize = QSizeF(picture);
        d.deviceOrientation = orientation;
        const ImageGroupLayout layout = ImageGroupLayout::compute(d);
        QCOMPARE(layout.deviceLandscape, landscape);
        const QSizeF frame = entry->frameSize;
        const bool upright = frame.height() > frame.width();
        QCOMPARE(layout.boxRect.width() > layout.boxRect.height(), landscape || !upright);
        if (!landscape)
            return;
        // On its side the top of the device (its camera) is on the left.
        const QPoint camera = onCanvas(layout, entry->camera.center());
        QVERIFY(camera.x() < 500 - layout.boxRect.width() / 3);
        QVERIFY(qAbs(camera.y() - 500) < layout.boxRect.height() / 4);
        // The picture covers the turned screen: red across nearly the whole box.
        const QRect red = redBounds(DesignRenderer().renderCanvas(d, 1));
        QVERIFY2(red.width() > 0.8 * layout.boxRect.width(), qPrintable(QString::number(red.width())));
    }

    // Cover fills the screen and cuts what overflows; fit shows the whole picture: the blue marks in its
    // four corners are all seen, with the screen's black beside it.
    void fitShowsTheWholePicture_data()
    {
        QTest::addColumn<DeviceOrientation>("orientation");
        QTest::addColumn<DeviceFit>("fit");
        QTest::addColumn<int>("corners");
        QTest::newRow("upright, cover") << DeviceOrientation::Portrait << DeviceFit::Cover << 0;
        QTest::newRow("upright, fit") << DeviceOrientation::Portrait << DeviceFit::Fit << 4;
        QTest::newRow("on its side, fit") << DeviceOrientation::Auto << DeviceFit::Fit << 4;
    }
    void fitShowsTheWholePicture()
    {
        QFETCH(DeviceOrientation, orientation);
        QFETCH(DeviceFit, fit);
        QFETCH(int, corners);
        Design d = framedDesign(QStringLiteral("samsung-galaxy-s20"));
        QImage picture = fixtures::solidImage(800, 600, Qt::red);
        {
            QPainter p(&picture);
            for (const QPoint at : {QPoint(0, 0), QPoint(760, 0), QPoint(0, 560), QPoint(760, 560)})
                p.fillRect(QRect(at, QSize(40, 40)), Qt::blue);
        }
        d.pictures.media = picture;
        d.deviceOrientation = orientation;
        d.deviceFit = fit;
        d.solidColor = Qt::white;
        const ImageGroupLayout layout = ImageGroupLayout::compute(d);
        const QImage image = DesignRenderer().renderCanvas(d, 1);
        // Where each corner mark lands, a little inside it.
        const QTransform toCanvas = layout.pictureTransform * layout.transform;
        int seen = 0;
        for (const QPointF mark : {QPointF(20, 20), QPointF(780, 20), QPointF(20, 580), QPointF(780, 580)}) {
            const QPointF at = toCanvas.map(mark);
            const QRgb p = image.pixel(at.toPoint());
            seen += qBlue(p) > 200 && qRed(p) < 60;
        }
        QCOMPARE(seen, corners);
        if (fit == DeviceFit::Fit) {
            // Beside the fitted picture, inside the screen, the screen is dark.
            const QRectF screen = (layout.deviceTransform * layout.transform).mapRect(layout.device->screen);
            const QRectF shown = toCanvas.mapRect(QRectF(0, 0, 800, 600));
            const bool tall = screen.height() / screen.width() > shown.height() / shown.width();
            const QPointF dark = tall ? QPointF(screen.center().x(), (screen.top() + shown.top()) / 2)
                                      : QPointF((screen.left() + shown.left()) / 2, screen.center().y());
            const QRgb p = image.pixel(dark.toPoint());
            QVERIFY2(qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60, qPrintable(QString::number(p, 16)));
        }
    }
};

QTEST_MAIN(TstDeviceMockup)
#include "tst_devicemockup.moc"
