/*
 * Runs the application-wide duties: global hotkeys, launch at login, the session count, deep links
 * and the dark flag. onInit registers the hotkeys and sets up launch at login; onReady counts the
 * session and starts listening for links. The platform helpers are made on first use, so a
 * replacement has to be set before onInit to receive that setup. One link subscription is shared
 * by the listening and by panels, which call initDeepLinks and deinitDeepLinks in pairs.
 */
#include "AppService.h"

#include "Actions.h"
#include "DeepLinks.h"
#include "HotkeyTable.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "design/EditorController.h"
#include "persistence/Persistence.h"
#include "platform/GlobalHotkeys.h"
#include "platform/StartAtLogin.h"
#include "services/ConfigService.h"

#include <QCoreApplication>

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
    registerHotKeys();
    initLaunchAtStartup();
}

void AppService::onReady()
{
    m_console.debug(QStringLiteral("ready"));
    if (Persistence *persistence = ServiceRegistry::instance().find<Persistence>()) {
        // The stored number counts earlier sessions, so 4 becomes 5 here. Without persistence the
        // count is skipped and links are still listened for.
        const qint64 count = persistence->sessionCount().val() + 1;
        persistence->sessionCount().setVal(count);
        m_console.wtf(QStringLiteral("session count: ") + QString::number(count));
    }
    listenForLinks();
}

void AppService::listenForLinks()
{
    // Remembered beyond this call: deinitDeepLinks reads it to choose between listening again and
    // dropping the subscription.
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
        m_hotkeys = GlobalHotkeys::create();
    return m_hotkeys.get();
}

void AppService::setGlobalHotkeys(std::unique_ptr<GlobalHotkeys> hotkeys)
{
    // The previous object is destroyed here, so pointers from earlier globalHotkeys() calls
    // dangle. After a null argument the next globalHotkeys() creates the platform's own.
    m_hotkeys = std::move(hotkeys);
}

void AppService::registerHotKeys()
{
    if (!PlatformInfo::isDesktop())
        return;
    GlobalHotkeys *hotkeys = globalHotkeys();
    // Registering again replaces the earlier set, so a restart of this service never doubles a hotkey.
    hotkeys->unregisterAll();
    const Qt::KeyboardModifiers modifiers = HotkeyTable::modifiers();
    for (const Actions::Row &row : Actions::table()) {
        // Rows without a key stay usable as actions but get no global hotkey.
        if (row.definition.hotkey == Qt::Key_unknown)
            continue;
        const Hotkey hotkey{row.definition.hotkey, modifiers,
                            translate(QLatin1String(row.definition.hotkeyNameKey))};
        // The handler finds the action when it fires, so it acts on whatever is on the canvas then.
        hotkeys->registerHotkey(hotkey, [this, id = row.id] {
            Action *action = Actions::to()->action(id);
            m_console.debug(action->hotkeyLog());
            // A hotkey can fire at any moment, so a disabled action is logged and left alone.
            if (!action->isEnabled()) {
                m_console.warning(QStringLiteral("not ready"));
                return;
            }
            action->trigger();
        });
    }
    m_console.debug(QStringLiteral("registerHotKeys"));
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
    ConfigService *config = ServiceRegistry::instance().find<ConfigService>();
    const QString name =
        config && !config->displayName().isEmpty() ? config->displayName() : QStringLiteral("Vellumo");
    startAtLogin()->setup(name, QCoreApplication::applicationFilePath());
    m_console.debug(QStringLiteral("initLaunchAtStartup"));
}

bool AppService::setLaunchAtStartup(bool enabled)
{
    QString error;
    const bool done = enabled ? startAtLogin()->enable(&error) : startAtLogin()->disable(&error);
    if (!done) {
        m_console.error(QStringLiteral("launch at startup: ") + error);
        return false;
    }
    // Stored only after the platform accepted the change, so a failure leaves the saved preference
    // as it was.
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
    // With two panels open the first close leaves 1 and returns below; the second reaches 0 and
    // ends the panel use. The clamp keeps a surplus call from making the count negative, which
    // would swallow the next panel's init.
    m_deepLinkPanels = std::max(0, m_deepLinkPanels - 1);
    if (m_deepLinkPanels > 0 || !m_deepLinkSubscription)
        return;
    m_deepLinkSubscription->deinit();
    // deinit was meant for the panels; the application's own listening has to be started again
    // after it.
    if (m_listeningForLinks)
        m_deepLinkSubscription->listen();
    else
        m_deepLinkSubscription.reset();
}

} // namespace vellumo
