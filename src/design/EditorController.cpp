#include "EditorController.h"

#include "core/AnalyticsEvents.h"
#include "core/ServiceRegistry.h"

#include <cmath>

namespace vellumo {

namespace {
QVariantList colorList(const QList<QColor> &colors)
{
    QVariantList list;
    for (const QColor &c : colors)
        list.append(c);
    return list;
}

// The same decoded picture for as long as the same bytes are held.
QImage decodeCached(const QByteArray &bytes, QByteArray &cachedBytes, QImage &cachedImage)
{
    if (bytes.isEmpty())
        return {};
    if (bytes.constData() != cachedBytes.constData() || bytes.size() != cachedBytes.size()) {
        cachedBytes = bytes;
        cachedImage = QImage::fromData(bytes);
    }
    return cachedImage;
}
} // namespace

EditorController::EditorController(QObject *parent)
    : QObject(parent)
{
    m_derived = {hasMedia(), hasBackground(), isReady(), isFileBackground(), isUrlBackground()};
}

EditorController::~EditorController() = default;

EditorController *EditorController::to()
{
    return ServiceRegistry::instance().get<EditorController>();
}

LinearGradientSpec EditorController::defaultLinearGradient()
{
    return {{QColor::fromRgba(0xFFD558C8), QColor::fromRgba(0xFF24D292)},
            Alignment::centerLeft,
            Alignment::centerRight};
}

RadialGradientSpec EditorController::defaultRadialGradient()
{
    return {{QColor::fromRgba(0xFFD558C8), QColor::fromRgba(0xFF24D292)}, Alignment::center, 0.5};
}

bool EditorController::hasMedia() const
{
    return !m_mediaType.isEmpty() && !m_mediaBytes.isEmpty();
}

bool EditorController::hasBackground() const
{
    if (m_backgroundType.isEmpty())
        return false;
    // A colour or a gradient is a background on its own; pictures need their address or their bytes.
    if (m_backgroundType == QLatin1String("solid") || m_backgroundType == QLatin1String("gradient"))
        return true;
    return !m_backgroundUrl.isEmpty() || !m_backgroundBytes.isEmpty();
}

bool EditorController::isReady() const
{
    return hasBackground() && hasMedia();
}
bool EditorController::isFileBackground() const
{
    return m_backgroundType == QLatin1String("file");
}
bool EditorController::isUrlBackground() const
{
    return m_backgroundType == QLatin1String("url");
}

QVariantMap EditorController::linearGradientMap() const
{
    return {{QStringLiteral("colors"), colorList(m_linearGradient.colors)},
            {QStringLiteral("begin"), m_linearGradient.begin},
            {QStringLiteral("end"), m_linearGradient.end}};
}

QVariantMap EditorController::radialGradientMap() const
{
    return {{QStringLiteral("colors"), colorList(m_radialGradient.colors)},
            {QStringLiteral("center"), m_radialGradient.center},
            {QStringLiteral("radius"), m_radialGradient.radius}};
}

void EditorController::afterChange()
{
    const Derived now{hasMedia(), hasBackground(), isReady(), isFileBackground(), isUrlBackground()};
    const Derived before = m_derived;
    m_derived = now;
    if (now.hasMedia != before.hasMedia)
        emit hasMediaChanged();
    if (now.hasBackground != before.hasBackground)
        emit hasBackgroundChanged();
    if (now.isReady != before.isReady)
        emit isReadyChanged();
    if (now.isFileBackground != before.isFileBackground)
        emit isFileBackgroundChanged();
    if (now.isUrlBackground != before.isUrlBackground)
        emit isUrlBackgroundChanged();
    emit designChanged();
}

void EditorController::setMediaType(const QString &value)
{
    if (m_mediaType == value)
        return;
    m_mediaType = value;
    emit mediaTypeChanged();
    afterChange();
}

void EditorController::setMediaBytes(const QByteArray &value)
{
    if (m_mediaBytes == value)
        return;
    m_mediaBytes = value;
    emit mediaBytesChanged();
    afterChange();
}

void EditorController::setMediaSize(const QSizeF &value)
{
    if (m_mediaSize == value)
        return;
    m_mediaSize = value;
    emit mediaSizeChanged();
    afterChange();
}

void EditorController::setMediaQuarterTurns(int value)
{
    if (m_mediaQuarterTurns == value)
        return;
    m_mediaQuarterTurns = value;
    emit mediaQuarterTurnsChanged();
    afterChange();
}

void EditorController::setMediaVisible(bool value)
{
    if (m_mediaVisible == value)
        return;
    m_mediaVisible = value;
    emit mediaVisibleChanged();
    afterChange();
}

void EditorController::setMediaAlignment(const QPointF &value)
{
    if (m_mediaAlignment == value)
        return;
    m_mediaAlignment = value;
    emit mediaAlignmentChanged();
    afterChange();
}

void EditorController::setMediaScale(double value)
{
    if (m_mediaScale == value)
        return;
    m_mediaScale = value;
    emit mediaScaleChanged();
    afterChange();
}

void EditorController::setMediaOpacity(double value)
{
    if (m_mediaOpacity == value)
        return;
    m_mediaOpacity = value;
    emit mediaOpacityChanged();
    afterChange();
}

void EditorController::setMediaRotation(double value)
{
    if (m_mediaRotation == value)
        return;
    m_mediaRotation = value;
    emit mediaRotationChanged();
    afterChange();
}

void EditorController::setMediaTilt(const QPointF &value)
{
    if (m_mediaTilt == value)
        return;
    m_mediaTilt = value;
    emit mediaTiltChanged();
    afterChange();
}

void EditorController::setMediaRadius(double value)
{
    if (m_mediaRadius == value)
        return;
    m_mediaRadius = value;
    emit mediaRadiusChanged();
    afterChange();
}

void EditorController::setMediaBorderWidth(double value)
{
    if (m_mediaBorderWidth == value)
        return;
    m_mediaBorderWidth = value;
    emit mediaBorderWidthChanged();
    afterChange();
}

void EditorController::setMediaBorderColor(const QColor &value)
{
    if (m_mediaBorderColor == value)
        return;
    m_mediaBorderColor = value;
    emit mediaBorderColorChanged();
    afterChange();
}

void EditorController::setShadowColor(const QColor &value)
{
    if (m_shadowColor == value)
        return;
    m_shadowColor = value;
    emit shadowColorChanged();
    afterChange();
}

void EditorController::setShadowOpacity(double value)
{
    if (m_shadowOpacity == value)
        return;
    m_shadowOpacity = value;
    emit shadowOpacityChanged();
    afterChange();
}

void EditorController::setShadowBlur(double value)
{
    if (m_shadowBlur == value)
        return;
    m_shadowBlur = value;
    emit shadowBlurChanged();
    afterChange();
}

void EditorController::setShadowSpread(double value)
{
    if (m_shadowSpread == value)
        return;
    m_shadowSpread = value;
    emit shadowSpreadChanged();
    afterChange();
}

void EditorController::setShadowDistance(double value)
{
    if (m_shadowDistance == value)
        return;
    m_shadowDistance = value;
    emit shadowDistanceChanged();
    afterChange();
}

void EditorController::setCanvasSize(const QSizeF &value)
{
    if (m_canvasSize == value)
        return;
    m_canvasSize = value;
    emit canvasSizeChanged();
    afterChange();
}

void EditorController::setCanvasSizeError(const QString &value)
{
    if (m_canvasSizeError == value)
        return;
    m_canvasSizeError = value;
    emit canvasSizeErrorChanged();
    afterChange();
}

void EditorController::setZoom(double value)
{
    if (m_zoom == value)
        return;
    m_zoom = value;
    emit zoomChanged();
    afterChange();
}

void EditorController::setBackgroundType(const QString &value)
{
    if (m_backgroundType == value)
        return;
    m_backgroundType = value;
    emit backgroundTypeChanged();
    afterChange();
}

void EditorController::setBackgroundVisible(bool value)
{
    if (m_backgroundVisible == value)
        return;
    m_backgroundVisible = value;
    emit backgroundVisibleChanged();
    afterChange();
}

void EditorController::setBackgroundUrl(const QString &value)
{
    if (m_backgroundUrl == value)
        return;
    m_backgroundUrl = value;
    emit backgroundUrlChanged();
    afterChange();
}

void EditorController::setBackgroundBytes(const QByteArray &value)
{
    if (m_backgroundBytes == value)
        return;
    m_backgroundBytes = value;
    emit backgroundBytesChanged();
    afterChange();
}

void EditorController::setBackgroundFit(const QString &value)
{
    if (m_backgroundFit == value)
        return;
    m_backgroundFit = value;
    emit backgroundFitChanged();
    afterChange();
}

void EditorController::setBackgroundRadius(double value)
{
    if (m_backgroundRadius == value)
        return;
    m_backgroundRadius = value;
    emit backgroundRadiusChanged();
    afterChange();
}

void EditorController::setBackgroundBorderWidth(double value)
{
    if (m_backgroundBorderWidth == value)
        return;
    m_backgroundBorderWidth = value;
    emit backgroundBorderWidthChanged();
    afterChange();
}

void EditorController::setBackgroundBorderColor(const QColor &value)
{
    if (m_backgroundBorderColor == value)
        return;
    m_backgroundBorderColor = value;
    emit backgroundBorderColorChanged();
    afterChange();
}

void EditorController::setSolidColor(const QColor &value)
{
    if (m_solidColor == value)
        return;
    m_solidColor = value;
    emit solidColorChanged();
    afterChange();
}

void EditorController::setGradientType(const QString &value)
{
    if (m_gradientType == value)
        return;
    m_gradientType = value;
    emit gradientTypeChanged();
    afterChange();
}

void EditorController::setGradientColors(const QList<QColor> &value)
{
    if (m_gradientColors == value)
        return;
    m_gradientColors = value;
    emit gradientColorsChanged();
    afterChange();
}

void EditorController::setPaletteColors(const QList<QColor> &value)
{
    if (m_paletteColors == value)
        return;
    m_paletteColors = value;
    emit paletteColorsChanged();
    afterChange();
}

void EditorController::setAutoGradient(bool value)
{
    if (m_autoGradient == value)
        return;
    m_autoGradient = value;
    emit autoGradientChanged();
    afterChange();
}

void EditorController::setLinearAlignment(const QList<QPointF> &value)
{
    if (m_linearAlignment == value)
        return;
    m_linearAlignment = value;
    emit linearAlignmentChanged();
    afterChange();
}

void EditorController::setRadialCenter(const QPointF &value)
{
    if (m_radialCenter == value)
        return;
    m_radialCenter = value;
    emit radialCenterChanged();
    afterChange();
}

void EditorController::setRadialRadius(double value)
{
    if (m_radialRadius == value)
        return;
    m_radialRadius = value;
    emit radialRadiusChanged();
    afterChange();
}

void EditorController::setLinearGradient(const LinearGradientSpec &value)
{
    if (m_linearGradient == value)
        return;
    m_linearGradient = value;
    emit linearGradientChanged();
    afterChange();
}

void EditorController::setRadialGradient(const RadialGradientSpec &value)
{
    if (m_radialGradient == value)
        return;
    m_radialGradient = value;
    emit radialGradientChanged();
    afterChange();
}

void EditorController::setStockPhotos(const QVariantList &value)
{
    if (m_stockPhotos == value)
        return;
    m_stockPhotos = value;
    emit stockPhotosChanged();
    afterChange();
}

void EditorController::setWatermarkVisible(bool value)
{
    if (m_watermarkVisible == value)
        return;
    m_watermarkVisible = value;
    emit watermarkVisibleChanged();
    afterChange();
}

void EditorController::setWatermarkText(const QString &value)
{
    if (m_watermarkText == value)
        return;
    m_watermarkText = value;
    emit watermarkTextChanged();
    afterChange();
}

void EditorController::setWatermarkAlignment(const QPointF &value)
{
    if (m_watermarkAlignment == value)
        return;
    m_watermarkAlignment = value;
    emit watermarkAlignmentChanged();
    afterChange();
}

void EditorController::setFilter(int value)
{
    if (m_filter == value)
        return;
    m_filter = value;
    emit filterChanged();
    afterChange();
}

void EditorController::setDeviceFrameEnabled(bool value)
{
    if (m_deviceFrameEnabled == value)
        return;
    m_deviceFrameEnabled = value;
    emit deviceFrameEnabledChanged();
    afterChange();
}

void EditorController::setDevice(const QString &value)
{
    if (m_device == value)
        return;
    m_device = value;
    emit deviceChanged();
    afterChange();
}

void EditorController::setActiveTab(ActiveTab value)
{
    if (m_activeTab == value)
        return;
    m_activeTab = value;
    emit activeTabChanged();
    afterChange();
}

void EditorController::setIsDragging(bool value)
{
    if (m_isDragging == value)
        return;
    m_isDragging = value;
    emit isDraggingChanged();
    afterChange();
}

void EditorController::setIsImporting(bool value)
{
    if (m_isImporting == value)
        return;
    m_isImporting = value;
    emit isImportingChanged();
    afterChange();
}

void EditorController::setIsExporting(bool value)
{
    if (m_isExporting == value)
        return;
    m_isExporting = value;
    emit isExportingChanged();
    afterChange();
}

void EditorController::setCanvasWidthController(const QString &value)
{
    if (m_canvasWidthController == value)
        return;
    m_canvasWidthController = value;
    emit canvasWidthControllerChanged();
    afterChange();
}

void EditorController::setCanvasHeightController(const QString &value)
{
    if (m_canvasHeightController == value)
        return;
    m_canvasHeightController = value;
    emit canvasHeightControllerChanged();
    afterChange();
}

void EditorController::setWatermarkTextController(const QString &value)
{
    if (m_watermarkTextController == value)
        return;
    m_watermarkTextController = value;
    emit watermarkTextControllerChanged();
    afterChange();
}

void EditorController::setViewTransformController(const QMatrix4x4 &value)
{
    if (m_viewTransformController == value)
        return;
    m_viewTransformController = value;
    emit viewTransformControllerChanged();
    afterChange();
}

void EditorController::reset()
{
    emit aboutToReset();
    setMediaType(QString());
    setMediaBytes(QByteArray());
    setMediaSize(QSizeF(0, 0));
    setMediaQuarterTurns(0);
    setMediaVisible(true);
    setMediaAlignment(Alignment::center);
    setMediaScale(90);
    setMediaOpacity(100);
    setMediaRotation(0);
    setMediaTilt(QPointF(0, 0));
    setMediaRadius(25);
    setMediaBorderWidth(30);
    setMediaBorderColor(QColor(0xFF, 0xFF, 0xFF));
    setShadowColor(QColor(0, 0, 0));
    setShadowOpacity(30);
    setShadowBlur(20);
    setShadowSpread(-10);
    setShadowDistance(10);
    setCanvasSize(QSizeF(1000, 1000));
    setCanvasSizeError(QString());
    setZoom(100);
    setBackgroundType(QString());
    setBackgroundVisible(true);
    setBackgroundUrl(QString());
    setBackgroundBytes(QByteArray());
    setBackgroundFit(QStringLiteral("cover"));
    setBackgroundRadius(0);
    setBackgroundBorderWidth(0);
    setBackgroundBorderColor(QColor::fromRgba(0xFFF5F5F5));
    setSolidColor(QColor(0xFF, 0xFF, 0xFF));
    setGradientType(QStringLiteral("linear"));
    setGradientColors(QList<QColor>());
    setAutoGradient(false);
    setLinearAlignment(QList<QPointF>{Alignment::bottomLeft, Alignment::topRight});
    setRadialCenter(Alignment::center);
    setRadialRadius(50);
    setLinearGradient(defaultLinearGradient());
    setRadialGradient(defaultRadialGradient());
    setWatermarkVisible(true);
    setWatermarkText(m_configuredWatermarkText);
    setWatermarkAlignment(Alignment::bottomLeft);
    setFilter(0);
    setDeviceFrameEnabled(false);
    setDevice(QStringLiteral("iphone-13-pro-max"));
    setActiveTab(ActiveTab::Images);
    setIsDragging(false);
    setIsImporting(false);
    setIsExporting(false);
    updateDimensionFields();
    AnalyticsEvents::logEvent(QStringLiteral("reset"));
}

void EditorController::applyGradient()
{
    const QList<QColor> colors = m_gradientColors;
    if (colors.isEmpty()) {
        m_console.error(QStringLiteral("no colors set"));
        return;
    }
    setLinearGradient({colors, m_linearAlignment.value(0, Alignment::bottomLeft),
                       m_linearAlignment.isEmpty() ? Alignment::topRight : m_linearAlignment.last()});
    setRadialGradient({colors, m_radialCenter, m_radialRadius / 50.0});
    setBackgroundType(QStringLiteral("gradient"));
    m_console.info(QStringLiteral("apply: ") + m_gradientType);
}

void EditorController::resizeCanvas(const QSizeF &size)
{
    QSizeF next;
    if (size.width() > 16 && size.height() > 16) {
        next = size;
    } else if (size.width() == 0 && size.height() == 0) {
        next = m_mediaSize;
    } else {
        // A ratio keeps the width the user typed and derives the height from it.
        bool ok = false;
        const double width = m_canvasWidthController.trimmed().toDouble(&ok);
        const double ratio = size.height() != 0 ? size.width() / size.height() : 0;
        if (!ok || !std::isfinite(width)) {
            m_console.error(QStringLiteral("resize: width is not a number: ") + m_canvasWidthController);
            return;
        }
        if (!(ratio > 0) || !std::isfinite(ratio)) {
            m_console.error(
                QStringLiteral("resize: not a ratio: %1 : %2").arg(size.width()).arg(size.height()));
            return;
        }
        next = QSizeF(width, width / ratio);
    }
    setCanvasSize(next);
    updateDimensionFields();
    setCanvasSizeError(QString());
}

MediaOperations *EditorController::media(const char *operation) const
{
    if (!m_mediaOperations)
        m_console.error(
            QStringLiteral("%1: media operations are not available").arg(QLatin1String(operation)));
    return m_mediaOperations;
}

void EditorController::decodeMedia(const QByteArray &bytes)
{
    decodeMedia(bytes, {});
}

void EditorController::decodeMedia(const QByteArray &bytes, MediaOperations::DoneCallback done)
{
    if (auto *m = media("decodeMedia"))
        m->decodeMedia(bytes, std::move(done));
    else if (done)
        done(false);
}

void EditorController::pickImage(MediaOperations::BytesCallback done)
{
    if (auto *m = media("pickImage"))
        m->pickImage(std::move(done));
    else if (done)
        done(std::nullopt);
}

void EditorController::importMedia()
{
    if (auto *m = media("importMedia"))
        m->importMedia();
}

void EditorController::paste()
{
    if (auto *m = media("paste"))
        m->paste();
}

void EditorController::droppedImage(const QList<QUrl> &files)
{
    if (auto *m = media("droppedImage"))
        m->droppedImage(files);
}

void EditorController::autoBackground()
{
    if (auto *m = media("autoBackground"))
        m->autoBackground();
}

void EditorController::generateGradientBackground()
{
    if (auto *m = media("generateGradientBackground"))
        m->generateGradientBackground();
}

void EditorController::importBackground()
{
    if (auto *m = media("importBackground"))
        m->importBackground();
}

void EditorController::importDemo()
{
    if (auto *m = media("importDemo"))
        m->importDemo();
}

void EditorController::exportDesign()
{
    if (auto *m = media("exportDesign"))
        m->exportDesign();
}

void EditorController::copy()
{
    if (auto *m = media("copy"))
        m->copy();
}

void EditorController::exportOriginalMedia()
{
    if (auto *m = media("exportOriginalMedia"))
        m->exportOriginalMedia();
}

void EditorController::write(MediaOperations::BytesCallback done)
{
    if (auto *m = media("write"))
        m->write(std::move(done));
    else if (done)
        done(std::nullopt);
}

void EditorController::updateDimensionFields()
{
    setCanvasWidthController(QString::number(static_cast<qint64>(std::trunc(m_canvasSize.width()))));
    setCanvasHeightController(QString::number(static_cast<qint64>(std::trunc(m_canvasSize.height()))));
}

void EditorController::setConfiguredWatermarkText(const QString &text)
{
    m_configuredWatermarkText = text;
    setWatermarkText(text);
}

void EditorController::setPictureSource(PictureSource source)
{
    m_pictureSource = std::move(source);
    emit designChanged();
}

void EditorController::pictureArrived(const QString &url)
{
    if (url == m_backgroundUrl)
        emit designChanged();
}

QImage EditorController::mediaImage() const
{
    return decodeCached(m_mediaBytes, m_decodedMediaBytes, m_decodedMedia);
}

QImage EditorController::backgroundImage() const
{
    if (m_backgroundType == QLatin1String("file"))
        return decodeCached(m_backgroundBytes, m_decodedBackgroundBytes, m_decodedBackground);
    if (m_backgroundType == QLatin1String("url") && m_pictureSource && !m_backgroundUrl.isEmpty())
        return m_pictureSource(m_backgroundUrl);
    return {};
}

void EditorController::setDecodedMedia(const QByteArray &bytes, const QImage &image)
{
    m_decodedMediaBytes = bytes;
    m_decodedMedia = image;
}

Design EditorController::snapshot() const
{
    Design d;
    d.media = hasMedia() ? mediaImage() : QImage();
    d.mediaSize = m_mediaSize;
    d.hasMedia = hasMedia();
    d.mediaQuarterTurns = m_mediaQuarterTurns;
    d.mediaVisible = m_mediaVisible;
    d.mediaAlignment = m_mediaAlignment;
    d.mediaScale = m_mediaScale;
    d.mediaOpacity = m_mediaOpacity;
    d.mediaRotation = m_mediaRotation;
    d.mediaTilt = m_mediaTilt;
    d.mediaRadius = m_mediaRadius;
    d.mediaBorderWidth = m_mediaBorderWidth;
    d.mediaBorderColor = m_mediaBorderColor;
    d.shadowColor = m_shadowColor;
    d.shadowOpacity = m_shadowOpacity;
    d.shadowBlur = m_shadowBlur;
    d.shadowSpread = m_shadowSpread;
    d.shadowDistance = m_shadowDistance;
    d.canvasSize = m_canvasSize;
    d.backgroundType = m_backgroundType;
    d.backgroundVisible = m_backgroundVisible;
    d.backgroundUrl = m_backgroundUrl;
    d.backgroundImage = backgroundImage();
    d.backgroundFit = m_backgroundFit;
    d.backgroundRadius = m_backgroundRadius;
    d.backgroundBorderWidth = m_backgroundBorderWidth;
    d.backgroundBorderColor = m_backgroundBorderColor;
    d.solidColor = m_solidColor;
    d.gradientType = m_gradientType;
    d.linearGradient = m_linearGradient;
    d.radialGradient = m_radialGradient;
    d.watermarkVisible = m_watermarkVisible;
    d.watermarkText = m_watermarkText;
    d.watermarkAlignment = m_watermarkAlignment;
    d.filter = m_filter;
    d.deviceFrameEnabled = m_deviceFrameEnabled;
    d.device = m_device;
    return d;
}

} // namespace vellumo
