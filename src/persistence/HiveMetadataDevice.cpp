/*
 * Builds the device record for the current platform. get() switches on the native platform: Linux
 * reads the os-release and machine id files, Windows passes registry values to forWindows(), and
 * the rest is filled from QSysInfo. On Linux the file text goes through readFirst() and then
 * parseOsRelease() or appSpecificMachineId() before forLinux() copies it into the fields. toJson()
 * turns the finished record into an object, and jsonKeys() gives the key order for ordered text.
 */
#include "HiveMetadataDevice.h"

#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>

namespace vellumo {

namespace {

// Fixed and private to Vellumo: the key under which the machine id is hashed into our own identifier.
const QByteArray ApplicationId = QByteArray::fromHex("e9915b038b364bb29912336dd96130f7");

// The first path that can be opened wins, even if its file is empty; later paths are then not
// tried. Returns an empty string when none opens, which the parsers below turn into an empty map
// or an empty identifier.
QString readFirst(const QStringList &paths)
{
    for (const QString &path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QString::fromUtf8(file.readAll());
    }
    return {};
}

// Undoes the shell-style quoting that os-release values may have.
QString unquote(const QString &raw)
{
    const QString value = raw.trimmed();
    // Quotes are removed only as a matching pair. The size check comes first because front() and
    // back() need a character, and because a lone quote would otherwise match itself.
    if (value.size() < 2 || (value.front() != QLatin1Char('"') && value.front() != QLatin1Char('\'')) ||
        value.back() != value.front())
        return value;
    const QString body = value.mid(1, value.size() - 2);
    // In shell quoting a backslash has no special meaning between single quotes, so the body is
    // taken as it is.
    if (value.front() == QLatin1Char('\''))
        return body;
    QString out;
    out.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == QLatin1Char('\\') && i + 1 < body.size())
            ++i;
        out += body[i];
    }
    return out;
}

// Has no default label, so a compiler can warn when the enumeration gains a platform. Unknown
// leaves the switch and reaches the final return.
QString nativePlatformName()
{
    switch (PlatformInfo::native()) {
    case PlatformInfo::Platform::Android:
        return QStringLiteral("Android");
    case PlatformInfo::Platform::IOS:
        return QStringLiteral("iOS");
    case PlatformInfo::Platform::Windows:
        return QStringLiteral("Windows");
    case PlatformInfo::Platform::MacOS:
        return QStringLiteral("macOS");
    case PlatformInfo::Platform::Linux:
        return QStringLiteral("Linux");
    case PlatformInfo::Platform::Fuchsia:
        return QStringLiteral("Fuchsia");
    case PlatformInfo::Platform::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

} // namespace

QVariantMap HiveMetadataDevice::parseOsRelease(const QString &text)
{
    QVariantMap fields;
    // The key part cannot contain an equals sign, so the line is split at the first one: A=b=c
    // gives the key A and the value b=c.
    static const QRegularExpression line(QStringLiteral("^([A-Za-z0-9_]+)=(.*)$"));
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        // Trimming also removes the carriage return of a file with CRLF line ends.
        const QString trimmed = raw.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const QRegularExpressionMatch match = line.match(trimmed);
        // Lines that don't match are skipped. A repeated key replaces the earlier value, so the
        // last one counts, as it would in a shell.
        if (match.hasMatch())
            fields.insert(match.captured(1), unquote(match.captured(2)));
    }
    return fields;
}

QString HiveMetadataDevice::appSpecificMachineId(const QString &machineId)
{
    // The machine id file usually ends in a newline, which the pattern check below would otherwise
    // have to deal with.
    const QString hex = machineId.trimmed();
    static const QRegularExpression valid(QStringLiteral("^[0-9a-fA-F]{32}$"));
    if (!valid.match(hex).hasMatch())
        return {};
    // The derivation systemd recommends for application-specific machine ids: HMAC-SHA256 keyed with the
    // machine id over the application's id, cut to 128 bits and marked as a version 4 UUID.
    QByteArray id = QMessageAuthenticationCode::hash(ApplicationId, QByteArray::fromHex(hex.toLatin1()),
                                                     QCryptographicHash::Sha256)
                        .left(16);
    // Bytes 6 and 8 carry the version and the variant of a UUID. The high four bits of byte 6
    // become 4, so 0xAB turns into 0x4B; the top two bits of byte 8 become binary 10, so 0xFF
    // turns into 0xBF. The 16 bytes then give 32 hexadecimal digits without dashes.
    id[6] = char((id[6] & 0x0F) | 0x40);
    id[8] = char((id[8] & 0x3F) | 0x80);
    return QString::fromLatin1(id.toHex());
}

