#pragma once

#include <QQuickAsyncImageProvider>

namespace vellumo {

// Pictures by network address for QML ("image://remote/<percent-encoded address>"), fetched through the
// shared ImageLoader, so they come from its disk cache when they have been seen before and work offline
// then. RemoteImage uses it for http and https addresses.
class RemoteImageProvider : public QQuickAsyncImageProvider {
public:
    static constexpr const char *id = "remote";

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
};

} // namespace vellumo
