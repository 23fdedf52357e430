/*
 * Keeps the annotation tools' settings for the controls and passes them on to the drawing layer
 * and the editor. A setter usually writes the layer first and then its own copy, signalling the
 * controls if the value differs. In the other direction the layer's notices update undo, redo,
 * selection and the shape tool, and its objects go to the editor as the design's annotations.
 * onInit() has to run before these links exist. The font picker answers in two steps, a pick and
 * the closing of its route, and reset() puts layer and values back to the defaults.
 */
#include "app/annotations/AnnotationControlsController.h"

#include "app/navigation/Navigator.h"
#include "core/ServiceRegistry.h"
#include "design/EditorController.h"
#include "media/MediaController.h"
#include "services/FontCatalogue.h"

#include <QVariantMap>

#include <algorithm>

namespace vellumo {

namespace {
const QColor amber500 = QColor::fromRgba(0xFFFFC107);
const QColor amber400 = QColor::fromRgba(0xFFFFCA28);

// An unknown or empty name gives no tool, which setShape() takes as switching the shape tool off.
std::optional<AnnotationKind> shapeTool(const QString &kind)
{
    if (kind == QLatin1String("line"))
        return AnnotationKind::Line;
    if (kind == QLatin1String("arrow"))
        return AnnotationKind::Arrow;
    if (kind == QLatin1String("double_arrow"))
        return AnnotationKind::DoubleArrow;
    if (kind == QLatin1String("rectangle"))
        return AnnotationKind::Rectangle;
    if (kind == QLatin1String("oval"))
        return AnnotationKind::Oval;
    return std::nullopt;
}

AnnotationLayerSettings::FreestyleMode layerMode(AnnotationControlsController::FreestyleMode mode)
{
    switch (mode) {
    case AnnotationControlsController::FreestyleMode::Draw:
        return AnnotationLayerSettings::FreestyleMode::Draw;
    case AnnotationControlsController::FreestyleMode::Erase:
        return AnnotationLayerSettings::FreestyleMode::Erase;
    case AnnotationControlsController::FreestyleMode::None:
        break;
    }
    return AnnotationLayerSettings::FreestyleMode::None;
}
} // namespace

AnnotationControlsController::AnnotationControlsController(EditorController *editor, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
{
}

AnnotationControlsController::~AnnotationControlsController()
{
    // The layer is a member and goes after this body: its last notices must not reach a half-gone
    // controller.
    disconnect(&m_layer, nullptr, this, nullptr);
}

AnnotationControlsController *AnnotationControlsController::to()
{
    return ServiceRegistry::instance().get<AnnotationControlsController>();
}

// Builds a complete settings object from the controller's values, for the start and for the end of
// a reset. It carries no shape tool, whatever kind is shown.
AnnotationLayerSettings AnnotationControlsController::settingsFromValues() const
{
    AnnotationLayerSettings s;
    s.freestyleMode = layerMode(m_freestyleMode);
    s.freestyleColor = m_freestyleColor;
    // The layer draws with the width the slider shows, from the start on.
    s.freestyleWidth = m_freestyleStrokeWidth;
    s.shapeTool.reset();
    s.shapePaint = m_shapeStyle;
    // The layer drops the tool after one shape; layerChanged() then clears the shown kind.
    s.drawShapeOnce = true;
    s.textStyle = m_textStyle;
    s.textStyle.family = m_textFontFamily;
    s.snap = SnapSettings{};
    s.zoomEnabled = true;
    s.minZoom = 1;
    s.maxZoom = 5;
    return s;
}

void AnnotationControlsController::onInit()
{
    if (!m_editor)
        m_editor = ServiceRegistry::instance().find<EditorController>();
    // Set before the notices are connected, so this first change does not run layerChanged().
    m_layer.setSettings(settingsFromValues());
    connect(&m_layer, &AnnotationLayer::changed, this, &AnnotationControlsController::layerChanged);
    if (!m_editor)
        return;
    EditorController *editor = m_editor;
    m_layer.setCanvasSize(editor->canvasSize());
    connect(&m_layer, &AnnotationLayer::objectsChanged, editor,
            [this, editor] { editor->setAnnotations(m_layer.objects()); });
    // The image moved and the drawings with it: the layer's objects and its history follow, so that the
    // list stays equal and nothing is lost.
    connect(editor, &EditorController::drawingsMoved, this,
            [this](const QTransform &move) { m_layer.moveAll(move); });
    // A list replaced from outside the layer (an opened project) becomes the layer's, with a history
    // that starts there, as after an import.
    connect(editor, &EditorController::annotationsChanged, this, [this, editor] {
        // Ends the round trip: a change in the layer sets the editor's list, which comes back here
        // equal and is left alone. Without the check a drawn stroke would set the layer's objects
        // again and wipe its undo history.
        if (editor->annotations() == m_layer.objects())
            return;
        m_layer.setObjects(editor->annotations());
        m_layer.clearHistory();
    });
    connect(editor, &EditorController::canvasSizeChanged, this,
            [this, editor] { m_layer.setCanvasSize(editor->canvasSize()); });
    connect(editor, &EditorController::aboutToReset, this, &AnnotationControlsController::reset);
    if (MediaController *media = ServiceRegistry::instance().find<MediaController>())
        media->importer()->setAnnotationReset([this] { reset(); });
}

FontCatalogue *AnnotationControlsController::fonts()
{
    // Built at the first text style, not at start.
    FontCatalogue *catalogue = ServiceRegistry::instance().find<FontCatalogue>();
    // Connected once, however often a style is set. Without an editor there is nothing to redraw,
    // so the flag stays unset and a later call can still connect.
    if (catalogue && !m_fontsConnected && m_editor) {
        m_fontsConnected = true;
        // A typeface that arrives (or falls back) changes how the same design looks, so the canvas must
        // draw it again although no field of the design changed.
        const auto redraw = [this](const QString &family) {
            if (m_editor && usesFamily(family))
                emit m_editor->designChanged();
        };
        connect(catalogue, &FontCatalogue::fontLoaded, this, redraw);
        connect(catalogue, &FontCatalogue::familyFailed, this, redraw);
    }
    return catalogue;
}

// Counts the family chosen for the next text as well as those of the texts already on the canvas;
// other kinds of object are passed over, even if their textStyle names the family.
bool AnnotationControlsController::usesFamily(const QString &family) const
{
    if (m_textStyle.family == family)
        return true;
    const AnnotationList &objects = m_layer.objects();
    return std::any_of(objects.begin(), objects.end(), [&family](const Annotation &object) {
        return object.kind == AnnotationKind::Text && object.textStyle.family == family;
    });
}

// The layer's notice does not say what changed, so each value is compared with the stored copy and
// signalled only when it differs.
void AnnotationControlsController::layerChanged()
{
    if (m_undoAvailable != m_layer.canUndo()) {
        m_undoAvailable = m_layer.canUndo();
        emit undoAvailableChanged();
    }
    if (m_redoAvailable != m_layer.canRedo()) {
        m_redoAvailable = m_layer.canRedo();
        emit redoAvailableChanged();
    }
    // Stays an invalid QVariant when nothing is selected. It holds just the id and kind, so moving
    // or recolouring the selected object gives an equal map and no signal.
    QVariant selected;
    if (const std::optional<Annotation> object = m_layer.selected())
        selected = QVariantMap{{QStringLiteral("id"), qint64(object->id)},
                               {QStringLiteral("kind"), int(object->kind)}};
    if (selected != m_selectedObject) {
        m_selectedObject = selected;
        emit selectedObjectChanged();
    }
    // The layer lets go of its shape tool after each shape.
    if (!m_layer.settings().shapeTool)
        setShapeKindValue(QString());
}

// Starts from the layer's current settings, not from settingsFromValues(), which would drop the
// shape tool in use.
void AnnotationControlsController::changeSettings(
    const std::function<void(AnnotationLayerSettings &)> &change)
{
    AnnotationLayerSettings s = m_layer.settings();
    change(s);
    m_layer.setSettings(s);
}

void AnnotationControlsController::setShapeKindValue(const QString &kind)
{
    if (m_shapeKind == kind)
        return;
    m_shapeKind = kind;
    emit shapeKindChanged();
}

// Leaves whatever was in progress, so that no half-made shape, open text or selection carries over
// into the new mode. The freestyle mode itself is kept when the new mode is freestyle and switched
// off otherwise.
void AnnotationControlsController::setMode(const QString &mode)
{
    m_layer.cancel();
    m_layer.endTextEditing();
    m_layer.deselect();
    if (mode != QLatin1String("freestyle"))
        setFreestyleMode(FreestyleMode::None);
}

void AnnotationControlsController::setFreestyleMode(FreestyleMode mode)
{
    // Written even when the stored mode is the same: stopFreestyle() turns off the layer alone, so
    // with Draw still stored, choosing Draw again must reach the layer.
    changeSettings([mode](AnnotationLayerSettings &s) { s.freestyleMode = layerMode(mode); });
    if (m_freestyleMode != mode) {
        m_freestyleMode = mode;
        emit freestyleModeChanged();
    }
}

void AnnotationControlsController::stopFreestyle()
{
    changeSettings(
        [](AnnotationLayerSettings &s) { s.freestyleMode = AnnotationLayerSettings::FreestyleMode::None; });
}

void AnnotationControlsController::setFreestyleColor(const QColor &color)
{
    changeSettings([color](AnnotationLayerSettings &s) { s.freestyleColor = color; });
    if (m_freestyleColor != color) {
        m_freestyleColor = color;
        emit freestyleColorChanged();
    }
}

void AnnotationControlsController::setFreestyleStrokeWidth(double width)
{
    changeSettings([width](AnnotationLayerSettings &s) { s.freestyleWidth = width; });
    if (m_freestyleStrokeWidth != width) {
        m_freestyleStrokeWidth = width;
        emit freestyleStrokeWidthChanged();
    }
}

void AnnotationControlsController::setShape(const QString &kind)
{
    // The mirror first: the layer's change notification clears it again when the kind names no shape.
    setShapeKindValue(kind);
    const std::optional<AnnotationKind> tool = shapeTool(kind);
    changeSettings([tool](AnnotationLayerSettings &s) { s.shapeTool = tool; });
    // Clears the name also when the layer sent no notice, as its settings may not have changed.
    if (!tool)
        setShapeKindValue(QString());
}

// The colour, fill and width setters each copy the current paint, replace their one field and come
// here, so the other two fields survive.
void AnnotationControlsController::setShapePaint(const AnnotationPaint &paint)
{
    changeSettings([paint](AnnotationLayerSettings &s) { s.shapePaint = paint; });
    if (!(m_shapeStyle == paint)) {
        m_shapeStyle = paint;
        emit shapeStyleChanged();
    }
}

void AnnotationControlsController::setShapeColor(const QColor &color)
{
    AnnotationPaint paint = m_shapeStyle;
    paint.color = color;
    setShapePaint(paint);
}

void AnnotationControlsController::setShapeFilled(bool filled)
{
    AnnotationPaint paint = m_shapeStyle;
    paint.fill = filled;
    setShapePaint(paint);
}

void AnnotationControlsController::setShapeStrokeWidth(double width)
{
    AnnotationPaint paint = m_shapeStyle;
    paint.width = width;
    setShapePaint(paint);
}

void AnnotationControlsController::setTextStyle(const AnnotationTextStyle &style)
{
    // The catalogue family's file for this weight and style, fetched on first use.
    if (FontCatalogue *catalogue = fonts())
        catalogue->request(style.family, style.weight, style.italic);
    changeSettings([style](AnnotationLayerSettings &s) { s.textStyle = style; });
    if (!(m_textStyle == style)) {
        m_textStyle = style;
        emit annotationTextStyleChanged();
    }
}

// Like the weight and colour setters, it puts m_textFontFamily into the copied style, so that
// changing one property cannot bring back another family.
void AnnotationControlsController::setTextSize(double size)
{
    AnnotationTextStyle style = m_textStyle;
    style.family = m_textFontFamily;
    style.size = size;
    setTextStyle(style);
}

void AnnotationControlsController::setTextFontWeight(int weight)
{
    AnnotationTextStyle style = m_textStyle;
    style.family = m_textFontFamily;
    // Keeps the weight in the range 100 to 900: 950 becomes 900 and 0 becomes 100.
    style.weight = std::clamp(weight, 100, 900);
    setTextStyle(style);
}

void AnnotationControlsController::setTextColor(const QColor &color)
{
    AnnotationTextStyle style = m_textStyle;
    style.family = m_textFontFamily;
    style.color = color;
    setTextStyle(style);
}

void AnnotationControlsController::setFontFamily(const QString &family)
{
    AnnotationTextStyle style = m_textStyle;
    style.family = family;
    setTextStyle(style);
    if (m_textFontFamily != family) {
        m_textFontFamily = family;
        emit textFontFamilyChanged();
    }
    m_console.info(QStringLiteral("family: ") + family);
}

void AnnotationControlsController::openFontPicker()
{
    // One connection for the life of the controller; a second would run fontPickerClosed() twice
    // per closing.
    if (!m_pickerConnected) {
        m_pickerConnected = true;
        connect(&Navigator::instance(), &Navigator::routeClosed, this, [this](const QString &route) {
            if (route == QLatin1String("/fonts"))
                fontPickerClosed();
        });
    }
    // Marks that the picker was opened from here and forgets the last choice, so that closing
    // without a pick counts as a cancel.
    m_pickerOpen = true;
    m_pickedFamily.clear();
    Navigator::instance().adaptiveRouteOpen(QStringLiteral("/fonts"), Utils::NavigationMethod::Push, {});
}

// The pick is just remembered here, so the user may try several; the last one is applied when the
// route closes. A pick outside an open picker is ignored.
void AnnotationControlsController::fontPicked(const QString &family)
{
    if (m_pickerOpen)
        m_pickedFamily = family;
}

void AnnotationControlsController::fontPickerClosed()
{
    if (!m_pickerOpen)
        return;
    m_pickerOpen = false;
    if (m_pickedFamily.isEmpty()) {
        m_console.info(QStringLiteral("cancelled picker"));
        return;
    }
    setFontFamily(std::exchange(m_pickedFamily, QString()));
}

void AnnotationControlsController::reset()
{
    // The layer first: its change notifications must not overwrite the values restored below.
    m_layer.cancel();
    m_layer.removeAll();
    // Comes after removeAll(), so that the removal is not left as a step to undo.
    m_layer.clearHistory();

    setShapePaint({amber400, 10, false});
    setFreestyleMode(FreestyleMode::None);
    setFreestyleStrokeWidth(10);
    setFreestyleColor(amber400);
    if (m_textFontFamily != QLatin1String("Actor")) {
        m_textFontFamily = QStringLiteral("Actor");
        emit textFontFamilyChanged();
    }
    setTextStyle({QStringLiteral("Actor"), 20, 700, false, amber500});
    // Bring the layer in line with the values, without a shape tool (the layer has none after a reset).
    m_layer.setSettings(settingsFromValues());
    // Comes last, because the layer's notice of settings without a tool empties the shown kind in
    // layerChanged().
    setShapeKindValue(QStringLiteral("line"));
}

} // namespace vellumo
