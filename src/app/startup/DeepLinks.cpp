/*
 * Receives links from the operating system and routes those that match the sign-in return address.
 * A link passes from the subscription to handle, which sends an error result to the navigator and
 * anything else to the sign-in service. The sign-in service also supplies the scheme to register,
 * so registration and matching rest on the same object. A flag records whether a subscription is
 * held, and both deinit and the destructor consult it.
 */
#include "app/startup/DeepLinks.h"

#include "app/navigation/Navigator.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "platform/IncomingLinks.h"
#include "platform/UrlSchemeRegistrar.h"
#include "services/AuthResponse.h"
#include "services/ConfigService.h"
#include "services/SupabaseAuthService.h"

#include <QCoreApplication>
#include <QUrl>

namespace vellumo {

DeepLinks::DeepLinks(SupabaseAuthService *auth, std::unique_ptr<UrlSchemeRegistrar> registrar,
                     QObject *parent)
    : QObject(parent)
    , m_auth(auth)
    , m_registrar(std::move(registrar))
{
}

DeepLinks::~DeepLinks()
{
    // An object that never listened, or was already deinitialised, must not end a subscription it
    // does not hold.
    if (m_subscribed)
        IncomingLinks::instance().unsubscribe();
}

SupabaseAuthService *DeepLinks::auth() const
{
    return m_auth ? m_auth : ServiceRegistry::instance().get<SupabaseAuthService>();
}

void DeepLinks::listen()
{
    IncomingLinks::instance().subscribe(this, [this](const QString &link) { handle(link); });
    m_subscribed = true;
}

void DeepLinks::init()
{
    listen();
    if (PlatformInfo::isWindowsLinux())
        registerScheme();
    m_console.info(QStringLiteral("initDeepLinks"));
}

void DeepLinks::deinit()
{
    if (m_subscribed) {
        IncomingLinks::instance().unsubscribe();
        // Cleared so that the destructor does not unsubscribe a second time.
        m_subscribed = false;
    }
    m_console.info(QStringLiteral("deinitDeepLinks"));
}

void DeepLinks::handle(const QString &link)
{
    const QUrl uri(link);
    m_console.info(QStringLiteral("stream"));
    m_console.debug(QStringLiteral("uri: ") + AuthResponse::redacted(uri));
    SupabaseAuthService *service = auth();
    if (!service->isReturnAddress(uri)) {
        m_console.warning(QStringLiteral("ignored a link that is not the sign-in return address"));
        return;
    }
    // A link that came back with an error takes the way of the "/auth-callback" route, whose guard
    // shows the welcome screen with the sign-in panel and the "Auth Error" dialog.
    if (uri.fragment(QUrl::FullyEncoded).startsWith(QLatin1String("error"))) {
        // The fragment stays fully encoded, so escapes survive the move into the route:
        // "#error=denied&text=a%20b" becomes "/auth-callback#error=denied&text=a%20b".
        Navigator::instance().toNamed(QStringLiteral("/auth-callback#") + uri.fragment(QUrl::FullyEncoded),
                                      Utils::NavigationMethod::ReplaceAll);
        return;
    }
    service->signInUri(uri);
}

void DeepLinks::registerScheme()
{
    // Created at the first registration unless the constructor was given one, then kept for later
    // calls.
    if (!m_registrar)
        m_registrar = UrlSchemeRegistrar::create();
    const QString name = ConfigService::shownName();
    const QString scheme = auth()->returnAddress().scheme();
    // The outcome is logged and not returned, so init carries on after a failed registration too.
    switch (m_registrar->registerScheme(scheme, name, QCoreApplication::applicationFilePath())) {
    case UrlSchemeRegistrar::Result::AlreadyExists:
        m_console.wtf(QStringLiteral("scheme already exists"));
        break;
    case UrlSchemeRegistrar::Result::Added:
        m_console.wtf(QStringLiteral("added scheme"));
        break;
    case UrlSchemeRegistrar::Result::Failed:
        m_console.error(QStringLiteral("the URL scheme could not be registered"));
        break;
    }
}

} // namespace vellumo
