/*
 * Holds the sign-in panel's state and carries out its two ways on. Both submit() and skip() go
 * through withConsent(), which runs the rest at once or parks it in m_afterConsent until
 * consentClosed() takes it out. A submit then checks the field, marks itself busy and requests a
 * link, and the reply ends in an error dialog or the sent state. A skip is stored, announced,
 * logged and ends in a route request. Persistence is looked up at each use, and its writes are
 * passed over when there is none.
 */
#include "app/welcome/AuthWidgetController.h"

#include "core/AnalyticsEvents.h"
#include "core/NotificationsManager.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "core/UIUtils.h"
#include "persistence/Persistence.h"
#include "services/ConfigService.h"
#include "services/EmailAddress.h"
#include "services/SupabaseAuthService.h"

#include <QPointer>

namespace vellumo {

namespace {

Persistence *persistence()
{
    return ServiceRegistry::instance().find<Persistence>();
}

QString displayName()
{
    return ConfigService::shownName();
}

// macOS and iOS ask for consent before the first sign-in or skip; the other platforms never show it.
bool asksConsent()
{
    const PlatformInfo::Platform platform = PlatformInfo::current();
    return platform == PlatformInfo::Platform::MacOS || platform == PlatformInfo::Platform::IOS;
}

} // namespace

AuthWidgetController::AuthWidgetController(SupabaseAuthService *auth, QObject *parent)
    : QObject(parent)
    , m_auth(auth ? auth : ServiceRegistry::instance().get<SupabaseAuthService>())
{
    if (ConfigService *config = ServiceRegistry::instance().find<ConfigService>())
        connect(config, &ConfigService::configChanged, this, &AuthWidgetController::displayNameChanged);
}

QString AuthWidgetController::displayName() const
{
    // Qualified to reach the helper above; a plain displayName() would find this method and
    // recurse without end.
    return vellumo::displayName();
}

void AuthWidgetController::setEmailField(const QString &text)
{
    if (m_emailField == text)
        return;
    m_emailField = text;
    emit emailFieldChanged();
    // Setting the same text has already returned, so an untouched empty field shows no message
    // until validate() checks it.
    setEmailError(EmailAddress::validate(text));
}

void AuthWidgetController::setEmailError(const QString &key)
{
    if (m_emailError == key)
        return;
    m_emailError = key;
    emit emailErrorChanged();
}

void AuthWidgetController::setEmail(const QString &email)
{
    if (m_email == email)
        return;
    m_email = email;
    emit emailChanged();
}

void AuthWidgetController::setSending(bool sending)
{
    if (m_sending == sending)
        return;
    m_sending = sending;
    emit sendingChanged();
}

void AuthWidgetController::setLinkSent(bool sent)
{
    if (m_linkSent == sent)
        return;
    m_linkSent = sent;
    emit linkSentChanged();
}

void AuthWidgetController::setSubscribe(bool subscribe)
{
    if (m_subscribe == subscribe)
        return;
    m_subscribe = subscribe;
    emit subscribeChanged();
}

void AuthWidgetController::withConsent(std::function<void()> next)
{
    Persistence *store = persistence();
    if (!asksConsent() || !store || store->readConsented()) {
        next();
        return;
    }
    // Only one action can wait: a later request made before the dialog closes replaces it.
    m_afterConsent = std::move(next);
    emit consentRequested();
}

void AuthWidgetController::consentClosed()
{
    if (Persistence *store = persistence())
        store->writeConsented(true);
    // Emptied before it runs, so a second close finds nothing to repeat, and the action could
    // itself ask for consent again.
    if (auto next = std::exchange(m_afterConsent, nullptr))
        next();
}

bool AuthWidgetController::validate()
{
    setEmailError(EmailAddress::validate(m_emailField));
    return m_emailError.isEmpty();
}

void AuthWidgetController::submit()
{
    if (m_sending)
        return;
    withConsent([this] { send(); });
}

void AuthWidgetController::send()
{
    // Checked again here because a field that was never edited has not been through
    // setEmailField()'s check.
    if (!validate())
        return;
    setEmail(m_emailField);
    // Raised before the request, so that the callback is the last to change it even if it runs at
    // once.
    setSending(true);
    if (Persistence *store = persistence())
        store->writeSubscribeToNewsletter(m_subscribe);

    // The panel, and this controller with it, may be gone when the reply arrives; the reply is
    // then dropped without a dialog.
    QPointer<AuthWidgetController> self(this);
    m_auth->magicLink(m_emailField.trimmed(), [self](const std::optional<AuthError> &error) {
        if (!self)
            return;
        if (error) {
            UIUtils::instance().showSimpleDialog(
                translateWith(QStringLiteral("error_status"),
                              {{QStringLiteral("w1"), QString::number(error->status)}}),
                error->message);
        } else {
            self->setLinkSent(true);
            self->m_console.info(QStringLiteral("success! magic link sent"));
        }
        // Cleared on both outcomes so that submit() works again, and after linkSent, so that
        // success never shows as idle with no link sent.
        self->setSending(false);
    });
}

void AuthWidgetController::skip()
{
    withConsent([this] { skipNow(); });
}

void AuthWidgetController::skipNow()
{
    if (Persistence *store = persistence())
        store->writeSkipAuth(true);
    NotificationsManager::notify(Translations::instance().translate(QStringLiteral("welcome_notif_body")),
                                 Translations::instance().translate(QStringLiteral("welcome_to")) +
                                     QLatin1Char(' ') + displayName());
    AnalyticsEvents::logEvent(QStringLiteral("skipped-authentication"));
    emit routeRequested(QStringLiteral("/"));
}

} // namespace vellumo
