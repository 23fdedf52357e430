#pragma once

#include <QString>

namespace vellumo {

// Lists the third-party components the application ships with their licence texts (resources of the
// interface module) in the licence registry; the texts are read when the licences page first shows them.
class BundledLicenses {
public:
    // Where the interface module keeps the licence texts and the fonts.
    static QString licenseFile(const QString &name);
    static QString fontFile(const QString &name);
    static void registerAll();
};

} // namespace vellumo
