#pragma once

#include "platform/UrlSchemeRegistrar.h"

#include "core/Console.h"

#include <QString>

namespace vellumo {

// The freedesktop way: a hidden desktop entry "vellumo-url-handler.desktop" in the user's applications
// folder ($XDG_DATA_HOME/applications) that declares MimeType=x-scheme-handler/<scheme> and runs the
// program with the link, and the user's default for that MIME type in $XDG_CONFIG_HOME/mimeapps.list.
class LinuxUrlSchemeRegistrar final : public UrlSchemeRegistrar {
public:
    static constexpr const char *DesktopFileName = "vellumo-url-handler.desktop";

    // dataHome and configHome: the XDG folders; the platform's own when empty.
    explicit LinuxUrlSchemeRegistrar(QString dataHome = {}, QString configHome = {});

    Result registerScheme(const QString &scheme, const QString &name, const QString &program) override;

    QString desktopFilePath() const;
    QString mimeAppsPath() const;

    // The desktop entry's text for these values.
    static QByteArray desktopEntry(const QString &scheme, const QString &name, const QString &program);
    // mimeapps.list text with the default of mimeType set to desktopFile in [Default Applications] and
    // listed under [Added Associations]; every other line is kept as it was.
    static QByteArray withDefault(const QByteArray &mimeApps, const QString &mimeType,
                                  const QString &desktopFile);
    // Whether mimeapps.list text names desktopFile as the default of mimeType.
    static bool hasDefault(const QByteArray &mimeApps, const QString &mimeType, const QString &desktopFile);
    // A program path quoted for the Exec key of a desktop entry.
    static QString quotedExec(const QString &program);

private:
    QString m_dataHome;
    QString m_configHome;
    Console m_console{QStringLiteral("LinuxUrlSchemeRegistrar")};
};

} // namespace vellumo
