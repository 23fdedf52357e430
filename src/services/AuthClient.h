#pragma once

#include "AuthResponse.h"
#include "AuthSession.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace vellumo {

struct AuthRequest;

// The client of the authentication back end: it holds the current session and announces every change of
// it (signed in, signed out, token refreshed, user updated). Made from the back end's base address and
// public key; one client per configuration, so replies still under way when it is destroyed are dropped
// with it.
class AuthClient : public QObject {
    Q_OBJECT

public:
    enum class Event { SignedIn, SignedOut, TokenRefreshed, UserUpdated };
    Q_ENUM(Event)

    using Done = std::function<void(const std::optional<AuthError> &error)>;
    using SessionDone = std::function<void(const AuthResponse::SessionResult &result)>;
    // The session of a return address; nothing when the address carries no tokens.
    using UrlResult = std::variant<std::monostate, AuthSession, AuthError>;
    using UrlDone = std::function<void(const UrlResult &result)>;
    using UserDone = std::function<void(const AuthResponse::UserResult &result)>;

    // A session restored from text is refreshed when its access token ran out more than this long ago.
    static constexpr qint64 ExpiryMarginSeconds = 10;

    AuthClient(const QString &baseAddress, const QString &key, QNetworkAccessManager *network,
               QObject *parent = nullptr);

    // False when the base address or the key is missing or unusable; every call then fails at once.
    bool isConfigured() const { return m_base.has_value() && !m_key.isEmpty(); }

    const std::optional<AuthSession> &currentSession() const { return m_session; }
    std::optional<AuthUser> currentUser() const;

    // Asks the back end to e-mail a sign-in link that returns to redirectTo.
    void signInWithOtp(const QString &email, const QString &redirectTo, Done done);
    // Turns a return address with its token fragment into the current session (fetching its user).
    void getSessionFromUrl(const QUrl &address, UrlDone done);
    // Restores a persisted session text, through a refresh when it ran out too long ago.
    void recoverSession(const QString &text, SessionDone done);
    // Merges attributes into the current user's metadata.
    void updateUser(const QJsonObject &metadata, UserDone done);
    // Forgets the session at once (signed out) and tells the back end.
    void signOut(Done done = {});

    static QString eventName(Event event);

signals:
    void authStateChanged(vellumo::AuthClient::Event event);

private:
    using ReplyHandler =
        std::function<void(int status, const QByteArray &body, const QString &transportError)>;
    void send(const AuthRequest &call, ReplyHandler handler);
    void refreshSession(const QString &refreshToken, SessionDone done);
    void setSession(const AuthSession &session, Event event);
    std::optional<AuthError> notConfigured() const;

    std::optional<QUrl> m_base;
    QString m_key;
    QNetworkAccessManager *m_network;
    std::optional<AuthSession> m_session;
};

} // namespace vellumo