HiveMetadataDevice HiveMetadataDevice::forLinux(const QString &osReleasePath, const QString &machineIdPath)
{
    // An empty path argument selects the standard locations, tried in order; a given path is used
    // alone, with no fallback to them.
    const QVariantMap release =
        parseOsRelease(readFirst(osReleasePath.isEmpty() ? QStringList{QStringLiteral("/etc/os-release"),
                                                                       QStringLiteral("/usr/lib/os-release")}
                                                         : QStringList{osReleasePath}));
    const QString machineId = appSpecificMachineId(readFirst(
        machineIdPath.isEmpty()
            ? QStringList{QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")}
            : QStringList{machineIdPath}));

    // A field missing from the file gives an invalid QVariant, which becomes null in the JSON,
    // unlike a field that is present but empty.
    auto field = [&release](const char *name) { return release.value(QLatin1String(name)); };
    // Stays invalid when ID_LIKE is absent, so the JSON has null and not an empty list. A value of
    // "rhel fedora" becomes a list of two strings.
    QVariant idLike;
    if (release.contains(QStringLiteral("ID_LIKE")))
        idLike =
            release.value(QStringLiteral("ID_LIKE")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);

    HiveMetadataDevice device;
    device.platform = QStringLiteral("Linux");
    device.id = machineId;
    device.osVersion = field("VERSION").toString();
    // These key names are the ones that appear in the JSON; changing one changes the output of
    // toJson(). machineId holds the derived identifier, the same as device.id, or null if none
    // could be derived.
    device.info = QVariantMap{
        {QStringLiteral("name"), field("NAME")},
        {QStringLiteral("version"), field("VERSION")},
        {QStringLiteral("id"), field("ID")},
        {QStringLiteral("idLike"), idLike},
        {QStringLiteral("versionCodename"), field("VERSION_CODENAME")},
        {QStringLiteral("versionId"), field("VERSION_ID")},
        {QStringLiteral("prettyName"), field("PRETTY_NAME")},
        {QStringLiteral("buildId"), field("BUILD_ID")},
        {QStringLiteral("variant"), field("VARIANT")},
        {QStringLiteral("variantId"), field("VARIANT_ID")},
        {QStringLiteral("machineId"), machineId.isEmpty() ? QVariant() : QVariant(machineId)},
    };
    return device;
}

HiveMetadataDevice HiveMetadataDevice::forWindows(const QString &productName, const QString &displayVersion,
                                                  int osBuild, const QString &machineId,
                                                  const QString &computerName)
{
    HiveMetadataDevice device;
    device.platform = QStringLiteral("Windows");
    QString product = productName;
    // With build 22631, "Windows 10 Pro" and "23H2" give "Windows 11 Pro 23H2"; with build 19045
    // the name keeps its 10.
    if (osBuild >= 22000)
        product.replace(QStringLiteral("10"), QStringLiteral("11"));
    device.osVersion = product + QLatin1Char(' ') + displayVersion;
    device.name = computerName;
    device.id = QString(machineId).remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    return device;
}

HiveMetadataDevice HiveMetadataDevice::get()
{
    switch (PlatformInfo::native()) {
    case PlatformInfo::Platform::Linux:
        return forLinux();
    case PlatformInfo::Platform::Windows: {
        const QSettings current(
            QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"),
            QSettings::NativeFormat);
        const QSettings sqm(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\SQMClient"),
                            QSettings::NativeFormat);
        // Takes the third dotted part of the kernel version: "10.0.22631" gives 22631. If that
        // part is missing or not a number, toInt() gives 0 and forWindows() leaves the product
        // name alone.
        const int build = QSysInfo::kernelVersion().section(QLatin1Char('.'), 2, 2).toInt();
        return forWindows(current.value(QStringLiteral("ProductName")).toString(),
                          current.value(QStringLiteral("DisplayVersion")).toString(), build,
                          sqm.value(QStringLiteral("MachineId")).toString(), QSysInfo::machineHostName());
    }
    case PlatformInfo::Platform::MacOS: {
        HiveMetadataDevice device;
        device.platform = QStringLiteral("macOS");
        device.name = QSysInfo::machineHostName();
        // osVersion is the kernel's version here; the version of macOS itself is stored in info as
        // productVersion.
        device.osVersion = QSysInfo::kernelVersion();
        device.info = QVariantMap{{QStringLiteral("computerName"), device.name},
                                  {QStringLiteral("osRelease"), device.osVersion},
                                  {QStringLiteral("productVersion"), QSysInfo::productVersion()},
                                  {QStringLiteral("arch"), QSysInfo::currentCpuArchitecture()}};
        return device;
    }
    // Covers the remaining platforms, including Unknown. The info map is left unset, so it is
    // written as null.
    default: {
        HiveMetadataDevice device;
        device.platform = nativePlatformName();
        device.osVersion = QSysInfo::productVersion();
        return device;
    }
    }
}

const QStringList &HiveMetadataDevice::jsonKeys()
{
    static const QStringList keys{QStringLiteral("id"),        QStringLiteral("name"),
                                  QStringLiteral("model"),     QStringLiteral("platform"),
                                  QStringLiteral("osVersion"), QStringLiteral("info")};
    return keys;
}

QJsonObject HiveMetadataDevice::toJson() const
{
    // A record without an info map writes an explicit null, so the key is present in the object on
    // every platform.
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("model"), model},
        {QStringLiteral("platform"), platform},
        {QStringLiteral("osVersion"), osVersion},
        {QStringLiteral("info"), info ? QJsonValue(QJsonObject::fromVariantMap(*info)) : QJsonValue()}};
}

} // namespace vellumo
