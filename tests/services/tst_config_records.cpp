/*
 * Checks how JSON from the back end is turned into typed configuration records, and which built-in
 * values apply without it. Most tests take a complete fixture, replace or remove one value by its
 * path, and expect either a record or an empty optional with an error text. The rule running
 * through the tables is that text may be missing, while nested objects and the app's enabled flag
 * may not. The later tests cover the defaults, which also read environment variables, and what an
 * error text may reveal.
 */
#include "ConfigFixtures.h"

#include "services/ConfigApp.h"
#include "services/ConfigDefaults.h"
#include "services/ConfigGeneral.h"
#include "services/ConfigRoot.h"
#include "services/ConfigSecrets.h"

#include <QStandardPaths>
#include <QTest>

using namespace vellumo;

class TstConfigRecords : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other tests. Test mode moves the standard paths to
    // separate locations, so the user's own files and settings there don't take part.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void general();
    void generalRules_data();
    void generalRules();
    void app_data();
    void app();
    void secrets_data();
    void secrets();
    void root_data();
    void root();
    void builtInDefaults();
    void builtInDefaultsFromDeployment();
    void errorsNameKeysNotValues();
};

// Samples values at several depths of the unchanged fixture. It covers a key whose spelling
// differs from its field, "mobile_demo" to mobileDemo, and store links that differ between app and
// developer, so swapped halves would show.
void TstConfigRecords::general()
{
    QString error;
    const std::optional<ConfigGeneral> general = ConfigGeneral::fromJson(fixtures::general(), &error);
    QVERIFY2(general, qPrintable(error));
    QCOMPARE(general->app.name, "Remote Vellumo");
    QCOMPARE(general->app.emails.support, "support@vellumo.example");
    QCOMPARE(general->app.links.privacy, "https://vellumo.example/privacy");
    QCOMPARE(general->app.links.mobileDemo, "https://vellumo.example/demo");
    QCOMPARE(general->app.links.store.apple, "https://apps.example/app");
    QCOMPARE(general->developer.name, "Tarnwell Remote");
    QCOMPARE(general->developer.address.city, "Town");
    QCOMPARE(general->developer.links.store.google, "https://play.example/developer");
}

// Each row changes one path in the complete object, so a refusal can only come from that change.
// Missing or null text is read as empty; a missing object, or a value of another type, refuses the
// whole record.
void TstConfigRecords::generalRules_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("accepted");
    const QJsonValue removed(QJsonValue::Undefined);
    QTest::newRow("missing text is empty") << "app.name" << removed << true;
    QTest::newRow("null text is empty") << "app.name" << QJsonValue(QJsonValue::Null) << true;
    QTest::newRow("missing nested text is empty") << "developer.address.street1" << removed << true;
    QTest::newRow("missing store text is empty") << "app.links.store.huawei" << removed << true;
    // A number isn't converted to text: 5 is refused instead of becoming "5".
    QTest::newRow("text of another type") << "app.name" << QJsonValue(5) << false;
    QTest::newRow("missing developer") << "developer" << removed << false;
    QTest::newRow("missing app") << "app" << removed << false;
    QTest::newRow("missing links store") << "app.links.store" << removed << false;
    QTest::newRow("missing developer address") << "developer.address" << removed << false;
    // Even an empty list is refused where an object belongs, instead of being read as an object
    // with nothing in it.
    QTest::newRow("emails as a list") << "app.emails" << QJsonValue(QJsonArray{}) << false;
    QTest::newRow("developer links store as text") << "developer.links.store" << QJsonValue("x") << false;
}

void TstConfigRecords::generalRules()
{
    QFETCH(QString, path);
    QFETCH(QJsonValue, value);
    QFETCH(bool, accepted);
    QString error;
    const std::optional<ConfigGeneral> general =
        ConfigGeneral::fromJson(fixtures::with(fixtures::general(), path, value), &error);
    // The optional converts to bool only explicitly, and the cast lets the macro compare two
    // bools.
    QCOMPARE(bool(general), accepted);
    if (accepted) {
        QVERIFY(error.isEmpty());
        // Several rows share this function, so the field is compared only when the row changed it.
        // A null and an empty QString are equal here.
        if (path == "app.name")
            QCOMPARE(general->app.name, QString());
    } else {
        // The error must name the last key of the path, for example "store" for
        // "developer.links.store", so that the faulty entry can be found.
        QVERIFY2(error.contains(path.split('.').last()), qPrintable(error));
    }
}

