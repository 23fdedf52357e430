#pragma once

#include "core/Console.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

namespace vellumo {

// The inactivity lock, off until the user chooses a PIN in the settings. When the window comes back
// after "time-lock-duration" seconds away, the whole window is covered by the unlock screen until the
// PIN is given. Every "max-unlock-attempts" wrong PINs in a row hold input back for a delay that doubles
// each time (30 seconds, then 1, 2, 4 minutes ... at most an hour); nothing is ever erased. The PIN is
// kept only as its salted digest (PinHash) and never logged. Reached from QML as the singleton `AppLock`.
class AppLock : public QObject {
    Q_OBJECT
    // A PIN is stored and "lock-enabled" is on.
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed FINAL)
    Q_PROPERTY(bool locked READ locked NOTIFY changed FINAL)
    // Seconds until the next PIN is taken (0 when one may be given now).
    Q_PROPERTY(int retrySeconds READ retrySeconds NOTIFY changed FINAL)
    // Wrong PINs since the last right one.
    Q_PROPERTY(int failedAttempts READ failedAttempts NOTIFY changed FINAL)

public:
    enum UnlockResult { Unlocked, WrongPin, Waiting, NotLocked };
    Q_ENUM(UnlockResult)

    static constexpr int firstDelaySeconds = 30;
    static constexpr int longestDelaySeconds = 3600;

    static AppLock &instance();
    explicit AppLock(QObject *parent = nullptr);

    bool enabled() const;
    bool locked() const { return m_locked; }
    int retrySeconds() const;
    int failedAttempts() const { return m_failed; }

    // The settings screen: stores the PIN's digest and turns the lock on. "" when done, otherwise the
    // translation key of what is wrong ("pin_invalid", "pins_differ", "pin_not_stored").
    Q_INVOKABLE QString choosePin(const QString &pin, const QString &repeat);
    // Turns the lock off and forgets the PIN's digest (only while unlocked).
    Q_INVOKABLE void turnOff();

    // The life-cycle watcher's answer to the window coming back: locks when the lock is on and the window
    // was away at least `seconds` since `inactiveSince`. Each time away locks at most once. True when it
    // locked.
    bool resumedAfter(const QDateTime &inactiveSince, qint64 seconds);
    Q_INVOKABLE void lock();
    Q_INVOKABLE vellumo::AppLock::UnlockResult unlock(const QString &pin);

    // Tests set the clock; the default is the system's.
    void setClock(std::function<QDateTime()> clock);
    // Back to unlocked with no failures counted (tests).
    void reset();

    // The delay after the n-th time the attempts ran out (n >= 1).
    static int delayAfterRound(int round);

signals:
    void changed();

private:
    QDateTime now() const;

    Console m_console{QStringLiteral("AppLock")};
    std::function<QDateTime()> m_clock;
    QDateTime m_handledInactiveSince;
    QDateTime m_retryAt;
    QTimer m_countdown;
    int m_failed = 0;
    int m_rounds = 0;
    bool m_locked = false;
};

} // namespace vellumo
