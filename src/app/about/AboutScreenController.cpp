/*
 * Supplies the About screen with its rows as plain maps and carries out what a tap on them asks
 * for. The row id links the steps: rows builds a map for each id, linkOf turns an id into an
 * address from the configuration, and activate opens that address. The look of a link row and its
 * tap both go through linkOf, so they agree on whether there is somewhere to go. Configuration,
 * metadata and translations are read on each call of rows, so a list already handed out does not
 * follow later changes.
 */
#include "app/about/AboutScreenController.h"

#include "core/LicenseRegistry.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "core/Utils.h"
#include "persistence/Globals.h"
#include "services/ConfigService.h"

namespace vellumo {

namespace {

// Has to stay in step with linkOf. An id that has an address there but is missing here would be
// shown as available even while its address is empty.
bool isLinkRow(const QString &id)
{
    static const QStringList ids{QStringLiteral("store"),   QStringLiteral("website"),
                                 QStringLiteral("privacy"), QStringLiteral("terms"),
                                 QStringLiteral("twitter"), QStringLiteral("contributors")};
    return ids.contains(id);
}

// A link row without an address leads nowhere: it is shown off, with the reason.
QVariantMap row(const QString &id, const QString &title, const QString &subtitle, const QString &icon,
                bool arrow = true)
{
    // Rows that are not links count as available without a lookup. The arrow needs both
    // conditions: the version row turns it off itself, and a link row loses it when its address is
    // empty.
    const bool available = !isLinkRow(id) || !AboutScreenController::linkOf(id).isEmpty();
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("subtitle"), subtitle},
        {QStringLiteral("icon"), icon},
        {QStringLiteral("arrow"), arrow && available},
        {QStringLiteral("available"), available},
        {QStringLiteral("reason"), available ? QString() : translate(QStringLiteral("link_not_configured"))}};
}

// Null when no configuration service is registered. The pointer leads into the service's own data,
// so it is used at once and not kept.
const ConfigGeneralAppLinks *links()
{
    const ConfigService *config = ServiceRegistry::instance().find<ConfigService>();
    return config ? &config->general().app.links : nullptr;
}

bool isApple()
{
    return PlatformInfo::current() == PlatformInfo::Platform::IOS || PlatformInfo::isMac();
}

} // namespace

AboutScreenController::AboutScreenController(QObject *parent)
    : QObject(parent)
{
}

QVariantList AboutScreenController::rows(int) const
{
    const QString name = ConfigService::shownName();
    const auto &metadata = Globals::metadata();
    // Without a metadata record the version is empty and the row shows just the name.
    const QString version = metadata ? metadata->app.formattedVersion() : QString();
    const PlatformInfo::Platform platform = PlatformInfo::current();
    const bool phone = platform == PlatformInfo::Platform::IOS || platform == PlatformInfo::Platform::Android;

    QVariantList list;
    list.append(
        row(QStringLiteral("version"), name + QLatin1Char(' ') + version, QString(), QString(), false));
    // Title, icon and address all choose the store through isApple, so the row cannot name one
    // store and open the other.
    if (PlatformInfo::isRateReviewSupported()) {
        list.append(row(QStringLiteral("store"),
                        name + QStringLiteral(" on ") +
                            (isApple() ? QStringLiteral("the App Store") : QStringLiteral("Google Play")),
                        QString(), isApple() ? QStringLiteral("shop") : QStringLiteral("shop_two")));
    }
    // The name is filled in for the w1 placeholder, so each translation decides where it stands in
    // the sentence.
    list.append(row(QStringLiteral("website"),
                    translateWith(QStringLiteral("app_website"), {{QStringLiteral("w1"), name}}), QString(),
                    QStringLiteral("language")));
    list.append(row(QStringLiteral("privacy"),
                    name + QLatin1Char(' ') + translate(QStringLiteral("privacy_policy")), QString(),
                    QStringLiteral("privacy_tip")));
    list.append(row(QStringLiteral("terms"),
                    name + QLatin1Char(' ') + translate(QStringLiteral("terms_of_use")), QString(),
                    QStringLiteral("description")));
    if (phone)
        list.append(row(QStringLiteral("share"),
                        QStringLiteral("Share ") + name + QStringLiteral(" to a friend"), QString(),
                        QStringLiteral("share")));
    list.append(row(QStringLiteral("twitter"),
                    translate(QStringLiteral("follow")) + QStringLiteral(" @Vellumo"), QString(),
                    QStringLiteral("alternate_email")));
    list.append(row(QStringLiteral("contributors"), translate(QStringLiteral("contributors")),
                    translate(QStringLiteral("contributors_desc")), QStringLiteral("people")));
    list.append(row(QStringLiteral("licenses"), translate(QStringLiteral("licenses")), QString(),
                    QStringLiteral("article")));
    return list;
}

// Returns an empty string in three cases: no configuration service, an address that is not set,
// and an id that is no link. Callers treat them alike, as nothing to open.
QString AboutScreenController::linkOf(const QString &id)
{
    const ConfigGeneralAppLinks *configured = links();
    if (!configured)
        return {};
    if (id == QLatin1String("store"))
        return isApple() ? configured->store.apple : configured->store.google;
    if (id == QLatin1String("website"))
        return configured->website;
    if (id == QLatin1String("privacy"))
        return configured->privacy;
    if (id == QLatin1String("terms"))
        return configured->terms;
    if (id == QLatin1String("twitter"))
        return configured->twitter;
    if (id == QLatin1String("contributors"))
        return configured->contributors;
    return {};
}

void AboutScreenController::activate(const QString &id)
{
    if (id == QLatin1String("share")) {
        // Phones only: the desktop systems have no share sheet, and the row is not shown there.
        m_console.warning(QStringLiteral("no share sheet on this platform"));
        return;
    }
    const QString link = linkOf(id);
    if (link.isEmpty()) {
        // The version and licenses rows have no address by design, so tapping them is not worth a
        // warning; an empty link for any other id is logged.
        if (id != QLatin1String("version") && id != QLatin1String("licenses"))
            m_console.warning(QStringLiteral("no address configured for ") + id);
        return;
    }
    Utils::instance().openUrl(link);
}

QVariantList AboutScreenController::licenses() const
{
    QVariantList list;
    int index = 0;
    for (const LicenseRegistry::Entry &entry : LicenseRegistry::instance().entries()) {
        // The index is the entry's position in the registry and comes back through licenseText, so
        // the list must keep the registry's order and leave no entry out. An entry for several
        // packages becomes one row, such as "libxcb, xcb-util-keysyms".
        list.append(QVariantMap{{QStringLiteral("index"), index++},
                                {QStringLiteral("name"), entry.packages.join(QStringLiteral(", "))}});
    }
    return list;
}

QString AboutScreenController::licenseText(int index) const
{
    // Expects an index from licenses(). The text is fetched here, one entry at a time, so building
    // the list does not load the texts.
    return LicenseRegistry::instance().text(index);
}

} // namespace vellumo
