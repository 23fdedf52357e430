#pragma once

#include "core/Console.h"
#include "core/Service.h"
#include "design/EditorSession.h"
#include "render/Design.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <type_traits>

namespace vellumo {

// The one design the user is working on, held as one Design value whose fields are the properties below
// (the defaults are Design's own), together with the editing session beside it (`session`). Every
// control writes these properties; the canvas and the bars observe them. `designChanged` follows every
// change of a design field and nothing else. Nothing of it outlives the process. The import and export
// operations that fill and read it belong to the media layer (MediaController).
class EditorController : public QObject, public Service {
    Q_OBJECT
    Q_PROPERTY(
        vellumo::MediaTypes::Type mediaType READ mediaType WRITE setMediaType NOTIFY mediaTypeChanged FINAL)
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
    Q_PROPERTY(vellumo::BackgroundTypes::Type backgroundType READ backgroundType WRITE setBackgroundType
                   NOTIFY backgroundTypeChanged FINAL)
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
    Q_PROPERTY(vellumo::GradientTypes::Type gradientType READ gradientType WRITE setGradientType NOTIFY
                   gradientTypeChanged FINAL)
    Q_PROPERTY(QList<QColor> gradientColors READ gradientColors WRITE setGradientColors NOTIFY
                   gradientColorsChanged FINAL)
    Q_PROPERTY(bool autoGradient READ autoGradient WRITE setAutoGradient NOTIFY autoGradientChanged FINAL)
    Q_PROPERTY(QList<QPointF> linearAlignment READ linearAlignment WRITE setLinearAlignment NOTIFY
                   linearAlignmentChanged FINAL)
    Q_PROPERTY(QPointF radialCenter READ radialCenter WRITE setRadialCenter NOTIFY radialCenterChanged FINAL)
    Q_PROPERTY(double radialRadius READ radialRadius WRITE setRadialRadius NOTIFY radialRadiusChanged FINAL)
    Q_PROPERTY(bool watermarkVisible READ watermarkVisible WRITE setWatermarkVisible NOTIFY
                   watermarkVisibleChanged FINAL)
    Q_PROPERTY(
        QString watermarkText READ watermarkText WRITE setWatermarkText NOTIFY watermarkTextChanged FINAL)
    Q_PROPERTY(QPointF watermarkAlignment READ watermarkAlignment WRITE setWatermarkAlignment NOTIFY
                   watermarkAlignmentChanged FINAL)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged FINAL)
    Q_PROPERTY(bool deviceFrameEnabled READ deviceFrameEnabled WRITE setDeviceFrameEnabled NOTIFY
                   deviceFrameEnabledChanged FINAL)
    Q_PROPERTY(QString device READ device WRITE setDevice NOTIFY deviceChanged FINAL)
    Q_PROPERTY(vellumo::DeviceOrientations::Type deviceOrientation READ deviceOrientation WRITE
                   setDeviceOrientation NOTIFY deviceOrientationChanged FINAL)
    Q_PROPERTY(
        vellumo::DeviceFits::Type deviceFit READ deviceFit WRITE setDeviceFit NOTIFY deviceFitChanged FINAL)
    // Derived by applyGradient from the gradient settings; what the canvas paints.
    Q_PROPERTY(QVariantMap linearGradient READ linearGradientMap NOTIFY linearGradientChanged FINAL)
    Q_PROPERTY(QVariantMap radialGradient READ radialGradientMap NOTIFY radialGradientChanged FINAL)
    Q_PROPERTY(bool hasMedia READ hasMedia NOTIFY hasMediaChanged FINAL)
    Q_PROPERTY(bool hasBackground READ hasBackground NOTIFY hasBackgroundChanged FINAL)
    Q_PROPERTY(bool isReady READ isReady NOTIFY isReadyChanged FINAL)
    Q_PROPERTY(bool isFileBackground READ isFileBackground NOTIFY isFileBackgroundChanged FINAL)
    Q_PROPERTY(bool isUrlBackground READ isUrlBackground NOTIFY isUrlBackgroundChanged FINAL)
    Q_PROPERTY(vellumo::EditorSession *session READ session CONSTANT FINAL)

public:
    explicit EditorController(QObject *parent = nullptr);
    ~EditorController() override;

    static EditorController *to();

    // The whole design, as the renderer and the media layer take it (without pictures).
    const Design &design() const { return m_design; }
    // Replaces the whole design, notifying every field that changes. Pictures are not part of the state.
    void setDesign(const Design &design);

    EditorSession *session() const { return m_session; }

