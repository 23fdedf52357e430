#pragma once

#include "core/Console.h"
#include "platform/UrlSchemeRegistrar.h"

#include <QObject>
#include <QString>

#include <memory>

namespace vellumo {

class SupabaseAuthService;

// The incoming-link duties of the application service while the sign-in panel is open: subscribe to the
// links the operating system opens the application with and hand those for the return address to the
// sign-in, and (Windows, Linux) register the return scheme with the desktop. Its console is AppService's,
// as the log lines belong to that service.
class DeepLinks : public QObject {
    Q_OBJECT
public:
    // auth: the sign-in service; the registry's when null. registrar: the platform's when null.
    explicit DeepLinks(SupabaseAuthService *auth = nullptr,
                       std::unique_ptr<UrlSchemeRegistrar> registrar = nullptr, QObject *parent = nullptr);
    ~DeepLinks() override;

    // Takes links without the panel's part (no scheme registration, no log line): the application does
    // this from its first frame on, so a start from the e-mail link signs in without the panel.
    void listen();
    void init();
    void deinit();
    bool isSubscribed() const { return m_subscribed; }

    // What happens to one link: logged without its fragment, then given to the sign-in when it is for the
    // return address; any other link is dropped.
    void handle(const QString &link);

private:
    SupabaseAuthService *auth() const;
    void registerScheme();

    SupabaseAuthService *m_auth;
    std::unique_ptr<UrlSchemeRegistrar> m_registrar;
    bool m_subscribed = false;
    Console m_console{QStringLiteral("AppService")};
};

} // namespace vellumo
