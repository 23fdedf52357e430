#pragma once

#include "AuthClient.h"
#include "core/Console.h"
#include "core/Service.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace vellumo {

class Persistence;

// Sign-in by e-mail link: asks the authentication back end for the link, turns the link that comes back
// through the application's URL scheme into a session, keeps that session in the settings
// ("supabase-session") and restores it at every start. It also reacts to every change of the session:
// stores it, and after a sign-out returns the interface to "/" (where the route guard shows the welcome
// screen again). Navigation goes out as a signal that the interface layer carries out.
class SupabaseAuthService : public QObject, public Service {
    Q_OBJECT
    Q_PROPERTY(bool authenticated READ authenticated NOTIFY authenticatedChanged FINAL)
    Q_PROPERTY(QString userId READ userId NOTIFY authenticatedChanged FINAL)
    Q_PROPERTY(QString userEmail READ userEmail NOTIFY authenticatedChanged FINAL)
    // Whether a back end is set up to sign in with (its address and key); without one the sign-in
    // controls are off and say why.
    Q_PROPERTY(bool configured READ configured NOTIFY configuredChanged FINAL)

public:
    // Where the back end is and where its links return to.
    struct Settings {
        QString url;
        QString key;
        QString redirectScheme;
        QString redirectHost;
    };
    using SettingsSource = std::function<Settings()>;
    using Done = std::function<void(const std::optional<AuthError> &error)>;

    // A pause that a later signed-out event restarts, so that a burst of them navigates once.
    static constexpr int SignedOutDebounceMs = 1000;

    // settings: read at every init; by default the configuration's "supabase" secrets with the deployment's
    // return scheme and host where the configuration has none. network: the shared manager when null.
    explicit SupabaseAuthService(SettingsSource settings = {}, QNetworkAccessManager *network = nullptr,
                                 QObject *parent = nullptr);

    static SupabaseAuthService *to();

    // Installs init as a start-up hook of the configuration, so that it runs again after every fetch.
    void onInit() override;
    void onReady() override;

    // Makes a new client from the current settings, listens to it and restores the persisted session.
    // While the client already talks to the back end the settings name (same address and key), it is
    // kept and nothing is restored again: at start both the configuration and the first frame ask for
    // init, and the session must be restored once.
    void init();
    // Connects the current client's notifications to the handler that stores the session.
    void initAuthState();

    // Requests the sign-in link for email. done gets the back end's error, or none once the link is sent.
    void magicLink(const QString &email, Done done);
    // Turns a link that came back to the application into a session. Links for any other scheme or host
    // than the return address are ignored.
    Q_INVOKABLE void signInUri(const QUrl &uri);
    // Merges attributes into the signed-in user's metadata.
    void updateUserAttribute(const QJsonObject &attributes);
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void deleteAccount() { signOut(); }

    // The address sign-in links return to: scheme "://" host.
    QUrl returnAddress() const;
    // Whether a link is meant for sign-in: its scheme and host are those of the return address.
    bool isReturnAddress(const QUrl &uri) const;

    bool authenticated() const;
    QString userId() const;
    QString userEmail() const;
    bool configured() const;
    AuthClient *client() const { return m_client; }

signals:
    void authenticatedChanged();
    void configuredChanged();
    void authStateChanged(vellumo::AuthClient::Event event);
    // Asks the interface to show route with every other route removed.
    void routeRequested(const QString &route);

private:
    Settings currentSettings() const;
    void createClient();
    void onAuthStateChange(AuthClient::Event event);
    void finishSignOut();
    Persistence *persistence() const;

    SettingsSource m_settingsSource;
    QNetworkAccessManager *m_network;
    QPointer<AuthClient> m_client;
    QString m_clientUrl;
    QString m_clientKey;
    QTimer m_signedOutDebounce;
    bool m_authenticated = false;
    Console m_console{QStringLiteral("SupabaseAuthService")};
};

} // namespace vellumo
