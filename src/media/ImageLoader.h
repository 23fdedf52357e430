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
// disk cache in the application's cache directory (a request that fails without an answer or with a
// server error is tried again up to three times, 100 ms apart; a refusal such as 404 is final), local
// files (a path or a file: address) and resources (qrc:/ or :/). Decoding runs off the interface thread;
// recent pictures stay in memory, so asking again is cheap. An address that failed is not fetched again
// until forget(): a canvas that asks for its picture at every frame never turns into a request loop.
// Lives on the interface thread.
class ImageLoader : public QObject {
    Q_OBJECT

public:
    static constexpr int maxRetries = 3;
    static constexpr int retryDelayMs = 100;

    explicit ImageLoader(QObject *parent = nullptr);
    ~ImageLoader() override;

    // The picture at `address` if it is in memory, otherwise a null image.
    QImage cached(const QString &address) const;

    // How far a load may go for a network address: the network, or only the copy stored on this
    // computer (for addresses that came with a file from elsewhere, which must not make the application
    // contact a server the file's author chose).
    enum class Reach { Network, StoredOnly };

    // Starts fetching `address` unless it is in memory, already on its way or failed before; loaded()
    // or failed() follows. Returns the picture at once when it is in memory (and then emits nothing);
    // for an address that failed, a null image and nothing more (failure() says why).
    QImage load(const QString &address, Reach reach = Reach::Network);

    bool isLoading(const QString &address) const { return m_pending.contains(address); }
    // Why the last load of `address` failed; empty when it did not.
    QString failure(const QString &address) const { return m_failed.value(address).error; }
    // Lets a failed address be fetched again (the user asked for it once more).
    void forget(const QString &address) { m_failed.remove(address); }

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
    QHash<QString, Reach> m_pending; // the loads on their way, and how far each may go
    struct Failure {
        QString error;
        Reach reach = Reach::Network;
    };
    // Addresses that failed; one that failed only for its stored copy may still be fetched when the
    // user asks for it.
    QHash<QString, Failure> m_failed;
};

} // namespace vellumo
