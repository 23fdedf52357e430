#pragma once

#include "annotations/AnnotationLayer.h"
#include "core/Console.h"
#include "core/Service.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace vellumo {

class EditorController;
class FontCatalogue;

// The annotation tools: the only writer of the drawing layer's settings, with an observable mirror of
// each (the colour, width and mode of free-style drawing, the shape kind and paint, the text family and
// style), the layer's history and selection as the chips need them, and the reset that imports and the
// design reset call. It keeps the design's list of drawn objects equal to the layer's, so the one
// renderer draws them on screen, in exports and on the command line.
class AnnotationControlsController : public QObject, public Service {
    Q_OBJECT
    Q_PROPERTY(vellumo::AnnotationLayer *painter READ painter CONSTANT FINAL)
    Q_PROPERTY(bool undoAvailable READ undoAvailable NOTIFY undoAvailableChanged FINAL)
    Q_PROPERTY(bool redoAvailable READ redoAvailable NOTIFY redoAvailableChanged FINAL)
    // The paint of new shapes, by its parts.
    Q_PROPERTY(QColor shapeColor READ shapeColor NOTIFY shapeStyleChanged FINAL)
    Q_PROPERTY(bool shapeFilled READ shapeFilled NOTIFY shapeStyleChanged FINAL)
    Q_PROPERTY(double shapeStrokeWidth READ shapeStrokeWidth NOTIFY shapeStyleChanged FINAL)
    // "line", "arrow", "double_arrow", "rectangle", "oval" or "" (none).
    Q_PROPERTY(QString shapeKind READ shapeKind NOTIFY shapeKindChanged FINAL)
    Q_PROPERTY(FreestyleMode freestyleMode READ freestyleMode NOTIFY freestyleModeChanged FINAL)
    Q_PROPERTY(double freestyleStrokeWidth READ freestyleStrokeWidth NOTIFY freestyleStrokeWidthChanged FINAL)
    Q_PROPERTY(QColor freestyleColor READ freestyleColor NOTIFY freestyleColorChanged FINAL)
    Q_PROPERTY(QString textFontFamily READ textFontFamily NOTIFY textFontFamilyChanged FINAL)
    // The style of new text, by its parts; the weight is 100 to 900.
    Q_PROPERTY(QColor textColor READ textColor NOTIFY annotationTextStyleChanged FINAL)
    Q_PROPERTY(double textSize READ textSize NOTIFY annotationTextStyleChanged FINAL)
    Q_PROPERTY(int textFontWeight READ textFontWeight NOTIFY annotationTextStyleChanged FINAL)
    Q_PROPERTY(bool textItalic READ textItalic NOTIFY annotationTextStyleChanged FINAL)
    // The selected object as a map with "id" and "kind", or undefined when none is selected.
    Q_PROPERTY(QVariant selectedObject READ selectedObject NOTIFY selectedObjectChanged FINAL)

public:
    enum class FreestyleMode { None, Draw, Erase };
    Q_ENUM(FreestyleMode)

    // editor: the registry's when null.
    explicit AnnotationControlsController(EditorController *editor = nullptr, QObject *parent = nullptr);
    ~AnnotationControlsController() override;

    static AnnotationControlsController *to();

    // Gives the layer its settings, subscribes to its changes and ties it to the editor (objects, canvas
    // size, reset, imports).
    void onInit() override;

    AnnotationLayer *painter() { return &m_layer; }
    bool undoAvailable() const { return m_undoAvailable; }
    bool redoAvailable() const { return m_redoAvailable; }
    const AnnotationPaint &shapeStyle() const { return m_shapeStyle; }
    QColor shapeColor() const { return m_shapeStyle.color; }
    bool shapeFilled() const { return m_shapeStyle.fill; }
    double shapeStrokeWidth() const { return m_shapeStyle.width; }
    QString shapeKind() const { return m_shapeKind; }
    FreestyleMode freestyleMode() const { return m_freestyleMode; }
    double freestyleStrokeWidth() const { return m_freestyleStrokeWidth; }
    QColor freestyleColor() const { return m_freestyleColor; }
    QString textFontFamily() const { return m_textFontFamily; }
    const AnnotationTextStyle &annotationTextStyle() const { return m_textStyle; }
    QColor textColor() const { return m_textStyle.color; }
    double textSize() const { return m_textStyle.size; }
    int textFontWeight() const { return m_textStyle.weight; }
    bool textItalic() const { return m_textStyle.italic; }
    QVariant selectedObject() const { return m_selectedObject; }

