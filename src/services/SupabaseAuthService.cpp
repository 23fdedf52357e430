/*
 * Keeps one authentication client in step with the current settings and turns its events into
 * stored sessions, property notifications and navigation requests. The configuration's start hook
 * and onReady both end in init, which replaces the client only when address or key changed and
 * then recovers the stored session. Session changes come back through onAuthStateChange, the place
 * where the session is written to persistence. Calls that find no client create one first, and the
 * longer callbacks compare the client they started with against the current one, so that a late
 * answer from a replaced client has no effect.
 */
#include "SupabaseAuthService.h"

#include "ConfigService.h"
#include "NetworkAccess.h"
#include "core/AnalyticsEvents.h"
#include "core/DeploymentSettings.h"
#include "core/NotificationsManager.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "persistence/Persistence.h"

#include <QJsonDocument>

namespace vellumo {

namespace {

QString orDefault(const QString &value, const char *setting)
{
    return value.isEmpty() ? DeploymentSettings::value(QLatin1String(setting)) : value;
}

// Address and key come from the configuration alone; only the return scheme and host fall back,
// each on its own, to the deployment settings. With a configured scheme and an empty host, the
// scheme stays and just the host is filled in.
SupabaseAuthService::Settings configuredSettings()
{
    ConfigSecrets secrets;
    if (ConfigService *config = ServiceRegistry::instance().find<ConfigService>())
        secrets = config->secrets();
    else
        secrets = ConfigDefaults::builtIn().secrets;
    return {secrets.supabase.url, secrets.supabase.key,
            orDefault(secrets.supabase.redirect.scheme, DeploymentSettings::AuthReturnScheme),
            orDefault(secrets.supabase.redirect.host, DeploymentSettings::AuthReturnHost)};
}

QString displayName()
{
    if (ConfigService *config = ServiceRegistry::instance().find<ConfigService>()) {
        if (!config->displayName().isEmpty())
            return config->displayName();
    }
    return ConfigDefaults::builtIn().general.app.name;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// An empty settings function is replaced by configuredSettings, so currentSettings can call it
// unchecked. A null network is kept as null and resolved to the shared manager in createClient. No
// client exists yet after construction.
SupabaseAuthService::SupabaseAuthService(SettingsSource settings, QNetworkAccessManager *network,
                                         QObject *parent)
    : QObject(parent)
    , m_settingsSource(settings ? std::move(settings) : SettingsSource(configuredSettings))
    , m_network(network)
{
    m_signedOutDebounce.setSingleShot(true);
    m_signedOutDebounce.setInterval(SignedOutDebounceMs);
    connect(&m_signedOutDebounce, &QTimer::timeout, this, &SupabaseAuthService::finishSignOut);
}

SupabaseAuthService *SupabaseAuthService::to()
{
    return ServiceRegistry::instance().get<SupabaseAuthService>();
}

void SupabaseAuthService::onInit()
{
    if (ConfigService *config = ServiceRegistry::instance().find<ConfigService>())
        config->setAuthStarter([this] { init(); });
}

void SupabaseAuthService::onReady()
{
    init();
}

SupabaseAuthService::Settings SupabaseAuthService::currentSettings() const
{
    return m_settingsSource();
}

Persistence *SupabaseAuthService::persistence() const
{
    return ServiceRegistry::instance().find<Persistence>();
}

// Reads the settings once, so the client and the remembered address and key that init compares
// always belong together.
void SupabaseAuthService::createClient()
{
    const Settings settings = currentSettings();
    // The old client's pending calls go with it; nothing it still had in flight reaches the handler.
    if (m_client) {
        // deleteLater only takes effect back in the event loop, so the old client is disconnected
        // first to keep it silent until then.
        m_client->disconnect(this);
        m_client->deleteLater();
    }
    m_client =
        new AuthClient(settings.url, settings.key, m_network ? m_network : NetworkAccess::shared(), this);
    m_clientUrl = settings.url;
    m_clientKey = settings.key;
    if (!m_client->isConfigured())
        m_console.warning(QStringLiteral("the authentication back end is not configured"));
    emit configuredChanged();
    // The disconnected client can no longer report the loss of its session, so the flag is lowered
    // here. This happens after m_client is replaced, so that listeners reading authenticated() ask
    // the new client.
    if (m_authenticated) {
        m_authenticated = false;
        emit authenticatedChanged();
    }
    initAuthState();
}

bool SupabaseAuthService::configured() const
{
    return m_client && m_client->isConfigured();
}

void SupabaseAuthService::init()
{
    if (m_client) {
        const Settings settings = currentSettings();
        // The return scheme and host are left out of the comparison because returnAddress reads
        // them afresh on each use; a change there needs no new client.
        if (settings.url == m_clientUrl && settings.key == m_clientKey) {
            m_console.debug(QStringLiteral("init: the back end is unchanged; the session stays as it is"));
            return;
        }
    }
    createClient();
    // Without a registered persistence this counts as no stored session, the same as an empty
    // text.
    const QString stored = persistence() ? persistence()->readSupabaseSession() : QString();
    if (stored.isEmpty()) {
        m_console.warning(QStringLiteral("no supabase session"));
        return;
    }
    QPointer<AuthClient> client = m_client;
    m_client->recoverSession(stored, [this, client](const AuthResponse::SessionResult &result) {
        if (client != m_client)
            return;
        // An error does not end the callback: the resulting state is logged for both outcomes.
        if (const auto *error = std::get_if<AuthError>(&result))
            m_console.error(QStringLiteral("recoverSession error! ") + error->describe());
        m_console.info(QStringLiteral("authenticated: ") + boolText(authenticated()) +
                       QStringLiteral(", session user id: ") +
                       (userId().isEmpty() ? QStringLiteral("null") : userId()));
    });
}

void SupabaseAuthService::initAuthState()
{
    if (!m_client)
        return;
    // The unique connection makes repeated calls harmless; a second connection would store and
    // announce every event twice.
    connect(m_client, &AuthClient::authStateChanged, this, &SupabaseAuthService::onAuthStateChange,
            Qt::UniqueConnection);
}

// Must be reached through the client's signal, since sender() is what tells the current client
// from another. The session is stored before any signal goes out, and its absence is stored as
// empty text, which init reads as no session.
void SupabaseAuthService::onAuthStateChange(AuthClient::Event event)
{
    if (sender() != m_client)
        return;
    const std::optional<AuthSession> &session = m_client->currentSession();
    m_console.info(QStringLiteral("onAuthStateChange: ") + AuthClient::eventName(event) +
                   QStringLiteral(", user id: ") + (session ? session->user.id : QStringLiteral("null")));
    if (Persistence *store = persistence())
        store->writeSupabaseSession(session ? session->persistenceText() : QString());

    const bool nowAuthenticated = session.has_value();
    // m_authenticated holds the last announced state. Going from no session to a session notifies
    // once; a later event that keeps the session stays quiet, except UserUpdated, because userId
    // and userEmail share this notification.
    if (nowAuthenticated != m_authenticated) {
        m_authenticated = nowAuthenticated;
        emit authenticatedChanged();
    } else if (event == AuthClient::Event::UserUpdated) {
        emit authenticatedChanged();
    }
    emit authStateChanged(event);

    if (event == AuthClient::Event::SignedOut)
        m_signedOutDebounce.start();
}

void SupabaseAuthService::finishSignOut()
{
    AnalyticsEvents::logEvent(QStringLiteral("logout"));
    emit routeRequested(QStringLiteral("/"));
}

void SupabaseAuthService::magicLink(const QString &email, Done done)
{
    if (!m_client)
        createClient();
    const QString redirect = returnAddress().toString();
    m_client->signInWithOtp(email, redirect,
                            [this, done = std::move(done)](const std::optional<AuthError> &error) {
                                if (error)
                                    m_console.error(QStringLiteral("sign in error! ") + error->describe());
                                if (done)
                                    done(error);
                            });
}

void SupabaseAuthService::signInUri(const QUrl &uri)
{
    if (!m_client)
        createClient();
    // Checked before the client sees the link, so a foreign link cannot start a session exchange.
    if (!isReturnAddress(uri)) {
        m_console.warning(QStringLiteral("signInUri ignored a link that is not the return address: ") +
                          AuthResponse::redacted(uri));
        return;
    }
    m_console.info(QStringLiteral("signInUri authenticated: ") + boolText(authenticated()));
    QPointer<AuthClient> client = m_client;
    m_client->getSessionFromUrl(uri, [this, client](const AuthClient::UrlResult &result) {
        if (client != m_client)
            return;
        if (const auto *error = std::get_if<AuthError>(&result)) {
            m_console.error(QStringLiteral("signInUri session error! ") + error->describe());
            return;
        }
        const auto *session = std::get_if<AuthSession>(&result);
        // Neither an error nor a session is a third possible outcome, and it also ends without a
        // welcome or navigation.
        if (!session) {
            m_console.error(QStringLiteral("signInUri session data is null"));
            return;
        }
        m_console.info(QStringLiteral("signInUri session user id: ") + session->user.id);
        NotificationsManager::notify(Translations::instance().translate(QStringLiteral("welcome_notif_body")),
                                     Translations::instance().translate(QStringLiteral("welcome_to")) +
                                         QLatin1Char(' ') + displayName());
        // The stored newsletter choice is sent with each completed link sign-in; without
        // persistence it counts as true. The update is not waited for, so its failure is only
        // logged and navigation goes ahead.
        const bool newsletter = persistence() ? persistence()->readSubscribeToNewsletter() : true;
        updateUserAttribute(QJsonObject{{QStringLiteral("newsletter"), newsletter}});
        AnalyticsEvents::logEvent(QStringLiteral("login"));
        emit routeRequested(QStringLiteral("/"));
    });
}

void SupabaseAuthService::updateUserAttribute(const QJsonObject &attributes)
{
    if (!m_client)
        createClient();
    QPointer<AuthClient> client = m_client;
    m_client->updateUser(attributes, [this, client](const AuthResponse::UserResult &result) {
        if (client != m_client)
            return;
        if (const auto *error = std::get_if<AuthError>(&result)) {
            m_console.error(QStringLiteral("error updating attribute! ") + QString::number(error->status) +
                            QLatin1Char(':') + error->message);
            return;
        }
        // A missing or non-object "user_metadata" becomes an empty object, logged as {}.
        const QJsonObject metadata =
            std::get<AuthUser>(result).record.value(QLatin1String("user_metadata")).toObject();
        m_console.info(QStringLiteral("success updating user attribute! ") +
                       QString::fromUtf8(QJsonDocument(metadata).toJson(QJsonDocument::Compact)));
    });
}

// Only failures are handled here; storing the change and returning to "/" follow from the client's
// SignedOut event.
void SupabaseAuthService::signOut()
{
    if (!m_client)
        createClient();
    m_client->signOut([this](const std::optional<AuthError> &error) {
        if (error)
            m_console.error(QStringLiteral("sign out error! ") + error->describe());
    });
}

QUrl SupabaseAuthService::returnAddress() const
{
    const Settings settings = currentSettings();
    return QUrl(settings.redirectScheme + QStringLiteral("://") + settings.redirectHost);
}

bool SupabaseAuthService::isReturnAddress(const QUrl &uri) const
{
    const QUrl expected = returnAddress();
    return uri.isValid() && !expected.scheme().isEmpty() &&
           uri.scheme().compare(expected.scheme(), Qt::CaseInsensitive) == 0 &&
           uri.host().compare(expected.host(), Qt::CaseInsensitive) == 0;
}

// Asks the client directly instead of m_authenticated, which serves only to detect changes.
bool SupabaseAuthService::authenticated() const
{
    return m_client && m_client->currentUser().has_value();
}

QString SupabaseAuthService::userId() const
{
    const std::optional<AuthUser> user = m_client ? m_client->currentUser() : std::nullopt;
    return user ? user->id : QString();
}

QString SupabaseAuthService::userEmail() const
{
    const std::optional<AuthUser> user = m_client ? m_client->currentUser() : std::nullopt;
    return user ? user->email : QString();
}

} // namespace vellumo
