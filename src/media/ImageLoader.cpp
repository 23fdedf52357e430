#include "ImageLoader.h"

#include "FileUtils.h"
#include "ImageDecoder.h"
#include "core/LocalFiles.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace vellumo {

namespace {
// Memory budget of decoded pictures, in kilobytes (the cost unit of the cache).
constexpr int memoryBudgetKb = 256 * 1024;
constexpr qint64 diskBudgetBytes = 200LL * 1024 * 1024;
constexpr int transferTimeoutMs = 30000;

struct Decoded {
    QImage image;
    QString error;
};

Decoded decodeBytes(const QByteArray &bytes, const QString &path)
{
    QByteArray data = bytes;
    QString error;
    // Resources are read as they are; a local address must name a regular file of picture size (not a
    // device or a pipe, which would be read for ever).
    if (path.startsWith(QLatin1Char(':'))) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {{}, QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
        data = file.readAll();
    } else if (!path.isEmpty() &&
               !LocalFiles::readRegularFile(path, FileUtils::maxPictureFileBytes, &data, &error)) {
        return {{}, error};
    }
    // The decoder of imports, with its pixel budget: a picture from the network is outside input too.
    ImageDecoder::Result decoded =
        ImageDecoder::decode(data, ImageDecoder::defaultMaxPixels, ImageDecoder::Orientation::Apply);
    if (!decoded.ok())
        return {{}, QStringLiteral("cannot decode: %1").arg(decoded.error)};
    return {decoded.image.convertToFormat(QImage::Format_ARGB32_Premultiplied), {}};
}
} // namespace

ImageLoader::ImageLoader(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_memory(memoryBudgetKb)
{
    auto *cache = new QNetworkDiskCache(m_network);
    cache->setCacheDirectory(cacheDirectory());
    cache->setMaximumCacheSize(diskBudgetBytes);
    m_network->setCache(cache);
    m_network->setTransferTimeout(transferTimeoutMs);
}

ImageLoader::~ImageLoader() = default;

QString ImageLoader::cacheDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

ImageLoader::Kind ImageLoader::kindOf(const QString &address)
{
    if (address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://")))
        return Kind::Network;
    if (address.startsWith(QLatin1String("qrc:/")) || address.startsWith(QLatin1String(":/")))
        return Kind::Resource;
    if (address.startsWith(QLatin1String("file:")) || QDir::isAbsolutePath(address))
        return Kind::File;
    return Kind::Unsupported;
}

QString ImageLoader::localPath(const QString &address)
{
    if (address.startsWith(QLatin1String("qrc:/")))
        return address.mid(3); // "qrc:/x" -> ":/x"
    if (address.startsWith(QLatin1String("file:")))
        return QUrl(address).toLocalFile();
    return address;
}

QImage ImageLoader::cached(const QString &address) const
{
    const QImage *image = m_memory.object(address);
    return image ? *image : QImage();
}

QImage ImageLoader::load(const QString &address, Reach reach)
{
    if (const QImage *image = m_memory.object(address))
        return *image;
    if (m_pending.contains(address))
        return {};
    if (const auto failed = m_failed.constFind(address); failed != m_failed.cend()) {
        // A stored copy that was missing does not keep the user from fetching the picture.
        if (!(failed->reach == Reach::StoredOnly && reach == Reach::Network))
            return {};
        m_failed.erase(failed);
    }
    m_pending.insert(address, reach);

    switch (kindOf(address)) {
    case Kind::Network:
        request(address, 0);
        break;
    case Kind::File:
    case Kind::Resource:
        decode(address, {}, localPath(address));
        break;
    case Kind::Unsupported:
        m_console.error(QStringLiteral("unsupported address: ") + address);
        // Reported after returning, like every other outcome, so callers see one order of events.
        QTimer::singleShot(0, this,
                           [this, address] { deliver(address, {}, QStringLiteral("unsupported address")); });
        break;
    }
    return {};
}

void ImageLoader::request(const QString &address, int attempt)
{
    const Reach reach = m_pending.value(address);
    QNetworkRequest request{QUrl(address)};
    // A picture at an address does not change, so a stored copy is used without asking the server; this
    // also keeps backgrounds available offline. StoredOnly never asks the server at all.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, reach == Reach::StoredOnly
                                                                         ? QNetworkRequest::AlwaysCache
                                                                         : QNetworkRequest::PreferCache);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, address, attempt] { finished(reply, address, attempt); });
}

void ImageLoader::finished(QNetworkReply *reply, const QString &address, int attempt)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        if (m_pending.value(address) == Reach::StoredOnly) {
            deliver(address, {},
                    QStringLiteral("not stored on this computer, and an address that came with a file is not "
                                   "fetched"));
            return;
        }
        // The server's refusal (404, 403 and the like) is its answer; only a lost connection or a server
        // in trouble may do better a moment later.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool final = status >= 400 && status < 500;
        if (attempt < maxRetries && !final) {
            m_console.warning(QStringLiteral("attempt %1 failed (%2), retrying: %3")
                                  .arg(attempt + 1)
                                  .arg(reply->errorString(), address));
            QTimer::singleShot(retryDelayMs, this,
                               [this, address, attempt] { request(address, attempt + 1); });
            return;
        }
        deliver(address, {}, reply->errorString());
        return;
    }
    decode(address, reply->readAll(), {});
}

void ImageLoader::decode(const QString &address, QByteArray bytes, const QString &path)
{
    // The watcher belongs to the loader: if the loader goes first, the result is simply dropped.
    auto *watcher = new QFutureWatcher<Decoded>(this);
    connect(watcher, &QFutureWatcher<Decoded>::finished, this, [this, watcher, address] {
        const Decoded result = watcher->result();
        watcher->deleteLater();
        deliver(address, result.image, result.error);
    });
    watcher->setFuture(QtConcurrent::run(decodeBytes, std::move(bytes), path));
}

void ImageLoader::deliver(const QString &address, const QImage &image, const QString &error)
{
    const Reach reach = m_pending.take(address);
    if (image.isNull()) {
        m_failed.insert(address, {error, reach});
        m_console.error(QStringLiteral("cannot load %1: %2").arg(address, error));
        emit failed(address, error);
        return;
    }
    m_memory.insert(address, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    emit loaded(address, image);
}

} // namespace vellumo
