#include "ImportService.h"

#include "BgUnsplashPhotosDefaultItems.h"
#include "FileUtils.h"
#include "ImageDecoder.h"
#include "PaletteGenerator.h"
#include "PictureResolver.h"
#include "ScopeGuard.h"
#include "TimeLock.h"
#include "core/AnalyticsEvents.h"
#include "core/Translations.h"
#include "core/Utils.h"
#include "design/EditorController.h"
#include "design/LayoutController.h"

#include <QClipboard>
#include <QFile>
#include <QFuture>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent>

#include <cmath>
#include <memory>

namespace vellumo {

ImportService::ImportService(EditorController *editor, MediaDialogs *dialogs, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_dialogs(dialogs)
    , m_clipboardReader(&ImportService::readSystemClipboard)
{
}

ImportService::Decoded ImportService::decode(const QByteArray &bytes)
{
    Decoded out;
    ImageDecoder::Result result = ImageDecoder::decode(bytes);
    if (!result.ok()) {
        out.error = result.error;
        out.outOfMemory = result.outOfMemory;
        return out;
    }
    // Sampled before premultiplying, so the colour keeps its alpha exactly.
    out.borderColor = Utils::extractBackgroundColorFromImage(result.image);
    const QSize size = result.image.size();
    // In place where the formats allow it (opaque and straight alpha pictures): a second copy of a
    // large picture would double what the decode needs at its peak.
    out.image = std::move(result.image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (out.image.isNull()) {
        out.error = QStringLiteral("not enough memory for a picture of %1 x %2 pixels")
                        .arg(size.width())
                        .arg(size.height());
        out.outOfMemory = true;
    }
    return out;
}

ClipboardAccess::Read ImportService::readSystemClipboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    return ClipboardAccess::readImage(clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr);
}

void ImportService::decodeMedia(const QByteArray &bytes, DoneCallback done)
{
    QtConcurrent::run(&ImportService::decode, bytes).then(this, [this, bytes, done](const Decoded &decoded) {
        const bool ok = decoded.error.isEmpty();
        if (ok)
            applyDecoded(bytes, decoded);
        else
            decodeFailed(decoded.error);
        emit decodeFinished(ok);
        if (done)
            done(ok);
    });
}

void ImportService::decodeFailed(const QString &error)
{
    m_console.error(QStringLiteral("decode error: ") + error);
    if (m_dialogs)
        m_dialogs->notify(error, translate(QStringLiteral("error_decoding_image")));
}

void ImportService::applyMedia(EditorController *editor, const QByteArray &bytes, const Decoded &decoded)
{
    const QImage &image = decoded.image;
    // The decoded picture goes with the bytes, so the canvas does not decode them a second time.
    editor->setDecodedMedia(bytes, image);
    editor->setMediaType(MediaType::File);
    editor->setMediaBytes(bytes);
    // Equal bytes already held are kept as they are; the cache must name the array the editor holds.
    editor->setDecodedMedia(editor->mediaBytes(), image);
    editor->setMediaBorderColor(decoded.borderColor);
    editor->setMediaQuarterTurns(0);
    const QSizeF size(image.width(), image.height());
    editor->setMediaSize(size);
    editor->setCanvasSize(size);
    editor->setDeviceFrameEnabled(false);
    // Each image has its device stand as its shape says until the user turns it.
    editor->setDeviceOrientation(DeviceOrientation::Auto);
    // Landscape and square images: as wide as the image and three quarters of that high; portrait ones
    // turned the other way.
    LayoutController(editor).applyImportCanvas();
}

void ImportService::applyDecoded(const QByteArray &bytes, const Decoded &decoded)
{
    applyMedia(m_editor, bytes, decoded);
    if (m_annotationReset)
        m_annotationReset();
    m_console.info(QStringLiteral("decoded: %1 x %2").arg(decoded.image.width()).arg(decoded.image.height()));
    if (m_editor->autoGradient())
        generateGradientBackground();
    else
        autoBackground();
}

void ImportService::autoBackground()
{
    if (m_editor->hasBackground())
        return;
    m_editor->setBackgroundUrl(BgUnsplashPhotosDefaultItems::firstRegular());
    m_editor->setBackgroundType(BackgroundType::Url);
}

void ImportService::generateGradientBackground(std::function<void()> done)
{
    auto finished = ScopeGuard::shared([done] {
        if (done)
            done();
    });
    const QByteArray bytes = m_editor->mediaBytes();
    if (m_editor->mediaType() != MediaType::File || bytes.isEmpty()) {
        m_console.warning(QStringLiteral("no palette"));
        return;
    }
    const QImage image = m_editor->mediaImage();
    // Settled once, by the palette or by the time-out, whichever comes first.
    auto settled = std::make_shared<bool>(false);
    QPointer<QTimer> timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, settled, finished, timer] {
        if (timer)
            timer->deleteLater();
        if (std::exchange(*settled, true))
            return;
        m_console.error(QStringLiteral("palette: the image did not load in time"));
    });
    timer->start(m_paletteTimeout);
    QtConcurrent::run([image, palette = m_palette] {
        return palette ? palette(image) : PaletteGenerator::colors(image);
    }).then(this, [this, bytes, settled, finished, timer](const QList<QColor> &palette) {
        if (timer) {
            timer->stop();
            timer->deleteLater();
        }
        if (std::exchange(*settled, true))
            return;
        // A newer import has replaced the media meanwhile; its own gradient follows.
        if (m_editor->mediaBytes().constData() != bytes.constData() && m_editor->mediaBytes() != bytes)
            return;
        if (palette.size() <= 1) {
            m_console.warning(QStringLiteral("no palette"));
            // A design never shows an image on nothing: with no background at all, the first
            // built-in photo stands in.
            autoBackground();
            return;
        }
        m_editor->session()->setPaletteColors(palette);
        // A preset applied after the import may have chosen its own background meanwhile; the image's
        // colours only become the background while the design still asks for them.
        if (!m_editor->autoGradient())
            return;
        m_editor->setGradientColors(palette.mid(0, 2));
        m_editor->applyGradient();
    });
}

