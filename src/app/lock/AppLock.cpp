/*
 * Runs the PIN lock on two flags, locked and covered, and two timers: one announces the remaining
 * wait each second, the other looks for idle time. The digest, the count of wrong PINs and the
 * retry time are read from the settings store on each use rather than cached. Unlocking and
 * changing the settings both go through checkPin(), so wrong PINs given in either place share one
 * count and one wait. The properties share a single notify signal, changed().
 */
#include "app/lock/AppLock.h"

#include "app/navigation/Navigator.h"
#include "core/ServiceRegistry.h"
#include "media/TimeLock.h"
#include "persistence/Persistence.h"
#include "persistence/PinHash.h"

#include <QEvent>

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
    // The tick that finds 0 seconds left still emits, so the screen learns that the wait is over.
    connect(&m_countdown, &QTimer::timeout, this, [this] {
        if (retrySeconds() == 0)
            m_countdown.stop();
        emit changed();
    });
    // Single shot, because each check arms the next one itself for the time then left.
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, &AppLock::checkIdle);
}

bool AppLock::enabled() const
{
    const Persistence *persistence = store();
    // Both are needed: a flag left on without a digest counts as off, so nobody is locked out by a
    // PIN that no longer exists.
    return persistence && persistence->readLockEnabled() && !persistence->readLockPinHash().isEmpty();
}

QDateTime AppLock::retryAt() const
{
    if (const Persistence *persistence = store()) {
        const qint64 at = persistence->readUnlockRetryAt();
        // A stored 0 means no wait and becomes an invalid date, which retrySeconds() reads as 0.
        return at > 0 ? QDateTime::fromMSecsSinceEpoch(at) : QDateTime();
    }
    return m_retryAt;
}

int AppLock::retrySeconds() const
{
    const QDateTime at = retryAt();
    if (!at.isValid())
        return 0;
    // Rounded up, so that 0 appears only when the wait is really over: 1 ms left gives 1 second,
    // 29001 ms gives 30.
    const qint64 left = now().msecsTo(at);
    // A wait longer than the longest delay was not ours to set (a clock set back, an edited box).
    return left <= 0 ? 0 : int((std::min<qint64>(left, qint64(longestDelaySeconds) * 1000) + 999) / 1000);
}

int AppLock::failedAttempts() const
{
    const Persistence *persistence = store();
    // A negative stored count reads as 0, so it cannot put off the first wait.
    return int(std::max<qint64>(0, persistence ? persistence->readUnlockFailures() : m_failed));
}

void AppLock::setFailures(qint64 failures, const QDateTime &retryAt)
{
    if (Persistence *persistence = store()) {
        persistence->unlockFailures().setVal(failures);
        persistence->unlockRetryAt().setVal(retryAt.isValid() ? retryAt.toMSecsSinceEpoch() : 0);
    }
    m_failed = failures;
    m_retryAt = retryAt;
    // retrySeconds() reads back what was just written, so this has to come after the writes.
    if (retrySeconds() > 0)
        m_countdown.start();
    else
        m_countdown.stop();
}

AppLock::UnlockResult AppLock::checkPin(const QString &pin)
{
    // Asked before the PIN is looked at: during a wait even the right PIN is refused, and no
    // attempt is counted.
    if (retrySeconds() > 0)
        return Waiting;
    const Persistence *persistence = store();
    const QString digest = persistence ? persistence->readLockPinHash() : QString();
    // A lock whose PIN is gone (the box was reset under it) has nothing to check against: it opens,
    // as the lock is then off.
    if (digest.isEmpty() || PinHash::verify(pin, digest)) {
        setFailures(0, {});
        return Unlocked;
    }
    const qint64 failed = failedAttempts() + 1;
    // The store cannot be null here, since without one the digest is empty and the call has
    // returned above. A setting below 1 counts as 1, which also keeps the modulo from dividing by
    // zero.
    const qint64 allowed = std::max<qint64>(1, persistence->readMaxUnlockAttempts());
    QDateTime wait;
    // Only a completed round starts a wait. With 5 attempts allowed, the 5th wrong PIN is round 1
    // and waits 30 seconds, the 6th to 9th start no wait, and the 10th is round 2 and waits 60.
    if (failed % allowed == 0) {
        const int delay = delayAfterRound(int(std::min<qint64>(failed / allowed, 1000)));
        wait = now().addSecs(delay);
        m_console.warning(
            QStringLiteral("%1 wrong PINs: input held back for %2 seconds").arg(failed).arg(delay));
    }
    setFailures(failed, wait);
    emit changed();
    return WrongPin;
}

QString AppLock::currentPinProblem(const QString &current)
{
    // With the lock off there is no current PIN to ask for, so a first one can be chosen.
    if (!enabled())
        return {};
    switch (checkPin(current)) {
    case Unlocked:
    case NotLocked:
        return {};
    case WrongPin:
        // This wrong PIN may itself have completed a round; the wait is then the more useful thing
        // to report.
        return retrySeconds() > 0 ? QStringLiteral("pin_wait") : QStringLiteral("wrong_pin");
    case Waiting:
        return QStringLiteral("pin_wait");
    }
    return {};
}

