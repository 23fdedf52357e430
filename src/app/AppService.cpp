#include "AppService.h"

#include "DeepLinks.h"
#include "HotkeyTable.h"
#include "ScreenshotService.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "design/EditorController.h"
#include "persistence/Persistence.h"
#include "platform/GlobalHotkeys.h"
#include "platform/ScreenshotMode.h"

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
}

void AppService::onReady()
{
    m_console.debug(QStringLiteral("ready"));
    if (Persistence *persistence = ServiceRegistry::instance().find<Persistence>()) {
        const qint64 count = persistence->sessionCount().val() + 1;
        persistence->sessionCount().setVal(count);
        m_console.wtf(QStringLiteral("session count: ") + QString::number(count));
    }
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
    for (const HotkeyTable::Entry &entry : HotkeyTable::entries()) {
        // Handlers look the design up when they fire, so they act on whatever is on the canvas then.
        const QString logLine = QString::fromLatin1(entry.logLine);
        std::function<void()> action;
        switch (entry.action) {
        case HotkeyTable::Action::Export:
            action = [this] {
                EditorController *editor = EditorController::to();
                if (editor->hasBackground() && editor->hasMedia())
                    editor->exportDesign();
                else
                    m_console.warning(QStringLiteral("not ready"));
            };
            break;
        case HotkeyTable::Action::Copy:
            action = [this] {
                EditorController *editor = EditorController::to();
                if (editor->isReady())
                    editor->copy();
                else
                    m_console.warning(QStringLiteral("not ready"));
            };
            break;
        case HotkeyTable::Action::Paste:
            action = [] { EditorController::to()->paste(); };
            break;
        case HotkeyTable::Action::PortionHide:
            action = [] { ScreenshotService::to()->takeScreenshot(ScreenshotMode::Region); };
            break;
        case HotkeyTable::Action::PortionNoHide:
            action = [] { ScreenshotService::to()->takeScreenshot(ScreenshotMode::Region, false); };
            break;
        case HotkeyTable::Action::Window:
            action = [] { ScreenshotService::to()->takeScreenshot(ScreenshotMode::WindowNoShadow); };
            break;
        case HotkeyTable::Action::FullScreen:
            action = [] { ScreenshotService::to()->takeScreenshot(ScreenshotMode::Screen); };
            break;
        }
        const Hotkey hotkey{entry.key, modifiers,
                            Translations::instance().translate(QLatin1String(entry.titleKey))};
        hotkeys->registerHotkey(hotkey, [this, logLine, action] {
            m_console.debug(logLine);
            action();
        });
    }
    m_console.debug(QStringLiteral("registerHotKeys"));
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
    m_deepLinkSubscription.reset();
}

} // namespace vellumo
