/*
 * Keeps presets as files in one folder, with no index or cache: a lookup by name lists the folder
 * and parses its files again. A preset is identified by the name inside its document, while the
 * file name is only derived from it. Saving, renaming, removing and importing therefore all start
 * from find, and new content reaches the folder through save. Failures are returned as false or
 * nothing, with the reason in the caller's error string.
 */
#include "PresetStore.h"

#include "core/LocalFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace vellumo {

PresetStore::PresetStore(QString folder)
    : m_folder(std::move(folder))
{
}

QString PresetStore::defaultFolder()
{
    // Spelled out rather than the application's configuration location, so that the command line, which
    // runs without the window's application names, finds the same folder.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Vellumo/Vellumo/presets"));
}

// The result need not be unique: "a/b" and "a.b" both become "a_b.json", which freePath sorts out.
// A name that is empty after trimming becomes "preset.json".
QString PresetStore::fileNameFor(const QString &name)
{
    QString base;
    for (const QChar c : name.trimmed().left(Preset::maxNameLength)) {
        const bool keep =
            c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_');
        base.append(keep ? c : QLatin1Char('_'));
    }
    if (base.isEmpty())
        base = QStringLiteral("preset");
    return base + QStringLiteral(".json");
}

std::optional<Preset> PresetStore::readFile(const QString &path, QString *error)
{
    QByteArray bytes;
    QString why;
    // The reason is collected locally because error may be null, as it is when list calls this.
    if (!LocalFiles::readRegularFile(path, maxFileBytes, &bytes, &why)) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    std::optional<Preset> preset = Preset::fromJson(bytes, &why);
    if (!preset && error)
        *error = QFileInfo(path).fileName() + QStringLiteral(": ") + why;
    return preset;
}

bool PresetStore::writeFile(const Preset &preset, const QString &path, QString *error)
{
    // The store's own files are the owner's only, as the application's other folders; an exported copy
    // goes where the user chose and follows the umask there.
    return LocalFiles::writeAtomically(path, preset.toJson(), LocalFiles::Access::Private, error);
}

QList<PresetStore::Entry> PresetStore::list() const
{
    QList<Entry> out;
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // The limit applies to files in file name order before they are read, so unreadable ones use
    // up places too.
    for (const QFileInfo &file : files.mid(0, maxPresets)) {
        if (const std::optional<Preset> p = readFile(file.filePath(), nullptr))
            out.append({p->name, file.filePath()});
    }
    // Names that differ only in case compare equal here and keep their file name order.
    std::stable_sort(out.begin(), out.end(), [](const Entry &a, const Entry &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return out;
}

// Unlike the sorting, the match is case-sensitive, so "Dark" and "dark" are two presets. Only the
// name asked for is trimmed.
std::optional<PresetStore::Entry> PresetStore::find(const QString &name) const
{
    for (const Entry &e : list()) {
        if (e.name == name.trimmed())
            return e;
    }
    return std::nullopt;
}

QString PresetStore::freePath(const QString &name) const
{
    const QDir dir(m_folder);
    const QString file = fileNameFor(name);
    QString path = dir.filePath(file);
    // chopped(5) takes off ".json": if "Night.json" exists, "Night-2.json" is tried, then
    // "Night-3.json".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(file.chopped(5) + QStringLiteral("-%1.json").arg(n));
    return path;
}

std::optional<Preset> PresetStore::load(const QString &name, QString *error) const
{
    const std::optional<Entry> entry = find(name);
    if (!entry) {
        if (error)
            *error = QStringLiteral("no preset named \"%1\" in %2").arg(name, m_folder);
        return std::nullopt;
    }
    return readFile(entry->path, error);
}

// The name is checked before the folder is made, so a refused preset leaves nothing on disk. The
// folder is created here, on the first save, not by the constructor.
bool PresetStore::save(const Preset &preset, QString *error)
{
    Preset p = preset;
    p.name = p.name.trimmed();
    if (p.name.isEmpty() || p.name.size() > Preset::maxNameLength) {
        if (error)
            *error = QStringLiteral("a preset needs a name of 1 to %1 characters").arg(Preset::maxNameLength);
        return false;
    }
    if (!LocalFiles::makeFolder(m_folder, LocalFiles::Access::Private, error))
        return false;
    // A preset of this name keeps its file, whatever that file is called. A new one gets a free
    // path, so saving "a.b" does not overwrite the "a_b.json" that holds "a/b".
    const std::optional<Entry> existing = find(p.name);
    return writeFile(p, existing ? existing->path : freePath(p.name), error);
}

bool PresetStore::rename(const QString &from, const QString &to, QString *error)
{
    const QString newName = to.trimmed();
    // Without this early return the preset would find itself below and be refused as a duplicate.
    if (newName == from.trimmed())
        return true;
    if (find(newName)) {
        if (error)
            *error = QStringLiteral("a preset named \"%1\" exists already").arg(newName);
        return false;
    }
    std::optional<Preset> p = load(from, error);
    if (!p)
        return false;
    const QString oldPath = find(from)->path;
    p->name = newName;
    // The preset is written under its new name before the old file is removed, so a failed save,
    // for instance on an empty new name, leaves the old preset in place.
    if (!save(*p, error))
        return false;
    QFile::remove(oldPath);
    return true;
}

bool PresetStore::remove(const QString &name, QString *error)
{
    const std::optional<Entry> entry = find(name);
    if (!entry) {
        if (error)
            *error = QStringLiteral("no preset named \"%1\"").arg(name);
        return false;
    }
    QFile file(entry->path);
    if (!file.remove()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<QString> PresetStore::importFile(const QString &path, QString *error)
{
    std::optional<Preset> p = readFile(path, error);
    if (!p)
        return std::nullopt;
    const QString base = p->name;
    // Each try starts from the original name, giving "Night (2)", then "Night (3)", rather than
    // "Night (2) (3)".
    for (int n = 2; find(p->name); ++n)
        p->name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    if (!save(*p, error))
        return std::nullopt;
    return p->name;
}

bool PresetStore::exportFile(const QString &name, const QString &path, QString *error) const
{
    const std::optional<Preset> p = load(name, error);
    // When load fails, error already holds its reason and nothing is written.
    return p && LocalFiles::writeAtomically(path, p->toJson(), LocalFiles::Access::Shared, error);
}

} // namespace vellumo
