#pragma once

#include <QColor>
#include <QList>
#include <QMatrix4x4>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace vellumo {

// What belongs to the editing session and not to the design: the open tab, the busy flags, the display
// zoom and the view's pan and pinch, the texts of the form fields, and the last search and palette
// results. It lives beside the design in EditorController (`EditorController.session` in QML); none of
// it is drawn into an export, so changing it never announces a design change.
class EditorSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(vellumo::EditorSession::ActiveTab activeTab READ activeTab WRITE setActiveTab NOTIFY
                   activeTabChanged FINAL)
    Q_PROPERTY(bool isDragging READ isDragging WRITE setIsDragging NOTIFY isDraggingChanged FINAL)
    Q_PROPERTY(bool isImporting READ isImporting WRITE setIsImporting NOTIFY isImportingChanged FINAL)
    Q_PROPERTY(bool isExporting READ isExporting WRITE setIsExporting NOTIFY isExportingChanged FINAL)
    Q_PROPERTY(double zoom READ zoom WRITE setZoom NOTIFY zoomChanged FINAL)
    Q_PROPERTY(QString canvasSizeError READ canvasSizeError WRITE setCanvasSizeError NOTIFY
                   canvasSizeErrorChanged FINAL)
    Q_PROPERTY(QString canvasWidthController READ canvasWidthController WRITE setCanvasWidthController NOTIFY
                   canvasWidthControllerChanged FINAL)
    Q_PROPERTY(QString canvasHeightController READ canvasHeightController WRITE setCanvasHeightController
                   NOTIFY canvasHeightControllerChanged FINAL)
    Q_PROPERTY(QString watermarkTextController READ watermarkTextController WRITE setWatermarkTextController
                   NOTIFY watermarkTextControllerChanged FINAL)
    Q_PROPERTY(QMatrix4x4 viewTransformController READ viewTransformController WRITE
                   setViewTransformController NOTIFY viewTransformControllerChanged FINAL)
    Q_PROPERTY(QVariantList stockPhotos READ stockPhotos WRITE setStockPhotos NOTIFY stockPhotosChanged FINAL)
    Q_PROPERTY(QList<QColor> paletteColors READ paletteColors WRITE setPaletteColors NOTIFY
                   paletteColorsChanged FINAL)
    Q_PROPERTY(QList<QColor> gradientPresetColors READ gradientPresetColors WRITE setGradientPresetColors
                   NOTIFY gradientPresetColorsChanged FINAL)
    Q_PROPERTY(int gradientDirection READ gradientDirection WRITE setGradientDirection NOTIFY
                   gradientDirectionChanged FINAL)
    Q_PROPERTY(bool showsUnfiltered READ showsUnfiltered WRITE setShowsUnfiltered NOTIFY
                   showsUnfilteredChanged FINAL)

