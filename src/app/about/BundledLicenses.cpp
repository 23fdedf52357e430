/*
 * Fills the licence registry with one entry per component or group of components, each tied to a
 * text in the module's resources. The two path helpers append a folder directly to the module
 * root, which therefore has to end in a slash.
 */
#include "app/about/BundledLicenses.h"

#include "app/navigation/ScreenTable.h"
#include "core/LicenseRegistry.h"

#include <QFile>

namespace vellumo {

QString BundledLicenses::licenseFile(const QString &name)
{
    return ScreenTable::moduleRoot + QStringLiteral("assets/licenses/") + name;
}

QString BundledLicenses::fontFile(const QString &name)
{
    return ScreenTable::moduleRoot + QStringLiteral("assets/fonts/") + name;
}

void BundledLicenses::registerAll()
{
    LicenseRegistry &registry = LicenseRegistry::instance();
    // The interface's text fonts, all under the Open Font License, as one entry with each font's notice.
    registry.add({QStringLiteral("Lato"), QStringLiteral("Raleway"), QStringLiteral("Actor")}, [] {
        // Runs when the text is asked for, after registerAll has returned, so it captures nothing.
        // A notice that cannot be opened is skipped and the others still appear.
        QString text;
        for (const char *name : {"Lato-OFL.txt", "Raleway-OFL.txt", "Actor-OFL.txt"}) {
            QFile file(fontFile(QLatin1String(name)));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // Tests the text gathered so far, not the position in the list: if the Lato file is
            // missing, the result starts with Raleway and no stray divider.
            if (!text.isEmpty())
                text +=
                    QStringLiteral("\n\n------------------------------------------------------------\n\n");
            text += QString::fromUtf8(file.readAll());
        }
        return text;
    });
    registry.addFile({QStringLiteral("Material Design Icons")},
                     licenseFile(QStringLiteral("MaterialIcons.txt")));
    registry.addFile({QStringLiteral("Qt")}, licenseFile(QStringLiteral("Qt.txt")));
    registry.addFile({QStringLiteral("OpenSSL")}, licenseFile(QStringLiteral("OpenSSL.txt")));
    registry.addFile({QStringLiteral("zlib")}, licenseFile(QStringLiteral("zlib.txt")));
    registry.addFile({QStringLiteral("libdeflate")}, licenseFile(QStringLiteral("libdeflate.txt")));
    // Both packages are covered by one text, so they share an entry.
    registry.addFile({QStringLiteral("libxcb"), QStringLiteral("xcb-util-keysyms")},
                     licenseFile(QStringLiteral("xcb.txt")));
}

} // namespace vellumo
