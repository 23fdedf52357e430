#pragma once

#include <QDateTime>
#include <QString>

namespace vellumo {

// Names of exported files: the application name, a separator and the local date and time in English
// (en_US) with a 12-hour clock, always ending in ".png" — Vellumo-Dec-13-2026_09-55-49_PM.png.
class FileNames {
public:
    static QString generateFileName(const QString &applicationName, const QDateTime &localTime,
                                    const QString &separator = QStringLiteral("-"));

    // The application name as it may stand in a file name: characters that would change the directory
    // or that file systems refuse are replaced by "-"; an empty name becomes "Vellumo".
    static QString safeName(const QString &applicationName);
};

} // namespace vellumo