// In the refused rows the last two columns are only fillers, because there is no record to compare
// them with.
void TstConfigRecords::app_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("watermark");
    QTest::newRow("both") << QJsonObject{{"enabled", false}, {"watermark", "W"}} << true << false << "W";
    QTest::newRow("missing watermark is empty") << QJsonObject{{"enabled", true}} << true << true << "";
    // Unlike the watermark, the flag has no fallback: leaving it out refuses the record, since
    // silence can't be read as on or off.
    QTest::newRow("missing enabled") << QJsonObject{{"watermark", "W"}} << false << true << "";
    // The text "true" is not taken for the boolean.
    QTest::newRow("enabled as text") << QJsonObject{{"enabled", "true"}, {"watermark", "W"}} << false << true
                                     << "";
    QTest::newRow("watermark as number")
        << QJsonObject{{"enabled", true}, {"watermark", 1}} << false << true << "";
}

void TstConfigRecords::app()
{
    QFETCH(QJsonObject, json);
    QFETCH(bool, accepted);
    QFETCH(bool, enabled);
    QFETCH(QString, watermark);
    QString error;
    const std::optional<ConfigApp> app = ConfigApp::fromJson(json, &error);
    QCOMPARE(bool(app), accepted);
    // Acceptance was compared just before, so this branch only decides whether there are fields or
    // an error to look at.
    if (app) {
        QCOMPARE(app->enabled, enabled);
        QCOMPARE(app->watermark, watermark);
    } else {
        QVERIFY(!error.isEmpty());
    }
}

// The same rules as for the general record: a missing text is empty, a missing object or a wrong
// type is refused.
void TstConfigRecords::secrets_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("accepted");
    const QJsonValue removed(QJsonValue::Undefined);
    // The record has no use for the firebase entry, and its presence must not cause a refusal.
    QTest::newRow("as sent, firebase entry ignored")
        << "firebase" << QJsonValue(QJsonObject{{"siteKey", "k"}}) << true;
    QTest::newRow("missing access key is empty") << "unsplash.accessKey" << removed << true;
    QTest::newRow("missing sentry") << "sentry" << removed << false;
    QTest::newRow("missing redirect") << "supabase.redirect" << removed << false;
    QTest::newRow("key of another type") << "supabase.key" << QJsonValue(true) << false;
}

void TstConfigRecords::secrets()
{
    QFETCH(QString, path);
    QFETCH(QJsonValue, value);
    QFETCH(bool, accepted);
    QString error;
    const std::optional<ConfigSecrets> secrets =
        ConfigSecrets::fromJson(fixtures::with(fixtures::secrets(), path, value), &error);
    QCOMPARE(bool(secrets), accepted);
    if (secrets) {
        // None of the accepted rows touches these two keys, so they must come through unchanged
        // whatever else was replaced.
        QCOMPARE(secrets->supabase.redirect.host, "auth-callback");
        QCOMPARE(secrets->unsplash.secretKey, "SECRET-KEY-VALUE");
    }
}

// Covers the outer template only; the configuration texts inside the parameters stay complete in
// each row.
void TstConfigRecords::root_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("accepted");
    const QJsonValue removed(QJsonValue::Undefined);
    QTest::newRow("as sent") << "etag" << QJsonValue("etag-7") << true;
    QTest::newRow("missing etag is empty") << "etag" << removed << true;
    // An empty list is valid, but the key itself must be there, as the next row shows.
    QTest::newRow("no conditions listed") << "conditions" << QJsonValue(QJsonArray{}) << true;
    QTest::newRow("missing conditions") << "conditions" << removed << false;
    // The list's elements are checked too: the number 1 in place of an object refuses the
    // template.
    QTest::newRow("condition that is not an object") << "conditions" << QJsonValue(QJsonArray{1}) << false;
    QTest::newRow("missing parameters") << "parameters" << removed << false;
    // A parameter that the record needs can't be left out, although the fixture's additional one
    // is tolerated.
    QTest::newRow("missing app_config") << "parameters.app_config" << removed << false;
    QTest::newRow("missing default value") << "parameters.general_config.defaultValue" << removed << false;
    QTest::newRow("missing version") << "version" << removed << false;
    QTest::newRow("missing update user") << "version.updateUser" << removed << false;
}

