#include "FileUtils.h"

#include "core/LocalFiles.h"

#include <QFile>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace vellumo {

namespace {
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}
} // namespace

bool FileUtils::readFile(const QString &path, QByteArray *bytes, QString *error, qint64 maxBytes)
{
    QString why;
    if (!LocalFiles::readRegularFile(path, maxBytes, bytes, &why)) {
        setError(error, why);
        return false;
    }
    return true;
}

bool FileUtils::checkReadable(const QString &path, QString *error, qint64 maxBytes)
{
    // stat, not open: it never waits for a pipe's writer, and it follows links as the read will.
    struct stat st {};
    if (::stat(LocalFiles::toNative(path).constData(), &st) != 0) {
        setError(error, path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        setError(error, path + QStringLiteral(": is a folder, not a file"));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        setError(error, path + QStringLiteral(": not a regular file"));
        return false;
    }
    if (qint64(st.st_size) > maxBytes) {
        setError(error, path + QStringLiteral(": the file is too large (%1 bytes)").arg(qint64(st.st_size)));
        return false;
    }
    return true;
}

bool FileUtils::copyDurably(const QString &file, const QString &path, QString *error)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        setError(error, source.errorString());
        return false;
    }
    // QSaveFile writes a temporary file next to the target, flushes it to disk on commit and renames it
    // into place, so the target is either the complete copy or not there at all.
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly)) {
        setError(error, target.errorString());
        return false;
    }
    constexpr qint64 chunk = 1 << 20;
    while (!source.atEnd()) {
        const QByteArray data = source.read(chunk);
        if (data.isEmpty() && source.error() != QFileDevice::NoError) {
            setError(error, source.errorString());
            target.cancelWriting();
            return false;
        }
        if (target.write(data) != data.size()) {
            setError(error, target.errorString());
            target.cancelWriting();
            return false;
        }
    }
    if (!target.commit()) {
        setError(error, target.errorString());
        return false;
    }
    return true;
}

namespace {
// The mode the moved file is to have: that of the file it replaces, else the umask's.
mode_t destinationMode(const QString &path)
{
    struct stat st {};
    if (::stat(LocalFiles::toNative(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return mode_t(LocalFiles::sharedFileMode());
}
} // namespace

bool FileUtils::move(const QString &file, const QString &path, QString *error)
{
    const mode_t mode = destinationMode(path);
    const bool moved = moveKeepingMode(file, path, error);
    if (moved)
        ::chmod(LocalFiles::toNative(path).constData(), mode);
    return moved;
}

bool FileUtils::moveKeepingMode(const QString &file, const QString &path, QString *error)
{
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(file).toStdString()),
                            std::filesystem::path(QFile::encodeName(path).toStdString()), code);
    if (!code)
        return true;
    // Not only across file systems: a rename can be refused where a copy still works (a folder that
    // lets nothing be taken out of it, a file system without rename). The copy decides; when it fails
    // too, both reasons are told.
    const QString renameError = QString::fromStdString(code.message());
    QString copyError;
    if (!copyDurably(file, path, &copyError)) {
        setError(error, QStringLiteral("rename: %1; copy: %2").arg(renameError, copyError));
        return false;
    }
    if (!QFile::remove(file)) {
        // The copy is complete; a working file left behind is only clutter.
        setError(error, QStringLiteral("copied, but the original could not be removed"));
    }
    return true;
}

} // namespace vellumo
