#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace vellumo {

// One family of the font catalogue: its name, the catalogue's id for it, the folder of its files on the
// catalogue's font server and, for each weight and style, the file name there. Every part has been
// checked against a small alphabet, because cache file names and addresses are made from them.
struct FontFamily {
    QString name;
    QString id;
    // "s/<name>/v<version>/" below the server's base address.
    QString folder;
    // "400" or "400i" (italic) -> "<file>.ttf" (or ".otf").
    QMap<QString, QString> files;

    // The variant ("700", "400i") nearest to the asked weight and style: the same style when the family
    // has it, and among those the nearest weight, the lighter one on a tie.
    QString variantFor(int weight, bool italic) const;
};

// The catalogue's family list, in alphabetical order of the name: the data the application ships
// (":/vellumo/fonts/font-catalogue.json", made by scripts/extract-font-catalogue.mjs), read once.
class FontFamilyList {
public:
    static const FontFamilyList &bundled();
    // Entries that fail the checks are left out and counted in `rejected`.
    static FontFamilyList fromJson(const QByteArray &json, int *rejected = nullptr);

    const QList<FontFamily> &families() const { return m_families; }
    QStringList names() const { return m_names; }
    const FontFamily *find(const QString &name) const;
    // The names that contain the text, without regard to case, in the list's order; all for "".
    QStringList matching(const QString &text) const;

private:
    QList<FontFamily> m_families;
    QStringList m_names;
    // The names folded once, so a keystroke folds only its own text.
    QStringList m_folded;
};

} // namespace vellumo
