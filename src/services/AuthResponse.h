#pragma once

#include "AuthSession.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace vellumo {

// Reads what the authentication back end sends and what comes back through the return address: user
// records, token answers, error bodies, the token fragment of a sign-in link and the persisted session
// text. Pure functions, no network: "now" is passed in as seconds since the epoch.
namespace AuthResponse {

using SessionResult = std::variant<AuthSession, AuthError>;
using UserResult = std::variant<AuthUser, AuthError>;

// The tokens a sign-in link carries in its fragment; the user still has to be fetched with them.
struct ReturnTokens {
    AuthSession session; // without its user
    QString type;        // "magiclink", "signup", ... as the back end names the flow
};
// Nothing (monostate) when the address carries neither tokens nor an error.
using ReturnResult = std::variant<std::monostate, ReturnTokens, AuthError>;

// The error of a failed call. The message is the body's "msg", "message", "error_description" or
// "error", in that order; otherwise the body text, or fallback (the transport's error text) when the
// body is empty.
AuthError error(int status, const QByteArray &body, const QString &fallback = {});

// A user record: an object with a text "id".
std::optional<AuthUser> user(const QJsonObject &object);
UserResult user(const QByteArray &body);

// The answer of the token endpoint: access and refresh token, lifetime, type and user. "expires_at" is
// taken when present, else now + "expires_in".
SessionResult session(const QByteArray &body, qint64 now);

// The tokens of a return address: its fragment (or, failing that, its query) holds access_token,
// expires_in, refresh_token and token_type, optionally expires_at and provider_token. An address
// whose fragment reports an error ("error", "error_code", "error_description") gives that error; an
// address with neither gives nothing.
ReturnResult returnTokens(const QUrl &address, qint64 now);

// The persisted session: {"currentSession": {...}, "expiresAt": seconds}.
SessionResult persisted(const QString &text);

// The address with its fragment and query blanked out, for log lines: a sign-in link carries its tokens
// there.
QString redacted(const QUrl &address);

} // namespace AuthResponse

} // namespace vellumo
