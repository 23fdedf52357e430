#pragma once

#include "platform/UrlSchemeRegistrar.h"

#include "core/Console.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vellumo {

// The freedesktop way, under the application's own desktop id (the one its window and installed entry
// carry): the user's default for x-scheme-handler/<scheme> in $XDG_CONFIG_HOME/mimeapps.list names that
// entry. When the installed entry (in $XDG_DATA_DIRS) declares the scheme, it is the handler, with its menu
// item, icon and actions. Otherwise an entry of the same id in the user's applications folder
// ($XDG_DATA_HOME/applications) declares it: a copy of the installed entry with the scheme added, or
// without an installation a hidden entry that runs the program with the link. Such a generated entry is
// marked, and removed again once the installed entry handles the scheme, since the user's copy would take
// the place of the installed one.
class LinuxUrlSchemeRegistrar final : public UrlSchemeRegistrar {
public:
    static constexpr const char *DesktopFileName = VELLUMO_APP_ID ".desktop";
    // The key that marks an entry as written here.
    static constexpr const char *GeneratedKey = "X-Vellumo-Generated";

    // dataHome and configHome: the XDG folders; the platform's own when empty. dataDirs: the system's
    // data folders searched for the installed entry ($XDG_DATA_DIRS when not given).
    explicit LinuxUrlSchemeRegistrar(QString dataHome = {}, QString configHome = {},
                                     std::optional<QStringList> dataDirs = std::nullopt);

    Result registerScheme(const QString &scheme, const QString &name, const QString &program) override;

    QString desktopFilePath() const;
    QString mimeAppsPath() const;
    // The installed entry of this id (the first one along dataDirs), if any.
    std::optional<QByteArray> installedEntry() const;
    // Whether the installed entry declares mimeType.
    bool installedEntryHandles(const QString &mimeType) const;

    // The desktop entry's text for these values.
    static QByteArray desktopEntry(const QString &scheme, const QString &name, const QString &program);
    // mimeapps.list text with the default of mimeType set to desktopFile in [Default Applications] and
    // listed under [Added Associations]; every other line is kept as it was.
    static QByteArray withDefault(const QByteArray &mimeApps, const QString &mimeType,
                                  const QString &desktopFile);
    // Whether mimeapps.list text names desktopFile as the default of mimeType.
    static bool hasDefault(const QByteArray &mimeApps, const QString &mimeType, const QString &desktopFile);
    // The MIME types a desktop entry declares.
    static QStringList mimeTypes(const QByteArray &entry);
    // A desktop entry with mimeType added to its MimeType key, marked as generated.
    static QByteArray withMimeType(const QByteArray &entry, const QString &mimeType);
    // A program path quoted for the Exec key of a desktop entry.
    static QString quotedExec(const QString &program);
    // A display name fit for the Name key: control characters (a newline would start a key of its own)
    // become spaces; "Vellumo" when nothing is left.
    static QString entryName(const QString &name);

private:
    QString m_dataHome;
    QString m_configHome;
    QStringList m_dataDirs;
    Console m_console{QStringLiteral("LinuxUrlSchemeRegistrar")};
};

} // namespace vellumo
