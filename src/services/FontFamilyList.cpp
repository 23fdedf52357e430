/*
 * Turns the JSON family list into checked records and answers lookups by name. bundled() reads the
 * built-in resource once through fromJson(), which gives each entry to parseFamily() and drops
 * those that fail or repeat a name. Families, names and case-folded names are kept in three lists
 * filled in step, so an index found in one is valid in the others. variantFor() then picks one of
 * a family's file keys.
 */
#include "FontFamilyList.h"

#include "core/Console.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <cstdlib>
#include <optional>

namespace vellumo {

namespace {

bool matches(const QRegularExpression &pattern, const QString &text)
{
    return pattern.match(text).hasMatch();
}

std::optional<FontFamily> parseFamily(const QJsonValue &value)
{
    // The id and file patterns allow no slash, and the folder has its slashes at fixed places, so
    // a cache file name built from these parts stays a single path segment.
    static const QRegularExpression idPattern(QStringLiteral("^[a-z0-9-]{1,100}$"));
    static const QRegularExpression folderPattern(QStringLiteral("^s/[a-z0-9]{1,100}/v[0-9]{1,5}/$"));
    static const QRegularExpression filePattern(QStringLiteral("^[A-Za-z0-9_~=-]{1,400}\\.(ttf|otf)$"));
    // Three digits from 100 to 900, which variantFor() relies on when it reads the first three
    // characters as the weight.
    static const QRegularExpression variantPattern(QStringLiteral("^[1-9]00i?$"));

    const QJsonArray entry = value.toArray();
    // An entry is an array of name, id, folder and an object of files. toString() gives "" for a
    // value of another type, which the checks below then refuse.
    if (entry.size() != 4 || !entry.at(3).isObject())
        return std::nullopt;
    FontFamily family;
    family.name = entry.at(0).toString();
    family.id = entry.at(1).toString();
    family.folder = entry.at(2).toString();
    if (family.name.isEmpty() || family.name.size() > 100 || !matches(idPattern, family.id) ||
        !matches(folderPattern, family.folder))
        return std::nullopt;
    const QJsonObject files = entry.at(3).toObject();
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString file = it.value().toString();
        // One bad variant or file name rejects the whole family, so no family is listed with part
        // of its files.
        if (!matches(variantPattern, it.key()) || !matches(filePattern, file))
            return std::nullopt;
        family.files.insert(it.key(), file);
    }
    // Without a file, variantFor() would have nothing to return but an empty key.
    if (family.files.isEmpty())
        return std::nullopt;
    return family;
}

} // namespace

QString FontFamily::variantFor(int weight, bool italic) const
{
    // An empty best means no candidate yet, and it is also the result when there are no files.
    QString best;
    int bestScore = 0;
    for (auto it = files.begin(); it != files.end(); ++it) {
        const bool isItalic = it.key().endsWith(QLatin1Char('i'));
        // For 500 upright among "400", "600" and "500i" the scores are 200, 201 and 10000, so
        // "400" wins. The added 1 for a heavier weight breaks the tie, and doubling the difference
        // keeps it from deciding anything else.
        const int w = QStringView(it.key()).left(3).toInt();
        // The style outweighs any difference of weight; lighter wins a tie.
        const int score = (isItalic != italic ? 10000 : 0) + std::abs(w - weight) * 2 + (w > weight ? 1 : 0);
        if (best.isEmpty() || score < bestScore) {
            best = it.key();
            bestScore = score;
        }
    }
    return best;
}

const FontFamilyList &FontFamilyList::bundled()
{
    // A local static is initialised once, even with several threads calling. If the resource is
    // missing the list stays empty, and find() returns null for every name.
    static const FontFamilyList list = [] {
        QFile file(QStringLiteral(":/vellumo/fonts/font-catalogue.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            Console(QStringLiteral("FontFamilyList")).error(QStringLiteral("the font catalogue is missing"));
            return FontFamilyList();
        }
        int rejected = 0;
        FontFamilyList read = fromJson(file.readAll(), &rejected);
        if (rejected > 0)
            Console(QStringLiteral("FontFamilyList"))
                .error(QStringLiteral("%1 entries of the font catalogue left out").arg(rejected));
        return read;
    }();
    return list;
}

FontFamilyList FontFamilyList::fromJson(const QByteArray &json, int *rejected)
{
    FontFamilyList list;
    int left = 0;
    QSet<QString> seen;
    // Text that is not JSON, or has no "families" array, gives an empty list with a rejected count
    // of 0.
    const QJsonArray entries =
        QJsonDocument::fromJson(json).object().value(QLatin1String("families")).toArray();
    for (const QJsonValue &value : entries) {
        std::optional<FontFamily> family = parseFamily(value);
        // A name twice would make the second unreachable.
        if (!family || seen.contains(family->name)) {
            ++left;
            continue;
        }
        seen.insert(family->name);
        list.m_names.append(family->name);
        list.m_folded.append(family->name.toCaseFolded());
        // The move comes last because the lines above still read the name.
        list.m_families.append(std::move(*family));
    }
    if (rejected)
        *rejected = left;
    return list;
}

const FontFamily *FontFamilyList::find(const QString &name) const
{
    // The match is exact, including case. The pointer refers to this list's own storage and must
    // not outlive it.
    const qsizetype at = m_names.indexOf(name);
    return at < 0 ? nullptr : &m_families.at(at);
}

QStringList FontFamilyList::matching(const QString &text) const
{
    if (text.isEmpty())
        return m_names;
    // Folding both sides lets "SLAB" find "Zilla Slab".
    const QString folded = text.toCaseFolded();
    QStringList found;
    for (qsizetype i = 0; i < m_folded.size(); ++i) {
        if (m_folded.at(i).contains(folded))
            found.append(m_names.at(i));
    }
    return found;
}

} // namespace vellumo
