/*
 * Makes this application the desktop's handler for a URL scheme by editing two text files of the
 * user: a desktop entry and mimeapps.list. Registration reads both files and the installed entry
 * first, works out what the texts should be, and writes only what differs, the entry before the
 * default that names it. The text work is done by functions that take file content and return new
 * content, built on a small line-based reader and writer of key=value sections. The generated mark
 * ties the steps together: it is put into entries written here and looked up later to decide
 * whether an entry in the user's folder may be removed.
 */
#include "LinuxUrlSchemeRegistrar.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <QFileInfo>

namespace vellumo {

namespace {

const QString EntrySection = QStringLiteral("[Desktop Entry]");
const QString DefaultSection = QStringLiteral("[Default Applications]");
const QString AddedSection = QStringLiteral("[Added Associations]");

bool hasControl(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// Each control character becomes a space instead of vanishing, so words on both sides stay apart:
// "A\nB" gives "A B". Text made only of such characters ends up empty after the trim.
QString withoutControl(const QString &text)
{
    QString clean;
    for (const QChar c : text)
        clean.append(c.category() == QChar::Other_Control ? QLatin1Char(' ') : c);
    return clean.trimmed();
}

// A file that cannot be opened reads as empty, which the section functions treat as text without
// any section.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// QSaveFile writes to a temporary file and puts it in place only on commit, so a reader sees
// either the old text or the whole new one, and a failed save leaves the old file as it was.
bool writeAtomically(const QString &path, const QByteArray &content)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result needs no check here: QSaveFile remembers a write error, and commit() then returns
    // false.
    file.write(content);
    return file.commit();
}

// Sets key=value inside section (appending the section when missing); other lines stay as they were.
QStringList setInSection(QStringList lines, const QString &section, const QString &key, const QString &value)
{
    qsizetype sectionAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed() == section) {
            sectionAt = i;
            break;
        }
    }
    const QString entry = key + QLatin1Char('=') + value;
    if (sectionAt < 0) {
        // Trailing blank lines are dropped and one is added back, so the new section is set off by
        // exactly one blank line; an empty file starts directly with the section header.
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(section);
        lines.append(entry);
        return lines;
    }
    // The section runs up to the next line that starts with "[", or to the end of the file. Keys
    // beyond that belong to other sections, such as the actions of a desktop entry, and must not
    // be touched.
    qsizetype end = sectionAt + 1;
    while (end < lines.size() && !lines.at(end).trimmed().startsWith(QLatin1Char('[')))
        ++end;
    for (qsizetype i = sectionAt + 1; i < end; ++i) {
        // The whole text before the first "=" has to match, so a localized key such as Name[de] is
        // not taken for Name.
        if (lines.at(i).section(QLatin1Char('='), 0, 0).trimmed() == key) {
            lines[i] = entry;
            return lines;
        }
    }
    // A new key goes after the section's last non-blank line, keeping the gap before the next
    // header. With "[A]", "x=1", "", "[B]", end is 3 and insertAt steps back to 2, so the entry
    // lands right below x=1.
    qsizetype insertAt = end;
    while (insertAt > sectionAt + 1 && lines.at(insertAt - 1).trimmed().isEmpty())
        --insertAt;
    lines.insert(insertAt, entry);
    return lines;
}

// A missing key and a key without a value both give an empty string, so callers cannot tell them
// apart.
QString valueInSection(const QStringList &lines, const QString &section, const QString &key)
{
    bool inSection = false;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            inSection = trimmed == section;
            continue;
        }
        // Only the first "=" separates key from value; later ones stay in the value, so "Exec=app
        // --x=1" yields "app --x=1".
        if (inSection && trimmed.section(QLatin1Char('='), 0, 0).trimmed() == key)
            return trimmed.section(QLatin1Char('='), 1).trimmed();
    }
    return {};
}

