/*
 * Reads typed fields from a JSON object and remembers the first violation. After a mismatch the
 * getters return an empty or false value instead of stopping, so a caller can read a whole record
 * and test ok() once at the end. Readers made by object() share one error string with their
 * parent, so ok() on one of them reflects them all.
 */
#include "JsonReader.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace vellumo {

// Starts a new error string; the private constructor takes over an existing one for nested
// readers.
JsonReader::JsonReader(QJsonObject object, QString path)
    : JsonReader(std::move(object), std::move(path), std::make_shared<QString>())
{
}

JsonReader::JsonReader(QJsonObject object, QString path, std::shared_ptr<QString> error)
    : m_object(std::move(object))
    , m_path(std::move(path))
    , m_error(std::move(error))
{
}

QString JsonReader::pathOf(const QString &key) const
{
    // Key "host" in a reader with path "server" gives "server.host".
    return m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key;
}

void JsonReader::fail(const QString &key, const char *expected) const
{
    // Later violations are often consequences of the first, so they do not overwrite it. A key
    // holding null counts as present and is reported as a wrong type.
    if (m_error->isEmpty()) {
        const bool missing = !m_object.contains(key);
        *m_error = QStringLiteral("\"%1\" %2 %3")
                       .arg(pathOf(key),
                            missing ? QStringLiteral("is missing; expected")
                                    : QStringLiteral("has the wrong type; expected"),
                            QLatin1String(expected));
    }
}

QString JsonReader::text(const QString &key, const QString &fallback) const
{
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isString()) {
        fail(key, "a text");
        // A wrong type does not get the fallback, which is for missing or null keys.
        return {};
    }
    return value.toString();
}

bool JsonReader::boolean(const QString &key) const
{
    const QJsonValue value = m_object.value(key);
    if (!value.isBool()) {
        fail(key, "a boolean");
        return false;
    }
    return value.toBool();
}

JsonReader JsonReader::object(const QString &key) const
{
    const QJsonValue value = m_object.value(key);
    if (!value.isObject())
        fail(key, "an object");
    // When the object is missing, the nested reader is empty and its fields may fail too, but the
    // error already names the object.
    return JsonReader(value.toObject(), pathOf(key), m_error);
}

QJsonArray JsonReader::array(const QString &key) const
{
    const QJsonValue value = m_object.value(key);
    if (!value.isArray())
        fail(key, "a list");
    // The elements are not checked here; that is left to the caller.
    return value.toArray();
}

bool JsonReader::decodeObject(const QString &jsonText, QJsonObject *object, QString *error)
{
    QJsonParseError parseError;
    // The reported offset counts UTF-8 bytes, so it can differ from the character position in
    // jsonText.
    const QJsonDocument doc = QJsonDocument::fromJson(jsonText.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error =
            QStringLiteral("not JSON (%1 at offset %2)").arg(parseError.errorString()).arg(parseError.offset);
        return false;
    }
    // A top-level array is valid JSON but is refused here, with *object left as it was.
    if (!doc.isObject()) {
        *error = QStringLiteral("not a JSON object");
        return false;
    }
    *object = doc.object();
    return true;
}

} // namespace vellumo
