/*
 * Turns a JSON object into a ConfigGeneral by walking the JSON tree and the struct tree side by
 * side. Each read() takes a reader placed on its own object and the matching part of the base
 * record, fills its texts and hands nested objects to the read() of their type. The read()
 * functions do not check for errors; fromJson() asks the root reader once at the end. A new nested
 * record therefore needs a read() of its own and a call from its parent.
 */
#include "ConfigGeneral.h"

#include "JsonReader.h"

namespace vellumo {

// Serves both the application's and the developer's links; the caller picks which by the reader
// and base it passes. With base.apple "A" and an object holding just google "G", the result has
// google "G" and apple "A".
ConfigGeneralStore ConfigGeneralStore::read(const JsonReader &json, const ConfigGeneralStore &base)
{
    // Starting from a copy means that a field added to the struct but not yet read here carries
    // its base value instead of an empty text.
    ConfigGeneralStore store = base;
    store.google = json.text(QStringLiteral("google"), base.google);
    store.apple = json.text(QStringLiteral("apple"), base.apple);
    store.amazon = json.text(QStringLiteral("amazon"), base.amazon);
    store.samsung = json.text(QStringLiteral("samsung"), base.samsung);
    store.huawei = json.text(QStringLiteral("huawei"), base.huawei);
    return store;
}

ConfigGeneralAppEmails ConfigGeneralAppEmails::read(const JsonReader &json,
                                                    const ConfigGeneralAppEmails &base)
{
    ConfigGeneralAppEmails emails = base;
    emails.support = json.text(QStringLiteral("support"), base.support);
    emails.issues = json.text(QStringLiteral("issues"), base.issues);
    emails.translations = json.text(QStringLiteral("translations"), base.translations);
    return emails;
}

ConfigGeneralAppLinks ConfigGeneralAppLinks::read(const JsonReader &json, const ConfigGeneralAppLinks &base)
{
    ConfigGeneralAppLinks links = base;
    links.website = json.text(QStringLiteral("website"), base.website);
    links.twitter = json.text(QStringLiteral("twitter"), base.twitter);
    links.facebook = json.text(QStringLiteral("facebook"), base.facebook);
    links.instagram = json.text(QStringLiteral("instagram"), base.instagram);
    links.discord = json.text(QStringLiteral("discord"), base.discord);
    links.privacy = json.text(QStringLiteral("privacy"), base.privacy);
    links.terms = json.text(QStringLiteral("terms"), base.terms);
    links.faqs = json.text(QStringLiteral("faqs"), base.faqs);
    links.roadmap = json.text(QStringLiteral("roadmap"), base.roadmap);
    // The JSON keys use snake case where the fields use camel case (product_hunt, mobile_demo);
    // renaming a field must leave its key as it is, or the text would fall back to base.
    links.productHunt = json.text(QStringLiteral("product_hunt"), base.productHunt);
    links.mobileDemo = json.text(QStringLiteral("mobile_demo"), base.mobileDemo);
    links.contributors = json.text(QStringLiteral("contributors"), base.contributors);
    links.reddit = json.text(QStringLiteral("reddit"), base.reddit);
    // Reader and base both step down to the store, so a missing address falls back to the
    // application's own and not to the developer's.
    links.store = ConfigGeneralStore::read(json.object(QStringLiteral("store")), base.store);
    return links;
}

ConfigGeneralApp ConfigGeneralApp::read(const JsonReader &json, const ConfigGeneralApp &base)
{
    ConfigGeneralApp app = base;
    app.name = json.text(QStringLiteral("name"), base.name);
    app.image = json.text(QStringLiteral("image"), base.image);
    app.shortDescription = json.text(QStringLiteral("short_description"), base.shortDescription);
    app.longDescription = json.text(QStringLiteral("long_description"), base.longDescription);
    app.shareText = json.text(QStringLiteral("share_text"), base.shareText);
    app.emails = ConfigGeneralAppEmails::read(json.object(QStringLiteral("emails")), base.emails);
    app.links = ConfigGeneralAppLinks::read(json.object(QStringLiteral("links")), base.links);
    return app;
}

// The built-in configuration leaves these fields empty, so with it as base an address part missing
// from the JSON ends up empty.
ConfigGeneralDeveloperAddress ConfigGeneralDeveloperAddress::read(const JsonReader &json,
                                                                  const ConfigGeneralDeveloperAddress &base)
{
    ConfigGeneralDeveloperAddress address = base;
    address.street1 = json.text(QStringLiteral("street1"), base.street1);
    address.street2 = json.text(QStringLiteral("street2"), base.street2);
    address.city = json.text(QStringLiteral("city"), base.city);
    address.state = json.text(QStringLiteral("state"), base.state);
    address.postal = json.text(QStringLiteral("postal"), base.postal);
    address.country = json.text(QStringLiteral("country"), base.country);
    return address;
}

ConfigGeneralDeveloperEmails ConfigGeneralDeveloperEmails::read(const JsonReader &json,
                                                                const ConfigGeneralDeveloperEmails &base)
{
    ConfigGeneralDeveloperEmails emails = base;
    emails.support = json.text(QStringLiteral("support"), base.support);
    emails.marketing = json.text(QStringLiteral("marketing"), base.marketing);
    emails.business = json.text(QStringLiteral("business"), base.business);
    return emails;
}

// Its keys differ from those of the application's links: linkedin and github are read here, while
// terms, faqs and roadmap are not.
ConfigGeneralDeveloperLinks ConfigGeneralDeveloperLinks::read(const JsonReader &json,
                                                              const ConfigGeneralDeveloperLinks &base)
{
    ConfigGeneralDeveloperLinks links = base;
    links.website = json.text(QStringLiteral("website"), base.website);
    links.twitter = json.text(QStringLiteral("twitter"), base.twitter);
    links.facebook = json.text(QStringLiteral("facebook"), base.facebook);
    links.instagram = json.text(QStringLiteral("instagram"), base.instagram);
    links.linkedin = json.text(QStringLiteral("linkedin"), base.linkedin);
    links.discord = json.text(QStringLiteral("discord"), base.discord);
    links.github = json.text(QStringLiteral("github"), base.github);
    links.privacy = json.text(QStringLiteral("privacy"), base.privacy);
    links.store = ConfigGeneralStore::read(json.object(QStringLiteral("store")), base.store);
    return links;
}

ConfigGeneralDeveloper ConfigGeneralDeveloper::read(const JsonReader &json,
                                                    const ConfigGeneralDeveloper &base)
{
    ConfigGeneralDeveloper developer = base;
    developer.name = json.text(QStringLiteral("name"), base.name);
    developer.image = json.text(QStringLiteral("image"), base.image);
    developer.shortDescription = json.text(QStringLiteral("short_description"), base.shortDescription);
    developer.longDescription = json.text(QStringLiteral("long_description"), base.longDescription);
    developer.address =
        ConfigGeneralDeveloperAddress::read(json.object(QStringLiteral("address")), base.address);
    developer.emails = ConfigGeneralDeveloperEmails::read(json.object(QStringLiteral("emails")), base.emails);
    developer.links = ConfigGeneralDeveloperLinks::read(json.object(QStringLiteral("links")), base.links);
    return developer;
}

std::optional<ConfigGeneral> ConfigGeneral::fromJson(const QJsonObject &object, QString *error)
{
    // The base is empty, so a text that the object leaves out comes out empty rather than
    // built-in.
    return fromJson(object, error, ConfigGeneral{});
}

std::optional<ConfigGeneral> ConfigGeneral::fromJson(const QJsonObject &object, QString *error,
                                                     const ConfigGeneral &base)
{
    const JsonReader json(object, QStringLiteral("general_config"));
    // Not a copy of base: a member added to ConfigGeneral has to be filled below, or its base
    // value is lost.
    ConfigGeneral general;
    general.developer =
        ConfigGeneralDeveloper::read(json.object(QStringLiteral("developer")), base.developer);
    general.app = ConfigGeneralApp::read(json.object(QStringLiteral("app")), base.app);
    // The nested readers are not asked themselves, so this check relies on their failures reaching
    // the root reader. It has to follow the last read; one failure drops the whole record, and
    // *error is written just in that case.
    if (!json.ok()) {
        *error = json.error();
        return std::nullopt;
    }
    return general;
}

} // namespace vellumo
