#include "ClipboardAccess.h"

#include "FileUtils.h"
#include "PngWriter.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>
#include <QVariant>

#include <utility>

namespace vellumo {

namespace {

// Encoded formats taken as they are, most faithful first.
const char *const imageFormats[] = {"image/png", "image/webp", "image/jpeg",
                                    "image/gif", "image/bmp",  "image/tiff"};

QList<QUrl> copiedFiles(const QMimeData *data)
{
    QList<QUrl> urls = data->urls();
    if (urls.isEmpty() && data->hasFormat(QStringLiteral("x-special/gnome-copied-files"))) {
        // "copy" or "cut" on the first line, then one address per line.
        const QList<QByteArray> lines =
            data->data(QStringLiteral("x-special/gnome-copied-files")).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            if (!line.isEmpty())
                urls.append(QUrl::fromEncoded(line));
        }
    }
    return urls;
}

// Whether the bytes start like a picture a decoder knows. Right after another program takes the
// clipboard, X can still list the previous owner's formats while handing out the new owner's data, so
// "image/png" may carry a file list or text; such bytes must not hide the file the user copied.
bool looksLikePicture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).canRead();
}

} // namespace

ClipboardAccess::Read ClipboardAccess::readImage(const QMimeData *data)
{
    Read read;
    if (!data)
        return read;
    for (const char *format : imageFormats) {
        const QString mime = QString::fromLatin1(format);
        if (data->hasFormat(mime)) {
            const QByteArray bytes = data->data(mime);
            if (!bytes.isEmpty() && looksLikePicture(bytes)) {
                read.bytes = bytes;
                read.source = mime;
                return read;
            }
        }
    }
    const QList<QUrl> urls = copiedFiles(data);
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        read.source = url.toLocalFile();
        read.file = read.source;
        return read;
    }
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull()) {
            read.bytes = PngWriter::encode(image);
            read.source = QStringLiteral("image data");
        }
    }
    return read;
}

namespace {

// The PNG data of a copied file, read from the file when an application asks for it: the clipboard keeps
// its data for as long as nothing else is copied, and a large export's bytes would stay in memory all
// that time.
class CopiedFileData : public QMimeData {
public:
    explicit CopiedFileData(QString path)
        : m_path(std::move(path))
    {
    }
    QStringList formats() const override { return QMimeData::formats() << QStringLiteral("image/png"); }
    bool hasFormat(const QString &type) const override
    {
        return type == QLatin1String("image/png") || QMimeData::hasFormat(type);
    }

protected:
    QVariant retrieveData(const QString &type, QMetaType preferred) const override
    {
        if (type != QLatin1String("image/png"))
            return QMimeData::retrieveData(type, preferred);
        QByteArray bytes;
        if (!FileUtils::readFile(m_path, &bytes))
            return {};
        return bytes;
    }

private:
    QString m_path;
};

} // namespace

QMimeData *ClipboardAccess::fileList(const QString &path)
{
    QMimeData *data = new CopiedFileData(path);
    const QUrl url = QUrl::fromLocalFile(path);
    data->setUrls({url});
    data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());
    return data;
}

} // namespace vellumo
