#pragma once

#include "core/Console.h"
#include "platform/CaptureFacility.h"

#include <QDBusConnection>
#include <QSize>

#include <optional>

namespace vellumo {

// Screen capture on Wayland, where a client cannot read the screen: the desktop portal's Screenshot
// method. Region and window modes ask for the portal's interactive dialog (the desktop lets the user pick
// an area or a window there); the screen mode asks for a plain full-screen shot. The portal's file is
// copied to the requested path as PNG and left where the portal put it.
class PortalCaptureFacility final : public CaptureFacility {
    Q_OBJECT
public:
    explicit PortalCaptureFacility(QObject *parent = nullptr);
    // For tests: a given bus instead of the session bus.
    explicit PortalCaptureFacility(const QDBusConnection &bus, QObject *parent = nullptr);

    void capture(ScreenshotMode mode, const QString &path, Done done) override;

    // Writes the image file `source` to `path` as PNG: a PNG is copied byte for byte, anything else is
    // decoded and encoded. The pixel size on success, nothing (and `error` set) on failure.
    static std::optional<QSize> storeAsPng(const QString &source, const QString &path, QString *error);
    // Whether a failed portal call means the desktop has no screenshot portal at all.
    static bool isMissingPortal(const QString &error);

private:
    Console m_console{QStringLiteral("PortalCaptureFacility")};
    QDBusConnection m_bus;
};

} // namespace vellumo
