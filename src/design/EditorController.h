#pragma once

#include "core/Console.h"
#include "core/Service.h"
#include "design/MediaOperations.h"
#include "render/Design.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMatrix4x4>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace vellumo {

// The one design the user is working on: the imported image, how it is placed and styled, the canvas,
// the background, the watermark, the filter and the device frame, plus a few values of the editing
// session (the open tab, busy flags). Every control writes these properties; the canvas and the bars
// observe them. Nothing of it outlives the process. snapshot() gives the plain value the renderer paints.
class EditorController : public QObject, public Service {
    Q_OBJECT
    Q_PROPERTY(QString mediaType READ mediaType WRITE setMediaType NOTIFY mediaTypeChanged FINAL)
    Q_PROPERTY(QByteArray mediaBytes READ mediaBytes WRITE setMediaBytes NOTIFY mediaBytesChanged FINAL)
    Q_PROPERTY(QSizeF mediaSize READ mediaSize WRITE setMediaSize NOTIFY mediaSizeChanged FINAL)
    Q_PROPERTY(int mediaQuarterTurns READ mediaQuarterTurns WRITE setMediaQuarterTurns NOTIFY
                   mediaQuarterTurnsChanged FINAL)
    Q_PROPERTY(bool mediaVisible READ mediaVisible WRITE setMediaVisible NOTIFY mediaVisibleChanged FINAL)
    Q_PROPERTY(
        QPointF mediaAlignment READ mediaAlignment WRITE setMediaAlignment NOTIFY mediaAlignmentChanged FINAL)
    Q_PROPERTY(double mediaScale READ mediaScale WRITE setMediaScale NOTIFY mediaScaleChanged FINAL)
    Q_PROPERTY(double mediaOpacity READ mediaOpacity WRITE setMediaOpacity NOTIFY mediaOpacityChanged FINAL)
    Q_PROPERTY(
        double mediaRotation READ mediaRotation WRITE setMediaRotation NOTIFY mediaRotationChanged FINAL)
    Q_PROPERTY(QPointF mediaTilt READ mediaTilt WRITE setMediaTilt NOTIFY mediaTiltChanged FINAL)
    Q_PROPERTY(double mediaRadius READ mediaRadius WRITE setMediaRadius NOTIFY mediaRadiusChanged FINAL)
    Q_PROPERTY(double mediaBorderWidth READ mediaBorderWidth WRITE setMediaBorderWidth NOTIFY
                   mediaBorderWidthChanged FINAL)
    Q_PROPERTY(QColor mediaBorderColor READ mediaBorderColor WRITE setMediaBorderColor NOTIFY
                   mediaBorderColorChanged FINAL)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY shadowColorChanged FINAL)
    Q_PROPERTY(
        double shadowOpacity READ shadowOpacity WRITE setShadowOpacity NOTIFY shadowOpacityChanged FINAL)
    Q_PROPERTY(double shadowBlur READ shadowBlur WRITE setShadowBlur NOTIFY shadowBlurChanged FINAL)
    Q_PROPERTY(double shadowSpread READ shadowSpread WRITE setShadowSpread NOTIFY shadowSpreadChanged FINAL)
    Q_PROPERTY(
        double shadowDistance READ shadowDistance WRITE setShadowDistance NOTIFY shadowDistanceChanged FINAL)
    Q_PROPERTY(QSizeF canvasSize READ canvasSize WRITE setCanvasSize NOTIFY canvasSizeChanged FINAL)
    Q_PROPERTY(QString canvasSizeError READ canvasSizeError WRITE setCanvasSizeError NOTIFY
                   canvasSizeErrorChanged FINAL)
    Q_PROPERTY(double zoom READ zoom WRITE setZoom NOTIFY zoomChanged FINAL)
    Q_PROPERTY(
        QString backgroundType READ backgroundType WRITE setBackgroundType NOTIFY backgroundTypeChanged FINAL)
    Q_PROPERTY(bool backgroundVisible READ backgroundVisible WRITE setBackgroundVisible NOTIFY
                   backgroundVisibleChanged FINAL)
    Q_PROPERTY(
        QString backgroundUrl READ backgroundUrl WRITE setBackgroundUrl NOTIFY backgroundUrlChanged FINAL)
    Q_PROPERTY(QByteArray backgroundBytes READ backgroundBytes WRITE setBackgroundBytes NOTIFY
                   backgroundBytesChanged FINAL)
    Q_PROPERTY(
        QString backgroundFit READ backgroundFit WRITE setBackgroundFit NOTIFY backgroundFitChanged FINAL)
    Q_PROPERTY(double backgroundRadius READ backgroundRadius WRITE setBackgroundRadius NOTIFY
                   backgroundRadiusChanged FINAL)
    Q_PROPERTY(double backgroundBorderWidth READ backgroundBorderWidth WRITE setBackgroundBorderWidth NOTIFY
                   backgroundBorderWidthChanged FINAL)
    Q_PROPERTY(QColor backgroundBorderColor READ backgroundBorderColor WRITE setBackgroundBorderColor NOTIFY
                   backgroundBorderColorChanged FINAL)
    Q_PROPERTY(QColor solidColor READ solidColor WRITE setSolidColor NOTIFY solidColorChanged FINAL)
    Q_PROPERTY(QString gradientType READ gradientType WRITE setGradientType NOTIFY gradientTypeChanged FINAL)
    Q_PROPERTY(QList<QColor> gradientColors READ gradientColors WRITE setGradientColors NOTIFY
                   gradientColorsChanged FINAL)
    Q_PROPERTY(QList<QColor> paletteColors READ paletteColors WRITE setPaletteColors NOTIFY
                   paletteColorsChanged FINAL)
    Q_PROPERTY(bool autoGradient READ autoGradient WRITE setAutoGradient NOTIFY autoGradientChanged FINAL)
    Q_PROPERTY(QList<QPointF> linearAlignment READ linearAlignment WRITE setLinearAlignment NOTIFY
                   linearAlignmentChanged FINAL)
    Q_PROPERTY(QPointF radialCenter READ radialCenter WRITE setRadialCenter NOTIFY radialCenterChanged FINAL)
    Q_PROPERTY(double radialRadius READ radialRadius WRITE setRadialRadius NOTIFY radialRadiusChanged FINAL)
    Q_PROPERTY(QVariantMap linearGradient READ linearGradientMap NOTIFY linearGradientChanged FINAL)
    Q_PROPERTY(QVariantMap radialGradient READ radialGradientMap NOTIFY radialGradientChanged FINAL)
    Q_PROPERTY(QVariantList stockPhotos READ stockPhotos WRITE setStockPhotos NOTIFY stockPhotosChanged FINAL)
    Q_PROPERTY(bool watermarkVisible READ watermarkVisible WRITE setWatermarkVisible NOTIFY
                   watermarkVisibleChanged FINAL)
    Q_PROPERTY(
        QString watermarkText READ watermarkText WRITE setWatermarkText NOTIFY watermarkTextChanged FINAL)
    Q_PROPERTY(QPointF watermarkAlignment READ watermarkAlignment WRITE setWatermarkAlignment NOTIFY
                   watermarkAlignmentChanged FINAL)
    Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY filterChanged FINAL)
    Q_PROPERTY(bool deviceFrameEnabled READ deviceFrameEnabled WRITE setDeviceFrameEnabled NOTIFY
                   deviceFrameEnabledChanged FINAL)
    Q_PROPERTY(QString device READ device WRITE setDevice NOTIFY deviceChanged FINAL)
    Q_PROPERTY(vellumo::EditorController::ActiveTab activeTab READ activeTab WRITE setActiveTab NOTIFY
                   activeTabChanged FINAL)
    Q_PROPERTY(bool isDragging READ isDragging WRITE setIsDragging NOTIFY isDraggingChanged FINAL)
    Q_PROPERTY(bool isImporting READ isImporting WRITE setIsImporting NOTIFY isImportingChanged FINAL)
    Q_PROPERTY(bool isExporting READ isExporting WRITE setIsExporting NOTIFY isExportingChanged FINAL)
    Q_PROPERTY(QString canvasWidthController READ canvasWidthController WRITE setCanvasWidthController NOTIFY
                   canvasWidthControllerChanged FINAL)
    Q_PROPERTY(QString canvasHeightController READ canvasHeightController WRITE setCanvasHeightController
                   NOTIFY canvasHeightControllerChanged FINAL)
    Q_PROPERTY(QString watermarkTextController READ watermarkTextController WRITE setWatermarkTextController
                   NOTIFY watermarkTextControllerChanged FINAL)
    Q_PROPERTY(QMatrix4x4 viewTransformController READ viewTransformController WRITE
                   setViewTransformController NOTIFY viewTransformControllerChanged FINAL)
    Q_PROPERTY(bool hasMedia READ hasMedia NOTIFY hasMediaChanged FINAL)
    Q_PROPERTY(bool hasBackground READ hasBackground NOTIFY hasBackgroundChanged FINAL)
    Q_PROPERTY(bool isReady READ isReady NOTIFY isReadyChanged FINAL)
    Q_PROPERTY(bool isFileBackground READ isFileBackground NOTIFY isFileBackgroundChanged FINAL)
    Q_PROPERTY(bool isUrlBackground READ isUrlBackground NOTIFY isUrlBackgroundChanged FINAL)

