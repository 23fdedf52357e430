/*
 * Holds the general configuration as a tree of plain value structs: a root with a developer and an
 * application branch, each with its texts, e-mail addresses and links. The nested structs pair a
 * static read(), which takes a JsonReader and fallback values, with a member-wise comparison. The
 * root has fromJson() instead, which starts the reading and reports failure for the whole tree.
 * Since comparison is defaulted at each level, comparing two roots compares every text in the
 * tree.
 */
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vellumo {

// A declaration is enough, as the header names the reader by reference alone; users of the records
// need not include JsonReader.h.
class JsonReader;

// Store page addresses of the application (or of its maker).
struct ConfigGeneralStore {
    // The built-in configuration fills this struct by position, so reordering these fields would
    // silently put addresses under the wrong store.
    QString google;
    QString apple;
    QString amazon;
    QString samsung;
    QString huawei;

    static ConfigGeneralStore read(const JsonReader &json, const ConfigGeneralStore &base);
    bool operator==(const ConfigGeneralStore &) const = default;
};

struct ConfigGeneralAppEmails {
    // Filled by position in ConfigDefaults::builtIn(), so a reordering here has to be made there
    // too.
    QString support;
    QString issues;
    QString translations;

    static ConfigGeneralAppEmails read(const JsonReader &json, const ConfigGeneralAppEmails &base);
    bool operator==(const ConfigGeneralAppEmails &) const = default;
};

struct ConfigGeneralAppLinks {
    QString website;
    QString twitter;
    QString facebook;
    QString instagram;
    QString discord;
    QString privacy;
    QString terms;
    QString faqs;
    QString roadmap;
    QString productHunt;
    QString mobileDemo;
    QString contributors;
    QString reddit;
    // The same type serves the developer's links; a store added to it shows up in both branches.
    ConfigGeneralStore store;

    static ConfigGeneralAppLinks read(const JsonReader &json, const ConfigGeneralAppLinks &base);
    bool operator==(const ConfigGeneralAppLinks &) const = default;
};

struct ConfigGeneralApp {
    QString name;
    QString image;
    QString shortDescription;
    QString longDescription;
    // The built-in text ends with links.website but is stored finished, so a website changed by
    // the remote configuration does not change it.
    QString shareText;
    ConfigGeneralAppEmails emails;
    ConfigGeneralAppLinks links;

    static ConfigGeneralApp read(const JsonReader &json, const ConfigGeneralApp &base);
    bool operator==(const ConfigGeneralApp &) const = default;
};

struct ConfigGeneralDeveloperAddress {
    QString street1;
    QString street2;
    QString city;
    QString state;
    QString postal;
    QString country;

    static ConfigGeneralDeveloperAddress read(const JsonReader &json,
                                              const ConfigGeneralDeveloperAddress &base);
    bool operator==(const ConfigGeneralDeveloperAddress &) const = default;
};

struct ConfigGeneralDeveloperEmails {
    // Also filled by position in the built-in configuration.
    QString support;
    QString marketing;
    QString business;

    static ConfigGeneralDeveloperEmails read(const JsonReader &json,
                                             const ConfigGeneralDeveloperEmails &base);
    bool operator==(const ConfigGeneralDeveloperEmails &) const = default;
};

struct ConfigGeneralDeveloperLinks {
    QString website;
    QString twitter;
    QString facebook;
    QString instagram;
    QString linkedin;
    QString discord;
    QString github;
    QString privacy;
    ConfigGeneralStore store;

    static ConfigGeneralDeveloperLinks read(const JsonReader &json, const ConfigGeneralDeveloperLinks &base);
    bool operator==(const ConfigGeneralDeveloperLinks &) const = default;
};

struct ConfigGeneralDeveloper {
    QString name;
    QString image;
    QString shortDescription;
    QString longDescription;
    ConfigGeneralDeveloperAddress address;
    ConfigGeneralDeveloperEmails emails;
    ConfigGeneralDeveloperLinks links;

    static ConfigGeneralDeveloper read(const JsonReader &json, const ConfigGeneralDeveloper &base);
    bool operator==(const ConfigGeneralDeveloper &) const = default;
};

// General information about the application and its maker (the "general_config" parameter): display
// name, descriptions, e-mail addresses and links. All text fields default to "".
struct ConfigGeneral {
    ConfigGeneralDeveloper developer;
    ConfigGeneralApp app;

    // The record of a "general_config" object, or none with *error set.
    // A text missing from the object keeps its value in base (the built-in configuration).
    static std::optional<ConfigGeneral> fromJson(const QJsonObject &object, QString *error);
    // error must point to a string, as a failure writes through it without a null check.
    static std::optional<ConfigGeneral> fromJson(const QJsonObject &object, QString *error,
                                                 const ConfigGeneral &base);
    bool operator==(const ConfigGeneral &) const = default;
};

} // namespace vellumo
