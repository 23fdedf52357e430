#pragma once

#include "core/Console.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

namespace vellumo {

// The inactivity lock, off until the user chooses a PIN in the settings. After "time-lock-duration"
// seconds without input in the window, or that long away from it, the whole window is covered by the
// unlock screen until the PIN is given; a start with a PIN chosen begins locked. While the lock is on,
// the window is also covered the moment it loses the focus, so that the click that brings it back lands
// on the cover and never on a control. Every "max-unlock-attempts" wrong PINs in a row hold input back
// for a delay that doubles each time (30 seconds, then 1, 2, 4 minutes ... at most an hour); the count
// and the delay are kept in the settings, so ending the application does not end them; nothing is ever
// erased. Changing the PIN or turning the lock off asks for the current one. The PIN is kept only as
// its salted digest (PinHash) and never logged. Reached from QML as the singleton `AppLock`.
class AppLock : public QObject {
    Q_OBJECT
    // A PIN is stored and "lock-enabled" is on.
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed FINAL)
    Q_PROPERTY(bool locked READ locked NOTIFY changed FINAL)
    // The window is hidden behind the lock's screen without being locked yet: it lost the focus.
    Q_PROPERTY(bool covered READ covered NOTIFY changed FINAL)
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
    bool covered() const { return m_covered; }
    int retrySeconds() const;
    int failedAttempts() const;

    // The settings screen: stores the PIN's digest and turns the lock on. With the lock on already,
    // `current` must be its PIN. "" when done, otherwise the translation key of what is wrong
    // ("pin_invalid", "pins_differ", "pin_not_stored", "wrong_pin", "pin_wait").
    Q_INVOKABLE QString choosePin(const QString &pin, const QString &repeat, const QString &current = {});
    // Turns the lock off and forgets the PIN's digest, given the current PIN and only while unlocked. ""
    // when done, otherwise "wrong_pin", "pin_wait" or "locked".
    Q_INVOKABLE QString turnOff(const QString &current);

    // The life-cycle watcher: the window lost the focus (covered while the lock is on), and came back
    // after being away since `inactiveSince`: locked when that was at least `seconds` ago (each time away
    // locks at most once), uncovered otherwise. True when it locked.
    void windowLeft();
    bool resumedAfter(const QDateTime &inactiveSince, qint64 seconds);
    // With a PIN chosen, a start begins locked.
    Q_INVOKABLE void lockAtStart();
    Q_INVOKABLE void lock();
    Q_INVOKABLE vellumo::AppLock::UnlockResult unlock(const QString &pin);

    // Counts the input that reaches the application's windows (keys, buttons, wheel, touch, pointer
    // moves): "time-lock-duration" seconds without any locks the window.
    void watchInput(QObject *application);
    // Input happened now (also: a system file dialog is open, which the user is busy with).
    void noteActivity();

    // Tests set the clock; the default is the system's.
    void setClock(std::function<QDateTime()> clock);
    // Back to unlocked, as at a start; what the settings keep stays (tests).
    void reset();
    // The idle check, as its timer runs it (tests).
    void checkIdle();

    // The delay after the n-th time the attempts ran out (n >= 1).
    static int delayAfterRound(int round);

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDateTime now() const;
    // The PIN checked against the stored digest, with the wrong ones counted and held back.
    UnlockResult checkPin(const QString &pin);
    // With the lock on, what is wrong with the current PIN the settings were given ("" when right).
    QString currentPinProblem(const QString &current);
    void setFailures(qint64 failures, const QDateTime &retryAt);
    QDateTime retryAt() const;
    qint64 idleSeconds() const;
    void scheduleIdleCheck();
    void setCovered(bool covered);

    Console m_console{QStringLiteral("AppLock")};
    std::function<QDateTime()> m_clock;
    QDateTime m_handledInactiveSince;
    QDateTime m_lastInput;
    QTimer m_countdown;
    QTimer m_idle;
    // Without a settings store (tests of parts without one) the count lives here.
    qint64 m_failed = 0;
    QDateTime m_retryAt;
    bool m_locked = false;
    bool m_covered = false;
};

} // namespace vellumo