public:
    // The panel of the bottom bar that is open.
    enum class ActiveTab { Images, Gradients, Solids, Filters, Annotations, Transform, Frames };
    Q_ENUM(ActiveTab)

    explicit EditorController(QObject *parent = nullptr);
    ~EditorController() override;

    static EditorController *to();

    const QString &mediaType() const { return m_mediaType; }
    const QByteArray &mediaBytes() const { return m_mediaBytes; }
    const QSizeF &mediaSize() const { return m_mediaSize; }
    int mediaQuarterTurns() const { return m_mediaQuarterTurns; }
    bool mediaVisible() const { return m_mediaVisible; }
    const QPointF &mediaAlignment() const { return m_mediaAlignment; }
    double mediaScale() const { return m_mediaScale; }
    double mediaOpacity() const { return m_mediaOpacity; }
    double mediaRotation() const { return m_mediaRotation; }
    const QPointF &mediaTilt() const { return m_mediaTilt; }
    double mediaRadius() const { return m_mediaRadius; }
    double mediaBorderWidth() const { return m_mediaBorderWidth; }
    const QColor &mediaBorderColor() const { return m_mediaBorderColor; }
    const QColor &shadowColor() const { return m_shadowColor; }
    double shadowOpacity() const { return m_shadowOpacity; }
    double shadowBlur() const { return m_shadowBlur; }
    double shadowSpread() const { return m_shadowSpread; }
    double shadowDistance() const { return m_shadowDistance; }
    const QSizeF &canvasSize() const { return m_canvasSize; }
    const QString &canvasSizeError() const { return m_canvasSizeError; }
    double zoom() const { return m_zoom; }
    const QString &backgroundType() const { return m_backgroundType; }
    bool backgroundVisible() const { return m_backgroundVisible; }
    const QString &backgroundUrl() const { return m_backgroundUrl; }
    const QByteArray &backgroundBytes() const { return m_backgroundBytes; }
    const QString &backgroundFit() const { return m_backgroundFit; }
    double backgroundRadius() const { return m_backgroundRadius; }
    double backgroundBorderWidth() const { return m_backgroundBorderWidth; }
    const QColor &backgroundBorderColor() const { return m_backgroundBorderColor; }
    const QColor &solidColor() const { return m_solidColor; }
    const QString &gradientType() const { return m_gradientType; }
    const QList<QColor> &gradientColors() const { return m_gradientColors; }
    const QList<QColor> &paletteColors() const { return m_paletteColors; }
    bool autoGradient() const { return m_autoGradient; }
    const QList<QPointF> &linearAlignment() const { return m_linearAlignment; }
    const QPointF &radialCenter() const { return m_radialCenter; }
    double radialRadius() const { return m_radialRadius; }
    const LinearGradientSpec &linearGradient() const { return m_linearGradient; }
    QVariantMap linearGradientMap() const;
    const RadialGradientSpec &radialGradient() const { return m_radialGradient; }
    QVariantMap radialGradientMap() const;
    const QVariantList &stockPhotos() const { return m_stockPhotos; }
    bool watermarkVisible() const { return m_watermarkVisible; }
    const QString &watermarkText() const { return m_watermarkText; }
    const QPointF &watermarkAlignment() const { return m_watermarkAlignment; }
    int filter() const { return m_filter; }
    bool deviceFrameEnabled() const { return m_deviceFrameEnabled; }
    const QString &device() const { return m_device; }
    ActiveTab activeTab() const { return m_activeTab; }
    bool isDragging() const { return m_isDragging; }
    bool isImporting() const { return m_isImporting; }
    bool isExporting() const { return m_isExporting; }
    const QString &canvasWidthController() const { return m_canvasWidthController; }
    const QString &canvasHeightController() const { return m_canvasHeightController; }
    const QString &watermarkTextController() const { return m_watermarkTextController; }
    const QMatrix4x4 &viewTransformController() const { return m_viewTransformController; }

    bool hasMedia() const;
    bool hasBackground() const;
    bool isReady() const;
    bool isFileBackground() const;
    bool isUrlBackground() const;

    void setMediaType(const QString &value);
    void setMediaBytes(const QByteArray &value);
    void setMediaSize(const QSizeF &value);
    void setMediaQuarterTurns(int value);
    void setMediaVisible(bool value);
    void setMediaAlignment(const QPointF &value);
    void setMediaScale(double value);
    void setMediaOpacity(double value);
    void setMediaRotation(double value);
    void setMediaTilt(const QPointF &value);
    void setMediaRadius(double value);
    void setMediaBorderWidth(double value);
    void setMediaBorderColor(const QColor &value);
    void setShadowColor(const QColor &value);
    void setShadowOpacity(double value);
    void setShadowBlur(double value);
    void setShadowSpread(double value);
    void setShadowDistance(double value);
    void setCanvasSize(const QSizeF &value);
    void setCanvasSizeError(const QString &value);
    void setZoom(double value);
    void setBackgroundType(const QString &value);
    void setBackgroundVisible(bool value);
    void setBackgroundUrl(const QString &value);
    void setBackgroundBytes(const QByteArray &value);
    void setBackgroundFit(const QString &value);
    void setBackgroundRadius(double value);
    void setBackgroundBorderWidth(double value);
    void setBackgroundBorderColor(const QColor &value);
    void setSolidColor(const QColor &value);
    void setGradientType(const QString &value);
    void setGradientColors(const QList<QColor> &value);
    void setPaletteColors(const QList<QColor> &value);
    void setAutoGradient(bool value);
    void setLinearAlignment(const QList<QPointF> &value);
    void setRadialCenter(const QPointF &value);
    void setRadialRadius(double value);
    void setLinearGradient(const LinearGradientSpec &value);
    void setRadialGradient(const RadialGradientSpec &value);
    void setStockPhotos(const QVariantList &value);
    void setWatermarkVisible(bool value);
    void setWatermarkText(const QString &value);
    void setWatermarkAlignment(const QPointF &value);
    void setFilter(int value);
    void setDeviceFrameEnabled(bool value);
    void setDevice(const QString &value);
    void setActiveTab(ActiveTab value);
    void setIsDragging(bool value);
    void setIsImporting(bool value);
    void setIsExporting(bool value);
    void setCanvasWidthController(const QString &value);
    void setCanvasHeightController(const QString &value);
    void setWatermarkTextController(const QString &value);
    void setViewTransformController(const QMatrix4x4 &value);

    // Returns the state to the empty editor (annotation layer, design fields, dimension fields), then
    // logs the "reset" event. Leaves the palette, the stock photos, the view transform and the watermark
    // field alone.
    Q_INVOKABLE void reset();
    // Rebuilds both gradients from `gradientColors` and makes the background a gradient.
    Q_INVOKABLE void applyGradient();

    // Sets the canvas size from one of three kinds of size: both sides above 16 is an absolute size;
    // (0, 0) is the media's own size; anything else is a ratio applied to the number in the width field
    // (abandoned when that field holds no number). Rewrites the dimension fields and clears the error.
    Q_INVOKABLE void resizeCanvas(const QSizeF &size);

    // Import and export, carried out by the media layer through the installed operations (see
    // MediaOperations); without them each logs an error and does nothing.
    void setMediaOperations(MediaOperations *operations) { m_mediaOperations = operations; }
    MediaOperations *mediaOperations() const { return m_mediaOperations; }
    Q_INVOKABLE void decodeMedia(const QByteArray &bytes);
    void decodeMedia(const QByteArray &bytes, MediaOperations::DoneCallback done);
    void pickImage(MediaOperations::BytesCallback done);
    Q_INVOKABLE void importMedia();
    Q_INVOKABLE void paste();
    Q_INVOKABLE void droppedImage(const QList<QUrl> &files);
    Q_INVOKABLE void autoBackground();
    Q_INVOKABLE void generateGradientBackground();
    Q_INVOKABLE void importBackground();
    Q_INVOKABLE void importDemo();
    Q_INVOKABLE void exportDesign();
    Q_INVOKABLE void copy();
    Q_INVOKABLE void exportOriginalMedia();
    void write(MediaOperations::BytesCallback done);

    // Rewrites the width and height field texts from the whole-number part of `canvasSize`; done by
    // reset, imports and canvas resizes.
    void updateDimensionFields();

    // The watermark text of the configuration; applied now and again at every reset.
    void setConfiguredWatermarkText(const QString &text);
    QString configuredWatermarkText() const { return m_configuredWatermarkText; }

    // Where pictures of "url" backgrounds come from (the network image cache). Returns a null image while
    // the picture is not available; call pictureArrived() when it becomes available.
    using PictureSource = std::function<QImage(const QString &url)>;
    void setPictureSource(PictureSource source);
    void pictureArrived(const QString &url);

    // Decoded pictures; decoded once per distinct byte array.
    QImage mediaImage() const;
    QImage backgroundImage() const;
    // Hands an already decoded image for `bytes`, so an import does not decode twice.
    void setDecodedMedia(const QByteArray &bytes, const QImage &image);

    // Everything the renderer needs, as a plain value.
    Design snapshot() const;

    static LinearGradientSpec defaultLinearGradient();
    static RadialGradientSpec defaultRadialGradient();

