/*
 * Picks the capture implementation for the running session and provides the file helpers for
 * captures, which create folders and files with private access through LocalFiles. PNG images are
 * encoded in memory first and then take the same atomic write as other bytes.
 */
#include "CaptureFacility.h"

#include "DisplaySession.h"
#include "NullCaptureFacility.h"
#include "core/LocalFiles.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#if defined(Q_OS_LINUX)
#include "PortalCaptureFacility.h"
#include "X11CaptureFacility.h"
#endif

namespace vellumo {

std::unique_ptr<CaptureFacility> CaptureFacility::create()
{
    // The override comes before detection, so "x11" applies even in a Wayland session. A value
    // that matches no branch is ignored; outside Linux only "null" is compared, and the result is
    // the null facility either way.
    const QByteArray choice = DisplaySession::override("VELLUMO_CAPTURE");
    if (choice == "null")
        return std::make_unique<NullCaptureFacility>();
#if defined(Q_OS_LINUX)
    if (choice == "x11")
        return std::make_unique<X11CaptureFacility>();
    if (choice == "portal")
        return std::make_unique<PortalCaptureFacility>();
    switch (DisplaySession::current()) {
    case DisplaySession::Kind::X11:
        return std::make_unique<X11CaptureFacility>();
    case DisplaySession::Kind::Wayland:
        return std::make_unique<PortalCaptureFacility>();
    case DisplaySession::Kind::Other:
        break;
    }
#endif
    return std::make_unique<NullCaptureFacility>();
}

bool CaptureFacility::makeFolderFor(const QString &path)
{
    // Takes the path of the file, not of the folder: /a/b/c.png creates /a/b.
    return LocalFiles::makeFolder(QFileInfo(path).absolutePath(), LocalFiles::Access::Private);
}

bool CaptureFacility::writePrivately(const QString &path, const QByteArray &bytes, QString *error)
{
    return LocalFiles::writeAtomically(path, bytes, LocalFiles::Access::Private, error);
}

bool CaptureFacility::writePngPrivately(const QImage &image, const QString &path, QString *error)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix to infer it from.
    QImageWriter writer(&buffer, "png");
    // A failure here leaves any existing file at the path untouched. The error pointer must not be
    // null, as both failure branches write through it.
    if (!writer.write(image)) {
        *error = QStringLiteral("cannot encode ") + path + QStringLiteral(": ") + writer.errorString();
        return false;
    }
    if (!writePrivately(path, png, error)) {
        *error = QStringLiteral("cannot write ") + *error;
        return false;
    }
    return true;
}

} // namespace vellumo
