#pragma once

#include "MediaDialogs.h"
#include "core/Console.h"
#include "render/Design.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;

namespace vellumo {

class EditorController;
class PictureResolver;

// Turns the design into a PNG file and delivers it: through the native save dialog (on phones through a
// sheet that shares it or saves it to the gallery), onto the clipboard as a file, or the imported
// original unchanged. Rendering and encoding run on a worker thread while the
// interface keeps turning; `isExporting` is true from the start of an export or copy to its end, on every
// path.
class ExportService : public QObject {
    Q_OBJECT

public:
    ExportService(EditorController *editor, MediaDialogs *dialogs, QObject *parent = nullptr);
    ~ExportService() override;

    using BytesCallback = std::function<void(std::optional<QByteArray> bytes)>;

    // Pixels beyond this are refused like a failed rendering (an ultra export of a huge canvas would
    // otherwise take gigabytes): 16384 x 16384.
    static constexpr qint64 maxExportPixels = 16384LL * 16384LL;

    // The pixel ratio of an export: (100 - media scale + export quality) / 100.
    static double exportPixelRatio(double mediaScale, double qualityPercent);

    // Renders the design as PNG: the whole canvas, or the image group alone on transparency while the
    // background is hidden. Nothing when there is nothing to render or it fails.
    void convert(BytesCallback done);
    void write(BytesCallback done);
    void exportDesign();
    void exportImage(const QByteArray &bytes, const QString &fileName);
    void exportDesktop(const QString &file);
    // The phone delivery of a written working file: the sheet, then the share sheet or the gallery.
    void exportMobile(const QString &file, const QByteArray &bytes);
    void copy();
    void exportOriginalMedia();
    QString generateFileName(const QString &separator = QStringLiteral("-")) const;

    // The export quality in percent (the persisted "pixel-ratio"; 100 when no source is set).
    void setPixelRatioSource(std::function<double()> source) { m_pixelRatio = std::move(source); }
    // The application name for file names (the configuration's display name; "Vellumo" by default).
    void setApplicationNameSource(std::function<QString()> source) { m_applicationName = std::move(source); }
    // Where the background picture of a design comes from when the canvas has not shown it yet.
    void setPictureResolver(PictureResolver *pictures) { m_pictures = pictures; }
    // The local time for file names (tests fix it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // Where working files are written: the application support directory unless set.
    void setWorkingDirectory(const QString &directory) { m_workingDirectory = directory; }
    QString workingDirectory() const;
    // Where copy() puts its file list: the system clipboard unless replaced. Takes ownership of the data
    // and returns what the clipboard now offers, for the log.
    using ClipboardWriter = std::function<QString(QMimeData *data)>;
    void setClipboardWriter(ClipboardWriter writer) { m_clipboardWriter = std::move(writer); }

    static QString writeSystemClipboard(QMimeData *data);

    // The extension of a chosen path without its dots, as the save flow checks it: "" when the name has
    // none (a leading dot alone does not make one).
    static QString extensionOf(const QString &path);

signals:
    // The end of an export, a copy or a save dialog, with the file written (empty when nothing was).
    void exportFinished(const QString &file);

private:
    void renderAndEncode(Design design, double ratio, BytesCallback done);

    EditorController *m_editor;
    MediaDialogs *m_dialogs;
    PictureResolver *m_pictures = nullptr;
    std::function<double()> m_pixelRatio;
    std::function<QString()> m_applicationName;
    std::function<QDateTime()> m_clock;
    QString m_workingDirectory;
    ClipboardWriter m_clipboardWriter;
    // The operations are the editor's; their lines read as its own.
    Console m_console{QStringLiteral("EditorController")};
};

} // namespace vellumo
