/*
 * Passes the PIN to the shared AppLock and turns its answer into a message key for the screen. The
 * attempts and the wait belong to the lock; this object keeps only the last message and the
 * loading flag.
 */
#include "app/lock/UnlockScreenController.h"

#include "app/lock/AppLock.h"
#include "core/ServiceRegistry.h"
#include "services/ConfigService.h"

namespace vellumo {

UnlockScreenController::UnlockScreenController(QObject *parent)
    : QObject(parent)
{
}

QString UnlockScreenController::displayName() const
{
    return ConfigService::shownName();
}

QString UnlockScreenController::logoUrl() const
{
    const auto *config = ServiceRegistry::instance().find<ConfigService>();
    return config ? config->general().app.image : QString();
}

void UnlockScreenController::start()
{
    if (!m_loading)
        return;
    m_loading = false;
    emit loadingChanged();
}

bool UnlockScreenController::submit(const QString &pin)
{
    switch (AppLock::instance().unlock(pin)) {
    // NotLocked counts as success, because there is nothing left to ask for.
    case AppLock::Unlocked:
    case AppLock::NotLocked:
        setMessageKey(QString());
        return true;
    case AppLock::WrongPin:
        // The wrong PIN that completes a round is still answered with WrongPin, so the lock is
        // asked whether a wait has just begun.
        setMessageKey(AppLock::instance().retrySeconds() > 0 ? QStringLiteral("pin_wait")
                                                             : QStringLiteral("wrong_pin"));
        return false;
    case AppLock::Waiting:
        setMessageKey(QStringLiteral("pin_wait"));
        return false;
    }
    return false;
}

void UnlockScreenController::setMessageKey(const QString &key)
{
    if (m_messageKey == key)
        return;
    m_messageKey = key;
    emit messageKeyChanged();
}

} // namespace vellumo
