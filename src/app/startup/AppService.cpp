#include "app/startup/AppService.h"

#include "app/actions/Actions.h"
#include "app/actions/HotkeyText.h"
#include "app/lock/AppLock.h"
#include "app/startup/DeepLinks.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "design/EditorController.h"
#include "media/TimeLock.h"
#include "persistence/Globals.h"
#include "persistence/Persistence.h"
#include "platform/GlobalHotkeys.h"
#include "platform/StartAtLogin.h"
#include "services/ConfigService.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace vellumo {

AppService::AppService(QObject *parent)
    : QObject(parent)
{
    m_editor = ServiceRegistry::instance().get<EditorController>();
}

AppService::~AppService() = default;

AppService *AppService::to()
{
    return ServiceRegistry::instance().get<AppService>();
}

void AppService::onInit()
{
    m_console.debug(QStringLiteral("init"));
    initAppLifeCycleEvents();
    updateBuildNumber();
    registerHotKeys();
    initLaunchAtStartup();
}

void AppService::onReady()
{
    m_console.debug(QStringLiteral("ready"));
    if (Persistence *persistence = ServiceRegistry::instance().find<Persistence>()) {
        const qint64 count = persistence->sessionCount().val() + 1;
        persistence->sessionCount().setVal(count);
        m_console.wtf(QStringLiteral("session count: ") + QString::number(count));
    }
    listenForLinks();
}

void AppService::listenForLinks()
{
    m_listeningForLinks = true;
    if (!m_deepLinkSubscription)
        m_deepLinkSubscription = std::make_unique<DeepLinks>();
    m_deepLinkSubscription->listen();
}

void AppService::setIsDark(bool value)
{
    if (m_isDark == value)
        return;
    m_isDark = value;
    emit isDarkChanged();
}

GlobalHotkeys *AppService::globalHotkeys()
{
    if (!m_hotkeys)
        setGlobalHotkeys(GlobalHotkeys::create());
    return m_hotkeys.get();
}

void AppService::setGlobalHotkeys(std::unique_ptr<GlobalHotkeys> hotkeys)
{
    m_hotkeys = std::move(hotkeys);
    if (m_hotkeys)
        connect(m_hotkeys.get(), &GlobalHotkeys::workingChanged, this, &AppService::hotkeysWorkChanged);
}

bool AppService::hotkeysWork() const
{
    return m_hotkeys && m_hotkeys->isWorking();
}

void AppService::registerHotKeys()
{
    if (!PlatformInfo::isDesktop())
        return;
    GlobalHotkeys *hotkeys = globalHotkeys();
    // Registering again replaces the earlier set, so a restart of this service never doubles a hotkey.
    hotkeys->unregisterAll();
    const Qt::KeyboardModifiers modifiers = HotkeyText::modifiers();
    for (const Actions::Row &row : Actions::table()) {
        if (row.definition.hotkey == Qt::Key_unknown)
            continue;
        const Hotkey hotkey{row.definition.hotkey, modifiers,
                            translate(QLatin1String(row.definition.hotkeyNameKey))};
        // The handler finds the action when it fires, so it acts on whatever is on the canvas then.
        hotkeys->registerHotkey(hotkey, [this, id = row.id] {
            Action *action = Actions::to()->action(id);
            m_console.debug(action->hotkeyLog());
            // The lock holds the whole application, not only its window.
            if (AppLock::instance().locked()) {
                m_console.warning(QStringLiteral("locked: the hotkey does nothing"));
                return;
            }
            if (!action->isEnabled()) {
                m_console.warning(QStringLiteral("not ready"));
                return;
            }
            action->trigger();
        });
    }
    m_console.debug(QStringLiteral("registerHotKeys"));
    emit hotkeysWorkChanged();
}

void AppService::initAppLifeCycleEvents()
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application)
        return;
    connect(application, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { onLifecycleMessage(lifecycleMessage(state)); });
    // Idle in the window counts as away: the lock watches the input too.
    AppLock::instance().watchInput(application);
}

QString AppService::lifecycleMessage(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return QStringLiteral("AppLifecycleState.resumed");
    case Qt::ApplicationInactive:
        return QStringLiteral("AppLifecycleState.inactive");
    case Qt::ApplicationHidden:
        return QStringLiteral("AppLifecycleState.hidden");
    case Qt::ApplicationSuspended:
        return QStringLiteral("AppLifecycleState.paused");
    }
    return QStringLiteral("AppLifecycleState.detached");
}