    MediaType mediaType() const { return m_design.mediaType; }
    const QByteArray &mediaBytes() const { return m_design.mediaBytes; }
    const QSizeF &mediaSize() const { return m_design.mediaSize; }
    int mediaQuarterTurns() const { return m_design.mediaQuarterTurns; }
    bool mediaVisible() const { return m_design.mediaVisible; }
    const QPointF &mediaAlignment() const { return m_design.mediaAlignment; }
    double mediaScale() const { return m_design.mediaScale; }
    double mediaOpacity() const { return m_design.mediaOpacity; }
    double mediaRotation() const { return m_design.mediaRotation; }
    const QPointF &mediaTilt() const { return m_design.mediaTilt; }
    double mediaRadius() const { return m_design.mediaRadius; }
    double mediaBorderWidth() const { return m_design.mediaBorderWidth; }
    const QColor &mediaBorderColor() const { return m_design.mediaBorderColor; }
    const QColor &shadowColor() const { return m_design.shadowColor; }
    double shadowOpacity() const { return m_design.shadowOpacity; }
    double shadowBlur() const { return m_design.shadowBlur; }
    double shadowSpread() const { return m_design.shadowSpread; }
    double shadowDistance() const { return m_design.shadowDistance; }
    const QSizeF &canvasSize() const { return m_design.canvasSize; }
    BackgroundType backgroundType() const { return m_design.backgroundType; }
    bool backgroundVisible() const { return m_design.backgroundVisible; }
    const QString &backgroundUrl() const { return m_design.backgroundUrl; }
    const QByteArray &backgroundBytes() const { return m_design.backgroundBytes; }
    const QString &backgroundFit() const { return m_design.backgroundFit; }
    double backgroundRadius() const { return m_design.backgroundRadius; }
    double backgroundBorderWidth() const { return m_design.backgroundBorderWidth; }
    const QColor &backgroundBorderColor() const { return m_design.backgroundBorderColor; }
    const QColor &solidColor() const { return m_design.solidColor; }
    GradientType gradientType() const { return m_design.gradientType; }
    const QList<QColor> &gradientColors() const { return m_design.gradientColors; }
    bool autoGradient() const { return m_design.autoGradient; }
    const QList<QPointF> &linearAlignment() const { return m_design.linearAlignment; }
    const QPointF &radialCenter() const { return m_design.radialCenter; }
    double radialRadius() const { return m_design.radialRadius; }
    bool watermarkVisible() const { return m_design.watermarkVisible; }
    const QString &watermarkText() const { return m_design.watermarkText; }
    const QPointF &watermarkAlignment() const { return m_design.watermarkAlignment; }
    const QString &filter() const { return m_design.filter; }
    bool deviceFrameEnabled() const { return m_design.deviceFrameEnabled; }
    const QString &device() const { return m_design.device; }
    DeviceOrientation deviceOrientation() const { return m_design.deviceOrientation; }
    DeviceFit deviceFit() const { return m_design.deviceFit; }
    const LinearGradientSpec &linearGradient() const { return m_design.linearGradient; }
    const RadialGradientSpec &radialGradient() const { return m_design.radialGradient; }
    QVariantMap linearGradientMap() const;
    QVariantMap radialGradientMap() const;

    bool hasMedia() const { return m_design.hasMedia(); }
    bool hasBackground() const { return m_design.hasBackground(); }
    bool isReady() const { return hasBackground() && hasMedia(); }
    bool isFileBackground() const { return m_design.backgroundType == BackgroundType::File; }
    bool isUrlBackground() const { return m_design.backgroundType == BackgroundType::Url; }

