/*
 * Starts the program at login by keeping one desktop entry in an autostart folder. A marker line
 * in the file decides ownership: enable() and disable() read the entry first and refuse to touch
 * one without the marker, and isEnabled() counts only marked entries. The object holds nothing but
 * the folder, so each call goes by what is on disk.
 */
#include "XdgStartAtLogin.h"

#include "LinuxUrlSchemeRegistrar.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace vellumo {

namespace {

// The same marker as the URL handler's entry: written here, so ours to rewrite and remove.
constexpr const char *MarkerKey = LinuxUrlSchemeRegistrar::GeneratedKey;

// A file that exists but cannot be opened gives empty bytes with *exists true; callers then find
// no marker and leave it alone.
QByteArray readAll(const QString &path, bool *exists)
{
    QFile file(path);
    *exists = file.exists();
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool isOurs(const QByteArray &entry)
{
    // The leading newline ties the key to the start of a line, so a longer key ending in the same
    // text does not match.
    return entry.contains(QByteArray("\n") + MarkerKey + "=true");
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

XdgStartAtLogin::XdgStartAtLogin(const QString &folder)
    : m_folder(folder)
{
    if (m_folder.isEmpty()) {
        m_folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                       .filePath(QStringLiteral("autostart"));
    }
}

QString XdgStartAtLogin::entryPath() const
{
    return QDir(m_folder).filePath(QLatin1String(LinuxUrlSchemeRegistrar::DesktopFileName));
}

QByteArray XdgStartAtLogin::entry(const QString &name, const QString &program)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=") + LinuxUrlSchemeRegistrar::entryName(name) + QLatin1Char('\n');
    text += QStringLiteral("Icon=") + QLatin1String(VELLUMO_APP_ID) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + LinuxUrlSchemeRegistrar::quotedExec(program) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    text += QLatin1String(MarkerKey) + QStringLiteral("=true\n");
    return text.toUtf8();
}

bool XdgStartAtLogin::enable(QString *error)
{
    if (program().isEmpty()) {
        setError(error, QStringLiteral("no program to start"));
        return false;
    }
    const QString path = entryPath();
    bool exists = false;
    const QByteArray current = readAll(path, &exists);
    if (exists && !isOurs(current)) {
        // The user's own entry under our name already starts something at login; theirs wins.
        setError(error, QStringLiteral("an autostart entry of the user's own is in place: ") + path);
        return false;
    }
    const QByteArray wanted = entry(name(), program());
    // The whole text is compared, so a changed name or program path rewrites the entry, as does a
    // Hidden=true line added to it.
    if (exists && current == wanted)
        return true;
    if (!QDir().mkpath(m_folder)) {
        setError(error, QStringLiteral("cannot make the folder ") + m_folder);
        return false;
    }
    // QSaveFile replaces the target only in commit(), so a failed write leaves the previous entry
    // whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(wanted) != wanted.size() || !file.commit()) {
        setError(error, path + QStringLiteral(": ") + file.errorString());
        return false;
    }
    return true;
}

bool XdgStartAtLogin::disable(QString *error)
{
    const QString path = entryPath();
    bool exists = false;
    const QByteArray current = readAll(path, &exists);
    // An absent entry counts as success, so disabling twice is harmless.
    if (!exists)
        return true;
    if (!isOurs(current)) {
        setError(error, QStringLiteral("an autostart entry of the user's own is left in place: ") + path);
        return false;
    }
    if (!QFile::remove(path)) {
        setError(error, QStringLiteral("cannot remove ") + path);
        return false;
    }
    return true;
}

bool XdgStartAtLogin::isEnabled() const
{
    bool exists = false;
    const QByteArray current = readAll(entryPath(), &exists);
    // Hidden=true turns a desktop entry off without deleting it, so a marked entry carrying it
    // counts as disabled.
    return exists && isOurs(current) && !current.contains("\nHidden=true");
}

} // namespace vellumo
