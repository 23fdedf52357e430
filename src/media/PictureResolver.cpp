/*
 * Turns a design's background into pixels by polling: background() returns at once with the
 * picture or null and starts whatever work is needed, and the arrived signal tells callers to ask
 * again. Uploaded bytes go through a single slot (bytes, picture, error, decoding flag) that is
 * replaced when other bytes are asked for, while photos by address rely on the loader's own
 * memory. resolve() builds on the same polling: a design whose picture is pending is parked, and
 * finishWaiting() runs it through resolve() again after each arrival or failure. resolveHere()
 * uses none of this state and blocks until it has an answer.
 */
#include "PictureResolver.h"

#include "BgUnsplashPhotosDefaultItems.h"
#include "ImageDecoder.h"
#include "ImageLoader.h"
#include "design/EditorController.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace vellumo {

namespace {
struct Decoded {
    QImage image;
    QString error;
};

// Touches no resolver state, so it can run on a pool thread for fromBytes() and directly in
// resolveHere(). On failure the image is null and the error carries the decoder's reason.
Decoded decodeUpload(const QByteArray &bytes)
{
    const ImageDecoder::Result result = ImageDecoder::decode(bytes);
    if (!result.ok())
        return {{}, result.error};
    return {result.image.convertToFormat(QImage::Format_ARGB32_Premultiplied), {}};
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // The design hands the same shared bytes around; equal data in another buffer is compared only
    // when the sizes agree.
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}
} // namespace

PictureResolver::PictureResolver(EditorController *editor, ImageLoader *loader, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_loader(loader)
{
    if (m_loader) {
        connect(m_loader, &ImageLoader::loaded, this,
                [this](const QString &address, const QImage &image) { addressDone(address, image, {}); });
        connect(m_loader, &ImageLoader::failed, this,
                [this](const QString &address, const QString &error) { addressDone(address, {}, error); });
    }
    // The editor holds a callback that captures this object, which is why the destructor has to
    // take it back.
    if (m_editor) {
        m_editor->setPictureSource([this](const Design &design) { return background(design); });
        connect(this, &PictureResolver::arrived, m_editor, &EditorController::pictureArrived);
    }
}

PictureResolver::~PictureResolver()
{
    if (m_editor)
        m_editor->setPictureSource({});
}

// The type decides, not leftover data: a design switched to another background type wants no
// picture even if it still carries bytes or an address. A file background with empty bytes counts
// as none, so resolve() finishes it without an error.
bool PictureResolver::wantsPicture(const Design &design)
{
    return (design.backgroundType == BackgroundType::File && !design.backgroundBytes.isEmpty()) ||
           (design.backgroundType == BackgroundType::Url && !design.backgroundUrl.isEmpty());
}

void PictureResolver::adopt(const QByteArray &bytes, const QImage &image)
{
    // An unusable pair leaves the current slot as it was.
    if (bytes.isEmpty() || image.isNull())
        return;
    m_bytes = bytes;
    // The same format decodeUpload() produces, so a picture looks alike to its users whichever way
    // it entered the slot.
    m_decoded = image.format() == QImage::Format_ARGB32_Premultiplied
                    ? image
                    : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_decodeError.clear();
    m_decoding = false;
}

QImage PictureResolver::background(const Design &design)
{
    if (design.backgroundType == BackgroundType::File)
        return fromBytes(design.backgroundBytes);
    if (design.backgroundType != BackgroundType::Url || design.backgroundUrl.isEmpty() || !m_loader)
        return {};
    // addressDone() compares against this, so a result for an address asked for earlier is
    // ignored.
    m_address = design.backgroundUrl;
    // Asked at every frame: the loader answers from memory, and does not fetch again an address that
    // failed (an address from elsewhere stays StoredOnly, so its stored copy is not looked for again).
    return m_loader->load(design.backgroundUrl, m_storedOnly.contains(design.backgroundUrl)
                                                    ? ImageLoader::Reach::StoredOnly
                                                    : ImageLoader::Reach::Network);
}

void PictureResolver::fromElsewhere(const QString &address)
{
    if (address.isEmpty() || BgUnsplashPhotosDefaultItems::isBuiltIn(address))
        return;
    m_storedOnly.insert(address);
}

QImage PictureResolver::fromBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    if (sameBytes(bytes, m_bytes)) {
        // Equal bytes in another buffer: hold that buffer, so the next frame's check is a pointer test.
        m_bytes = bytes;
        return m_decoded; // ready, failed (null) or on its way (null)
    }
    // The slot is claimed before the decode starts: a frame drawn meanwhile finds equal bytes
    // above and gets null instead of starting a second decode.
    m_bytes = bytes;
    m_decoded = QImage();
    m_decodeError.clear();
    m_decoding = true;
    // The watcher belongs to the resolver: if the resolver goes first, the result is dropped.
    auto *watcher = new QFutureWatcher<Decoded>(this);
    // Connected before the future is set, so a quick finish is not missed. The lambda keeps its
    // own bytes because m_bytes may have changed by then: if A is asked for and then B, A's result
    // no longer matches and is dropped.
    connect(watcher, &QFutureWatcher<Decoded>::finished, this, [this, watcher, bytes] {
        const Decoded result = watcher->result();
        watcher->deleteLater();
        bytesDecoded(bytes, result.image, result.error);
    });
    watcher->setFuture(QtConcurrent::run(decodeUpload, bytes));
    return {};
}

