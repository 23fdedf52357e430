/*
 * Holds the signed-in session in memory and runs the network calls that create, renew, change and
 * end it. AuthRequest builds a call, send() hands its status, body and transport error to a
 * handler, and AuthResponse turns these into a session, a user or an error. A new session goes
 * through setSession(), which stores it and emits authStateChanged before the caller's callback
 * runs. Callbacks may run before the method returns, for example when the client is not
 * configured.
 */
#include "AuthClient.h"

#include "AuthRequest.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace vellumo {

namespace {
// Whole seconds, the unit in which the present time is given to AuthResponse and AuthSession.
qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}
} // namespace

// m_base may hold no value, so methods must check the configuration before they dereference it.
AuthClient::AuthClient(const QString &baseAddress, const QString &key, QNetworkAccessManager *network,
                       QObject *parent)
    : QObject(parent)
    , m_base(AuthRequest::baseAddress(baseAddress))
    , m_key(key)
    , m_network(network)
{
}

std::optional<AuthUser> AuthClient::currentUser() const
{
    if (!m_session)
        return std::nullopt;
    return m_session->user;
}

QString AuthClient::eventName(Event event)
{
    switch (event) {
    case Event::SignedIn:
        return QStringLiteral("signedIn");
    case Event::SignedOut:
        return QStringLiteral("signedOut");
    case Event::TokenRefreshed:
        return QStringLiteral("tokenRefreshed");
    case Event::UserUpdated:
        return QStringLiteral("userUpdated");
    }
    // Reached only by a value outside the enumerators; the name is then empty.
    return {};
}

std::optional<AuthError> AuthClient::notConfigured() const
{
    if (isConfigured())
        return std::nullopt;
    // Status 0 stands for a call that got no HTTP answer, as in send().
    return AuthError{0, QStringLiteral("the authentication back end is not configured")};
}

void AuthClient::send(const AuthRequest &call, ReplyHandler handler)
{
    QNetworkReply *reply = call.send(m_network);
    // The reply belongs to this client: a client replaced by a new configuration takes its pending
    // calls with it, and their handlers never run.
    reply->setParent(this);
    connect(reply, &QNetworkReply::finished, this, [reply, handler = std::move(handler)] {
        // A reply must not be deleted directly inside its own signal; deleteLater() leaves it
        // readable until control is back in the event loop.
        reply->deleteLater();
        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The attribute is missing when no HTTP response came, for example when the host was not
        // found. The 0 lies outside 200 to 299, so handlers take it as a failure.
        const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
        const QByteArray body = reply->readAll();
        // Qt also sets an error for HTTP statuses such as 404, so this text can come together with
        // a real status and a body.
        const QString transportError =
            reply->error() == QNetworkReply::NoError ? QString() : reply->errorString();
        handler(status, body, transportError);
    });
}

// Success only means that the request was accepted: no session is stored and no event is emitted
// here.
void AuthClient::signInWithOtp(const QString &email, const QString &redirectTo, Done done)
{
    if (const auto error = notConfigured()) {
        done(error);
        return;
    }
    send(AuthRequest::otp(*m_base, m_key, email, redirectTo),
         [done = std::move(done)](int status, const QByteArray &body, const QString &transportError) {
             if (status >= 200 && status < 300)
                 done(std::nullopt);
             else
                 done(AuthResponse::error(status, body, transportError));
         });
}

void AuthClient::getSessionFromUrl(const QUrl &address, UrlDone done)
{
    if (const auto error = notConfigured()) {
        done(*error);
        return;
    }
    const AuthResponse::ReturnResult tokens = AuthResponse::returnTokens(address, now());
    if (const auto *error = std::get_if<AuthError>(&tokens)) {
        done(*error);
        return;
    }
    // Neither an error nor tokens: the caller gets the empty result and the current session stays
    // as it was.
    if (std::holds_alternative<std::monostate>(tokens)) {
        done(std::monostate{});
        return;
    }
    // Copied because the handler runs after this method's locals are gone. The session is stored
    // only once the back end has answered the user request made with its access token.
    AuthSession session = std::get<AuthResponse::ReturnTokens>(tokens).session;
    send(AuthRequest::user(*m_base, m_key, session.accessToken),
         [this, session, done = std::move(done)](int status, const QByteArray &body,
                                                 const QString &transportError) mutable {
             if (status < 200 || status >= 300) {
                 done(AuthResponse::error(status, body, transportError));
                 return;
             }
             const AuthResponse::UserResult user = AuthResponse::user(body);
             if (const auto *error = std::get_if<AuthError>(&user)) {
                 // The reply had a success status but no usable user, so the parser's message is
                 // reported with the HTTP status, such as 200.
                 done(AuthError{status, error->message});
                 return;
             }
             session.user = std::get<AuthUser>(user);
             setSession(session, Event::SignedIn);
             done(session);
         });
}

