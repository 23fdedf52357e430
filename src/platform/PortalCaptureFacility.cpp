/*
 * Takes screenshots by asking the desktop's screenshot portal over D-Bus and storing the picture
 * it returns as a PNG at the path the caller chose. capture() prepares the folder and sends the
 * request; the rest happens in the answer callback, which tests the error text, then the response
 * code, then the returned address, before storeAsPng() writes the file. Each branch there calls
 * done once and returns, so a new branch has to do the same. The caller learns the outcome only
 * through done.
 */
#include "PortalCaptureFacility.h"

#include "PortalRequest.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QUrl>

namespace vellumo {

PortalCaptureFacility::PortalCaptureFacility(QObject *parent)
    : PortalCaptureFacility(QDBusConnection::sessionBus(), parent)
{
}

PortalCaptureFacility::PortalCaptureFacility(const QDBusConnection &bus, QObject *parent)
    : CaptureFacility(parent)
    , m_bus(bus)
{
}

// Expects the D-Bus error name at the very start of the text, since only prefixes are compared:
// "org.freedesktop.DBus.Error.ServiceUnknown: ..." matches, the same name later in a sentence does
// not.
bool PortalCaptureFacility::isMissingPortal(const QString &error)
{
    // No session bus, no portal on it, or a portal without the Screenshot interface.
    for (const char *name :
         {"no session bus", "org.freedesktop.DBus.Error.ServiceUnknown",
          "org.freedesktop.DBus.Error.NameHasNoOwner", "org.freedesktop.DBus.Error.UnknownMethod",
          "org.freedesktop.DBus.Error.UnknownInterface", "org.freedesktop.DBus.Error.UnknownObject"}) {
        if (error.startsWith(QLatin1String(name)))
            return true;
    }
    return false;
}

// Returns the picture's size in pixels, or nothing with the reason in error, which must not be
// null because the failure paths write through it.
std::optional<QSize> PortalCaptureFacility::storeAsPng(const QString &source, const QString &path,
                                                       QString *error)
{
    QImageReader reader(source);
    // Empty when no image plugin can read the file; such a file goes on to read() below, which
    // supplies the error text.
    const QByteArray format = reader.format();
    if (format == "png") {
        // Copied byte for byte, but as a file of the user's own: the portal's may be readable by all.
        const QSize size = reader.size();
        // The size comes from the reader without decoding the picture. An invalid one ends the
        // condition before path is written.
        QFile file(source);
        QString writeError;
        if (size.isValid() && file.open(QIODevice::ReadOnly) &&
            writePrivately(path, file.readAll(), &writeError))
            return size;
        *error = QStringLiteral("cannot copy ") + source + QStringLiteral(" to ") + path;
        return std::nullopt;
    }
    // Other formats are decoded and encoded again as PNG, so the result is a PNG whatever the
    // portal delivered.
    const QImage image = reader.read();
    if (image.isNull()) {
        *error = QStringLiteral("cannot read ") + source + QStringLiteral(": ") + reader.errorString();
        return std::nullopt;
    }
    if (!writePngPrivately(image, path, error))
        return std::nullopt;
    return image.size();
}

void PortalCaptureFacility::capture(ScreenshotMode mode, const QString &path, Done done)
{
    if (!makeFolderFor(path)) {
        // Queued so that done runs from the event loop after capture() has returned, as it would
        // with a portal answer. With this object as context, the call is dropped if the object is
        // destroyed first.
        QMetaObject::invokeMethod(
            this,
            [done, path] {
                done(CaptureResult::failed(QStringLiteral("cannot make the folder of ") + path));
            },
            Qt::QueuedConnection);
        return;
    }
    // The portal is told only this flag, not the mode: Screen is taken without a dialog, while for
    // every other mode the user picks in the portal's own dialog.
    const bool interactive = mode != ScreenshotMode::Screen;
    m_console.debug(QStringLiteral("asking the portal for a screenshot (%1, interactive: %2)")
                        .arg(capture::screenshotModeName(mode),
                             interactive ? QStringLiteral("true") : QStringLiteral("false")));
    const QVariantMap options{{QStringLiteral("interactive"), interactive}, {QStringLiteral("modal"), true}};
    // The parent window identifier is left empty: Wayland would need an exported xdg-foreign handle,
    // and the dialog works without one.
    PortalRequest::start(
        m_bus, QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"), {QString()},
        options, this, [this, path, done, interactive](const PortalRequest::Answer &answer) {
            if (!answer.error.isEmpty()) {
                m_console.error(QStringLiteral("screenshot portal: ") + answer.error);
                // Stays None for errors that are neither a missing portal nor a denied access,
                // such as a D-Bus timeout; the text alone then tells the cause.
                CaptureResult::Problem problem = CaptureResult::Problem::None;
                if (isMissingPortal(answer.error))
                    problem = CaptureResult::Problem::Unavailable;
                else if (answer.error.startsWith(QLatin1String("org.freedesktop.DBus.Error.AccessDenied")))
                    problem = CaptureResult::Problem::Refused;
                done(CaptureResult::failed(answer.error, problem));
                return;
            }
            // Code 1 is the portal's answer for a cancelled request, so it counts as cancelled
            // even without a dialog. It must be tested before the branches for other nonzero
            // codes.
            if (answer.code == 1) {
                done(CaptureResult::cancelled());
                return;
            }
            if (answer.code != 0 && interactive) {
                // The wlroots back end ends with 2 when the user leaves its picker (Escape in slurp):
                // after an interactive capture that is the user's choice, not the desktop's refusal.
                m_console.info(QStringLiteral("the screenshot portal's picker ended without a picture (%1)")
                                   .arg(answer.code));
                done(CaptureResult::cancelled());
                return;
            }
            if (answer.code != 0) {
                const QString reason = QStringLiteral("the screenshot portal ended with %1").arg(answer.code);
                m_console.error(reason);
                // 2 without any dialog: the desktop refused.
                done(CaptureResult::failed(reason, CaptureResult::Problem::Refused));
                return;
            }
            // A missing "uri" gives an empty address, which is not a local file and so fails
            // below.
            const QUrl uri(answer.results.value(QStringLiteral("uri")).toString());
            if (!uri.isLocalFile()) {
                const QString reason =
                    QStringLiteral("the screenshot portal gave no local file: ") + uri.toString();
                m_console.error(reason);
                done(CaptureResult::failed(reason));
                return;
            }
            m_console.debug(QStringLiteral("the portal's file: ") + uri.toLocalFile());
            QString error;
            const std::optional<QSize> size = storeAsPng(uri.toLocalFile(), path, &error);
            if (!size) {
                m_console.error(error);
                done(CaptureResult::failed(error));
                return;
            }
            done(CaptureResult::captured(path, size->width(), size->height()));
        });
}

} // namespace vellumo
