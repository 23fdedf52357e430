#pragma once

#include "ClipboardAccess.h"
#include "MediaDialogs.h"
#include "core/Console.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace vellumo {

class EditorController;
class PictureResolver;

// Every way an image comes into the editor, ending in decodeMedia: the file dialog, the clipboard, a
// dropped file, the demo; plus the automatic background (the palette gradient or the first built-in
// photo) and the uploaded background picture. Decoding and the palette run on worker threads; every
// change of the design happens on the interface thread.
class ImportService : public QObject {
    Q_OBJECT

public:
    ImportService(EditorController *editor, MediaDialogs *dialogs, QObject *parent = nullptr);

    using BytesCallback = std::function<void(std::optional<QByteArray> bytes)>;
    using DoneCallback = std::function<void(bool ok)>;

    void decodeMedia(const QByteArray &bytes, DoneCallback done = {});
    void pickImage(BytesCallback done);
    void importMedia();
    void paste();
    void droppedImage(const QList<QUrl> &files);
    void autoBackground();
    // done runs once the outcome is in the design (or there was none to apply).
    void generateGradientBackground(std::function<void()> done = {});
    void importBackground();
    void importDemo(DoneCallback done = {});

    // The drawing layer's reset, called at every import; installed by the annotations controller.
    void setAnnotationReset(std::function<void()> reset) { m_annotationReset = std::move(reset); }
    // How long the palette may take before the automatic gradient gives up (15 seconds).
    void setPaletteTimeout(std::chrono::milliseconds timeout) { m_paletteTimeout = timeout; }
    // What computes the palette on the worker thread: PaletteGenerator::colors unless replaced (tests).
    using PaletteFunction = std::function<QList<QColor>(const QImage &image)>;
    void setPaletteFunction(PaletteFunction palette) { m_palette = std::move(palette); }
    // Where paste() reads from: the system clipboard unless replaced (tests).
    using ClipboardReader = std::function<ClipboardAccess::Read()>;
    void setClipboardReader(ClipboardReader reader) { m_clipboardReader = std::move(reader); }

    static ClipboardAccess::Read readSystemClipboard();

    // The pure half of decodeMedia, safe on any thread: the decoded picture (premultiplied, for the
    // renderer) and the frame colour sampled from it, or the decoder's error.
    struct Decoded {
        QImage image;
        QColor borderColor;
        QString error;
        bool outOfMemory = false; // the error is that memory ran out
    };
    static Decoded decode(const QByteArray &bytes);
    // What an import writes into the design for a decoded picture, before its background is settled:
    // media, frame colour, no quarter turns, no device frame, the canvas as wide as the image and three
    // quarters of that high. The command line builds its designs with the same steps.
    static void applyMedia(EditorController *editor, const QByteArray &bytes, const Decoded &decoded);

    // Where an uploaded background's decoded picture is handed (it is decoded once, to check it).
    void setPictureResolver(PictureResolver *pictures) { m_pictures = pictures; }

signals:
    // Emitted after every decodeMedia, with whether it succeeded; lets tests and the command line wait.
    void decodeFinished(bool ok);

private:
    // A file the user handed over (chosen, dropped, copied): what is no picture file (missing, a device,
    // a pipe, a folder, too large) is refused at once; the rest is read on a worker thread. done runs on
    // the interface thread with the bytes, or nothing and the reason.
    using ReadCallback = std::function<void(std::optional<QByteArray> bytes, const QString &error)>;
    void readHandedFile(const QString &path, ReadCallback done);
    void pasted(const QByteArray &bytes, const QString &source);
    void applyDecoded(const QByteArray &bytes, const Decoded &decoded);
    void decodeFailed(const QString &error);
    void dropUnreadable(const QString &detail);

    EditorController *m_editor;
    PictureResolver *m_pictures = nullptr;
    MediaDialogs *m_dialogs;
    std::function<void()> m_annotationReset;
    std::chrono::milliseconds m_paletteTimeout{15000};
    PaletteFunction m_palette;
    ClipboardReader m_clipboardReader;
    Console m_console{QStringLiteral("EditorController")};
};

} // namespace vellumo