public:
    // The panel of the bottom bar that is open.
    enum class ActiveTab { Images, Gradients, Solids, Filters, Annotations, Transform, Frames };
    Q_ENUM(ActiveTab)

    // The values of a fresh session, the only list of them.
    struct Values {
        ActiveTab activeTab = ActiveTab::Images;
        bool isDragging = false;
        bool isImporting = false;
        bool isExporting = false;
        double zoom = 100; // percent, on screen only
        QString canvasSizeError;
        QString canvasWidthController = QStringLiteral("0");
        QString canvasHeightController = QStringLiteral("0");
        QString watermarkTextController;
        QMatrix4x4 viewTransformController;
        QVariantList stockPhotos;
        QList<QColor> paletteColors; // every colour of the last palette, most frequent first
        // The colours last set from a gradient preset (they select their tiles only while they are still
        // the gradient's colours), and the direction item last chosen in the gradient options (-1: none
        // since the last reset).
        QList<QColor> gradientPresetColors;
        int gradientDirection = -1;
        // The canvas shows the design without its filter (while the image is long-pressed, to compare);
        // the design keeps its filter.
        bool showsUnfiltered = false;
    };

    explicit EditorSession(QObject *parent = nullptr);

    ActiveTab activeTab() const { return m_values.activeTab; }
    bool isDragging() const { return m_values.isDragging; }
    bool isImporting() const { return m_values.isImporting; }
    bool isExporting() const { return m_values.isExporting; }
    double zoom() const { return m_values.zoom; }
    const QString &canvasSizeError() const { return m_values.canvasSizeError; }
    const QString &canvasWidthController() const { return m_values.canvasWidthController; }
    const QString &canvasHeightController() const { return m_values.canvasHeightController; }
    const QString &watermarkTextController() const { return m_values.watermarkTextController; }
    const QMatrix4x4 &viewTransformController() const { return m_values.viewTransformController; }
    const QVariantList &stockPhotos() const { return m_values.stockPhotos; }
    const QList<QColor> &paletteColors() const { return m_values.paletteColors; }
    const QList<QColor> &gradientPresetColors() const { return m_values.gradientPresetColors; }
    int gradientDirection() const { return m_values.gradientDirection; }
    bool showsUnfiltered() const { return m_values.showsUnfiltered; }

    void setActiveTab(ActiveTab value)
    {
        assign(&Values::activeTab, value, &EditorSession::activeTabChanged);
    }
    void setIsDragging(bool value) { assign(&Values::isDragging, value, &EditorSession::isDraggingChanged); }
    void setIsImporting(bool value)
    {
        assign(&Values::isImporting, value, &EditorSession::isImportingChanged);
    }
    void setIsExporting(bool value)
    {
        assign(&Values::isExporting, value, &EditorSession::isExportingChanged);
    }
    void setZoom(double value) { assign(&Values::zoom, value, &EditorSession::zoomChanged); }
    void setCanvasSizeError(const QString &value)
    {
        assign(&Values::canvasSizeError, value, &EditorSession::canvasSizeErrorChanged);
    }
    void setCanvasWidthController(const QString &value)
    {
        assign(&Values::canvasWidthController, value, &EditorSession::canvasWidthControllerChanged);
    }
    void setCanvasHeightController(const QString &value)
    {
        assign(&Values::canvasHeightController, value, &EditorSession::canvasHeightControllerChanged);
    }
    void setWatermarkTextController(const QString &value)
    {
        assign(&Values::watermarkTextController, value, &EditorSession::watermarkTextControllerChanged);
    }
    void setViewTransformController(const QMatrix4x4 &value)
    {
        assign(&Values::viewTransformController, value, &EditorSession::viewTransformControllerChanged);
    }
    void setStockPhotos(const QVariantList &value)
    {
        assign(&Values::stockPhotos, value, &EditorSession::stockPhotosChanged);
    }
    void setPaletteColors(const QList<QColor> &value)
    {
        assign(&Values::paletteColors, value, &EditorSession::paletteColorsChanged);
    }
    void setGradientPresetColors(const QList<QColor> &value)
    {
        assign(&Values::gradientPresetColors, value, &EditorSession::gradientPresetColorsChanged);
    }
    void setGradientDirection(int value)
    {
        assign(&Values::gradientDirection, value, &EditorSession::gradientDirectionChanged);
    }
    void setShowsUnfiltered(bool value)
    {
        assign(&Values::showsUnfiltered, value, &EditorSession::showsUnfilteredChanged);
    }

    // What a design reset returns to the fresh values: the tab, the busy flags, the zoom, the size
    // error and the gradient choices (a reset design has neither a preset nor a chosen direction). The
    // dimension fields are rewritten by the design state; the view, the watermark field, the stock photos and
    // the palette stay.
    void reset();

signals:
    void activeTabChanged();
    void isDraggingChanged();
    void isImportingChanged();
    void isExportingChanged();
    void zoomChanged();
    void canvasSizeErrorChanged();
    void canvasWidthControllerChanged();
    void canvasHeightControllerChanged();
    void watermarkTextControllerChanged();
    void viewTransformControllerChanged();
    void stockPhotosChanged();
    void paletteColorsChanged();
    void gradientPresetColorsChanged();
    void gradientDirectionChanged();
    void showsUnfilteredChanged();

private:
    template <typename T> void assign(T Values::*field, const T &value, void (EditorSession::*changed)())
    {
        if (m_values.*field == value)
            return;
        m_values.*field = value;
        emit(this->*changed)();
    }

    Values m_values;
};

} // namespace vellumo