signals:
    void mediaTypeChanged();
    void mediaBytesChanged();
    void mediaSizeChanged();
    void mediaQuarterTurnsChanged();
    void mediaVisibleChanged();
    void mediaAlignmentChanged();
    void mediaScaleChanged();
    void mediaOpacityChanged();
    void mediaRotationChanged();
    void mediaTiltChanged();
    void mediaRadiusChanged();
    void mediaBorderWidthChanged();
    void mediaBorderColorChanged();
    void shadowColorChanged();
    void shadowOpacityChanged();
    void shadowBlurChanged();
    void shadowSpreadChanged();
    void shadowDistanceChanged();
    void canvasSizeChanged();
    void canvasSizeErrorChanged();
    void zoomChanged();
    void backgroundTypeChanged();
    void backgroundVisibleChanged();
    void backgroundUrlChanged();
    void backgroundBytesChanged();
    void backgroundFitChanged();
    void backgroundRadiusChanged();
    void backgroundBorderWidthChanged();
    void backgroundBorderColorChanged();
    void solidColorChanged();
    void gradientTypeChanged();
    void gradientColorsChanged();
    void paletteColorsChanged();
    void autoGradientChanged();
    void linearAlignmentChanged();
    void radialCenterChanged();
    void radialRadiusChanged();
    void linearGradientChanged();
    void radialGradientChanged();
    void stockPhotosChanged();
    void watermarkVisibleChanged();
    void watermarkTextChanged();
    void watermarkAlignmentChanged();
    void filterChanged();
    void deviceFrameEnabledChanged();
    void deviceChanged();
    void activeTabChanged();
    void isDraggingChanged();
    void isImportingChanged();
    void isExportingChanged();
    void canvasWidthControllerChanged();
    void canvasHeightControllerChanged();
    void watermarkTextControllerChanged();
    void viewTransformControllerChanged();
    void hasMediaChanged();
    void hasBackgroundChanged();
    void isReadyChanged();
    void isFileBackgroundChanged();
    void isUrlBackgroundChanged();
    // Any value that the canvas draws has changed.
    void designChanged();
    // Emitted first thing in reset(), for the annotation layer to clear itself.
    void aboutToReset();

