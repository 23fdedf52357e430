/*
 * Checks how EditorController keeps a design and announces changes to it, and how its
 * EditorSession holds window state beside that design. Some tests walk the controller's writable
 * properties through the meta-object: they read a value, derive a different one, write it back and
 * count the signals. Others take their rows from the data slot of the same name. Controllers are
 * built inside the tests, so no design carries over from one to the next. The analytics sink is
 * shared by the whole process, so the test that installs one also removes it.
 */
#include "Images.h"
#include "core/AnalyticsEvents.h"
#include "design/EditorController.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using namespace vellumo;
using Tab = EditorSession::ActiveTab;

// Lets a QVariant carry the list. The macro specialises a Qt template, so it stands outside any
// namespace and before the helpers that put such lists into variants.
Q_DECLARE_METATYPE(QList<QColor>)

namespace {
// Made a QColor first, so that the variant holds a colour as the properties do and not the enum
// value Qt::white.
const QVariant white = QColor(Qt::white);
// Differs from the empty text a fresh controller starts with, so a reset that returned to the
// empty text would fail the comparisons.
const QString configured = QStringLiteral("Made in Vellumo");

// Wraps the exact list type, so the result compares equal to what a property of that type reads.
// colors({}) is a valid variant holding an empty list, not an invalid variant.
QVariant colors(std::initializer_list<QColor> list)
{
    return QVariant::fromValue(QList<QColor>(list));
}
QVariant points(std::initializer_list<QPointF> list)
{
    return QVariant::fromValue(QList<QPointF>(list));
}

// The properties that are fields of the design: everything EditorController declares that can be
// written, found from its meta-object so that a field added later is covered without touching the tests.
QList<QMetaProperty> designProperties()
{
    // Starting at propertyOffset leaves out inherited properties. QObject's objectName, for one,
    // is writable but is no field of the design.
    const QMetaObject &meta = EditorController::staticMetaObject;
    QList<QMetaProperty> list;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        if (meta.property(i).isWritable())
            list.append(meta.property(i));
    }
    return list;
}

// A value of the same type that differs from `v`; invalid for a type the test does not know yet.
QVariant otherThan(const QVariant &v)
{
    const QMetaType type = v.metaType();
    // Enums have ids given at run time, so they are recognised by flag before the switch. The new
    // value is the old one plus one and need not name an enumerator; it only has to differ. The
    // variant is filled from the int's memory, so this relies on enums that are stored as an int.
    if (type.flags() & QMetaType::IsEnumeration) {
        const int next = v.toInt() + 1;
        return QVariant(type, &next);
    }
    switch (type.id()) {
    case QMetaType::Double:
        return v.toDouble() + 1;
    case QMetaType::Int:
        return v.toInt() + 1;
    case QMetaType::Bool:
        return !v.toBool();
    case QMetaType::QString:
        return v.toString() + QStringLiteral("x");
    case QMetaType::QByteArray:
        return v.toByteArray() + "x";
    case QMetaType::QColor:
        // Red stands for any other colour; a value that is already red becomes green, so the
        // result differs in both cases.
        return v.value<QColor>() == QColor(Qt::red) ? QColor(Qt::green) : QColor(Qt::red);
    case QMetaType::QPointF:
        return v.toPointF() + QPointF(1, 1);
    case QMetaType::QSizeF:
        return v.toSizeF() + QSizeF(1, 1);
    default:
        break;
    }
    // These list types have no constant id to use as a case label, so they are compared as
    // QMetaType objects. Appending one element makes even an empty list differ.
    if (type == QMetaType::fromType<QList<QColor>>())
        return QVariant::fromValue(v.value<QList<QColor>>() << QColor(Qt::red));
    if (type == QMetaType::fromType<QList<QPointF>>())
        return QVariant::fromValue(v.value<QList<QPointF>>() << QPointF(1, 1));
    return {};
}

} // namespace

