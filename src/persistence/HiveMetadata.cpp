/*
 * Gathers the app and device records with a timestamp and writes them as JSON. toJson() gives an
 * object for lookups, while toJsonText() builds the text by hand, because the order of the keys
 * has to come from the jsonKeys() lists. Single values still go through QJsonDocument, so quoting
 * and escaping stay with Qt.
 */
#include "HiveMetadata.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace vellumo {

namespace {

// A string a becomes ["a"] in compact form, and dropping the first and last character leaves "a"
// with its quotes.
QByteArray valueText(const QJsonValue &value)
{
    // QJsonDocument writes only arrays and objects; the value is cut out of a one-element array.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray orderedText(const QJsonObject &object, const QStringList &keys)
{
    QByteArray out("{");
    for (const QString &key : keys) {
        // The opening brace alone has size 1, so the comma is left out before the first key.
        if (out.size() > 1)
            out += ',';
        out += valueText(key) + ':' + valueText(object.value(key));
    }
    return out + '}';
}

// Converted to UTC first, so the text ends in Z whatever the time zone of the value.
QString isoText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

HiveMetadata HiveMetadata::get()
{
    HiveMetadata metadata;
    metadata.app = HiveMetadataApp::get();
    metadata.device = HiveMetadataDevice::get();
    metadata.createdTime = QDateTime::currentDateTimeUtc();
    // Copied instead of reading the clock again, so both times are equal in a new record.
    metadata.updatedTime = metadata.createdTime;
    return metadata;
}

const QStringList &HiveMetadata::jsonKeys()
{
    static const QStringList keys{QStringLiteral("device"), QStringLiteral("app"),
                                  QStringLiteral("createdTime"), QStringLiteral("updatedTime")};
    return keys;
}

QJsonObject HiveMetadata::toJson() const
{
    return QJsonObject{{QStringLiteral("device"), device.toJson()},
                       {QStringLiteral("app"), app.toJson()},
                       {QStringLiteral("createdTime"), isoText(createdTime)},
                       {QStringLiteral("updatedTime"), isoText(updatedTime)}};
}

QByteArray HiveMetadata::toJsonText() const
{
    const QJsonObject json = toJson();
    QByteArray out("{");
    out += "\"device\":" + orderedText(device.toJson(), HiveMetadataDevice::jsonKeys());
    out += ",\"app\":" + orderedText(app.toJson(), HiveMetadataApp::jsonKeys());
    out += ",\"createdTime\":" + valueText(json.value(QStringLiteral("createdTime")));
    out += ",\"updatedTime\":" + valueText(json.value(QStringLiteral("updatedTime")));
    return out + '}';
}

} // namespace vellumo
