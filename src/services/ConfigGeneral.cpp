#include "ConfigGeneral.h"

#include "JsonReader.h"

namespace vellumo {

ConfigGeneralStore ConfigGeneralStore::read(const JsonReader &json)
{
    ConfigGeneralStore store;
    store.google = json.text(QStringLiteral("google"));
    store.apple = json.text(QStringLiteral("apple"));
    store.amazon = json.text(QStringLiteral("amazon"));
    store.samsung = json.text(QStringLiteral("samsung"));
    store.huawei = json.text(QStringLiteral("huawei"));
    return store;
}

ConfigGeneralAppEmails ConfigGeneralAppEmails::read(const JsonReader &json)
{
    ConfigGeneralAppEmails emails;
    emails.support = json.text(QStringLiteral("support"));
    emails.issues = json.text(QStringLiteral("issues"));
    emails.translations = json.text(QStringLiteral("translations"));
    return emails;
}

ConfigGeneralAppLinks ConfigGeneralAppLinks::read(const JsonReader &json)
{
    ConfigGeneralAppLinks links;
    links.website = json.text(QStringLiteral("website"));
    links.twitter = json.text(QStringLiteral("twitter"));
    links.facebook = json.text(QStringLiteral("facebook"));
    links.instagram = json.text(QStringLiteral("instagram"));
    links.discord = json.text(QStringLiteral("discord"));
    links.privacy = json.text(QStringLiteral("privacy"));
    links.terms = json.text(QStringLiteral("terms"));
    links.faqs = json.text(QStringLiteral("faqs"));
    links.roadmap = json.text(QStringLiteral("roadmap"));
    links.productHunt = json.text(QStringLiteral("product_hunt"));
    links.mobileDemo = json.text(QStringLiteral("mobile_demo"));
    links.contributors = json.text(QStringLiteral("contributors"));
    links.reddit = json.text(QStringLiteral("reddit"));
    links.store = ConfigGeneralStore::read(json.object(QStringLiteral("store")));
    return links;
}

ConfigGeneralApp ConfigGeneralApp::read(const JsonReader &json)
{
    ConfigGeneralApp app;
    app.name = json.text(QStringLiteral("name"));
    app.image = json.text(QStringLiteral("image"));
    app.shortDescription = json.text(QStringLiteral("short_description"));
    app.longDescription = json.text(QStringLiteral("long_description"));
    app.shareText = json.text(QStringLiteral("share_text"));
    app.emails = ConfigGeneralAppEmails::read(json.object(QStringLiteral("emails")));
    app.links = ConfigGeneralAppLinks::read(json.object(QStringLiteral("links")));
    return app;
}

ConfigGeneralDeveloperAddress ConfigGeneralDeveloperAddress::read(const JsonReader &json)
{
    ConfigGeneralDeveloperAddress address;
    address.street1 = json.text(QStringLiteral("street1"));
    address.street2 = json.text(QStringLiteral("street2"));
    address.city = json.text(QStringLiteral("city"));
    address.state = json.text(QStringLiteral("state"));
    address.postal = json.text(QStringLiteral("postal"));
    address.country = json.text(QStringLiteral("country"));
    return address;
}

ConfigGeneralDeveloperEmails ConfigGeneralDeveloperEmails::read(const JsonReader &json)
{
    ConfigGeneralDeveloperEmails emails;
    emails.support = json.text(QStringLiteral("support"));
    emails.marketing = json.text(QStringLiteral("marketing"));
    emails.business = json.text(QStringLiteral("business"));
    return emails;
}

ConfigGeneralDeveloperLinks ConfigGeneralDeveloperLinks::read(const JsonReader &json)
{
    ConfigGeneralDeveloperLinks links;
    links.website = json.text(QStringLiteral("website"));
    links.twitter = json.text(QStringLiteral("twitter"));
    links.facebook = json.text(QStringLiteral("facebook"));
    links.instagram = json.text(QStringLiteral("instagram"));
    links.linkedin = json.text(QStringLiteral("linkedin"));
    links.discord = json.text(QStringLiteral("discord"));
    links.github = json.text(QStringLiteral("github"));
    links.privacy = json.text(QStringLiteral("privacy"));
    links.store = ConfigGeneralStore::read(json.object(QStringLiteral("store")));
    return links;
}

ConfigGeneralDeveloper ConfigGeneralDeveloper::read(const JsonReader &json)
{
    ConfigGeneralDeveloper developer;
    developer.name = json.text(QStringLiteral("name"));
    developer.image = json.text(QStringLiteral("image"));
    developer.shortDescription = json.text(QStringLiteral("short_description"));
    developer.longDescription = json.text(QStringLiteral("long_description"));
    developer.address = ConfigGeneralDeveloperAddress::read(json.object(QStringLiteral("address")));
    developer.emails = ConfigGeneralDeveloperEmails::read(json.object(QStringLiteral("emails")));
    developer.links = ConfigGeneralDeveloperLinks::read(json.object(QStringLiteral("links")));
    return developer;
}

std::optional<ConfigGeneral> ConfigGeneral::fromJson(const QJsonObject &object, QString *error)
{
    const JsonReader json(object, QStringLiteral("general_config"));
    ConfigGeneral general;
    general.developer = ConfigGeneralDeveloper::read(json.object(QStringLiteral("developer")));
    general.app = ConfigGeneralApp::read(json.object(QStringLiteral("app")));
    if (!json.ok()) {
        *error = json.error();
        return std::nullopt;
    }
    return general;
}

} // namespace vellumo