void PictureResolver::bytesDecoded(const QByteArray &bytes, const QImage &image, const QString &error)
{
    if (!sameBytes(bytes, m_bytes))
        return; // a newer picture was asked for meanwhile
    // The slot is complete before anyone is told: listeners may call background() from within the
    // signal, and a flag still set would make finishWaiting() park the same exports again.
    m_decoding = false;
    m_decoded = image;
    m_decodeError = error;
    if (!error.isEmpty())
        m_console.error(QStringLiteral("background picture: ") + error);
    emit arrived();
    finishWaiting();
}

void PictureResolver::addressDone(const QString &address, const QImage &image, const QString &error)
{
    // The loader also fetches thumbnails for the photo lists; only the requested picture matters here.
    if (address != m_address)
        return;
    // A success forgets the earlier failure, so two failures, a success and another failure give
    // two unavailable signals, not three.
    if (!image.isNull())
        m_reported.remove(address);
    else if (!m_reported.contains(address)) {
        m_reported.insert(address);
        emit unavailable(address, error);
    }
    emit arrived();
    finishWaiting();
}

void PictureResolver::resolve(Design design, Done done)
{
    // Nothing to fetch: `done` runs before resolve() returns, so callers must be ready for that.
    if (!wantsPicture(design) || !design.pictures.background.isNull()) {
        done(std::move(design), {});
        return;
    }
    // This also makes the design's picture the current request, without which its arrival would be
    // ignored.
    design.pictures.background = background(design);
    // A null picture alone does not tell waiting from failure. It is pending only while the slot
    // is decoding these very bytes or the loader is still busy with the address; otherwise it has
    // failed.
    const bool pending =
        design.pictures.background.isNull() && (design.backgroundType == BackgroundType::File
                                                    ? m_decoding && sameBytes(design.backgroundBytes, m_bytes)
                                                    : m_loader && m_loader->isLoading(design.backgroundUrl));
    if (pending) {
        m_waiting.append({std::move(design), std::move(done)});
        return;
    }
    QString error;
    if (design.pictures.background.isNull()) {
        error = design.backgroundType == BackgroundType::File ? m_decodeError
                : m_loader                                    ? m_loader->failure(design.backgroundUrl)
                                                              : QString();
        // The error text is how `done` learns that the picture is missing, so it must not stay
        // empty, as it would without a loader.
        if (error.isEmpty())
            error = QStringLiteral("not available");
    }
    done(std::move(design), error);
}

void PictureResolver::finishWaiting()
{
    // Each waiting export asks again: its picture is now ready or has failed, or (another picture
    // arrived) it keeps waiting.
    const QList<Waiting> waiting = std::exchange(m_waiting, {});
    // The list was emptied first because resolve() may append to m_waiting again during this loop.
    for (const Waiting &w : waiting)
        resolve(w.design, w.done);
}

// `error` must point to a string; it is written only when false is returned, and the design is
// then left unchanged.
bool PictureResolver::resolveHere(Design &design, QString *error)
{
    if (!wantsPicture(design) || !design.pictures.background.isNull())
        return true;
    if (design.backgroundType == BackgroundType::File) {
        const Decoded decoded = decodeUpload(design.backgroundBytes);
        if (decoded.image.isNull()) {
            *error = QStringLiteral("the background picture cannot be decoded: ") + decoded.error;
            return false;
        }
        design.pictures.background = decoded.image;
        return true;
    }
    if (!BgUnsplashPhotosDefaultItems::isBuiltIn(design.backgroundUrl)) {
        *error = QStringLiteral("the background is a photo from the network (%1); the command line renders "
                                "built-in photos, picture files, colours and gradients")
                     .arg(design.backgroundUrl);
        return false;
    }
    const QImage picture(BgUnsplashPhotosDefaultItems::resourcePath(design.backgroundUrl));
    if (picture.isNull()) {
        *error = QStringLiteral("the background picture %1 is not one of the built-in photos")
                     .arg(design.backgroundUrl);
        return false;
    }
    design.pictures.background = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return true;
}

} // namespace vellumo