void AuthClient::recoverSession(const QString &text, SessionDone done)
{
    if (const auto error = notConfigured()) {
        done(*error);
        return;
    }
    const AuthResponse::SessionResult stored = AuthResponse::persisted(text);
    if (const auto *error = std::get_if<AuthError>(&stored)) {
        done(*error);
        return;
    }
    const AuthSession &session = std::get<AuthSession>(stored);
    // A session past the margin is exchanged through its refresh token. Any other is taken as it
    // stands without a network call, and the callback runs before this method returns.
    if (session.expiredLongerThan(ExpiryMarginSeconds, now())) {
        refreshSession(session.refreshToken, std::move(done));
        return;
    }
    setSession(session, Event::SignedIn);
    done(session);
}

// Relies on the caller to have checked the configuration, as recoverSession() does. The token may
// refer into a caller's local variable, so it is used only to build the request and is not
// captured by the handler. On failure the session held before is left alone.
void AuthClient::refreshSession(const QString &refreshToken, SessionDone done)
{
    send(AuthRequest::refresh(*m_base, m_key, refreshToken),
         [this, done = std::move(done)](int status, const QByteArray &body, const QString &transportError) {
             if (status < 200 || status >= 300) {
                 done(AuthResponse::error(status, body, transportError));
                 return;
             }
             AuthResponse::SessionResult result = AuthResponse::session(body, now());
             if (auto *error = std::get_if<AuthError>(&result)) {
                 // The parser sees only the body, so the HTTP status is added before the error is
                 // passed on.
                 error->status = status;
                 done(result);
                 return;
             }
             // A restored session counts as a sign-in, refreshed or not: listeners store it either way.
             setSession(std::get<AuthSession>(result), Event::SignedIn);
             done(result);
         });
}

void AuthClient::updateUser(const QJsonObject &metadata, UserDone done)
{
    if (const auto error = notConfigured()) {
        done(*error);
        return;
    }
    if (!m_session) {
        done(AuthError{0, QStringLiteral("not signed in")});
        return;
    }
    send(AuthRequest::updateUser(*m_base, m_key, m_session->accessToken, metadata),
         [this, done = std::move(done)](int status, const QByteArray &body, const QString &transportError) {
             if (status < 200 || status >= 300) {
                 done(AuthResponse::error(status, body, transportError));
                 return;
             }
             AuthResponse::UserResult result = AuthResponse::user(body);
             if (auto *error = std::get_if<AuthError>(&result)) {
                 error->status = status;
                 done(result);
                 return;
             }
             // signOut() may have run while the call was pending; the late answer must not bring
             // the session back. The caller still receives the updated user. Only the user is
             // replaced, so the tokens are those held now.
             if (m_session) {
                 AuthSession updated = *m_session;
                 updated.user = std::get<AuthUser>(result);
                 setSession(updated, Event::UserUpdated);
             }
             done(result);
         });
}

void AuthClient::signOut(Done done)
{
    // Kept aside because the logout request still needs the access token after m_session is
    // cleared.
    const std::optional<AuthSession> ending = m_session;
    // The local session ends before the back end is asked, so the user is signed out here even if
    // the request fails; the failure reaches only the callback. The event is emitted even when
    // there was no session.
    m_session.reset();
    emit authStateChanged(Event::SignedOut);
    if (!ending || !isConfigured()) {
        if (done)
            done(std::nullopt);
        return;
    }
    send(AuthRequest::logout(*m_base, m_key, ending->accessToken),
         [done = std::move(done)](int status, const QByteArray &body, const QString &transportError) {
             // The callback may be empty for this call, so it is tested before each use.
             if (!done)
                 return;
             if (status >= 200 && status < 300)
                 done(std::nullopt);
             else
                 done(AuthResponse::error(status, body, transportError));
         });
}

void AuthClient::setSession(const AuthSession &session, Event event)
{
    // Stored before the signal, so that a listener asking for currentUser() gets the new user.
    m_session = session;
    emit authStateChanged(event);
}

} // namespace vellumo
