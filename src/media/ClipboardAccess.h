#pragma once

#include <QByteArray>
#include <QString>

class QMimeData;

namespace vellumo {

// How pictures come off the clipboard and how an export goes onto it. Pure functions over QMimeData, so
// they are tested without a display; MediaController applies them to the system clipboard.
class ClipboardAccess {
public:
    struct Read {
        QByteArray bytes; // encoded picture bytes; empty when there is none
        QString source;   // the format or file it came from, for the log
        QString error;    // what was on the clipboard cannot be a picture
        // A copied local file, to be read by the caller off the interface thread: it may be large, or a
        // device or a pipe that a read would never finish.
        QString file;
    };

    // The picture on the clipboard as encoded bytes: encoded image data as offered (PNG first; data that
    // no decoder recognises is passed over), else a
    // picture only Qt can convert (encoded as PNG here), else the first local file of a file list
    // ("text/uri-list" or "x-special/gnome-copied-files", as file managers put a copied file), named in
    // `file` and not read.
    static Read readImage(const QMimeData *data);

    // One PNG file as a file list ("text/uri-list" and "x-special/gnome-copied-files"), so that pasting
    // into a file manager or a chat inserts the file, with its PNG data alongside as "image/png" (read
    // from the file when asked for) for applications that paste pictures. The caller owns the result
    // until it hands it to the clipboard.
    static QMimeData *fileList(const QString &path);
};

} // namespace vellumo
