#pragma once

#include "core/Console.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariantList>

namespace vellumo {

class EditorController;

// The rules behind the canvas, media and watermark panels that are more than writing one field: the
// dimension form's submits and messages, the ratio and preset tables as the panels list them, which
// chip or entry is the current one, the quarter turns, and the watermark field's length. The panels bind
// to the design state directly for everything else.
class LayoutController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList ratioItems READ ratioItems CONSTANT FINAL)
    Q_PROPERTY(QVariantList sizeGroups READ sizeGroups CONSTANT FINAL)
    Q_PROPERTY(QVariantList mediaAlignmentItems READ mediaAlignmentItems CONSTANT FINAL)
    Q_PROPERTY(QVariantList watermarkAlignmentItems READ watermarkAlignmentItems CONSTANT FINAL)
    Q_PROPERTY(int watermarkMaxLength READ watermarkMaxLength CONSTANT FINAL)
    Q_PROPERTY(QString watermarkHint READ watermarkHint NOTIFY watermarkHintChanged FINAL)

public:
    static constexpr int maxWatermarkLength = 50;

    explicit LayoutController(EditorController *editor, QObject *parent = nullptr);

    // {name, width, height} per ratio chip.
    QVariantList ratioItems() const;
    // {name, items: [{id, name, width, height}]} per social network.
    QVariantList sizeGroups() const;
    // {name, icon, alignment} per chip.
    QVariantList mediaAlignmentItems() const;
    QVariantList watermarkAlignmentItems() const;
    int watermarkMaxLength() const { return maxWatermarkLength; }
    // The configured watermark text, the field's hint.
    QString watermarkHint() const;

    // What the dimension fields let through of a typed or pasted text.
    Q_INVOKABLE QString digitsOnly(const QString &text) const;
    // Enter in the width or height field: sets the canvas or the size error, never both.
    Q_INVOKABLE void submitWidth(const QString &text);
    Q_INVOKABLE void submitHeight(const QString &text);

    // A ratio chip: the canvas keeps the width in the width field and takes the height from the ratio.
    // A field that holds no usable width (empty, or below 1) gives way to the canvas's own width rather
    // than making the canvas 0 wide.
    Q_INVOKABLE void applyRatio(double width, double height);

    // Whether a canvas of `canvas` has exactly the ratio width : height (the ratio chip's selection).
    Q_INVOKABLE static bool ratioMatches(const QSizeF &canvas, double width, double height);
    // Whether a canvas of `canvas` is exactly width x height (the preset entry's highlight).
    Q_INVOKABLE static bool sizeMatches(const QSizeF &canvas, double width, double height);
    // Whether two alignments are the same point (a chip's selection).
    Q_INVOKABLE static bool sameAlignment(const QPointF &a, const QPointF &b);

    // The canvas an import makes for an image of `media` (its turned size): a landscape or square image
    // gets a canvas as wide as itself and three quarters of that high, a portrait one a canvas as high as
    // itself and three quarters of that wide, so that neither is shrunk to fit.
    static QSizeF importCanvasSize(const QSizeF &media);
    // Sets that canvas for the design's media, rewrites the dimension fields and clears the size error.
    void applyImportCanvas();

    // Turns the image by `quarterTurns` clockwise quarter turns (negative: anticlockwise); the count is
    // not wrapped and the image's size swaps on every odd turn, so the automatic canvas size and the tilt
    // follow the turned image.
    Q_INVOKABLE void turnMedia(int quarterTurns);

    // The watermark field changed: keeps its first maxWatermarkLength characters as the field's text
    // and the label's text. Returns what was kept.
    Q_INVOKABLE QString setWatermarkFieldText(const QString &text);

signals:
    void watermarkHintChanged();

private:
    void applySubmit(const QString &text, bool isWidth);

    EditorController *m_editor;
    Console m_fieldConsole{QStringLiteral("DimensionField")};
    Console m_formConsole{QStringLiteral("DimensionForm")};
};

} // namespace vellumo
