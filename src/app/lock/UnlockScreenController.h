#pragma once

#include <QObject>
#include <QString>

namespace vellumo {

// What the unlock screen shows besides the lock's own state: the display name and logo of the
// configuration, loading until the screen has started, and the message of the last PIN given.
class UnlockScreenController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(QString displayName READ displayName CONSTANT FINAL)
    Q_PROPERTY(QString logoUrl READ logoUrl CONSTANT FINAL)
    // The translation key of what the last PIN did ("wrong_pin", "pin_wait"), or "".
    Q_PROPERTY(QString messageKey READ messageKey NOTIFY messageKeyChanged FINAL)

public:
    explicit UnlockScreenController(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    QString displayName() const;
    QString logoUrl() const;
    const QString &messageKey() const { return m_messageKey; }

    // The screen is on: loading ends.
    Q_INVOKABLE void start();
    // Gives the PIN to the lock; true when it unlocked.
    Q_INVOKABLE bool submit(const QString &pin);

signals:
    void loadingChanged();
    void messageKeyChanged();

private:
    void setMessageKey(const QString &key);

    QString m_messageKey;
    bool m_loading = true;
};

} // namespace vellumo
