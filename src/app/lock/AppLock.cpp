#include "app/lock/AppLock.h"

#include "app/navigation/Navigator.h"
#include "core/ServiceRegistry.h"
#include "persistence/Persistence.h"
#include "persistence/PinHash.h"

#include <algorithm>

namespace vellumo {

namespace {
Persistence *store()
{
    return ServiceRegistry::instance().find<Persistence>();
}
} // namespace

AppLock &AppLock::instance()
{
    static AppLock *lock = new AppLock; // lives until the process ends, like the navigator
    return *lock;
}

AppLock::AppLock(QObject *parent)
    : QObject(parent)
{
    // While input is held back the screen counts down; the tick stops once a PIN may be given again.
    m_countdown.setInterval(1000);
    connect(&m_countdown, &QTimer::timeout, this, [this] {
        if (retrySeconds() == 0)
            m_countdown.stop();
        emit changed();
    });
}

bool AppLock::enabled() const
{
    const Persistence *persistence = store();
    return persistence && persistence->readLockEnabled() && !persistence->readLockPinHash().isEmpty();
}

int AppLock::retrySeconds() const
{
    if (!m_retryAt.isValid())
        return 0;
    const qint64 left = now().msecsTo(m_retryAt);
    return left <= 0 ? 0 : int((left + 999) / 1000);
}

QString AppLock::choosePin(const QString &pin, const QString &repeat)
{
    if (!PinHash::isValidPin(pin))
        return QStringLiteral("pin_invalid");
    if (pin != repeat)
        return QStringLiteral("pins_differ");
    Persistence *persistence = store();
    const QString digest = PinHash::make(pin);
    if (!persistence || digest.isEmpty()) {
        m_console.error(QStringLiteral("the PIN could not be stored"));
        return QStringLiteral("pin_not_stored");
    }
    persistence->lockPinHash().setVal(digest);
    persistence->lockEnabled().setVal(true);
    m_console.info(QStringLiteral("app lock on"));
    emit changed();
    return {};
}

void AppLock::turnOff()
{
    if (m_locked)
        return;
    if (Persistence *persistence = store()) {
        persistence->lockEnabled().setVal(false);
        persistence->lockPinHash().setVal(QString());
    }
    m_console.info(QStringLiteral("app lock off"));
    emit changed();
}

bool AppLock::resumedAfter(const QDateTime &inactiveSince, qint64 seconds)
{
    if (!enabled() || m_locked || !inactiveSince.isValid() || inactiveSince == m_handledInactiveSince)
        return false;
    if (now() < inactiveSince.addSecs(std::max<qint64>(0, seconds)))
        return false;
    m_handledInactiveSince = inactiveSince;
    lock();
    return true;
}

void AppLock::lock()
{
    if (m_locked)
        return;
    m_locked = true;
    m_console.info(QStringLiteral("locked"));
    Navigator::instance().setLocked(true);
    emit changed();
}

AppLock::UnlockResult AppLock::unlock(const QString &pin)
{
    if (!m_locked)
        return NotLocked;
    if (retrySeconds() > 0)
        return Waiting;
    const Persistence *persistence = store();
    const QString digest = persistence ? persistence->readLockPinHash() : QString();
    // A lock whose PIN is gone (the box was reset under it) has nothing to check against: it opens,
    // as the lock is then off.
    if (!digest.isEmpty() && !PinHash::verify(pin, digest)) {
        ++m_failed;
        const qint64 allowed = std::max<qint64>(1, persistence->readMaxUnlockAttempts());
        if (m_failed % allowed == 0) {
            ++m_rounds;
            m_retryAt = now().addSecs(delayAfterRound(m_rounds));
            m_countdown.start();
            m_console.warning(QStringLiteral("%1 wrong PINs: input held back for %2 seconds")
                                  .arg(m_failed)
                                  .arg(delayAfterRound(m_rounds)));
        }
        emit changed();
        return WrongPin;
    }
    m_locked = false;
    m_failed = 0;
    m_rounds = 0;
    m_retryAt = {};
    m_countdown.stop();
    m_console.info(QStringLiteral("unlocked"));
    Navigator::instance().setLocked(false);
    emit changed();
    return Unlocked;
}

int AppLock::delayAfterRound(int round)
{
    int delay = firstDelaySeconds;
    for (int i = 1; i < round && delay < longestDelaySeconds; ++i)
        delay *= 2;
    return std::min(delay, longestDelaySeconds);
}

void AppLock::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

void AppLock::reset()
{
    if (m_locked)
        Navigator::instance().setLocked(false);
    m_locked = false;
    m_failed = 0;
    m_rounds = 0;
    m_retryAt = {};
    m_handledInactiveSince = {};
    m_countdown.stop();
    emit changed();
}

QDateTime AppLock::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

} // namespace vellumo