QString AppLock::choosePin(const QString &pin, const QString &repeat, const QString &current)
{
    // The current PIN is checked before the new one, so a wrong one is counted even when the new
    // PIN is unusable too.
    if (const QString problem = currentPinProblem(current); !problem.isEmpty())
        return problem;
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
    // The digest is written before the flag, so that the flag is never raised with no PIN behind
    // it.
    persistence->lockPinHash().setVal(digest);
    persistence->lockEnabled().setVal(true);
    m_console.info(QStringLiteral("app lock on"));
    // Has to follow both writes: the idle timer is not started while enabled() is false.
    noteActivity();
    emit changed();
    return {};
}

QString AppLock::turnOff(const QString &current)
{
    // Refused before the PIN is checked, so this is no second way out of a locked window and costs
    // no attempt.
    if (m_locked)
        return QStringLiteral("locked");
    if (const QString problem = currentPinProblem(current); !problem.isEmpty())
        return problem;
    if (Persistence *persistence = store()) {
        persistence->lockEnabled().setVal(false);
        persistence->lockPinHash().setVal(QString());
    }
    m_idle.stop();
    setCovered(false);
    m_console.info(QStringLiteral("app lock off"));
    emit changed();
    return {};
}

void AppLock::windowLeft()
{
    // A system file dialog takes the focus while the user works with it: nothing to hide from then.
    if (enabled() && !m_locked && TimeLock::enabled())
        setCovered(true);
}

bool AppLock::resumedAfter(const QDateTime &inactiveSince, qint64 seconds)
{
    // The start time identifies an absence: reported again after the user has unlocked, it only
    // uncovers. With 120 seconds allowed and an absence since 10:00:00, a return at 10:01:59
    // uncovers and one at 10:02:00 locks.
    if (!enabled() || m_locked || !inactiveSince.isValid() || inactiveSince == m_handledInactiveSince ||
        now() < inactiveSince.addSecs(std::max<qint64>(0, seconds))) {
        setCovered(false);
        return false;
    }
    m_handledInactiveSince = inactiveSince;
    lock();
    return true;
}

void AppLock::lockAtStart()
{
    if (enabled())
        lock();
}

void AppLock::lock()
{
    // Does not ask enabled(): a call with no PIN stored locks as well, and checkPin() then accepts
    // any input.
    if (m_locked)
        return;
    m_locked = true;
    // Set directly and not through setCovered(), so changed() goes out once, with the whole new
    // state.
    m_covered = false;
    m_idle.stop();
    m_console.info(QStringLiteral("locked"));
    Navigator::instance().setLocked(true);
    // A wait kept in the settings from an earlier run has no countdown running yet.
    if (retrySeconds() > 0)
        m_countdown.start();
    emit changed();
}

AppLock::UnlockResult AppLock::unlock(const QString &pin)
{
    if (!m_locked)
        return NotLocked;
    const UnlockResult result = checkPin(pin);
    if (result != Unlocked)
        return result;
    m_locked = false;
    m_console.info(QStringLiteral("unlocked"));
    Navigator::instance().setLocked(false);
    // Comes after m_locked is cleared, as the idle timer is not armed while locked.
    noteActivity();
    emit changed();
    return Unlocked;
}

void AppLock::watchInput(QObject *application)
{
    if (!application)
        return;
    application->installEventFilter(this);
    noteActivity();
}

bool AppLock::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        // Only the time is noted; the check runs on its timer.
        m_lastInput = now();
        break;
    default:
        break;
    }
    // The base filter returns false, so input is only observed and still reaches its target.
    return QObject::eventFilter(watched, event);
}

void AppLock::noteActivity()
{
    m_lastInput = now();
    scheduleIdleCheck();
}

qint64 AppLock::idleSeconds() const
{
    const Persistence *persistence = store();
    return std::max<qint64>(1, persistence ? persistence->readTimeLockDuration() : 120);
}

void AppLock::scheduleIdleCheck()
{
    if (!enabled() || m_locked) {
        m_idle.stop();
        return;
    }
    const qint64 left = now().msecsTo(m_lastInput.addSecs(idleSeconds()));
    // The clock may have been moved since the last input, so the time left is kept between 0 and
    // the full limit.
    m_idle.start(int(std::clamp<qint64>(left, 0, qint64(idleSeconds()) * 1000)));
}

void AppLock::checkIdle()
{
    if (!enabled() || m_locked)
        return;
    // An open file dialog is the user at work, not away.
    if (!TimeLock::enabled() || !m_lastInput.isValid())
        m_lastInput = now();
    // Input may have come since the timer was armed. With a limit of 120 seconds and input 50
    // seconds after arming, the check at 120 finds 50 more to wait and arms the timer for those.
    if (now() >= m_lastInput.addSecs(idleSeconds())) {
        m_console.info(QStringLiteral("no input for %1 seconds").arg(idleSeconds()));
        lock();
        return;
    }
    scheduleIdleCheck();
}

void AppLock::setCovered(bool covered)
{
    if (m_covered == covered)
        return;
    m_covered = covered;
    m_console.info(covered ? QStringLiteral("covered") : QStringLiteral("uncovered"));
    emit changed();
}

int AppLock::delayAfterRound(int round)
{
    // Round 1 gives 30, round 7 gives 1920, and round 8 doubles to 3840 and is cut to 3600.
    // Doubling stops at the limit, so a large round cannot overflow.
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
    m_covered = false;
    m_failed = 0;
    m_retryAt = {};
    m_handledInactiveSince = {};
    m_lastInput = {};
    m_countdown.stop();
    m_idle.stop();
    emit changed();
}

QDateTime AppLock::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

} // namespace vellumo
