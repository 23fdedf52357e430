#pragma once

#include <QJsonObject>
#include <QString>

namespace vellumo {

// The user record of the authentication back end, as far as the application keeps it: the identifier and
// e-mail address it reads, and the whole record for the persisted session.
struct AuthUser {
    QString id;
    QString email;
    QJsonObject record;

    // The record under the keys the persisted session carries; a key the back end did not send is null.
    QJsonObject toJson() const;
    bool operator==(const AuthUser &) const = default;
};

// A signed-in session: the tokens, their lifetime and the user. Its persistence text is what the settings
// keep under "supabase-session" and what restores it at the next start.
struct AuthSession {
    QString accessToken;
    QString refreshToken;
    QString tokenType;
    QString providerToken;
    qint64 expiresIn = 0;
    // Seconds since the epoch when the access token stops being accepted.
    qint64 expiresAt = 0;
    AuthUser user;

    QJsonObject toJson() const;
    // {"currentSession": toJson(), "expiresAt": expiresAt} as compact JSON text.
    QString persistenceText() const;
    // Whether the access token ran out more than marginSeconds before now (both in seconds since the
    // epoch).
    bool expiredLongerThan(qint64 marginSeconds, qint64 now) const { return now - expiresAt > marginSeconds; }

    bool operator==(const AuthSession &) const = default;
};

// A failed call: the HTTP status (0 when no answer came) and the back end's message.
struct AuthError {
    int status = 0;
    QString message;

    // "<status>: <message>", the form the log lines use.
    QString describe() const;
    bool operator==(const AuthError &) const = default;
};

} // namespace vellumo
