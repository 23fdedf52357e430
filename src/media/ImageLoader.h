#pragma once

#include "core/Console.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace vellumo {

// Fetches pictures by address and hands them over decoded: http and https through the network with a
// disk cache in the application's cache directory (a failed request is tried again up to three times,
// 100 ms apart), local files (a path or a file: address) and resources (qrc:/ or :/). Decoding runs off
// the interface thread; recent pictures stay in memory, so asking again is cheap. Lives on the
// interface thread.
class ImageLoader : public QObject {
    Q_OBJECT

public:
    static constexpr int maxRetries = 3;
    static constexpr int retryDelayMs = 100;

    explicit ImageLoader(QObject *parent = nullptr);
    ~ImageLoader() override;

    // The picture at `address` if it is in memory, otherwise a null image.
    QImage cached(const QString &address) const;

    // Starts fetching `address` unless it is in memory or already on its way; loaded() or failed()
    // follows. Returns the picture at once when it is in memory (and then emits nothing).
    QImage load(const QString &address);

    bool isLoading(const QString &address) const { return m_pending.contains(address); }

    // Where the disk cache lives.
    static QString cacheDirectory();

signals:
    void loaded(const QString &address, const QImage &image);
    void failed(const QString &address, const QString &error);

private:
    enum class Kind { Network, File, Resource, Unsupported };
    static Kind kindOf(const QString &address);
    static QString localPath(const QString &address);

    void request(const QString &address, int attempt);
    void finished(QNetworkReply *reply, const QString &address, int attempt);
    void decode(const QString &address, QByteArray bytes, const QString &path);
    void deliver(const QString &address, const QImage &image, const QString &error);

    Console m_console{QStringLiteral("ImageLoader")};
    QNetworkAccessManager *m_network = nullptr;
    QCache<QString, QImage> m_memory;
    QHash<QString, int> m_pending; // address -> attempts made
};

} // namespace vellumo
