/*
 * Writes sessions and users as JSON for storage, and errors as one line of text. persistenceText()
 * wraps AuthSession::toJson(), which in turn nests AuthUser::toJson(). AuthResponse::persisted()
 * reads the result back, so a key renamed here must be renamed there too, or stored sessions no
 * longer restore.
 */
#include "AuthSession.h"

#include <QJsonDocument>

namespace vellumo {

namespace {
// The complete set of keys in a stored user. Anything else in the record is left out, so after a
// restore the record holds these keys alone.
const char *const UserKeys[] = {"id",
                                "app_metadata",
                                "user_metadata",
                                "aud",
                                "email",
                                "phone",
                                "created_at",
                                "confirmed_at",
                                "email_confirmed_at",
                                "phone_confirmed_at",
                                "last_sign_in_at",
                                "role",
                                "updated_at"};

QJsonValue textOrNull(const QString &text)
{
    // Tests isNull() and not isEmpty(): a text never set becomes JSON null, while one set to ""
    // stays an empty text.
    return text.isNull() ? QJsonValue() : QJsonValue(text);
}
} // namespace

QJsonObject AuthUser::toJson() const
{
    QJsonObject object;
    for (const char *key : UserKeys) {
        const QString name = QLatin1String(key);
        object.insert(name, record.contains(name) ? record.value(name) : QJsonValue());
    }
    // Written after the loop so that the fields replace whatever the record holds under the same
    // keys.
    object.insert(QStringLiteral("id"), id);
    object.insert(QStringLiteral("email"), textOrNull(email));
    return object;
}

QJsonObject AuthSession::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("access_token"), accessToken);
    object.insert(QStringLiteral("expires_in"), expiresIn);
    object.insert(QStringLiteral("refresh_token"), refreshToken);
    object.insert(QStringLiteral("token_type"), tokenType);
    // The provider token is optional and may be null; on reading, null counts as missing and gives
    // a null QString again.
    object.insert(QStringLiteral("provider_token"), textOrNull(providerToken));
    object.insert(QStringLiteral("user"), user.toJson());
    return object;
}

QString AuthSession::persistenceText() const
{
    QJsonObject object;
    object.insert(QStringLiteral("currentSession"), toJson());
    // Kept outside currentSession; persisted() refuses a text that lacks either of the two keys.
    object.insert(QStringLiteral("expiresAt"), expiresAt);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString AuthError::describe() const
{
    return QString::number(status) + QStringLiteral(": ") + message;
}

} // namespace vellumo
