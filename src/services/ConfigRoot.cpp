/*
 * Reads the remote-configuration template into a ConfigRoot, leaving the parameters' inner JSON as
 * undecoded text. fromJson() goes through the conditions first, then the parameters, etag and
 * version. Each condition has a reader and an error check of its own; the rest is read through one
 * root reader, checked once at the end. A failure in either place yields no record.
 */
#include "ConfigRoot.h"

#include "JsonReader.h"

namespace vellumo {

namespace {

// Takes a parameter of the form {"defaultValue": {"value": "..."}, "valueType": "..."};
// ConfigService decodes the inner text later.
ConfigRoot::ConfigValue readValue(const JsonReader &json)
{
    ConfigRoot::ConfigValue value;
    value.defaultValue.value = json.object(QStringLiteral("defaultValue")).text(QStringLiteral("value"));
    value.valueType = json.text(QStringLiteral("valueType"));
    return value;
}

} // namespace

std::optional<ConfigRoot> ConfigRoot::fromJson(const QJsonObject &object, QString *error)
{
    const JsonReader json(object, QStringLiteral("template"));
    ConfigRoot root;

    const QJsonArray conditions = json.array(QStringLiteral("conditions"));
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        // toObject() gives an empty object for any other type, so without this test a stray number
        // would be judged as a condition with no fields.
        if (!conditions.at(i).isObject()) {
            *error = QStringLiteral("\"template.conditions\" holds an entry that is not an object");
            return std::nullopt;
        }
        const JsonReader condition(conditions.at(i).toObject(), QStringLiteral("template.conditions"));
        root.conditions.append({condition.text(QStringLiteral("name")),
                                condition.text(QStringLiteral("expression")),
                                condition.text(QStringLiteral("tagColor"))});
        // This reader is built apart from the root one, so the final check would not see its
        // errors.
        if (!condition.ok()) {
            *error = condition.error();
            return std::nullopt;
        }
    }

    const JsonReader parameters = json.object(QStringLiteral("parameters"));
    root.parameters.generalConfig = readValue(parameters.object(QStringLiteral("general_config")));
    root.parameters.secretsConfig = readValue(parameters.object(QStringLiteral("secrets_config")));
    root.parameters.appConfig = readValue(parameters.object(QStringLiteral("app_config")));

    root.etag = json.text(QStringLiteral("etag"));

    const JsonReader version = json.object(QStringLiteral("version"));
    root.version.versionNumber = version.text(QStringLiteral("versionNumber"));
    root.version.updateOrigin = version.text(QStringLiteral("updateOrigin"));
    root.version.updateType = version.text(QStringLiteral("updateType"));
    root.version.updateTime = version.text(QStringLiteral("updateTime"));
    root.version.updateUser.email =
        version.object(QStringLiteral("updateUser")).text(QStringLiteral("email"));

    if (!json.ok()) {
        *error = json.error();
        return std::nullopt;
    }
    return root;
}

} // namespace vellumo
