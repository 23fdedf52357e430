#pragma once

#include <QString>
#include <QUrl>

namespace vellumo {

// The rules every back-end address shares: which addresses may carry a key or a token, and how a call's
// path is put below the configured address.
namespace ServiceAddress {

// HTTPS, or plain HTTP to this machine (test back ends): keys and tokens never travel unencrypted over
// a network.
bool carriesSecretsSafely(const QUrl &url);

// base with path appended to base's own path ("https://host/v1/" + "photos" -> "https://host/v1/photos").
QUrl below(const QUrl &base, const QString &path);

} // namespace ServiceAddress

} // namespace vellumo