QString AppService::onLifecycleMessage(const QString &message)
{
    m_console.warning(message);
    if (!TimeLock::enabled()) {
        // A system file dialog has the focus: the time away starts again once it closes, so the lock
        // does not engage right after one.
        m_inactiveSince = {};
        AppLock::instance().noteActivity();
        m_console.warning(QStringLiteral("lifecycle: timeLock is disabled"));
        return message;
    }
    Persistence *persistence = ServiceRegistry::instance().find<Persistence>();
    const qint64 duration = persistence ? persistence->readTimeLockDuration() : 120;
    if (message == lifecycleMessage(Qt::ApplicationInactive)) {
        m_inactiveSince = QDateTime::currentDateTime();
        m_console.wtf(QStringLiteral("lifecycle: locking in %1 seconds of inactivity").arg(duration));
        // Covered at once, so that the click that brings the window back reaches no control.
        AppLock::instance().windowLeft();
    } else if (message == lifecycleMessage(Qt::ApplicationActive) && m_inactiveSince.isValid()) {
        m_console.wtf(QStringLiteral("lifecycle: expires in ") +
                      expiryText(m_inactiveSince.addSecs(duration)));
        // With the app lock on (a PIN chosen in the settings) the expiry is acted on.
        AppLock::instance().resumedAfter(m_inactiveSince, duration);
    } else if (message == lifecycleMessage(Qt::ApplicationActive)) {
        AppLock::instance().resumedAfter({}, duration); // back before any time away: uncovered
    }
    return message;
}

QString AppService::expiryText(const QDateTime &when)
{
    const QLocale locale;
    // The locale's long date without its weekday: "MMMM d, yyyy" in English, "d. MMMM yyyy" in German.
    QString dateFormat = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("d{4}[,.]?\\s*|\\s*[,.]?\\s*d{4}"));
    dateFormat.remove(weekday);
    // The locale's clock with seconds: 12 hours with AM/PM where the locale writes it so.
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    const bool twelveHours = shortTime.contains(QLatin1String("AP"), Qt::CaseInsensitive);
    const QString timeFormat = twelveHours ? QStringLiteral("h:mm:ss AP") : QStringLiteral("HH:mm:ss");
    return locale.toString(when.date(), dateFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), timeFormat);
}

void AppService::updateBuildNumber()
{
    if (PlatformInfo::isWindowsLinux())
        return;
    Persistence *persistence = ServiceRegistry::instance().find<Persistence>();
    if (!persistence || !Globals::metadata())
        return;
    bool ok = false;
    const qint64 build = Globals::metadata()->app.buildNumber.toLongLong(&ok);
    if (ok)
        persistence->lastBuildNumber().setVal(build);
}

StartAtLogin *AppService::startAtLogin()
{
    if (!m_startAtLogin)
        m_startAtLogin = StartAtLogin::create();
    return m_startAtLogin.get();
}

void AppService::setStartAtLogin(std::unique_ptr<StartAtLogin> startAtLogin)
{
    m_startAtLogin = std::move(startAtLogin);
}

void AppService::initLaunchAtStartup()
{
    if (!PlatformInfo::isDesktop())
        return;
    startAtLogin()->setup(ConfigService::shownName(), QCoreApplication::applicationFilePath());
    m_console.debug(QStringLiteral("initLaunchAtStartup"));
    // The first start does what the stored default says; the value is stored then, so later starts
    // leave the registration to the switch (and to the desktop's own start-up settings, which a
    // registration made at every start would overrule).
    Persistence *persistence = ServiceRegistry::instance().find<Persistence>();
    if (!persistence || !persistence->isOpen() || persistence->launchAtStartup().isStored())
        return;
    const bool wanted = persistence->launchAtStartup().val();
    if (!setLaunchAtStartup(wanted))
        persistence->writeLaunchAtStartup(wanted);
}

bool AppService::setLaunchAtStartup(bool enabled)
{
    QString error;
    const bool done = enabled ? startAtLogin()->enable(&error) : startAtLogin()->disable(&error);
    if (!done) {
        m_console.error(QStringLiteral("launch at startup: ") + error);
        return false;
    }
    if (Persistence *persistence = ServiceRegistry::instance().find<Persistence>())
        persistence->writeLaunchAtStartup(enabled);
    return true;
}

void AppService::initDeepLinks()
{
    // Counted: a panel that replaces another may open before the old one has closed.
    ++m_deepLinkPanels;
    if (!m_deepLinkSubscription)
        m_deepLinkSubscription = std::make_unique<DeepLinks>();
    m_deepLinkSubscription->init();
}

void AppService::deinitDeepLinks()
{
    m_deepLinkPanels = std::max(0, m_deepLinkPanels - 1);
    if (m_deepLinkPanels > 0 || !m_deepLinkSubscription)
        return;
    m_deepLinkSubscription->deinit();
    if (m_listeningForLinks)
        m_deepLinkSubscription->listen();
    else
        m_deepLinkSubscription.reset();
}

} // namespace vellumo
