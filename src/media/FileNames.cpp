/*
 * Builds a file name from an application name and a time, first cleaning the name so that it stays
 * a single path component; the separator is inserted as given.
 */
#include "FileNames.h"

#include <QLocale>

namespace vellumo {

QString FileNames::safeName(const QString &applicationName)
{
    QString name = applicationName.trimmed();
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('"') ||
            c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('|') ||
            c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    }
    // Tested after trimming, so a name of spaces alone counts as empty; "." and ".." hold no
    // replaced character but would name directories.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("Vellumo");
    return name;
}

QString FileNames::generateFileName(const QString &applicationName, const QDateTime &localTime,
                                    const QString &separator)
{
    // "hh" with an AM/PM marker in the pattern is the 12-hour clock (01 to 12).
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    // For example, "a/b" at 21:05:09 on 3 March 2026 gives "a-b-Mar-03-2026_09-05-09_PM.png".
    return safeName(applicationName) + separator +
           english.toString(localTime, QStringLiteral("MMM-dd-yyyy_hh-mm-ss_AP")) + QStringLiteral(".png");
}

} // namespace vellumo