private:
    void afterChange();
    // The installed media operations, or nullptr after logging that there are none.
    MediaOperations *media(const char *operation) const;

    Console m_console{QStringLiteral("EditorController")};
    QString m_mediaType = QString();
    QByteArray m_mediaBytes = QByteArray();
    QSizeF m_mediaSize = QSizeF(0, 0);
    int m_mediaQuarterTurns = 0;
    bool m_mediaVisible = true;
    QPointF m_mediaAlignment = Alignment::center;
    double m_mediaScale = 90;
    double m_mediaOpacity = 100;
    double m_mediaRotation = 0;
    QPointF m_mediaTilt = QPointF(0, 0);
    double m_mediaRadius = 25;
    double m_mediaBorderWidth = 30;
    QColor m_mediaBorderColor = QColor(0xFF, 0xFF, 0xFF);
    QColor m_shadowColor = QColor(0, 0, 0);
    double m_shadowOpacity = 30;
    double m_shadowBlur = 20;
    double m_shadowSpread = -10;
    double m_shadowDistance = 10;
    QSizeF m_canvasSize = QSizeF(1000, 1000);
    QString m_canvasSizeError = QString();
    double m_zoom = 100;
    QString m_backgroundType = QString();
    bool m_backgroundVisible = true;
    QString m_backgroundUrl = QString();
    QByteArray m_backgroundBytes = QByteArray();
    QString m_backgroundFit = QStringLiteral("cover");
    double m_backgroundRadius = 0;
    double m_backgroundBorderWidth = 0;
    QColor m_backgroundBorderColor = QColor::fromRgba(0xFFF5F5F5);
    QColor m_solidColor = QColor(0xFF, 0xFF, 0xFF);
    QString m_gradientType = QStringLiteral("linear");
    QList<QColor> m_gradientColors = QList<QColor>();
    QList<QColor> m_paletteColors = QList<QColor>();
    bool m_autoGradient = false;
    QList<QPointF> m_linearAlignment = QList<QPointF>{Alignment::bottomLeft, Alignment::topRight};
    QPointF m_radialCenter = Alignment::center;
    double m_radialRadius = 50;
    LinearGradientSpec m_linearGradient = defaultLinearGradient();
    RadialGradientSpec m_radialGradient = defaultRadialGradient();
    QVariantList m_stockPhotos = QVariantList();
    bool m_watermarkVisible = true;
    QString m_watermarkText = QString();
    QPointF m_watermarkAlignment = Alignment::bottomLeft;
    int m_filter = 0;
    bool m_deviceFrameEnabled = false;
    QString m_device = QStringLiteral("iphone-13-pro-max");
    ActiveTab m_activeTab = ActiveTab::Images;
    bool m_isDragging = false;
    bool m_isImporting = false;
    bool m_isExporting = false;
    QString m_canvasWidthController = QStringLiteral("0");
    QString m_canvasHeightController = QStringLiteral("0");
    QString m_watermarkTextController = QString();
    QMatrix4x4 m_viewTransformController = QMatrix4x4();

    QString m_configuredWatermarkText;
    PictureSource m_pictureSource;
    MediaOperations *m_mediaOperations = nullptr;

    struct Derived {
        bool hasMedia = false;
        bool hasBackground = false;
        bool isReady = false;
        bool isFileBackground = false;
        bool isUrlBackground = false;
    };
    Derived m_derived;

    mutable QByteArray m_decodedMediaBytes;
    mutable QImage m_decodedMedia;
    mutable QByteArray m_decodedBackgroundBytes;
    mutable QImage m_decodedBackground;
};

} // namespace vellumo
