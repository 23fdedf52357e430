/*
 * Turns untrusted text, whether reply bodies, return addresses or the stored session, into typed
 * sessions, users and errors. Bodies pass through objectOf() and fields through text() or
 * wholeNumber(), which treat a wrong type like a missing value, so the callers need just one check
 * per field. session() is the central reader: persisted() rebuilds a token answer and hands it
 * over, so a restored session meets the same demands as a fresh one. returnTokens() reads the same
 * fields from an address but leaves the user empty. Failures come back as AuthError values in the
 * result variant.
 */
#include "AuthResponse.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QUrlQuery>

namespace vellumo::AuthResponse {

namespace {

// None for an empty body, broken JSON or a top-level array, so callers can't tell these apart and
// report them with one message.
std::optional<QJsonObject> objectOf(const QByteArray &body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString text(const QJsonObject &object, const char *key)
{
    // A null QString stands for both a missing key and a value that is not text, such as a number
    // or JSON null.
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// A whole number sent as a JSON number or as its text; none otherwise.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (value.isDouble())
        return static_cast<qint64>(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        // toLongLong fails on empty text, so an address item that is absent, which arrives here as
        // "", counts as no number rather than as 0.
        const qint64 number = value.toString().toLongLong(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

AuthError malformed(const QString &what)
{
    // Status 0, because the fault lies in the content read and not in an HTTP status.
    return AuthError{0, what};
}

} // namespace

AuthError error(int status, const QByteArray &body, const QString &fallback)
{
    AuthError result{status, {}};
    if (const std::optional<QJsonObject> object = objectOf(body)) {
        // An empty or non-text value does not end the search: {"msg": "", "error": "denied"}
        // yields "denied".
        for (const char *key : {"msg", "message", "error_description", "error"}) {
            const QString message = text(*object, key);
            if (!message.isEmpty()) {
                result.message = message;
                return result;
            }
        }
    }
    // A body that is not the back end's JSON (a proxy's page, say) is shown shortened.
    const QString bodyText = QString::fromUtf8(body).trimmed().left(200);
    result.message = !bodyText.isEmpty() ? bodyText : fallback;
    // Reached when both the body and the fallback are blank; it ensures that the message is never
    // empty.
    if (result.message.isEmpty())
        result.message = QStringLiteral("unknown error");
    return result;
}

std::optional<AuthUser> user(const QJsonObject &object)
{
    // The id is the one field a user cannot lack. A missing e-mail address is accepted and stays a
    // null QString, and the whole object is kept as the record.
    const QString id = text(object, "id");
    if (id.isEmpty())
        return std::nullopt;
    return AuthUser{id, text(object, "email"), object};
}

UserResult user(const QByteArray &body)
{
    const std::optional<QJsonObject> object = objectOf(body);
    if (!object)
        return malformed(QStringLiteral("the user answer is not a JSON object"));
    if (std::optional<AuthUser> found = user(*object))
        return *found;
    return malformed(QStringLiteral("the user answer has no id"));
}

SessionResult session(const QByteArray &body, qint64 now)
{
    const std::optional<QJsonObject> object = objectOf(body);
    if (!object)
        return malformed(QStringLiteral("the token answer is not a JSON object"));
    AuthSession result;
    result.accessToken = text(*object, "access_token");
    result.refreshToken = text(*object, "refresh_token");
    result.tokenType = text(*object, "token_type");
    result.providerToken = text(*object, "provider_token");
    const std::optional<qint64> expiresIn = wholeNumber(object->value(QLatin1String("expires_in")));
    // A session without a refresh token or lifetime is refused even if its access token is
    // present, since it could be neither renewed nor given an expiry.
    if (result.accessToken.isEmpty() || result.refreshToken.isEmpty() || !expiresIn)
        return malformed(QStringLiteral("the token answer lacks a token or its lifetime"));
    result.expiresIn = *expiresIn;
    const std::optional<qint64> expiresAt = wholeNumber(object->value(QLatin1String("expires_at")));
    // The server's absolute time wins. Without it, now = 1000 and expires_in = 3600 give 4600.
    result.expiresAt = expiresAt ? *expiresAt : now + *expiresIn;
    // toObject() gives an empty object when "user" is missing or not an object; that has no id, so
    // user() returns none and one check covers each case.
    const std::optional<AuthUser> owner = user(object->value(QLatin1String("user")).toObject());
    if (!owner)
        return malformed(QStringLiteral("the token answer has no user"));
    result.user = *owner;
    return result;
}

ReturnResult returnTokens(const QUrl &address, qint64 now)
{
    // The text stays encoded until it has been split into items, and item() decodes each value
    // afterwards. Decoding first would let an encoded "&" or "=" inside a value break the split.
    QUrlQuery items(address.fragment(QUrl::FullyEncoded));
    if (items.isEmpty())
        items = QUrlQuery(address.query(QUrl::FullyEncoded));
    const auto item = [&items](const char *key) {
        return items.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
    };

    // Errors are looked for before tokens; otherwise a refused sign-in would be reported as a
    // missing access_token and the back end's reason would be lost.
    if (items.hasQueryItem(QStringLiteral("error")) ||
        items.hasQueryItem(QStringLiteral("error_description"))) {
        // The back end form-encodes the description, spaces as "+".
        QString message = item("error_description").replace(QLatin1Char('+'), QLatin1Char(' '));
        if (message.isEmpty())
            message = item("error");
        const std::optional<qint64> code = wholeNumber(QJsonValue(item("error_code")));
        // A code that is missing or not a number becomes status 0; the message still tells what
        // happened.
        return AuthError{code ? static_cast<int>(*code) : 0, message};
    }

    if (items.isEmpty())
        return std::monostate{};

    ReturnTokens tokens;
    tokens.type = item("type");
    AuthSession &session = tokens.session;
    session.accessToken = item("access_token");
    session.refreshToken = item("refresh_token");
    session.tokenType = item("token_type");
    session.providerToken = item("provider_token");
    // The required items are checked one by one, so the message names the first one missing.
    if (session.accessToken.isEmpty())
        return malformed(QStringLiteral("no access_token detected"));
    if (session.refreshToken.isEmpty())
        return malformed(QStringLiteral("no refresh_token detected"));
    if (session.tokenType.isEmpty())
        return malformed(QStringLiteral("no token_type detected"));
    const std::optional<qint64> expiresIn = wholeNumber(QJsonValue(item("expires_in")));
    if (!expiresIn)
        return malformed(QStringLiteral("no expires_in detected"));
    session.expiresIn = *expiresIn;
    const std::optional<qint64> expiresAt = wholeNumber(QJsonValue(item("expires_at")));
    session.expiresAt = expiresAt ? *expiresAt : now + *expiresIn;
    return tokens;
}

SessionResult persisted(const QString &text)
{
    const std::optional<QJsonObject> object = objectOf(text.toUtf8());
    if (!object)
        return malformed(QStringLiteral("the stored session is not a JSON object"));
    // Reads the layout that AuthSession::persistenceText() writes, with the expiry beside the
    // session and not inside it.
    const QJsonValue current = object->value(QLatin1String("currentSession"));
    const std::optional<qint64> expiresAt = wholeNumber(object->value(QLatin1String("expiresAt")));
    if (!current.isObject())
        return malformed(QStringLiteral("the stored session has no currentSession"));
    if (!expiresAt)
        return malformed(QStringLiteral("the stored session has no expiresAt"));
    QJsonObject withExpiry = current.toObject();
    // session() looks for "expires_at" within the object it parses, so the outer value is copied
    // in, replacing one already there. The stored expiry thus survives a restart; computing it
    // anew from expires_in would make an old token look fresh.
    withExpiry.insert(QStringLiteral("expires_at"), *expiresAt);
    return session(QJsonDocument(withExpiry).toJson(QJsonDocument::Compact), *expiresAt);
}

QString redacted(const QUrl &address)
{
    QUrl shown = address;
    // Noted before the parts are cleared, so that the log line can still show that a query or
    // fragment was there.
    const bool hadFragment = shown.hasFragment();
    const bool hadQuery = shown.hasQuery();
    shown.setFragment(QString());
    shown.setQuery(QString());
    shown.setUserInfo(QString());
    // User info is dropped without a mark. The marks below are added to the finished text rather
    // than set on the URL, which would percent-encode their angle brackets.
    QString text = shown.toString(QUrl::RemoveFragment | QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    if (hadQuery)
        text += QStringLiteral("?<redacted>");
    if (hadFragment)
        text += QStringLiteral("#<redacted>");
    return text;
}

} // namespace vellumo::AuthResponse
