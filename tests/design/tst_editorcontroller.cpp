#include "core/AnalyticsEvents.h"
#include "core/Console.h"
#include "design/EditorController.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

using namespace vellumo;
using Tab = EditorController::ActiveTab;

Q_DECLARE_METATYPE(QList<QColor>)

namespace {
const QVariant white = QColor(Qt::white);

QVariant colors(std::initializer_list<QColor> list)
{
    return QVariant::fromValue(QList<QColor>(list));
}
QVariant points(std::initializer_list<QPointF> list)
{
    return QVariant::fromValue(QList<QPointF>(list));
}
} // namespace

class TstEditorController : public QObject {
    Q_OBJECT
private slots:
    // Every field: its value in a fresh editor, a changed value, and what reset() leaves
    // (the initial value, or the changed one for the fields reset keeps).
    void fieldsInitialAndReset_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("initial");
        QTest::addColumn<QVariant>("changed");
        QTest::addColumn<bool>("kept");
        auto row = [](const char *name, QVariant initial, QVariant changed, bool kept = false) {
            QTest::newRow(name) << QByteArray(name) << initial << changed << kept;
        };
        row("mediaType", QString(), QString("file"));
        row("mediaBytes", QByteArray(), QByteArray("png"));
        row("mediaSize", QSizeF(0, 0), QSizeF(10, 20));
        row("mediaQuarterTurns", 0, 3);
        row("mediaVisible", true, false);
        row("mediaAlignment", QPointF(0, 0), QPointF(-1, -1));
        row("mediaScale", 90.0, 50.0);
        row("mediaOpacity", 100.0, 40.0);
        row("mediaRotation", 0.0, 45.0);
        row("mediaTilt", QPointF(0, 0), QPointF(3, 4));
        row("mediaRadius", 25.0, 0.0);
        row("mediaBorderWidth", 30.0, 0.0);
        row("mediaBorderColor", white, QColor(Qt::red));
        row("shadowColor", QColor(Qt::black), QColor(Qt::blue));
        row("shadowOpacity", 30.0, 60.0);
        row("shadowBlur", 20.0, 1.0);
        row("shadowSpread", -10.0, 5.0);
        row("shadowDistance", 10.0, 0.0);
        row("canvasSize", QSizeF(1000, 1000), QSizeF(1920, 1080));
        row("canvasSizeError", QString(), QString("too big"));
        row("zoom", 100.0, 50.0);
        row("backgroundType", QString(), QString("solid"));
        row("backgroundVisible", true, false);
        row("backgroundUrl", QString(), QString("https://example.invalid/a.jpg"));
        row("backgroundBytes", QByteArray(), QByteArray("jpg"));
        row("backgroundFit", QString("cover"), QString("contain"));
        row("backgroundRadius", 0.0, 50.0);
        row("backgroundBorderWidth", 0.0, 3.0);
        row("backgroundBorderColor", QColor::fromRgba(0xFFF5F5F5), QColor(Qt::black));
        row("solidColor", white, QColor(Qt::green));
        row("gradientType", QString("linear"), QString("radial"));
        row("gradientColors", colors({}), colors({Qt::red}));
        row("paletteColors", colors({}), colors({Qt::red, Qt::blue}), true);
        row("autoGradient", false, true);
        row("linearAlignment", points({QPointF(-1, 1), QPointF(1, -1)}),
            points({QPointF(-1, -1), QPointF(1, 1)}));
        row("radialCenter", QPointF(0, 0), QPointF(-1, -1));
        row("radialRadius", 50.0, 25.0);
        row("stockPhotos", QVariantList(), QVariantList{1}, true);
        row("watermarkVisible", true, false);
        row("watermarkAlignment", QPointF(-1, 1), QPointF(1, -1));
        row("filter", 0, 17);
        row("deviceFrameEnabled", false, true);
        row("device", QString("iphone-13-pro-max"), QString("iphone-se"));
        row("activeTab", QVariant::fromValue(Tab::Images), QVariant::fromValue(Tab::Filters));
        row("isDragging", false, true);
        row("isImporting", false, true);
        row("isExporting", false, true);
        row("watermarkTextController", QString(), QString("typed"), true);
        QMatrix4x4 scaled;
        scaled.scale(2);
        row("viewTransformController", QMatrix4x4(), scaled, true);
    }
    void fieldsInitialAndReset()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, initial);
        QFETCH(QVariant, changed);
        QFETCH(bool, kept);

        EditorController editor;
        QCOMPARE(editor.property(name.constData()), initial);

        const int notifyIndex =
            editor.metaObject()->property(editor.metaObject()->indexOfProperty(name)).notifySignalIndex();
        QVERIFY(notifyIndex >= 0);
        QSignalSpy spy(&editor, editor.metaObject()->method(notifyIndex));
        QVERIFY(editor.setProperty(name.constData(), changed));
        QCOMPARE(editor.property(name.constData()), changed);
        QCOMPARE(spy.count(), 1);
        QVERIFY(editor.setProperty(name.constData(), changed)); // same value: no second notification
        QCOMPARE(spy.count(), 1);

        editor.reset();
        QCOMPARE(editor.property(name.constData()), kept ? changed : initial);
    }

    void gradientsInitialAndReset()
    {
        EditorController editor;
        const LinearGradientSpec linear{
            {QColor::fromRgba(0xFFD558C8), QColor::fromRgba(0xFF24D292)}, QPointF(-1, 0), QPointF(1, 0)};
        const RadialGradientSpec radial{
            {QColor::fromRgba(0xFFD558C8), QColor::fromRgba(0xFF24D292)}, QPointF(0, 0), 0.5};
        QCOMPARE(editor.linearGradient(), linear);
        QCOMPARE(editor.radialGradient(), radial);
        editor.setGradientColors({Qt::red, Qt::blue});
        editor.applyGradient();
        QVERIFY(editor.linearGradient() != linear);
        editor.reset();
        QCOMPARE(editor.linearGradient(), linear);
        QCOMPARE(editor.radialGradient(), radial);
        QCOMPARE(editor.linearGradientMap().value("colors").toList().size(), 2);
    }

    void dimensionFieldsAndWatermarkText()
    {
        EditorController editor;
        QCOMPARE(editor.canvasSize(), QSizeF(1000, 1000));
        QCOMPARE(editor.canvasWidthController(), QString("0"));
        QCOMPARE(editor.canvasHeightController(), QString("0"));
        QCOMPARE(editor.watermarkText(), QString());

        editor.setConfiguredWatermarkText("Made in Vellumo");
        QCOMPARE(editor.watermarkText(), QString("Made in Vellumo"));
        editor.setWatermarkText("mine");
        editor.setCanvasSize(QSizeF(1920.7, 1080.2));
        QCOMPARE(editor.canvasWidthController(), QString("0")); // only resize, import and reset rewrite them
        editor.updateDimensionFields();
        QCOMPARE(editor.canvasWidthController(), QString("1920"));
        QCOMPARE(editor.canvasHeightController(), QString("1080"));

        QStringList events;
        AnalyticsEvents::setSink([&](const QString &e) { events << e; });
        editor.reset();
        AnalyticsEvents::setSink({});
        QCOMPARE(editor.canvasWidthController(), QString("1000"));
        QCOMPARE(editor.canvasHeightController(), QString("1000"));
        QCOMPARE(editor.watermarkText(), QString("Made in Vellumo"));
        QCOMPARE(events, QStringList({"reset"}));
    }

    void resetAnnouncesItselfFirst()
    {
        EditorController editor;
        editor.setActiveTab(Tab::Filters);
        bool tabStillFiltersWhenAnnounced = false;
        connect(&editor, &EditorController::aboutToReset, &editor,
                [&] { tabStillFiltersWhenAnnounced = editor.activeTab() == Tab::Filters; });
        editor.reset();
        QVERIFY(tabStillFiltersWhenAnnounced);
        QCOMPARE(editor.activeTab(), Tab::Images);
    }

    void derivedValues_data()
    {
        QTest::addColumn<QString>("mediaType");
        QTest::addColumn<QByteArray>("mediaBytes");
        QTest::addColumn<QString>("backgroundType");
        QTest::addColumn<QString>("backgroundUrl");
        QTest::addColumn<QByteArray>("backgroundBytes");
        QTest::addColumn<bool>("hasMedia");
        QTest::addColumn<bool>("hasBackground");
        QTest::addColumn<bool>("isFile");
        QTest::addColumn<bool>("isUrl");
        const QByteArray b("bytes");
        const QString u("https://example.invalid/p.jpg");
        QTest::newRow("fresh") << "" << QByteArray() << ""
                               << "" << QByteArray() << false << false << false << false;
        QTest::newRow("type without bytes") << "file" << QByteArray() << ""
                                            << "" << QByteArray() << false << false << false << false;
        QTest::newRow("bytes without type") << "" << b << ""
                                            << "" << QByteArray() << false << false << false << false;
        QTest::newRow("media only") << "file" << b << ""
                                    << "" << QByteArray() << true << false << false << false;
        QTest::newRow("url kept, no type")
            << "file" << b << "" << u << QByteArray() << true << false << false << false;
        QTest::newRow("url background")
            << "file" << b << "url" << u << QByteArray() << true << true << false << true;
        QTest::newRow("url type, no address") << "file" << b << "url"
                                              << "" << QByteArray() << true << false << false << true;
        QTest::newRow("file background") << "file" << b << "file"
                                         << "" << b << true << true << true << false;
        QTest::newRow("file type, no bytes") << "file" << b << "file"
                                             << "" << QByteArray() << true << false << true << false;
        QTest::newRow("solid alone") << "file" << b << "solid"
                                     << "" << QByteArray() << true << true << false << false;
        QTest::newRow("gradient alone") << "file" << b << "gradient"
                                        << "" << QByteArray() << true << true << false << false;
        QTest::newRow("background without media") << "" << QByteArray() << "solid"
                                                  << "" << QByteArray() << false << true << false << false;
    }
    void derivedValues()
    {
        QFETCH(QString, mediaType);
        QFETCH(QByteArray, mediaBytes);
        QFETCH(QString, backgroundType);
        QFETCH(QString, backgroundUrl);
        QFETCH(QByteArray, backgroundBytes);
        QFETCH(bool, hasMedia);
        QFETCH(bool, hasBackground);
        QFETCH(bool, isFile);
        QFETCH(bool, isUrl);

        EditorController editor;
        QSignalSpy ready(&editor, &EditorController::isReadyChanged);
        editor.setMediaType(mediaType);
        editor.setMediaBytes(mediaBytes);
        editor.setBackgroundType(backgroundType);
        editor.setBackgroundUrl(backgroundUrl);
        editor.setBackgroundBytes(backgroundBytes);
        QCOMPARE(editor.hasMedia(), hasMedia);
        QCOMPARE(editor.hasBackground(), hasBackground);
        QCOMPARE(editor.isReady(), hasMedia && hasBackground);
        QCOMPARE(editor.isFileBackground(), isFile);
        QCOMPARE(editor.isUrlBackground(), isUrl);
        QCOMPARE(ready.count(), (hasMedia && hasBackground) ? 1 : 0);
        QCOMPARE(editor.property("isReady").toBool(), hasMedia && hasBackground);
    }

    void applyGradient_data()
    {
        QTest::addColumn<double>("radialRadius");
        QTest::addColumn<double>("fraction");
        QTest::newRow("50") << 50.0 << 1.0;
        QTest::newRow("25") << 25.0 << 0.5;
        QTest::newRow("0") << 0.0 << 0.0;
    }
    void applyGradient()
    {
        QFETCH(double, radialRadius);
        QFETCH(double, fraction);
        EditorController editor;
        editor.setGradientColors({Qt::red, Qt::green, Qt::blue});
        editor.setLinearAlignment({QPointF(-1, -1), QPointF(1, 1)});
        editor.setRadialCenter(QPointF(1, 0));
        editor.setRadialRadius(radialRadius);
        editor.applyGradient();
        const LinearGradientSpec linear{{Qt::red, Qt::green, Qt::blue}, QPointF(-1, -1), QPointF(1, 1)};
        QCOMPARE(editor.linearGradient(), linear);
        QCOMPARE(editor.radialGradient().colors, linear.colors);
        QCOMPARE(editor.radialGradient().center, QPointF(1, 0));
        QCOMPARE(editor.radialGradient().radius, fraction);
        QCOMPARE(editor.backgroundType(), QString("gradient"));
    }

    void applyGradientWithoutColorsChangesNothing()
    {
        EditorController editor;
        editor.setBackgroundType("url");
        QStringList lines;
        Console::setSink([&](Console::Level, const QString &line) { lines << line; });
        QSignalSpy changes(&editor, &EditorController::designChanged);
        editor.applyGradient();
        Console::setSink({});
        QCOMPARE(changes.count(), 0);
        QCOMPARE(editor.backgroundType(), QString("url"));
        QCOMPARE(editor.linearGradient(), EditorController::defaultLinearGradient());
        QCOMPARE(editor.radialGradient(), EditorController::defaultRadialGradient());
        QCOMPARE(lines, QStringList({"EditorController: no colors set"}));
    }

    void snapshotCarriesTheDesign()
    {
        EditorController editor;
        QImage image(40, 30, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        editor.setMediaType("file");
        editor.setMediaBytes(png);
        editor.setMediaSize(QSizeF(40, 30));
        editor.setShadowBlur(33);
        editor.setFilter(17);
        editor.setBackgroundType("url");
        editor.setBackgroundUrl("https://example.invalid/bg.jpg");
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        editor.setPictureSource([&](const QString &url) {
            return url == QLatin1String("https://example.invalid/bg.jpg") ? picture : QImage();
        });
        const Design d = editor.snapshot();
        QVERIFY(d.hasMedia);
        QCOMPARE(d.media.size(), QSize(40, 30));
        QCOMPARE(QColor(d.media.pixel(0, 0)), QColor(Qt::red));
        QCOMPARE(d.shadowBlur, 33.0);
        QCOMPARE(d.filter, 17);
        QCOMPARE(d.backgroundImage.size(), QSize(8, 8));
        QCOMPARE(d, editor.snapshot());
        editor.setShadowBlur(34);
        QVERIFY(!(d == editor.snapshot()));
    }
};

QTEST_GUILESS_MAIN(TstEditorController)
#include "tst_editorcontroller.moc"
