#pragma once

#include <QFuture>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QStringList>

#include <memory>

namespace vellumo {

class EditorController;

// The previews of the filter strip: one small copy of the current image (or of the shipped sample
// picture while there is none), drawn once through each filter's matrix. The work runs on a worker
// thread whenever the image changes; each image gets a new generation number, and the pictures of a
// generation are asked for by the strip's image provider from its own thread.
class FilterThumbnails : public QObject {
    Q_OBJECT
    Q_PROPERTY(int generation READ generation NOTIFY generationChanged FINAL)
    Q_PROPERTY(QStringList names READ names CONSTANT FINAL)

public:
    // Twice the largest tile (80 x 50), so the tiles stay sharp on high-density screens.
    static constexpr QSize thumbnailSize{160, 100};
    // The picture shown before anything is imported.
    static QString samplePath();

    // What the provider reads: thread-safe, and kept alive by the provider after this object is gone.
    class Store {
    public:
        // The 43 pictures of `generation`, in the order of the filter list; a finished future holding
        // nothing when the generation is not (or no longer) known.
        QFuture<QList<QImage>> thumbnails(int generation) const;
        void put(int generation, const QFuture<QList<QImage>> &future);

    private:
        mutable QMutex m_mutex;
        int m_generation = -1;
        QFuture<QList<QImage>> m_future;
    };

    explicit FilterThumbnails(EditorController *editor, QObject *parent = nullptr);

    int generation() const { return m_generation; }
    // The filters' names, in the order of the strip.
    QStringList names() const;
    std::shared_ptr<Store> store() const { return m_store; }

    // A copy of `image` scaled down, keeping its aspect ratio, to the smallest size that covers `box`
    // (never scaled up).
    static QImage coverDownscale(const QImage &image, const QSize &box);
    // Every filter applied to one small picture, in the order of the filter list.
    static QList<QImage> filtered(const QImage &small);
    // Decodes `bytes` (or loads the sample when empty) at thumbnail size and filters it.
    static QList<QImage> make(const QByteArray &bytes);
    // The same from a picture that is already decoded (an import hands the editor its decoded image).
    static QList<QImage> makeFrom(const QImage &image);

signals:
    void generationChanged();

private:
    void restart();

    EditorController *m_editor;
    std::shared_ptr<Store> m_store = std::make_shared<Store>();
    int m_generation = 0;
};

} // namespace vellumo