void ImportService::pickImage(BytesCallback done)
{
    m_editor->session()->setIsImporting(true);
    TimeLock::setEnabled(false);
    // Cleared however the dialog ends, also when it is never answered.
    auto importing = ScopeGuard::shared([editor = QPointer<EditorController>(m_editor)] {
        TimeLock::setEnabled(true);
        if (editor)
            editor->session()->setIsImporting(false);
    });
    if (!m_dialogs) {
        m_console.error(QStringLiteral("no file dialog available"));
        importing->fire();
        if (done)
            done(std::nullopt);
        return;
    }
    m_dialogs->openImage(
        translate(QStringLiteral("choose_image")),
        {QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpeg"), QStringLiteral("jpg"),
         QStringLiteral("png")},
        MediaDialogs::FileKind::Picture, [this, importing, done](const MediaDialogs::Answer &answer) {
            TimeLock::setEnabled(true);
            std::optional<QByteArray> bytes;
            if (answer.kind == MediaDialogs::Answer::Kind::Failed) {
                m_console.error(answer.error);
            } else if (answer.kind == MediaDialogs::Answer::Kind::Cancelled || answer.path.isEmpty()) {
                m_console.warning(QStringLiteral("cancelled file picker"));
            } else {
                readHandedFile(answer.path,
                               [this, importing, done](std::optional<QByteArray> data, const QString &error) {
                                   if (!data)
                                       m_console.error(error);
                                   importing->fire();
                                   if (done)
                                       done(data);
                               });
                return;
            }
            importing->fire();
            if (done)
                done(bytes);
        });
}

void ImportService::importMedia()
{
    pickImage([this](std::optional<QByteArray> bytes) {
        if (!bytes || bytes->isEmpty()) {
            m_console.warning(QStringLiteral("null imported image"));
            return;
        }
        AnalyticsEvents::logEvent(QStringLiteral("import-media"));
        decodeMedia(*bytes);
    });
}

void ImportService::paste()
{
    m_editor->session()->setIsImporting(true);
    // On until the bytes are in hand, also when a copied file is still being read.
    auto importing = ScopeGuard::shared([editor = QPointer<EditorController>(m_editor)] {
        if (editor)
            editor->session()->setIsImporting(false);
    });
    const ClipboardAccess::Read read = m_clipboardReader ? m_clipboardReader() : ClipboardAccess::Read{};
    if (!read.file.isEmpty()) {
        readHandedFile(read.file, [this, importing, source = read.source](std::optional<QByteArray> bytes,
                                                                          const QString &error) {
            importing->fire();
            if (!bytes) {
                m_console.error(error);
                return;
            }
            pasted(*bytes, source);
        });
        return;
    }
    importing->fire();
    if (!read.error.isEmpty()) {
        m_console.error(read.error);
        return;
    }
    pasted(read.bytes, read.source);
}