    void setMediaType(MediaType value)
    {
        assign(&Design::mediaType, value, &EditorController::mediaTypeChanged);
    }
    void setMediaBytes(const QByteArray &value)
    {
        assign(&Design::mediaBytes, value, &EditorController::mediaBytesChanged);
    }
    void setMediaSize(const QSizeF &value)
    {
        assign(&Design::mediaSize, value, &EditorController::mediaSizeChanged);
    }
    void setMediaQuarterTurns(int value)
    {
        assign(&Design::mediaQuarterTurns, value, &EditorController::mediaQuarterTurnsChanged);
    }
    void setMediaVisible(bool value)
    {
        assign(&Design::mediaVisible, value, &EditorController::mediaVisibleChanged);
    }
    void setMediaAlignment(const QPointF &value)
    {
        assign(&Design::mediaAlignment, value, &EditorController::mediaAlignmentChanged);
    }
    void setMediaScale(double value)
    {
        assign(&Design::mediaScale, value, &EditorController::mediaScaleChanged);
    }
    void setMediaOpacity(double value)
    {
        assign(&Design::mediaOpacity, value, &EditorController::mediaOpacityChanged);
    }
    void setMediaRotation(double value)
    {
        assign(&Design::mediaRotation, value, &EditorController::mediaRotationChanged);
    }
    void setMediaTilt(const QPointF &value)
    {
        assign(&Design::mediaTilt, value, &EditorController::mediaTiltChanged);
    }
    void setMediaRadius(double value)
    {
        assign(&Design::mediaRadius, value, &EditorController::mediaRadiusChanged);
    }
    void setMediaBorderWidth(double value)
    {
        assign(&Design::mediaBorderWidth, value, &EditorController::mediaBorderWidthChanged);
    }
    void setMediaBorderColor(const QColor &value)
    {
        assign(&Design::mediaBorderColor, value, &EditorController::mediaBorderColorChanged);
    }
    void setShadowColor(const QColor &value)
    {
        assign(&Design::shadowColor, value, &EditorController::shadowColorChanged);
    }
    void setShadowOpacity(double value)
    {
        assign(&Design::shadowOpacity, value, &EditorController::shadowOpacityChanged);
    }
    void setShadowBlur(double value)
    {
        assign(&Design::shadowBlur, value, &EditorController::shadowBlurChanged);
    }
    void setShadowSpread(double value)
    {
        assign(&Design::shadowSpread, value, &EditorController::shadowSpreadChanged);
    }
    void setShadowDistance(double value)
    {
        assign(&Design::shadowDistance, value, &EditorController::shadowDistanceChanged);
    }
    void setCanvasSize(const QSizeF &value)
    {
        assign(&Design::canvasSize, value, &EditorController::canvasSizeChanged);
    }
    void setBackgroundType(BackgroundType value)
    {
        assign(&Design::backgroundType, value, &EditorController::backgroundTypeChanged);
    }
    void setBackgroundVisible(bool value)
    {
        assign(&Design::backgroundVisible, value, &EditorController::backgroundVisibleChanged);
    }
    void setBackgroundUrl(const QString &value)
    {
        assign(&Design::backgroundUrl, value, &EditorController::backgroundUrlChanged);
    }
    void setBackgroundBytes(const QByteArray &value)
    {
        assign(&Design::backgroundBytes, value, &EditorController::backgroundBytesChanged);
    }
    void setBackgroundFit(const QString &value)
    {
        assign(&Design::backgroundFit, value, &EditorController::backgroundFitChanged);
    }
    void setBackgroundRadius(double value)
    {
        assign(&Design::backgroundRadius, value, &EditorController::backgroundRadiusChanged);
    }
    void setBackgroundBorderWidth(double value)
    {
        assign(&Design::backgroundBorderWidth, value, &EditorController::backgroundBorderWidthChanged);
    }
    void setBackgroundBorderColor(const QColor &value)
    {
        assign(&Design::backgroundBorderColor, value, &EditorController::backgroundBorderColorChanged);
    }
    void setSolidColor(const QColor &value)
    {
        assign(&Design::solidColor, value, &EditorController::solidColorChanged);
    }
    void setGradientType(GradientType value)
    {
        assign(&Design::gradientType, value, &EditorController::gradientTypeChanged);
    }
    void setGradientColors(const QList<QColor> &value)
    {
        assign(&Design::gradientColors, value, &EditorController::gradientColorsChanged);
    }
    void setAutoGradient(bool value)
    {
        assign(&Design::autoGradient, value, &EditorController::autoGradientChanged);
    }
    void setLinearAlignment(const QList<QPointF> &value)
    {
        assign(&Design::linearAlignment, value, &EditorController::linearAlignmentChanged);
    }
    void setRadialCenter(const QPointF &value)
    {
        assign(&Design::radialCenter, value, &EditorController::radialCenterChanged);
    }
    void setRadialRadius(double value)
    {
        assign(&Design::radialRadius, value, &EditorController::radialRadiusChanged);
    }
    void setWatermarkVisible(bool value)
    {
        assign(&Design::watermarkVisible, value, &EditorController::watermarkVisibleChanged);
    }
    void setWatermarkText(const QString &value)
    {
        assign(&Design::watermarkText, value, &EditorController::watermarkTextChanged);
    }
    void setWatermarkAlignment(const QPointF &value)
    {
        assign(&Design::watermarkAlignment, value, &EditorController::watermarkAlignmentChanged);
    }
    void setFilter(const QString &value) { assign(&Design::filter, value, &EditorController::filterChanged); }
    void setDeviceFrameEnabled(bool value)
    {
        assign(&Design::deviceFrameEnabled, value, &EditorController::deviceFrameEnabledChanged);
    }
    void setDevice(const QString &value) { assign(&Design::device, value, &EditorController::deviceChanged); }
    void setDeviceOrientation(DeviceOrientation value)
    {
        assign(&Design::deviceOrientation, value, &EditorController::deviceOrientationChanged);
    }
    void setDeviceFit(DeviceFit value)
    {
        assign(&Design::deviceFit, value, &EditorController::deviceFitChanged);
    }
    // The drawing layer's objects, drawn over the image group; the layer's controller keeps them equal.
    const AnnotationList &annotations() const { return m_design.annotations; }
    void setAnnotations(const AnnotationList &value)
    {
        assign(&Design::annotations, value, &EditorController::annotationsChanged);
    }

