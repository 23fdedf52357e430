#pragma once

#include "core/Console.h"
#include "core/Service.h"

#include <QObject>

namespace vellumo {

// Whether the machine has a network: what the system's network information says (NetworkManager on
// Linux), followed from the first lookup on. Without a backend nothing is known and the flag stays true,
// so a feature never refuses to try the network because of a missing probe.
class ConnectivityService : public QObject, public Service {
    Q_OBJECT
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged FINAL)

public:
    explicit ConnectivityService(QObject *parent = nullptr);

    static ConnectivityService *to();

    void onInit() override;

    bool connected() const { return m_connected; }
    // What the probe reports: true unless it says there is no network at all.
    void setReachable(bool reachable);

signals:
    void connectedChanged();

private:
    Console m_console{QStringLiteral("ConnectivityService")};
    bool m_connected = true;
};

} // namespace vellumo