// The last newline would leave an empty final element; dropping that one lets callers join the
// lines and add a newline without the file growing by a blank line at each rewrite. Empty text
// gives an empty list.
QStringList linesOf(const QByteArray &text)
{
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isGenerated(const QByteArray &entry)
{
    return valueInSection(linesOf(entry), EntrySection,
                          QLatin1String(LinuxUrlSchemeRegistrar::GeneratedKey)) == QLatin1String("true");
}

// The system's data folders, without the user's own (which holds the generated entry).
QStringList systemDataDirs(const QString &dataHome)
{
    // This list includes the user's own folder. If it stayed in, a generated entry would pass for
    // the installed one, and registerScheme would then remove it as stale. Both spellings are
    // taken out because dataHome may differ from the platform's folder.
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    dirs.removeAll(dataHome);
    dirs.removeAll(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return dirs;
}

} // namespace

// The initializer of m_dataDirs reads the member m_dataHome, since the parameter may already be
// moved from; this relies on m_dataHome being declared first. Folders passed in dataDirs are used
// as given, without the user's folder being filtered out.
LinuxUrlSchemeRegistrar::LinuxUrlSchemeRegistrar(QString dataHome, QString configHome,
                                                 std::optional<QStringList> dataDirs)
    : m_dataHome(dataHome.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                    : std::move(dataHome))
    , m_configHome(configHome.isEmpty()
                       ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                       : std::move(configHome))
    , m_dataDirs(dataDirs ? std::move(*dataDirs) : systemDataDirs(m_dataHome))
{
}

std::optional<QByteArray> LinuxUrlSchemeRegistrar::installedEntry() const
{
    for (const QString &dir : m_dataDirs) {
        const QString path =
            QDir(dir).filePath(QStringLiteral("applications/") + QLatin1String(DesktopFileName));
        // The first entry along the data folders is the one the desktop uses.
        if (QFileInfo::exists(path))
            return readAll(path);
    }
    return std::nullopt;
}

bool LinuxUrlSchemeRegistrar::installedEntryHandles(const QString &mimeType) const
{
    const std::optional<QByteArray> entry = installedEntry();
    return entry && mimeTypes(*entry).contains(mimeType);
}

QStringList LinuxUrlSchemeRegistrar::mimeTypes(const QByteArray &entry)
{
    return valueInSection(linesOf(entry), EntrySection, QStringLiteral("MimeType"))
        .split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Appends without looking for a duplicate; registerScheme calls it only when the type is absent.
// "MimeType=image/png;" becomes "MimeType=image/png;x-scheme-handler/foo;". The same input gives
// the same bytes, which registerScheme needs to recognise a copy that is still current.
QByteArray LinuxUrlSchemeRegistrar::withMimeType(const QByteArray &entry, const QString &mimeType)
{
    QStringList lines = linesOf(entry);
    const QStringList types = mimeTypes(entry) << mimeType;
    lines = setInSection(lines, EntrySection, QStringLiteral("MimeType"),
                         types.join(QLatin1Char(';')) + QLatin1Char(';'));
    lines = setInSection(lines, EntrySection, QLatin1String(GeneratedKey), QStringLiteral("true"));
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

QString LinuxUrlSchemeRegistrar::desktopFilePath() const
{
    return QDir(m_dataHome).filePath(QStringLiteral("applications/") + QLatin1String(DesktopFileName));
}

QString LinuxUrlSchemeRegistrar::mimeAppsPath() const
{
    return QDir(m_configHome).filePath(QStringLiteral("mimeapps.list"));
}

QString LinuxUrlSchemeRegistrar::quotedExec(const QString &program)
{
    // Inside double quotes the Exec key wants ", `, $ and \ escaped with a backslash, and "%" doubled;
    // then the whole value is a desktop-entry string, whose own escaping doubles every backslash.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // This has to come last, so that it also doubles the backslashes added in the loop: a "$"
    // leaves the loop as one backslash and "$" and ends with two, while a backslash in the path
    // ends as four.
    return quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

QString LinuxUrlSchemeRegistrar::entryName(const QString &name)
{
    const QString clean = withoutControl(name);
    return clean.isEmpty() ? QStringLiteral("Vellumo") : clean;
}

QByteArray LinuxUrlSchemeRegistrar::desktopEntry(const QString &scheme, const QString &name,
                                                 const QString &program)
{
    const QString shownName = entryName(name);
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=") + shownName + QLatin1Char('\n');
    text += QStringLiteral("Icon=") + QLatin1String(VELLUMO_APP_ID) + QLatin1Char('\n');
    // %u stands outside the quotes because the launcher replaces it with the link; a "%" in the
    // program path was doubled and stays literal.
    text += QStringLiteral("Exec=") + quotedExec(program) + QStringLiteral(" %u\n");
    text += QStringLiteral("MimeType=x-scheme-handler/") + scheme + QStringLiteral(";\n");
    // Keeps the entry out of the menus, as it exists only to take links.
    text += QStringLiteral("NoDisplay=true\n");
    text += QStringLiteral("Terminal=false\n");
    text += QLatin1String(GeneratedKey) + QStringLiteral("=true\n");
    return text.toUtf8();
}

QByteArray LinuxUrlSchemeRegistrar::withDefault(const QByteArray &mimeApps, const QString &mimeType,
                                                const QString &desktopFile)
{
    QStringList lines = linesOf(mimeApps);
    lines = setInSection(lines, DefaultSection, mimeType, desktopFile);
    QStringList added =
        valueInSection(lines, AddedSection, mimeType).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Removing before prepending moves an entry already listed to the front instead of listing it
    // twice: "a.desktop;b.desktop;" with b.desktop gives "b.desktop;a.desktop;".
    added.removeAll(desktopFile);
    added.prepend(desktopFile);
    lines = setInSection(lines, AddedSection, mimeType, added.join(QLatin1Char(';')) + QLatin1Char(';'));
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

bool LinuxUrlSchemeRegistrar::hasDefault(const QByteArray &mimeApps, const QString &mimeType,
                                         const QString &desktopFile)
{
    const QString value = valueInSection(linesOf(mimeApps), DefaultSection, mimeType);
    // Only the first name of the list counts, so "a.desktop;b.desktop" is a match for a.desktop
    // alone. value(0) gives an empty string when the key is missing.
    return value.split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0).trimmed() == desktopFile;
}

UrlSchemeRegistrar::Result LinuxUrlSchemeRegistrar::registerScheme(const QString &scheme, const QString &name,
                                                                   const QString &program)
{
    if (!isValidScheme(scheme)) {
        m_console.error(QStringLiteral("refused to register an invalid URL scheme"));
        return Result::Failed;
    }
    // A line break in the path would end the Exec line and start another key in the entry, and
    // quoting does not prevent that, so such a path is refused.
    if (program.isEmpty() || hasControl(program)) {
        m_console.error(QStringLiteral("refused to register an unusable program path"));
        return Result::Failed;
    }
    // Types are compared case-sensitively, so one lower-case spelling is used for the entry, the
    // default and the lookups.
    const QString mimeType = QStringLiteral("x-scheme-handler/") + scheme.toLower();
    const QString desktopFile = QLatin1String(DesktopFileName);
    const QByteArray mimeApps = readAll(mimeAppsPath());
    const QByteArray userEntry = readAll(desktopFilePath());
    const std::optional<QByteArray> installed = installedEntry();
    const bool installedHandles = installed && mimeTypes(*installed).contains(mimeType);
    // What the user's folder should hold when the installed entry lacks the scheme: a copy of it with the
    // scheme added (so its menu item, icon and actions stay), or without an installation a hidden entry.
    QByteArray entry;
    if (!installedHandles)
        entry =
            installed ? withMimeType(*installed, mimeType) : desktopEntry(scheme.toLower(), name, program);

    // With the scheme in the installed entry, the user's folder should hold no generated entry; an entry
    // the user made there is theirs to keep.
    const bool staleEntry = installedHandles && isGenerated(userEntry);
    // Without the scheme in the installed entry, the user's file must match the wanted text byte
    // for byte. A changed program path or an updated installed entry therefore leads to a rewrite,
    // while an unchanged repeat writes nothing.
    const bool entryInPlace = installedHandles ? !staleEntry : userEntry == entry;
    const bool defaultInPlace = hasDefault(mimeApps, mimeType, desktopFile);
    if (entryInPlace && defaultInPlace)
        return Result::AlreadyExists;

    if (staleEntry && !QFile::remove(desktopFilePath())) {
        m_console.error(QStringLiteral("cannot remove the desktop entry ") + desktopFilePath());
        return Result::Failed;
    }
    // The entry comes before the default, so a failure here returns with mimeapps.list untouched
    // and not naming an entry that could not be written.
    if (!installedHandles && !entryInPlace && !writeAtomically(desktopFilePath(), entry)) {
        m_console.error(QStringLiteral("cannot write the desktop entry ") + desktopFilePath());
        return Result::Failed;
    }
    // If this write fails the entry stays, and the next call finds it in place and retries only
    // the default.
    if (!defaultInPlace && !writeAtomically(mimeAppsPath(), withDefault(mimeApps, mimeType, desktopFile))) {
        m_console.error(QStringLiteral("cannot write ") + mimeAppsPath());
        return Result::Failed;
    }
    return Result::Added;
}

} // namespace vellumo
