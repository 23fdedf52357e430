#pragma once

#include <QByteArray>
#include <QString>

namespace vellumo {

// Moving a finished export to the place the user chose.
class FileUtils {
public:
    // Renames `file` to `path` (replacing what is there). When the rename fails because the two lie on
    // different file systems, copies the file to `path` — written beside it under a temporary name,
    // flushed to disk and then renamed into place — and only then deletes the original. Any other
    // failure is returned as it is. Returns true on success; otherwise `error` holds the reason and the
    // original is untouched. The destination is a place the user chose: the file there gets the mode
    // that place's new files get (the umask's), or keeps the mode of the file it replaces, whatever the
    // private mode of the working copy was.
    static bool move(const QString &file, const QString &path, QString *error = nullptr);

    // The whole content of a picture file the user chose, dropped or copied. Files above `maxBytes` are
    // refused (no picture within the decoder's pixel budget is that large), so a stray video does not
    // fill the memory. Only a regular file is read (links followed): a device or a pipe would never end
    // or never start, and the limit holds for what is read, not for the size the file claims. Returns
    // false with `error` set when the file cannot be read. May take long: not for the interface thread.
    static constexpr qint64 maxPictureFileBytes = 512LL << 20;
    static bool readFile(const QString &path, QByteArray *bytes, QString *error = nullptr,
                         qint64 maxBytes = maxPictureFileBytes);
    // What can be told about a file without reading it, so that the interface refuses it at once:
    // missing, not a regular file, or larger than `maxBytes`. False with the reason in `error`.
    static bool checkReadable(const QString &path, QString *error = nullptr,
                              qint64 maxBytes = maxPictureFileBytes);

private:
    static bool moveKeepingMode(const QString &file, const QString &path, QString *error);

public:
    // The copy half of move(), also used on its own by tests of the cross-device path.
    static bool copyDurably(const QString &file, const QString &path, QString *error = nullptr);
};

} // namespace vellumo
