/*
 * Answers an image id of the form generation/index without blocking: the provider parses the id,
 * takes the future of that generation's whole preview list from the store, and hands it to a
 * Response. The Response waits for the future, picks its one image, scales it if a size was asked
 * for, and emits finished(). A malformed id takes the same path with an already finished empty
 * list, so it ends as an error text.
 */
#include "FilterThumbnailProvider.h"

#include <QFutureWatcher>
#include <QQuickTextureFactory>

namespace vellumo {

namespace {

// Waits for its generation's previews through a watcher that lives in the provider's thread, so a
// response that is dropped before the worker finishes simply disconnects.
class Response : public QQuickImageResponse {
public:
    Response(const QFuture<QList<QImage>> &future, int index, const QSize &requestedSize)
        : m_index(index)
        , m_requestedSize(requestedSize)
    {
        // Connected before setFuture(), so that the signal of a future that is already finished is
        // not lost.
        QObject::connect(&m_watcher, &QFutureWatcher<QList<QImage>>::finished, this, [this] { take(); });
        m_watcher.setFuture(future);
    }

    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }

    QString errorString() const override { return m_error; }

private:
    void take()
    {
        const QFuture<QList<QImage>> future = m_watcher.future();
        // A cancelled future can finish without a result, and result() needs one; the empty list
        // leads to the error branch.
        const QList<QImage> images = future.resultCount() > 0 ? future.result() : QList<QImage>();
        if (m_index < 0 || m_index >= images.size()) {
            m_error = QStringLiteral("no preview %1").arg(m_index);
        } else {
            m_image = images.at(m_index);
            // Expanding covers the requested size instead of fitting inside it: a 200 x 100
            // preview asked for at 50 x 50 becomes 100 x 50.
            if (m_requestedSize.isValid() && !m_requestedSize.isEmpty())
                m_image =
                    m_image.scaled(m_requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        }
        emit finished();
    }

    QFutureWatcher<QList<QImage>> m_watcher;
    int m_index;
    QSize m_requestedSize;
    QImage m_image;
    QString m_error;
};

} // namespace

FilterThumbnailProvider::FilterThumbnailProvider(std::shared_ptr<FilterThumbnails::Store> store)
    : m_store(std::move(store))
{
}

QQuickImageResponse *FilterThumbnailProvider::requestImageResponse(const QString &id,
                                                                   const QSize &requestedSize)
{
    bool generationOk = false;
    bool indexOk = false;
    const int generation = id.section(QLatin1Char('/'), 0, 0).toInt(&generationOk);
    const int index = id.section(QLatin1Char('/'), 1, 1).toInt(&indexOk);
    const QFuture<QList<QImage>> future = generationOk && indexOk
                                              ? m_store->thumbnails(generation)
                                              : QtFuture::makeReadyFuture(QList<QImage>());
    return new Response(future, indexOk ? index : -1, requestedSize);
}

} // namespace vellumo
