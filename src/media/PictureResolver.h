#pragma once

#include "core/Console.h"
#include "render/Design.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

namespace vellumo {

class EditorController;
class ImageLoader;

// Where the background picture a design names becomes pixels, for the canvas, the export and the command
// line alike: an uploaded picture from its bytes through ImageDecoder (its pixel budget and its checks of
// lying chunks and bombs), off the interface thread and once per picture; a photo by address through the
// application's one ImageLoader. (The imported image itself arrives decoded with its import.)
//
// Made with the media layer at start-up; it answers the design state's picture requests, and an
// arriving picture makes the design state announce a change, so the canvas draws it.
class PictureResolver : public QObject {
    Q_OBJECT

public:
    PictureResolver(EditorController *editor, ImageLoader *loader, QObject *parent = nullptr);
    ~PictureResolver() override;

    // A picture decoded elsewhere for these bytes (an upload is decoded once to check it): kept, so it
    // is not decoded a second time.
    void adopt(const QByteArray &bytes, const QImage &image);

    // The background picture of the design now: null when there is none, or while it is on its way
    // (arrived() follows) or after it failed.
    QImage background(const Design &design);

    // The design with its background picture, for an export: at once when it is ready, otherwise when
    // it arrives or fails (then without it, and the error says why). Runs `done` on this object's thread.
    using Done = std::function<void(Design design, const QString &error)>;
    void resolve(Design design, Done done);

    // The same on the calling thread, for the command line: bytes through the decoder, built-in photos
    // from the resources. A photo from the network is not fetched there: false, with the reason.
    static bool resolveHere(Design &design, QString *error);

    // Whether the design shows a background picture at all (a file or a photo by address).
    static bool wantsPicture(const Design &design);

    // The address came with a file from elsewhere (a project or a preset): it is shown from the copy
    // stored on this computer, and never fetched unless the user chooses the photo themselves.
    void fromElsewhere(const QString &address);

signals:
    // The picture of the current request arrived or failed.
    void arrived();
    // The background picture at the address could not be had: once per address.
    void unavailable(const QString &address, const QString &error);

private:
    QImage fromBytes(const QByteArray &bytes);
    void bytesDecoded(const QByteArray &bytes, const QImage &image, const QString &error);
    void addressDone(const QString &address, const QImage &image, const QString &error);
    void finishWaiting();

    Console m_console{QStringLiteral("PictureResolver")};
    EditorController *m_editor = nullptr;
    QPointer<ImageLoader> m_loader; // the registry's; it may be cleared before us in tests
    // The uploaded picture last asked for: its bytes, and the picture or the reason it has none.
    QByteArray m_bytes;
    QImage m_decoded;
    QString m_decodeError;
    bool m_decoding = false;
    QString m_address;          // the photo by address last asked for
    QSet<QString> m_storedOnly; // addresses from files (fromElsewhere)
    QSet<QString> m_reported;   // addresses whose failure was told
    struct Waiting {
        Design design;
        Done done;
    };
    QList<Waiting> m_waiting; // exports waiting for their picture
};

} // namespace vellumo