    // Returns the design to Design's defaults with the configured watermark text, the session's tab,
    // busy flags, zoom and size error to theirs, and the dimension fields to the canvas size; then logs
    // the "reset" event. Announced first by aboutToReset (the drawing layer clears itself).
    Q_INVOKABLE void reset();
    // Rebuilds both gradients from `gradientColors` and makes the background a gradient.
    Q_INVOKABLE void applyGradient();

    // Sets the canvas size from one of three kinds of size: both sides above 16 is an absolute size;
    // (0, 0) is the media's own size; anything else is a ratio, applied to `width` (the width the user
    // sees in the dimension form). A width that is not a number abandons the resize. Rewrites the
    // dimension fields and clears the size error.
    Q_INVOKABLE void resizeCanvas(const QSizeF &size, double width);

    // Rewrites the width and height field texts from the whole-number part of `canvasSize`; done by
    // reset, imports and canvas resizes.
    void updateDimensionFields();

    // The watermark text of the configuration; applied now and again at every reset.
    void setConfiguredWatermarkText(const QString &text);
    QString configuredWatermarkText() const { return m_configuredWatermarkText; }

    // Where the background picture of a design comes from (an uploaded picture or a photo by address;
    // the media layer's PictureResolver). Returns a null image while the picture is not available and
    // calls pictureArrived() when it is. Without a source the design has no background picture.
    using PictureSource = std::function<QImage(const Design &design)>;
    void setPictureSource(PictureSource source);
    void pictureArrived();
    // Hands an already decoded image for `bytes`, so an import does not decode twice.
    void setDecodedMedia(const QByteArray &bytes, const QImage &image);
    QImage mediaImage() const;
    // The decoded picture of the current media bytes when one is at hand, else a null image; never
    // decodes (for work that would rather decode on its own thread than wait here).
    QImage decodedMediaIfReady() const;
    // The design with its pictures, for the renderer.
    Design snapshot() const;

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
    void autoGradientChanged();
    void linearAlignmentChanged();
    void radialCenterChanged();
    void radialRadiusChanged();
    void watermarkVisibleChanged();
    void watermarkTextChanged();
    void watermarkAlignmentChanged();
    void filterChanged();
    void deviceFrameEnabledChanged();
    void deviceChanged();
    void deviceOrientationChanged();
    void deviceFitChanged();
    void annotationsChanged();
    void linearGradientChanged();
    void radialGradientChanged();
    void hasMediaChanged();
    void hasBackgroundChanged();
    void isReadyChanged();
    void isFileBackgroundChanged();
    void isUrlBackgroundChanged();
    // Any field of the design has changed.
    void designChanged();
    // Emitted first thing in reset(), for the annotation layer to clear itself.
    void aboutToReset();
    // The drawings were carried by `move` (a similarity of the canvas) because the image moved, before
    // annotationsChanged: the drawing layer moves its objects and its history alike instead of taking
    // the list as a new one.
    void drawingsMoved(const QTransform &move);

private:
    template <typename T> void assign(T Design::*field, const T &value, void (EditorController::*changed)())
    {
        if (m_design.*field == value)
            return;
        if constexpr (std::is_same_v<T, AnnotationList>) {
            m_design.*field = value;
        } else {
            // Any field may move the image on the canvas (its place, size, angle, frame or device); the
            // drawings follow within the same change.
            // Held only while there are drawings to carry: a change without them builds no second design.
            std::optional<Design> before;
            if (!m_design.annotations.isEmpty())
                before = m_design;
            m_design.*field = value;
            if (before)
                followImage(*before);
        }
        emit(this->*changed)();
        afterChange();
    }
    // Moves the drawings the way the image moved from `before` to the design now (ImageGroupLayout's
    // imageMove), announcing drawingsMoved and annotationsChanged; nothing when it did not move.
    void followImage(const Design &before);
    // Announces what follows from a change of the design: the derived values that changed, then
    // designChanged.
    void afterChange();

    Console m_console{QStringLiteral("EditorController")};
    Design m_design;
    EditorSession *m_session;
    QString m_configuredWatermarkText;

    struct Derived {
        bool hasMedia = false;
        bool hasBackground = false;
        bool isReady = false;
        bool isFileBackground = false;
        bool isUrlBackground = false;
        bool operator==(const Derived &) const = default;
    };
    Derived derived() const;
    Derived m_derived;

    PictureSource m_pictureSource;
    mutable QByteArray m_decodedMediaBytes;
    mutable QImage m_decodedMedia;
};

} // namespace vellumo