    // "freestyle", "shape" or "text": ends text editing, deselects, and except for "freestyle" turns
    // free-style drawing off.
    Q_INVOKABLE void setMode(const QString &mode);
    Q_INVOKABLE void setFreestyleMode(vellumo::AnnotationControlsController::FreestyleMode mode);
    Q_INVOKABLE void setFreestyleColor(const QColor &color);
    Q_INVOKABLE void setFreestyleStrokeWidth(double width);
    Q_INVOKABLE void setShape(const QString &kind = QString());
    void setShapePaint(const AnnotationPaint &paint);
    // A copy of the shape paint with one part replaced.
    Q_INVOKABLE void setShapeColor(const QColor &color);
    Q_INVOKABLE void setShapeFilled(bool filled);
    Q_INVOKABLE void setShapeStrokeWidth(double width);
    Q_INVOKABLE void setTextSize(double size);
    Q_INVOKABLE void setTextFontWeight(int weight);
    Q_INVOKABLE void setTextColor(const QColor &color);
    Q_INVOKABLE void setFontFamily(const QString &family);
    // Back to the values after a reset; every drawn object goes and neither history keeps a step.
    Q_INVOKABLE void reset();

    // The layer's own operations, for the chips and keys.
    Q_INVOKABLE void undo() { m_layer.undo(); }
    Q_INVOKABLE void redo() { m_layer.redo(); }
    Q_INVOKABLE void removeSelected() { m_layer.removeSelected(); }
    Q_INVOKABLE void addText() { m_layer.addText(); }
    // Opens the font picker ("/fonts") and waits for it to close: a family handed over with
    // fontPicked() becomes the text family; closing without one changes nothing.
    Q_INVOKABLE void openFontPicker();
    // The family the user chose in the picker; applied when the picker closes.
    Q_INVOKABLE void fontPicked(const QString &family);
    // The picker has closed (the navigator's notice for "/fonts").
    void fontPickerClosed();
    // What a change of the bottom bar's tab does: free-style drawing stops, on the layer only (the
    // mirror keeps its value, so the sheet shows what was chosen).
    Q_INVOKABLE void stopFreestyle();

signals:
    void undoAvailableChanged();
    void redoAvailableChanged();
    void shapeStyleChanged();
    void shapeKindChanged();
    void freestyleModeChanged();
    void freestyleStrokeWidthChanged();
    void freestyleColorChanged();
    void textFontFamilyChanged();
    void annotationTextStyleChanged();
    void selectedObjectChanged();

private:
    void layerChanged();
    // Replaces the layer's settings by a changed copy.
    void changeSettings(const std::function<void(AnnotationLayerSettings &)> &change);
    void setTextStyle(const AnnotationTextStyle &style);
    // The layer's settings for the controller's values.
    AnnotationLayerSettings settingsFromValues() const;
    void setShapeKindValue(const QString &kind);
    // The registry's font catalogue, watched from the first call on; null when there is none.
    FontCatalogue *fonts();
    // Whether new text or a drawn text object is set in the family.
    bool usesFamily(const QString &family) const;

    Console m_console{QStringLiteral("AnnotationControlsController")};
    QPointer<EditorController> m_editor;
    AnnotationLayer m_layer;
    bool m_undoAvailable = false;
    bool m_redoAvailable = false;
    AnnotationPaint m_shapeStyle{QColor::fromRgba(0xFFFFC107), 10, false};
    QString m_shapeKind = QStringLiteral("line");
    FreestyleMode m_freestyleMode = FreestyleMode::None;
    double m_freestyleStrokeWidth = 10;
    QColor m_freestyleColor = QColor::fromRgba(0xFFFFCA28);
    QString m_textFontFamily = QStringLiteral("Actor");
    AnnotationTextStyle m_textStyle{QStringLiteral("Actor"), 20, 700, false, QColor::fromRgba(0xFFFFCA28)};
    QVariant m_selectedObject;
    bool m_pickerConnected = false;
    bool m_fontsConnected = false;
    bool m_pickerOpen = false;
    QString m_pickedFamily;
};

} // namespace vellumo
