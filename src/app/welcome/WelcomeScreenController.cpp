/*
 * Supplies the welcome screen with its carousel slides, display name and legal links, and opens
 * those links or the sign-in error dialog on request. The slides are built from a fixed table,
 * with photo addresses that the deployment settings can override. The name and links are read from
 * the configuration at each call rather than kept here, so forwarding the service's configChanged
 * is enough to make bindings read them afresh.
 */
#include "app/welcome/WelcomeScreenController.h"

#include "core/DeploymentSettings.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "core/UIUtils.h"
#include "core/Utils.h"
#include "services/ConfigService.h"

#include <QColor>

namespace vellumo {

namespace {

ConfigService *config()
{
    return ServiceRegistry::instance().find<ConfigService>();
}

// Indexed by photo number less one, so the order must match the photo numbers in SlideTable.
const char *const ShippedPhotos[3] = {"qrc:/vellumo/media/backgrounds/aurora.jpg",
                                      "qrc:/vellumo/media/backgrounds/ocean.jpg",
                                      "qrc:/vellumo/media/backgrounds/peach-haze.jpg"};

QString colourText(unsigned argb)
{
    // Gives "#AARRGGBB" text with alpha first: 0xFFDDD6F3 becomes "#ffddd6f3".
    return QColor::fromRgba(argb).name(QColor::HexArgb);
}

} // namespace

// The carousel in its order; the pictures are our own sample designs (src/ui/assets/welcome/).
const WelcomeScreenController::Slide WelcomeScreenController::SlideTable[6] = {
    {"twitter", 0xFFDDD6F3, 0xFFFAACA8, 0},   {"fb-reach", 0, 0, 1},
    {"insta", 0xFFF77062, 0xFFFE5196, 0},     {"instaprofile", 0, 0, 2},
    {"fb-review", 0xFFEBBBA7, 0xFFCFC7F8, 0}, {"tiktok", 0, 0, 3},
};

WelcomeScreenController::WelcomeScreenController(QObject *parent)
    : QObject(parent)
{
    m_console.debug(QStringLiteral("shown"));
    // Without a configuration service the screen still works: the links stay empty and no change
    // is announced.
    if (ConfigService *service = config())
        connect(service, &ConfigService::configChanged, this, &WelcomeScreenController::configChanged);
}

QString WelcomeScreenController::photoAddress(int n)
{
    // Photo 2 looks for "welcome_photo_2"; an empty value counts as not set.
    const QString configured = DeploymentSettings::value(QStringLiteral("welcome_photo_%1").arg(n));
    if (!configured.isEmpty())
        return configured;
    // Photo 1 takes entry 0 and photo 3 entry 2; a 4 would wrap round to entry 0. The number must
    // be at least 1, since 0 would give the index -1.
    return QLatin1String(ShippedPhotos[(n - 1) % 3]);
}

QVariantList WelcomeScreenController::slides() const
{
    QVariantList list;
    for (const Slide &slide : SlideTable) {
        QVariantMap entry;
        entry.insert(QStringLiteral("name"), QLatin1String(slide.image));
        entry.insert(QStringLiteral("image"), QStringLiteral("qrc:/qt/qml/Vellumo/assets/welcome/") +
                                                  QLatin1String(slide.image) + QStringLiteral(".png"));
        // A slide fills either the photo or the two gradient entries and leaves the others as
        // empty text. The zero colours of photo slides therefore never reach the interface, where
        // they would read as the transparent "#00000000".
        entry.insert(QStringLiteral("photo"), slide.photo > 0 ? photoAddress(slide.photo) : QString());
        entry.insert(QStringLiteral("gradientStart"),
                     slide.photo > 0 ? QString() : colourText(slide.gradientStart));
        entry.insert(QStringLiteral("gradientEnd"),
                     slide.photo > 0 ? QString() : colourText(slide.gradientEnd));
        list.append(entry);
    }
    return list;
}

QString WelcomeScreenController::displayName() const
{
    return ConfigService::shownName();
}

QString WelcomeScreenController::termsUrl() const
{
    ConfigService *service = config();
    // Empty text stands both for a missing service and for an address that is not configured, so
    // openTerms() needs a single check.
    return service ? service->general().app.links.terms : QString();
}

QString WelcomeScreenController::privacyUrl() const
{
    ConfigService *service = config();
    return service ? service->general().app.links.privacy : QString();
}

void WelcomeScreenController::showCallbackError() const
{
    m_console.warning(QStringLiteral("the sign-in link came back with an error"));
    UIUtils::instance().showSimpleDialog(translate(QStringLiteral("auth_error")),
                                         translate(QStringLiteral("send_new_magic_link")));
}

void WelcomeScreenController::openTerms() const
{
    // Nothing is opened for an empty address; the log line is the only sign of it.
    if (termsUrl().isEmpty()) {
        m_console.warning(QStringLiteral("no terms of use address configured"));
        return;
    }
    Utils::instance().openUrl(termsUrl());
}

void WelcomeScreenController::openPrivacy() const
{
    if (privacyUrl().isEmpty()) {
        m_console.warning(QStringLiteral("no privacy policy address configured"));
        return;
    }
    Utils::instance().openUrl(privacyUrl());
}

} // namespace vellumo
