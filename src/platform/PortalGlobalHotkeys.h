#pragma once

#include "core/Console.h"
#include "platform/GlobalHotkeys.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QVariantMap>

namespace vellumo {

// Global hotkeys on Wayland, where clients cannot grab keys: the desktop portal's GlobalShortcuts. The
// shortcuts live in one portal session; registrations made in one go are bound with one BindShortcuts
// call (the desktop may show the user one dialog for them), and dropping them closes the session. When
// the desktop does not offer the portal, one log line says so and the hotkeys stay off.
class PortalGlobalHotkeys final : public GlobalHotkeys {
    Q_OBJECT
public:
    explicit PortalGlobalHotkeys(QObject *parent = nullptr);
    // For tests: a given bus instead of the session bus.
    explicit PortalGlobalHotkeys(const QDBusConnection &bus, QObject *parent = nullptr);
    ~PortalGlobalHotkeys() override;

    void unregisterAll() override;
    QString registerHotkey(const Hotkey &hotkey, Handler handler) override;
    QStringList registeredIds() const override;
    // Only once the portal has confirmed the binding.
    bool isWorking() const override
    {
        return m_boundGeneration == m_generation && !m_registrations.isEmpty();
    }

    // The trigger in the notation the portal and the desktop use for shortcuts, e.g. "SHIFT+ALT+LOGO+p".
    static QString preferredTrigger(const Hotkey &hotkey);

    // The portal session the shortcuts are bound in; empty until it exists.
    QString sessionPath() const { return m_session; }

signals:
    // The portal confirmed the binding of `count` shortcuts.
    void bound(int count);

private slots:
    void onActivated(const QDBusObjectPath &session, const QString &id, qulonglong timestamp,
                     const QVariantMap &options);

private:
    struct Registration {
        QString id;
        Hotkey hotkey;
        Handler handler;
    };

    void scheduleBind();
    void bindNow();
    void createSessionThenBind();
    void bindShortcuts();
    void closeSession();

    Console m_console{QStringLiteral("PortalGlobalHotkeys")};
    QDBusConnection m_bus;
    QList<Registration> m_registrations;
    QString m_session;
    enum class Offer { Unknown, Asking, Offered, Missing };
    Offer m_offer = Offer::Unknown;
    bool m_bindScheduled = false;
    bool m_creatingSession = false;
    // Bumped by unregisterAll, so answers to requests made before it are ignored.
    int m_generation = 0;
    // The generation whose shortcuts the portal confirmed; -1 for none.
    int m_boundGeneration = -1;
};

} // namespace vellumo
