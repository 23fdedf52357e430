#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vellumo {

// The licences of the third-party components the application ships, as the licences page lists them.
// Each entry names its components and reads its text only when the page first shows it.
class LicenseRegistry {
public:
    using Loader = std::function<QString()>;
    struct Entry {
        QStringList packages;
        Loader loader;
        mutable std::optional<QString> text;
    };

    static LicenseRegistry &instance();

    void add(const QStringList &packages, Loader loader);
    // An entry whose text is a file (a resource or a file on disk); "" when it cannot be read.
    void addFile(const QStringList &packages, const QString &path);
    const std::vector<Entry> &entries() const { return m_entries; }
    // The entry's text, read at the first call; "" for an index out of range.
    QString text(int index) const;
    void clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
};

} // namespace vellumo