void ImportService::pasted(const QByteArray &bytes, const QString &source)
{
    if (bytes.isEmpty()) {
        m_console.warning(QStringLiteral("null pasted image"));
        return;
    }
    m_console.info(QStringLiteral("pasted: ") + source);
    decodeMedia(bytes);
    AnalyticsEvents::logEvent(QStringLiteral("import-paste"));
}

void ImportService::readHandedFile(const QString &path, ReadCallback done)
{
    QString error;
    if (!FileUtils::checkReadable(path, &error)) {
        done(std::nullopt, error);
        return;
    }
    struct Read {
        bool ok = false;
        QByteArray bytes;
        QString error;
    };
    QtConcurrent::run([path] {
        Read read;
        read.ok = FileUtils::readFile(path, &read.bytes, &read.error);
        return read;
    }).then(this, [done = std::move(done)](const Read &read) {
        if (read.ok)
            done(read.bytes, QString());
        else
            done(std::nullopt, read.error);
    });
}

void ImportService::droppedImage(const QList<QUrl> &files)
{
    // A drop always carries something the user let go of; a list that arrives empty, a remote address
    // or a file that cannot be read means the data did not reach us, and silence would look as if the
    // window ignored the drop.
    if (files.isEmpty()) {
        m_console.error(QStringLiteral("empty dropped files"));
        dropUnreadable(QString());
        return;
    }
    const QUrl &first = files.first();
    const QString path = first.isLocalFile() ? first.toLocalFile() : first.toString();
    m_console.info(QStringLiteral("dropped: ") + path);
    if (!first.isLocalFile()) {
        m_console.error(QStringLiteral("not a local file: ") + path);
        dropUnreadable(path);
        return;
    }
    readHandedFile(path, [this](std::optional<QByteArray> bytes, const QString &error) {
        if (!bytes) {
            m_console.error(error);
            dropUnreadable(error);
            return;
        }
        AnalyticsEvents::logEvent(QStringLiteral("dropped-media"));
        decodeMedia(*bytes);
    });
}

void ImportService::dropUnreadable(const QString &detail)
{
    if (m_dialogs)
        m_dialogs->notify(detail, translate(QStringLiteral("drop_unreadable")));
}

void ImportService::importBackground()
{
    pickImage([this](std::optional<QByteArray> bytes) {
        if (!bytes || bytes->isEmpty())
            return;
        // A picture that does not decode would leave an empty background; refuse it as an import would.
        const QByteArray data = *bytes;
        QtConcurrent::run([data] {
            return ImageDecoder::decode(data);
        }).then(this, [this, data](const ImageDecoder::Result &decoded) {
            if (!decoded.ok()) {
                decodeFailed(decoded.error);
                return;
            }
            // The check's picture is the one the canvas shows: it is not decoded a second time.
            if (m_pictures)
                m_pictures->adopt(data, decoded.image);
            m_editor->setBackgroundBytes(data);
            m_editor->setBackgroundUrl(QString());
            m_editor->setBackgroundType(BackgroundType::File);
            AnalyticsEvents::logEvent(QStringLiteral("import-background"));
        });
    });
}

void ImportService::importDemo(DoneCallback done)
{
    QFile file(BgUnsplashPhotosDefaultItems::demoImagePath());
    if (!file.open(QIODevice::ReadOnly)) {
        m_console.error(QStringLiteral("demo image missing: ") + file.errorString());
        if (done)
            done(false);
        return;
    }
    decodeMedia(file.readAll(), [this, done](bool ok) {
        if (ok) {
            m_editor->setWatermarkVisible(false);
            m_editor->setShadowColor(QColor::fromRgba(0xFF9C27B0));
            m_editor->setShadowOpacity(40);
            m_editor->setShadowBlur(10);
            m_editor->setMediaScale(80);
            m_editor->setMediaBorderWidth(0);
            m_editor->setBackgroundUrl(BgUnsplashPhotosDefaultItems::demoBackground());
            m_editor->setBackgroundType(BackgroundType::Url);
            AnalyticsEvents::logEvent(QStringLiteral("import-demo"));
        }
        if (done)
            done(ok);
    });
}

} // namespace vellumo