void TstConfigRecords::root()
{
    QFETCH(QString, path);
    QFETCH(QJsonValue, value);
    QFETCH(bool, accepted);
    QString error;
    const std::optional<ConfigRoot> root =
        ConfigRoot::fromJson(fixtures::with(fixtures::root(), path, value), &error);
    QCOMPARE(bool(root), accepted);
    if (root) {
        // The parameter still holds its configuration as text at this stage, so it is compared
        // with the serialized fixture and not with an object.
        QCOMPARE(root->parameters.appConfig.defaultValue.value, fixtures::text(fixtures::app()));
        QCOMPARE(root->parameters.appConfig.valueType, "JSON");
        QCOMPARE(root->version.updateUser.email, "admin@example");
    } else {
        QVERIFY(!error.isEmpty());
    }
}

// Pins the values used when nothing came from the back end. Changing a built-in text means
// changing it here as well.
void TstConfigRecords::builtInDefaults()
{
    const ConfigDefaults defaults = ConfigDefaults::builtIn();
    QCOMPARE(defaults.app.enabled, true);
    QCOMPARE(defaults.app.watermark, "Made in Vellumo");
    QCOMPARE(defaults.general.app.name, "Vellumo");
    QCOMPARE(defaults.general.app.shortDescription, "Make beautiful & engaging screenshots");
    QCOMPARE(
        defaults.general.app.longDescription,
        QStringLiteral("Take a screenshot 👉 save. And you've got a beautiful screenshot ready to share. It's "
                       "that easy."));
    // Only the beginning is compared, because the text ends with the website link, which depends
    // on the environment.
    QVERIFY(defaults.general.app.shareText.startsWith(
        "Vellumo - Make beautiful and engaging screenshots in seconds for FREE: "));
    QCOMPARE(defaults.general.app.links.productHunt, QString());
    QCOMPARE(defaults.general.developer.name, "Tarnwell");
    QCOMPARE(defaults.general.developer.shortDescription, "We build the future of apps");
    QCOMPARE(defaults.general.developer.longDescription, QString());
    // Comparing with a default-constructed address covers all the fields that its equality looks
    // at in one step.
    QCOMPARE(defaults.general.developer.address, ConfigGeneralDeveloperAddress{});
    QCOMPARE(defaults.secrets.supabase.redirect.scheme, "vellumo");
    QCOMPARE(defaults.secrets.supabase.redirect.host, "auth-callback");
}

// The variables have to be set before builtIn() is called, since the values are expected in the
// record that it returns.
void TstConfigRecords::builtInDefaultsFromDeployment()
{
    qputenv("VELLUMO_GENERAL_APP_LINKS_WEBSITE", "https://vellumo.example");
    qputenv("VELLUMO_GENERAL_DEVELOPER_LINKS_STORE_APPLE", "https://apps.example/tarnwell");
    qputenv("VELLUMO_UNSPLASH_ACCESS_KEY", "deployment-access-key");
    const ConfigDefaults defaults = ConfigDefaults::builtIn();
    // The variables are removed before the first comparison: a failing QCOMPARE returns at once
    // and would leave them set for later tests in the same process.
    qunsetenv("VELLUMO_GENERAL_APP_LINKS_WEBSITE");
    qunsetenv("VELLUMO_GENERAL_DEVELOPER_LINKS_STORE_APPLE");
    qunsetenv("VELLUMO_UNSPLASH_ACCESS_KEY");

    QCOMPARE(defaults.general.app.links.website, "https://vellumo.example");
    // The website variable feeds two fields, the link itself and the end of the share text.
    QCOMPARE(
        defaults.general.app.shareText,
        "Vellumo - Make beautiful and engaging screenshots in seconds for FREE: https://vellumo.example");
    QCOMPARE(defaults.general.developer.links.store.apple, "https://apps.example/tarnwell");
    QCOMPARE(defaults.secrets.unsplash.accessKey, "deployment-access-key");
}

void TstConfigRecords::errorsNameKeysNotValues()
{
    QString error;
    // The key's own text is wrapped in an array, so the type is wrong while the value is still
    // there for an error message to repeat.
    const QJsonObject bad =
        fixtures::with(fixtures::secrets(), "supabase.key", QJsonArray{"PUBLIC-CLIENT-KEY"});
    QVERIFY(!ConfigSecrets::fromJson(bad, &error));
    // The path starts with the parameter's name, which tells the reader which of the
    // configurations is at fault.
    QVERIFY2(error.contains("secrets_config.supabase.key"), qPrintable(error));
    // Error texts can end up in logs, so they may name the key but must not quote what it holds.
    QVERIFY(!error.contains("PUBLIC-CLIENT-KEY"));
}

QTEST_GUILESS_MAIN(TstConfigRecords)
#include "tst_config_records.moc"
