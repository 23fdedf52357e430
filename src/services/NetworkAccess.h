#pragma once

class QNetworkAccessManager;

namespace vellumo {

// The one QNetworkAccessManager the services share, made on first use on the interface thread and
// owned by the application object.
class NetworkAccess {
public:
    static QNetworkAccessManager *shared();
};

} // namespace vellumo
