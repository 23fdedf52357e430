#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <memory>

namespace vellumo {

// Reads the configuration records out of JSON with one rule for all of them: a text field takes its
// fallback (the built-in value, else "") when its key is missing (or null), every other field must be
// present with its type. The first violation is
// kept as the error, with the path of the field; readers of nested objects share it. Error texts name
// keys only, never values, because the records carry credentials.
class JsonReader {
public:
    explicit JsonReader(QJsonObject object, QString path = {});

    QString text(const QString &key, const QString &fallback = QString()) const;
    bool boolean(const QString &key) const;
    JsonReader object(const QString &key) const;
    QJsonArray array(const QString &key) const;

    bool ok() const { return m_error->isEmpty(); }
    QString error() const { return *m_error; }

    // Decodes a JSON text that must hold an object; on failure sets error and returns false.
    static bool decodeObject(const QString &jsonText, QJsonObject *object, QString *error);

private:
    JsonReader(QJsonObject object, QString path, std::shared_ptr<QString> error);
    QString pathOf(const QString &key) const;
    void fail(const QString &key, const char *expected) const;

    QJsonObject m_object;
    QString m_path;
    std::shared_ptr<QString> m_error;
};

} // namespace vellumo
