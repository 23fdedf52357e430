#include "app/shell/TrayController.h"

#include "app/actions/Actions.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "persistence/Persistence.h"
#include "platform/TrayIcon.h"
#include "services/ConfigService.h"

namespace vellumo {

TrayController::TrayController(std::function<void()> showWindow, std::function<void()> quit, QObject *parent)
    : QObject(parent)
    , m_showWindow(std::move(showWindow))
    , m_quit(std::move(quit))
{
    connect(&Translations::instance(), &Translations::languageChanged, this, &TrayController::buildMenu);
    // Every write of any setting signals, the window's size at each step of a resize among them, and
    // asking the desktop whether it has a tray is a round trip to it: only a change of the one setting
    // the icon follows is acted on here.
    if (auto *persistence = ServiceRegistry::instance().find<Persistence>()) {
        connect(persistence, &Persistence::changed, this, [this, persistence] {
            if (persistence->readMinimizeToTray() != m_wanted)
                update();
        });
    }
}

TrayController::~TrayController() = default;

void TrayController::setIcon(std::unique_ptr<TrayIcon> icon)
{
    m_icon = std::move(icon);
    connect(m_icon.get(), &TrayIcon::activated, this, [this] {
        if (m_showWindow)
            m_showWindow();
    });
    buildMenu();
    update();
}

TrayIcon *TrayController::icon()
{
    if (!m_icon)
        setIcon(TrayIcon::create());
    return m_icon.get();
}

bool TrayController::available()
{
    return icon()->isAvailable();
}

void TrayController::update()
{
    const bool nowAvailable = available();
    if (nowAvailable != m_available) {
        m_available = nowAvailable;
        emit availableChanged();
    }
    const Persistence *persistence = ServiceRegistry::instance().find<Persistence>();
    const bool wanted = persistence && persistence->readMinimizeToTray();
    m_wanted = wanted;
    if (wanted && !m_available && !icon()->isVisible())
        m_console.info(QStringLiteral("no tray on this desktop; closing the window minimises it"));
    icon()->setVisible(wanted && m_available);
}

void TrayController::buildMenu()
{
    if (!m_icon)
        return;
    QList<TrayIcon::Entry> entries;
    entries.append({translate(QStringLiteral("show")), m_showWindow});
    // The capture entries of the capture menu, as that menu shows them.
    if (Actions *actions = ServiceRegistry::instance().find<Actions>()) {
        for (const Actions::MenuEntry &entry : Actions::menuEntries(Actions::Menu::CaptureMenu)) {
            if (entry.shown == Actions::Shown::NotOnWindows && PlatformInfo::isWindows())
                continue;
            Action *action = actions->action(entry.id);
            entries.append({action->label(), [action] { action->trigger(); }});
            // An entry's label can change while the menu stands (the capture delay's "Delay: 5 s").
            connect(action, &Action::labelChanged, this, &TrayController::buildMenu, Qt::UniqueConnection);
        }
    }
    entries.append({translate(QStringLiteral("quit")), m_quit});
    m_texts.clear();
    for (const TrayIcon::Entry &entry : entries)
        m_texts << entry.text;
    m_icon->setEntries(entries);
    m_icon->setToolTip(ConfigService::shownName());
}

} // namespace vellumo
