/*
 * Keeps licence texts in the order they were added and loads each one only when it is first asked
 * for.
 */
#include "LicenseRegistry.h"

#include "Console.h"

#include <QFile>

namespace vellumo {

LicenseRegistry &LicenseRegistry::instance()
{
    static LicenseRegistry registry;
    return registry;
}

void LicenseRegistry::add(const QStringList &packages, Loader loader)
{
    m_entries.push_back({packages, std::move(loader), std::nullopt});
}

void LicenseRegistry::addFile(const QStringList &packages, const QString &path)
{
    add(packages, [path] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            Console(QStringLiteral("LicenseRegistry")).error(QStringLiteral("cannot read ") + path);
            // This empty text is kept like a loaded one, so the file is not tried again.
            return QString();
        }
        return QString::fromUtf8(file.readAll());
    });
}

QString LicenseRegistry::text(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return {};
    const Entry &entry = m_entries[static_cast<size_t>(index)];
    // The loader runs only while no text is stored; an entry without a loader gets an empty text.
    if (!entry.text)
        entry.text = entry.loader ? entry.loader() : QString();
    return *entry.text;
}

} // namespace vellumo