// QTest runs the private slots as tests, and a slot whose name ends in _data fills the table for
// the slot named before the suffix. A new test therefore only has to be declared here as a private
// slot.
class TstEditorController : public QObject {
    Q_OBJECT
private slots:
    // A fresh editor, a reset editor and Design{} agree on every field: the design's defaults are
    // Design's alone, and a reset returns to them with the configured watermark text.
    void freshResetAndDefaultsAgree()
    {
        EditorController fresh;
        fresh.setConfiguredWatermarkText(configured);
        Design defaults;
        // The configured text is the one place where the controller's starting design departs from
        // Design{}, so it is copied into the expected value.
        defaults.watermarkText = configured;
        QCOMPARE(fresh.design(), defaults);

        EditorController used;
        used.setConfiguredWatermarkText(configured);
        const QList<QMetaProperty> fields = designProperties();
        // A floor on the count: if the search through the meta-object found nothing, the loops
        // below would pass without checking a field.
        QVERIFY(fields.size() >= 40);
        for (const QMetaProperty &p : fields) {
            const QVariant changed = otherThan(p.read(&used));
            QVERIFY2(changed.isValid(), p.name()); // a new field type: teach otherThan about it
            QVERIFY2(p.write(&used, changed), p.name());
        }
        // Without a real difference here, the comparison after the reset would hold even if reset
        // did nothing.
        QVERIFY(!(used.design() == defaults));
        used.reset();
        QCOMPARE(used.design(), defaults);
        // Compares through the property getters as well, so a getter that reports something other
        // than the stored design is caught by name.
        for (const QMetaProperty &p : fields)
            QVERIFY2(p.read(&used) == p.read(&fresh), p.name());
    }

    // Each property is a field of the design: writing it changes the design and announces it once, with
    // its own signal and designChanged; writing the same value again announces nothing.
    void everyPropertyIsADesignField()
    {
        for (const QMetaProperty &p : designProperties()) {
            // A new controller for each property keeps the counts separate: a write that also
            // touched another field cannot disturb a later round.
            EditorController editor;
            QVERIFY2(p.hasNotifySignal(), p.name());
            // The notify signal is known only at run time, so the spy is built from its
            // QMetaMethod. The check above comes first because a property without such a signal
            // has nothing to spy on.
            QSignalSpy own(&editor, p.notifySignal());
            QSignalSpy design(&editor, &EditorController::designChanged);
            const QVariant changed = otherThan(p.read(&editor));
            QVERIFY2(p.write(&editor, changed), p.name());
            // Shows that the value is stored in the design itself; a property kept elsewhere would
            // leave the design equal to Design{}.
            QVERIFY2(!(editor.design() == Design{}), p.name());
            QCOMPARE(own.count(), 1);
            QCOMPARE(design.count(), 1);
            // The write still succeeds but must stay silent. For mediaScale, 90 becomes 91 and
            // both counts reach 1; writing 91 again leaves them at 1.
            QVERIFY(p.write(&editor, changed));
            QCOMPARE(own.count(), 1);
            QCOMPARE(design.count(), 1);
        }
    }

