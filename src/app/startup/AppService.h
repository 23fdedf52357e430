#pragma once

#include "core/Console.h"
#include "core/Service.h"

#include <QDateTime>
#include <QObject>

#include <memory>

namespace vellumo {

class DeepLinks;
class EditorController;
class GlobalHotkeys;
class StartAtLogin;

// The application-wide service: built at the first build of the interface, it sets up the desktop duties
// (hotkeys, life-cycle watching, launch at login) in onInit and counts sessions in onReady. It also holds
// whether the dark theme is in use, for screens that tint themselves.
class AppService : public QObject, public Service {
    Q_OBJECT
    Q_PROPERTY(bool isDark READ isDark WRITE setIsDark NOTIFY isDarkChanged FINAL)
    // Whether the global hotkeys do fire (the desktop took them); the interface shows them only then.
    Q_PROPERTY(bool hotkeysWork READ hotkeysWork NOTIFY hotkeysWorkChanged FINAL)

public:
    explicit AppService(QObject *parent = nullptr);
    ~AppService() override;

    static AppService *to();

    void onInit() override;
    void onReady() override;

    bool isDark() const { return m_isDark; }
    void setIsDark(bool value);

    EditorController *editor() const { return m_editor; }
    QDateTime inactiveSince() const { return m_inactiveSince; }

    // The life-cycle watcher: each change of the application's state arrives as a message naming the new
    // state ("AppLifecycleState.inactive", ".resumed", ".hidden", ".paused") and is answered with the same
    // text. It notes when the application went inactive and when a lock would expire; while a system file
    // dialog is open (the time-lock switch is off) it only says so.
    void initAppLifeCycleEvents();
    QString onLifecycleMessage(const QString &message);
    static QString lifecycleMessage(Qt::ApplicationState state);
    // The date and time of an expiry as the log writes it: full date with the month's name, then the time
    // with seconds, in the current locale ("December 15, 2026 5:30:12 PM").
    static QString expiryText(const QDateTime &when);
    // Stores the build number of the application's metadata (not on Windows and Linux).
    void updateBuildNumber();

    // Binds the global hotkeys of the action table (desktop only), dropping any bound before.
    void registerHotKeys();
    // The hotkey service; the session's own unless one was given (tests).
    GlobalHotkeys *globalHotkeys();
    void setGlobalHotkeys(std::unique_ptr<GlobalHotkeys> hotkeys);
    bool hotkeysWork() const;

    // Prepares the start-at-login registration (desktop only) with the configured display name and the
    // running executable; neither turns it on nor off.
    void initLaunchAtStartup();
    // The settings switch: stores "launch-at-startup" and registers or removes the start at login. False
    // when the system refused (the setting then keeps its old value).
    Q_INVOKABLE bool setLaunchAtStartup(bool enabled);
    StartAtLogin *startAtLogin();
    void setStartAtLogin(std::unique_ptr<StartAtLogin> startAtLogin);

    // While the sign-in panel is open the return scheme is registered with the desktop (Windows, Linux).
    // Links the system opens the application with go to the sign-in from the first frame on, panel or
    // not: a start from the e-mail link completes the sign-in without "Get Started".
    Q_INVOKABLE void initDeepLinks();
    Q_INVOKABLE void deinitDeepLinks();
    void listenForLinks();

signals:
    void isDarkChanged();
    void hotkeysWorkChanged();

private:
    Console m_console{QStringLiteral("AppService")};
    EditorController *m_editor = nullptr;
    QDateTime m_inactiveSince;
    std::unique_ptr<GlobalHotkeys> m_hotkeys;
    std::unique_ptr<StartAtLogin> m_startAtLogin;
    std::unique_ptr<DeepLinks> m_deepLinkSubscription;
    int m_deepLinkPanels = 0;
    bool m_listeningForLinks = false;
    bool m_isDark = true;
};

} // namespace vellumo
