#pragma once

#include <QByteArray>
#include <QString>

namespace vellumo {

// Reading and writing the files a user names, with the operating system's own rules rather than Qt's:
// a name is bytes (not always valid UTF-8), only regular files are read, a read is bounded by what it
// actually reads (a device reports size 0 and never ends), and a failed write says the system's reason
// ("No space left on device"). Files that hold the user's own data for the application (captures, the
// working export copy) are made readable by their owner only.
class LocalFiles {
public:
    // Who may read what is created: Shared follows the umask (0666 files, 0777 folders, as any program's
    // output), Private is the owner only (0600 files, 0700 folders).
    enum class Access { Shared, Private };

    // File names as bytes inside a QString: valid UTF-8 decodes as usual, every other byte b becomes the
    // lone surrogate U+DC00 + b, and toNative turns them back, so any name the system gives round-trips.
    static QString fromNative(const QByteArray &name);
    static QByteArray toNative(const QString &name);

    // The whole content of a regular file (links followed), at most maxBytes; false with the reason in
    // error for anything else: missing, a device, a pipe, a directory, or more bytes than allowed. Never
    // blocks on a pipe.
    static bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error);

    // Writes bytes to path through a temporary file beside it that is synced and renamed into place, so
    // that the file is either the old one or the complete new one. A target that exists and is not a
    // regular file (a device, a pipe, a directory) is refused, never replaced; a link is written through
    // to the file it names. error holds the system's reason.
    static bool writeAtomically(const QString &path, const QByteArray &bytes, Access access, QString *error);

    // The mode a Shared file gets when it is made: 0666 without the bits of the process's umask.
    static unsigned sharedFileMode();

    // Removes the temporary files writeAtomically() leaves when its process is killed mid-write
    // ("NAME.part-PID-N" beside NAME): only those whose process is gone, or whose PID now belongs to a
    // process that started after the file was last written. For one target (the next write to it does
    // this), or for every target in a folder (the application's own folders at start). Returns how
    // many were removed.
    static int removeStaleTemporaries(const QString &target);
    static int removeStaleTemporariesIn(const QString &folder);

    // Makes an existing folder of this user's the owner's only (0700); true when it is.
    static bool restrictFolder(const QString &path);

    // Makes the folder and its missing parents; folders made for Private are 0700 (existing ones keep
    // their mode).
    static bool makeFolder(const QString &path, Access access, QString *error = nullptr);
};

} // namespace vellumo
