/*
 * Serves pictures to QML asynchronously through the shared ImageLoader. Each request gets its own
 * response, which takes the loader's cached picture or waits for a signal, then stores the result
 * and emits finished(), after which the engine reads the texture or the error.
 */
#include "RemoteImageProvider.h"

#include "core/Console.h"
#include "core/ServiceRegistry.h"
#include "media/ImageLoader.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>

namespace vellumo {

namespace {

// One picture on its way. Created on the provider's thread; the loader is asked on the interface thread
// (where it lives) and answers there, and the response is handed back through its finished signal.
class RemoteImageResponse : public QQuickImageResponse {
public:
    RemoteImageResponse(QString address, QSize requestedSize)
        : m_address(std::move(address))
        , m_requestedSize(requestedSize)
    {
        moveToThread(QCoreApplication::instance()->thread());
        // Queued, so start() runs from the interface thread's event loop and not inside this
        // constructor.
        QMetaObject::invokeMethod(
            this, [this] { start(); }, Qt::QueuedConnection);
    }

    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override { return m_error; }

private:
    void start()
    {
        ServiceRegistry &registry = ServiceRegistry::instance();
        ImageLoader *loader = registry.isRegistered<ImageLoader>()
                                  ? registry.find<ImageLoader>()
                                  : registry.registerImmediate<ImageLoader>();
        const QImage cached = loader->load(m_address);
        if (!cached.isNull()) {
            deliver(cached, QString());
            return;
        }
        // The loader's signals cover every address, so each response picks out its own. With this
        // as context, the connections end when the response is deleted.
        connect(loader, &ImageLoader::loaded, this, [this](const QString &address, const QImage &image) {
            if (address == m_address)
                deliver(image, QString());
        });
        connect(loader, &ImageLoader::failed, this, [this](const QString &address, const QString &error) {
            if (address == m_address)
                deliver(QImage(), error);
        });
    }

    void deliver(const QImage &image, const QString &error)
    {
        // The connections outlast the first answer, and a later load of the same address would
        // otherwise emit finished() twice.
        if (m_done)
            return;
        m_done = true;
        // Scales to cover the requested size without cropping: 400x200 asked for at 100x100
        // becomes 200x100. A null picture skips scaling.
        m_image =
            m_requestedSize.isValid() && !image.isNull()
                ? image.scaled(m_requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                : image;
        m_error = error;
        if (!error.isEmpty())
            Console(QStringLiteral("RemoteImageProvider"))
                .error(QStringLiteral("cannot load a picture: ") + error);
        // Comes last, since the picture and error must be in place before the engine reads them.
        emit finished();
    }

    QString m_address;
    QSize m_requestedSize;
    QImage m_image;
    QString m_error;
    bool m_done = false;
};

} // namespace

QQuickImageResponse *RemoteImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    // The address arrives percent-encoded within the image URL; "a%2Fb" becomes "a/b" before the
    // loader sees it.
    return new RemoteImageResponse(QUrl::fromPercentEncoding(id.toUtf8()), requestedSize);
}

} // namespace vellumo