    // The initial value of every field, as the design-state table gives it.
    void initialValues_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("initial");
        // The property's name serves as the row's label and as the key by which the value is read,
        // so a failure names the field.
        auto row = [](const char *name, QVariant initial) {
            QTest::newRow(name) << QByteArray(name) << initial;
        };
        row("mediaType", QVariant::fromValue(MediaType::None));
        row("mediaBytes", QByteArray());
        // Written out because a default QSizeF is not zero: it is -1 by -1, the invalid size.
        row("mediaSize", QSizeF(0, 0));
        row("mediaQuarterTurns", 0);
        row("mediaVisible", true);
        row("mediaAlignment", QPointF(0, 0));
        row("mediaScale", 90.0);
        row("mediaOpacity", 100.0);
        row("mediaRotation", 0.0);
        row("mediaTilt", QPointF(0, 0));
        row("mediaRadius", 25.0);
        row("mediaBorderWidth", 30.0);
        row("mediaBorderColor", white);
        row("shadowColor", QColor(Qt::black));
        row("shadowOpacity", 30.0);
        row("shadowBlur", 20.0);
        row("shadowSpread", -10.0);
        row("shadowDistance", 10.0);
        row("canvasSize", QSizeF(1000, 1000));
        row("backgroundType", QVariant::fromValue(BackgroundType::None));
        row("backgroundVisible", true);
        row("backgroundUrl", QString());
        row("backgroundBytes", QByteArray());
        row("backgroundFit", QString("cover"));
        row("backgroundRadius", 0.0);
        row("backgroundBorderWidth", 0.0);
        row("backgroundBorderColor", QColor::fromRgba(0xFFF5F5F5));
        row("solidColor", white);
        row("gradientType", QVariant::fromValue(GradientType::Linear));
        row("gradientColors", colors({}));
        row("autoGradient", false);
        row("linearAlignment", points({QPointF(-1, 1), QPointF(1, -1)}));
        row("radialCenter", QPointF(0, 0));
        row("radialRadius", 50.0);
        row("watermarkVisible", true);
        row("watermarkText", QString());
        row("watermarkAlignment", QPointF(-1, 1));
        row("filter", QString("No Filter"));
        row("deviceFrameEnabled", false);
        row("device", QString("iphone-13-pro-max"));
        row("deviceOrientation", QVariant::fromValue(DeviceOrientation::Auto));
        row("deviceFit", QVariant::fromValue(DeviceFit::Cover));
    }
    void initialValues()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, initial);
        EditorController editor;
        // Reads by name through the meta-object. A name that is no property gives an invalid
        // variant, so a misspelt row fails instead of being passed over.
        QCOMPARE(editor.property(name.constData()), initial);
    }

    // The session beside the design: its fresh values, which of them a reset returns and which it keeps,
    // and that none of its changes is a change of the design.
    void sessionFreshResetAndKept_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("initial");
        QTest::addColumn<QVariant>("changed");
        QTest::addColumn<bool>("kept");
        // A changed value must differ from the initial one, since the test expects exactly one
        // signal from the write. Rows that leave out the last argument are values a reset returns
        // to their start.
        auto row = [](const char *name, QVariant initial, QVariant changed, bool kept = false) {
            QTest::newRow(name) << QByteArray(name) << initial << changed << kept;
        };
        row("activeTab", QVariant::fromValue(Tab::Images), QVariant::fromValue(Tab::Filters));
        row("isDragging", false, true);
        row("isImporting", false, true);
        row("isExporting", false, true);
        row("zoom", 100.0, 50.0);
        row("canvasSizeError", QString(), QString("too big"));
        row("paletteColors", colors({}), colors({Qt::red, Qt::blue}), true);
        row("stockPhotos", QVariantList(), QVariantList{1}, true);
        row("watermarkTextController", QString(), QString("typed"), true);
        // A default QMatrix4x4 is the identity; scaling it by 2 gives a diagonal of 2, 2, 2, 1,
        // which is enough to tell a kept transform from a reset one.
        QMatrix4x4 scaled;
        scaled.scale(2);
        row("viewTransformController", QMatrix4x4(), scaled, true);
    }
    void sessionFreshResetAndKept()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, initial);
        QFETCH(QVariant, changed);
        QFETCH(bool, kept);

        EditorController editor;
        EditorSession *session = editor.session();
        QCOMPARE(editor.property("session").value<EditorSession *>(), session);
        QCOMPARE(session->property(name.constData()), initial);
        // setProperty needs only the name, but the spy needs the notify signal, so the property is
        // also looked up by its index.
        const QMetaProperty p =
            session->metaObject()->property(session->metaObject()->indexOfProperty(name.constData()));
        QSignalSpy own(session, p.notifySignal());
        QSignalSpy design(&editor, &EditorController::designChanged);
        QVERIFY(session->setProperty(name.constData(), changed));
        QCOMPARE(session->property(name.constData()), changed);
        QCOMPARE(own.count(), 1);
        // A change of the session must not look like a change of the design, or listeners to
        // designChanged would react to a mere zoom or tab switch.
        QCOMPARE(design.count(), 0);

        editor.reset();
        // Kept values must still be the changed ones after the reset; the others must be back at
        // their first value.
        QCOMPARE(session->property(name.constData()), kept ? changed : initial);
    }

    // Covers the two gradient specs, which have no row in initialValues, from their first value
    // through applyGradient and back by reset.
    void gradientsInitialAndReset()
    {
        EditorController editor;
        const LinearGradientSpec linear{
            {QColor::fromRgba(0xFFD558C8), QColor::fromRgba(0xFF24D292)}, QPointF(-1, 0), QPointF(1, 0)};
        // The radius here is a fraction. It does not follow from the fresh radialRadius of 50,
        // which applyGradient turns into 1.0: the specs hold their own defaults until a gradient
        // is applied.
        const RadialGradientSpec radial{
            {QColor::fromRgba(0xFFD558C8), QColor::fromRgba(0xFF24D292)}, QPointF(0, 0), 0.5};
        QCOMPARE(editor.linearGradient(), linear);
        QCOMPARE(editor.radialGradient(), radial);
        // Colours have to be set first, because applyGradient does nothing while the list is
        // empty.
        editor.setGradientColors({Qt::red, Qt::blue});
        QSignalSpy linearChanged(&editor, &EditorController::linearGradientChanged);
        editor.applyGradient();
        QCOMPARE(linearChanged.count(), 1);
        QVERIFY(editor.linearGradient() != linear);
        editor.reset();
        QCOMPARE(linearChanged.count(), 2);
        QCOMPARE(editor.linearGradient(), linear);
        QCOMPARE(editor.radialGradient(), radial);
        QCOMPARE(editor.linearGradientMap().value("colors").toList().size(), 2);
    }

    // The width and height texts are separate from the canvas size: they start at "0" beside a
    // canvas of 1000 by 1000 and follow it only when something rewrites them.
    void dimensionFieldsAndWatermarkText()
    {
        EditorController editor;
        EditorSession *session = editor.session();
        QCOMPARE(editor.canvasSize(), QSizeF(1000, 1000));
        QCOMPARE(session->canvasWidthController(), QString("0"));
        QCOMPARE(session->canvasHeightController(), QString("0"));
        QCOMPARE(editor.watermarkText(), QString());

        editor.setConfiguredWatermarkText(configured);
        QCOMPARE(editor.watermarkText(), configured);
        editor.setWatermarkText("mine");
        // Fractions show how the texts are made: they are cut, not rounded, so 1920.7 gives "1920"
        // and 1080.2 gives "1080".
        editor.setCanvasSize(QSizeF(1920.7, 1080.2));
        QCOMPARE(session->canvasWidthController(),
                 QString("0")); // only resize, import and reset rewrite them
        editor.updateDimensionFields();
        QCOMPARE(session->canvasWidthController(), QString("1920"));
        QCOMPARE(session->canvasHeightController(), QString("1080"));

        QStringList events;
        // The sink holds a reference to the local list, so it is replaced by an empty one straight
        // after the reset, before a failing check could leave the function with the reference
        // still installed.
        AnalyticsEvents::setSink([&](const QString &e) { events << e; });
        editor.reset();
        AnalyticsEvents::setSink({});
        // A reset writes the canvas size into the texts, so they read "1000" here and not the "0"
        // of a fresh controller.
        QCOMPARE(session->canvasWidthController(), QString("1000"));
        QCOMPARE(session->canvasHeightController(), QString("1000"));
        QCOMPARE(editor.watermarkText(), configured);
        QCOMPARE(events, QStringList({"reset"}));
    }

    // Listeners to aboutToReset can still read the state that is about to go. The flag starts
    // false, so the test also fails if the signal is not sent; the slot runs during the emit
    // because both ends live in one thread.
    void resetAnnouncesItselfFirst()
    {
        EditorController editor;
        editor.session()->setActiveTab(Tab::Filters);
        bool tabStillFiltersWhenAnnounced = false;
        connect(&editor, &EditorController::aboutToReset, &editor,
                [&] { tabStillFiltersWhenAnnounced = editor.session()->activeTab() == Tab::Filters; });
        editor.reset();
        QVERIFY(tabStillFiltersWhenAnnounced);
        QCOMPARE(editor.session()->activeTab(), Tab::Images);
    }

    // Replacing the whole design announces exactly the fields that change.
    void setDesignNotifiesTheChangedFields()
    {
        EditorController editor;
        QSignalSpy scale(&editor, &EditorController::mediaScaleChanged);
        QSignalSpy blur(&editor, &EditorController::shadowBlurChanged);
        // hasBackground is derived, not stored. Setting the type to Solid makes it true at once,
        // as a solid colour needs no address or bytes, so its signal is expected too.
        QSignalSpy background(&editor, &EditorController::hasBackgroundChanged);
        QSignalSpy design(&editor, &EditorController::designChanged);
        Design next;
        next.mediaScale = 60;
        next.backgroundType = BackgroundType::Solid;
        next.pictures.media = QImage(2, 2, QImage::Format_ARGB32); // not part of the state
        editor.setDesign(next);
        QCOMPARE(scale.count(), 1);
        QCOMPARE(blur.count(), 0);
        QCOMPARE(background.count(), 1);
        // Two fields differ, yet the design as a whole is announced once.
        QCOMPARE(design.count(), 1);
        QVERIFY(editor.design().pictures.media.isNull());
        // The picture in next is still there, but pictures do not count as a difference, so the
        // second call is silent.
        editor.setDesign(next);
        QCOMPARE(design.count(), 1);
    }

    // Media counts when both its type and its bytes are set. A background counts when its type has
    // what it needs: an address for Url, bytes for File, nothing more for Solid and Gradient.
    // isFile and isUrl look at the type alone, so they can be true while hasBackground is false.
    void derivedValues_data()
    {
        QTest::addColumn<MediaType>("mediaType");
        QTest::addColumn<QByteArray>("mediaBytes");
        QTest::addColumn<BackgroundType>("backgroundType");
        QTest::addColumn<QString>("backgroundUrl");
        QTest::addColumn<QByteArray>("backgroundBytes");
        QTest::addColumn<bool>("hasMedia");
        QTest::addColumn<bool>("hasBackground");
        QTest::addColumn<bool>("isFile");
        QTest::addColumn<bool>("isUrl");
        const QByteArray b("bytes");
        const QString u("https://example.invalid/p.jpg");
        const auto none = BackgroundType::None;
        const auto file = MediaType::File;
        QTest::newRow("fresh") << MediaType::None << QByteArray() << none << "" << QByteArray() << false
                               << false << false << false;
        QTest::newRow("type without bytes")
            << file << QByteArray() << none << "" << QByteArray() << false << false << false << false;
        QTest::newRow("bytes without type")
            << MediaType::None << b << none << "" << QByteArray() << false << false << false << false;
        QTest::newRow("media only") << file << b << none << "" << QByteArray() << true << false << false
                                    << false;
        QTest::newRow("url kept, no type")
            << file << b << none << u << QByteArray() << true << false << false << false;
        QTest::newRow("url background")
            << file << b << BackgroundType::Url << u << QByteArray() << true << true << false << true;
        QTest::newRow("url type, no address")
            << file << b << BackgroundType::Url << "" << QByteArray() << true << false << false << true;
        QTest::newRow("file background")
            << file << b << BackgroundType::File << "" << b << true << true << true << false;
        QTest::newRow("file type, no bytes")
            << file << b << BackgroundType::File << "" << QByteArray() << true << false << true << false;
        QTest::newRow("solid alone") << file << b << BackgroundType::Solid << "" << QByteArray() << true
                                     << true << false << false;
        QTest::newRow("gradient alone")
            << file << b << BackgroundType::Gradient << "" << QByteArray() << true << true << false << false;
        QTest::newRow("background without media") << MediaType::None << QByteArray() << BackgroundType::Solid
                                                  << "" << QByteArray() << false << true << false << false;
    }
    void derivedValues()
    {
        QFETCH(MediaType, mediaType);
        QFETCH(QByteArray, mediaBytes);
        QFETCH(BackgroundType, backgroundType);
        QFETCH(QString, backgroundUrl);
        QFETCH(QByteArray, backgroundBytes);
        QFETCH(bool, hasMedia);
        QFETCH(bool, hasBackground);
        QFETCH(bool, isFile);
        QFETCH(bool, isUrl);

        EditorController editor;
        // The spy is in place before the first setter, so it sees each change of readiness on the
        // way and not just the final state.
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
        // Readiness may turn true once and must not flicker. In the row "url background" it turns
        // true when the address is set; in "file background" only with the last setter.
        QCOMPARE(ready.count(), (hasMedia && hasBackground) ? 1 : 0);
        QCOMPARE(editor.property("isReady").toBool(), hasMedia && hasBackground);
    }

    // The radius is set on a scale where 50 is the whole, and the spec stores radialRadius / 50:
    // 25 gives 0.5, and 0 stays 0.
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
        // The chosen type is Radial, yet the checks below expect both specs to be filled from the
        // same colours, so switching the type later finds both up to date.
        editor.setGradientType(GradientType::Radial);
        QSignalSpy changes(&editor, &EditorController::designChanged);
        editor.applyGradient();
        QVERIFY(changes.count() > 0);
        const LinearGradientSpec linear{{Qt::red, Qt::green, Qt::blue}, QPointF(-1, -1), QPointF(1, 1)};
        QCOMPARE(editor.linearGradient(), linear);
        QCOMPARE(editor.radialGradient().colors, linear.colors);
        QCOMPARE(editor.radialGradient().center, QPointF(1, 0));
        QCOMPARE(editor.radialGradient().radius, fraction);
        QCOMPARE(editor.backgroundType(), BackgroundType::Gradient);
    }

    // The background starts as Url so that a stray switch to Gradient would be seen; without
    // colours neither the type nor the specs may move.
    void applyGradientWithoutColorsChangesNothing()
    {
        EditorController editor;
        editor.setBackgroundType(BackgroundType::Url);
        QSignalSpy changes(&editor, &EditorController::designChanged);
        editor.applyGradient();
        QCOMPARE(changes.count(), 0);
        QCOMPARE(editor.backgroundType(), BackgroundType::Url);
        QCOMPARE(editor.linearGradient(), Design{}.linearGradient);
        QCOMPARE(editor.radialGradient(), Design{}.radialGradient);
    }

    // The three kinds of size resizeCanvas takes; a ratio applies to the width it is given.
    void resizeCanvas_data()
    {
        // The rows fix the border between ratio and size: 16 by 16 is still a ratio, 17 by 17 is a
        // size in its own right. Zero by zero stands for the media's size.
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("width");
        QTest::addColumn<QSizeF>("canvas");
        QTest::addColumn<QString>("widthField");
        QTest::addColumn<QString>("heightField");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("absolute") << QSizeF(1200, 630) << nan << QSizeF(1200, 630) << "1200"
                                  << "630";
        QTest::newRow("17 x 17 is a size") << QSizeF(17, 17) << 500.0 << QSizeF(17, 17) << "17"
                                           << "17";
        QTest::newRow("original") << QSizeF(0, 0) << 500.0 << QSizeF(300, 200) << "300"
                                  << "200";
        // The height is 1500 * 9 / 16 = 843.75. The canvas keeps the fraction, while the text is
        // cut to "843".
        QTest::newRow("16 : 9 of 1500") << QSizeF(16, 9) << 1500.0 << QSizeF(1500, 843.75) << "1500"
                                        << "843";
        QTest::newRow("16 x 16 is a ratio") << QSizeF(16, 16) << 640.0 << QSizeF(640, 640) << "640"
                                            << "640";
        // A ratio needs a width to work from. With NaN the canvas stays at 1000 by 1000 and the
        // texts stay at "0"; for an absolute size the same NaN is ignored.
        QTest::newRow("a width that is no number") << QSizeF(4, 3) << nan << QSizeF(1000, 1000) << "0"
                                                   << "0";
    }
    void resizeCanvas()
    {
        QFETCH(QSizeF, size);
        QFETCH(double, width);
        QFETCH(QSizeF, canvas);
        QFETCH(QString, widthField);
        QFETCH(QString, heightField);
        EditorController editor;
        editor.setMediaSize(QSizeF(300, 200));
        // An error is set beforehand, so the last check can tell a resize that clears it from a
        // refused one that leaves it.
        editor.session()->setCanvasSizeError("Invalid aspect ratio");
        // Success is read off the expected canvas: anything but the fresh 1000 by 1000 counts as
        // applied. A new row whose valid result is 1000 by 1000 would be taken for a refusal.
        const bool applied = canvas != QSizeF(1000, 1000);
        editor.resizeCanvas(size, width);
        QCOMPARE(editor.canvasSize(), canvas);
        QCOMPARE(editor.session()->canvasWidthController(), widthField);
        QCOMPARE(editor.session()->canvasHeightController(), heightField);
        QCOMPARE(editor.session()->canvasSizeError().isEmpty(), applied);
    }

    // A snapshot is a Design of its own with the pictures filled in, unlike editor.design(), which
    // holds none.
    void snapshotCarriesTheDesign()
    {
        EditorController editor;
        editor.setMediaType(MediaType::File);
        // Only encoded bytes are given, no decoded image, so the media picture checked below has
        // to come from decoding them.
        editor.setMediaBytes(testsupport::pngBytes(QSize(40, 30), Qt::red));
        editor.setMediaSize(QSizeF(40, 30));
        editor.setShadowBlur(33);
        editor.setFilter("Inkwell");
        editor.setBackgroundType(BackgroundType::Url);
        editor.setBackgroundUrl("https://example.invalid/bg.jpg");
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        // The callback stands in for whatever provides background pictures. It answers for one
        // address and returns a null image otherwise, so the 8 by 8 result shows that the design's
        // address was passed on. It refers to the local picture, which must outlive the snapshots.
        editor.setPictureSource([&](const Design &design) {
            return design.backgroundUrl == QLatin1String("https://example.invalid/bg.jpg") ? picture
                                                                                           : QImage();
        });
        const Design d = editor.snapshot();
        QVERIFY(d.hasMedia());
        QCOMPARE(d.pictures.media.size(), QSize(40, 30));
        QCOMPARE(QColor(d.pictures.media.pixel(0, 0)), QColor(Qt::red));
        QCOMPARE(d.shadowBlur, 33.0);
        QCOMPARE(d.filter, QString("Inkwell"));
        QCOMPARE(d.pictures.background.size(), QSize(8, 8));
        QCOMPARE(d, editor.snapshot());
        // The snapshot taken earlier keeps its blur of 33, so it no longer equals one taken after
        // this change.
        editor.setShadowBlur(34);
        QVERIFY(!(d == editor.snapshot()));
    }
};

// Runs on a core application without a window system; the QImage and QColor work in these tests
// needs no GUI application.
QTEST_GUILESS_MAIN(TstEditorController)
#include "tst_editorcontroller.moc"
