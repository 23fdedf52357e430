/*
 * Runs the main window's shell: the tab bar, the side panel's flags, the window title, and what
 * happens when the window is closed, hidden or shown again. Once attachWindow has installed the
 * event filter, close events pass through onWindowClose, which lets the window go, asks about
 * unsaved changes, or hides or minimizes it. Tab positions refer to a list that depends on the
 * window width, so the selected index and m_narrowTabs have to move together. The tray and the
 * window control are created on first use.
 */
#include "app/shell/MainScreenController.h"

#include "app/actions/Actions.h"
#include "app/annotations/AnnotationControlsController.h"
#include "app/media/ScreenshotService.h"
#include "app/navigation/ScreenTable.h"
#include "app/presets/ProjectController.h"
#include "app/shell/DrawerMenuController.h"
#include "app/shell/TrayController.h"
#include "app/startup/App.h"
#include "app/startup/AppService.h"
#include "core/AnalyticsEvents.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "core/UIUtils.h"
#include "core/Utils.h"
#include "design/EditorController.h"
#include "persistence/Persistence.h"
#include "platform/WindowAppearance.h"
#include "platform/WindowControl.h"
#include "services/ConfigService.h"
#include "services/SupabaseAuthService.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

namespace vellumo {

namespace {

using Tab = EditorSession::ActiveTab;

// The tab bar's rows for a window width: a tab that belongs to narrow windows only (transform, whose panel
// wide windows keep in the side menu) is left out from 800.
QList<ScreenTable::Tab> tabsFor(bool narrow)
{
    QList<ScreenTable::Tab> items;
    for (const ScreenTable::Tab &item : ScreenTable::tabs()) {
        if (!item.narrowOnly || narrow)
            items.append(item);
    }
    return items;
}

} // namespace

MainScreenController::MainScreenController(QObject *parent)
    : QObject(parent)
{
    ServiceRegistry &registry = ServiceRegistry::instance();
    m_persistence = registry.find<Persistence>();
    // Fetched with get and later used without a null test, unlike the services looked up with
    // find, which may be absent.
    m_editor = registry.get<EditorController>();
    // Looked up so that they exist before the screen.
    registry.get<DrawerMenuController>();
    if (!registry.find<SupabaseAuthService>())
        m_console.debug(QStringLiteral("the sign-in service is not registered yet"));
    if (!registry.find<ScreenshotService>())
        m_console.debug(QStringLiteral("the capture service is not registered"));

    // Taken before the signal is connected, because followWidth compares the new width class with
    // this value to see whether the tab list changes.
    m_narrowTabs = Utils::instance().isSmallScreen();
    connect(&Utils::instance(), &Utils::isSmallScreenChanged, this, &MainScreenController::followWidth);
    connect(&Translations::instance(), &Translations::languageChanged, this,
            &MainScreenController::tabsChanged);
    if (auto *config = registry.find<ConfigService>()) {
        connect(config, &ConfigService::configChanged, this, &MainScreenController::windowTitleChanged);
        connect(config, &ConfigService::configChanged, this, &MainScreenController::demoLinkChanged);
    }
    // The title contains both the project's name and its unsaved mark, so either change has to
    // refresh it.
    if (auto *project = registry.find<ProjectController>()) {
        connect(project, &ProjectController::pathChanged, this, &MainScreenController::windowTitleChanged);
        connect(project, &ProjectController::modifiedChanged, this,
                &MainScreenController::windowTitleChanged);
    }
}

MainScreenController::~MainScreenController() = default;

MainScreenController *MainScreenController::to()
{
    return ServiceRegistry::instance().get<MainScreenController>();
}

void MainScreenController::onInit()
{
    m_console.info(QStringLiteral("onInit"));
}

// Does nothing for a null window or off the desktop; m_window is then left as it was, and the
// methods that need a window return early while it is null.
void MainScreenController::attachWindow(QWindow *window)
{
    if (!window || !PlatformInfo::isDesktop())
        return;
    // Attaching another window first takes the filter off the old one, so that only the current
    // window's close events are handled here.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    window->installEventFilter(this);
    // The unique connection keeps a second attachWindow call from running applyWindowBrightness
    // twice for each change.
    if (auto *app = ServiceRegistry::instance().find<AppService>())
        connect(app, &AppService::isDarkChanged, this, &MainScreenController::applyWindowBrightness,
                Qt::UniqueConnection);
    // The tray icon shows from the start while the setting is on.
    tray().update();
}

bool MainScreenController::eventFilter(QObject *watched, QEvent *event)
{
    // When closing is refused, the event is both ignored, so that the window is not closed, and
    // reported as handled, so that it goes no further. An allowed close takes the normal path
    // below.
    if (watched == m_window && event->type() == QEvent::Close && !onWindowClose()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Returns true when the window may close. With the minimize setting on, the answer is false and
// the window is hidden or minimized, without asking about unsaved changes because the design stays
// open.
bool MainScreenController::onWindowClose()
{
    // Quitting closes every window; the unsaved changes were asked about before.
    if (m_quitting)
        return true;
    // Persistence may have been registered after this object was built, so a null member is looked
    // up again.
    Persistence *persistence =
        m_persistence ? m_persistence : ServiceRegistry::instance().find<Persistence>();
    const bool minimize = persistence && persistence->minimizeToTray().val();
    m_console.info(QStringLiteral("minimize: %1, preventClosing: true").arg(minimize ? "true" : "false"));
    if (!minimize) {
        // Unsaved changes of a project are asked about first; the answer closes the window itself.
        auto *project = ServiceRegistry::instance().find<ProjectController>();
        // A false from confirmClose keeps the window open while the user is being asked; without a
        // project service nothing stands in the way of closing.
        return !project || project->confirmClose();
    }
    // Hiding needs a tray icon to bring the window back, so without one the window is only
    // minimized.
    if (trayAvailable() && m_window) {
        tray().update();
        m_window->hide();
        m_console.info(QStringLiteral("hidden in the tray"));
    } else {
        windowControl().minimize();
    }
    return false;
}

void MainScreenController::quitApplication()
{
    // Must be set before quit(), because the close events that quitting sends reach onWindowClose,
    // which would otherwise hide the window or ask again.
    m_quitting = true;
    m_console.info(QStringLiteral("quit"));
    QCoreApplication::quit();
}

// Creates the tray controller on first use, with one callback that brings the window back and one
// that quits.
TrayController &MainScreenController::tray()
{
    if (!m_tray) {
        m_tray = std::make_unique<TrayController>([this] { revealWindow(); },
                                                  [] {
                                                      // Quitting from the tray triggers the Quit action
                                                      // instead of calling quitApplication directly, so it
                                                      // takes the same path as that action does elsewhere.
                                                      if (Actions *actions = Actions::to())
                                                          actions->action(Actions::Id::Quit)->trigger();
                                                  });
        connect(m_tray.get(), &TrayController::availableChanged, this,
                &MainScreenController::trayAvailableChanged);
    }
    return *m_tray;
}

bool MainScreenController::trayAvailable()
{
    // The platform is tested first, so asking on a mobile device does not create a tray
    // controller.
    return PlatformInfo::isDesktop() && tray().available();
}

WindowControl &MainScreenController::windowControl()
{
    if (!m_windowControl)
        m_windowControl = WindowControl::create();
    return *m_windowControl;
}

void MainScreenController::showWindow()
{
    if (!m_window)
        return;
    revealWindow();
    m_console.info(QStringLiteral("window shown for another start"));
}

// Shared by the tray's callback and showWindow. A hidden window has to be made visible before the
// window control is asked to show it.
void MainScreenController::revealWindow()
{
    if (!m_window)
        return;
    if (!m_window->isVisible())
        m_window->show(); // hidden in the tray
    windowControl().show();
}

void MainScreenController::applyWindowBrightness()
{
    if (!m_window)
        return;
    const auto *app = ServiceRegistry::instance().find<AppService>();
    // Falls back to a dark title bar when AppService is not registered.
    WindowAppearance::setDarkTitleBar(m_window, app ? app->isDark() : true);
}

void MainScreenController::onReady()
{
    // The embedded start: a demo build opened with an address that names it.
    if (App::instance().launchAddress().toString().contains(QLatin1String("embedded"))) {
        UIUtils::instance().showSimpleDialog(translate(QStringLiteral("demo_title")),
                                             translate(QStringLiteral("demo_prompt")),
                                             translate(QStringLiteral("start")));
    }
    // isDarkChanged reports only later changes, so the title bar is given its first state here.
    applyWindowBrightness();
    m_console.info(QStringLiteral("onReady"));
}

// Undoes attachWindow: the filter comes off before the pointer is cleared, and the tray controller
// is destroyed. A later call to tray() would create a new one.
void MainScreenController::onClose()
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
    m_tray.reset();
    m_console.info(QStringLiteral("onClose"));
}

void MainScreenController::setSidePanelShown(bool value)
{
    if (m_sidePanelShown == value)
        return;
    m_sidePanelShown = value;
    emit sidePanelShownChanged();
}

void MainScreenController::setSidePanelOpen(bool value)
{
    if (m_sidePanelOpen == value)
        return;
    m_sidePanelOpen = value;
    emit sidePanelOpenChanged();
}

// Only moves the highlight; the editor session's active tab is set separately in chooseTab.
void MainScreenController::setSelectedTabIndex(int value)
{
    if (m_selectedTabIndex == value)
        return;
    m_selectedTabIndex = value;
    emit selectedTabIndexChanged();
}

// Rows come in the same order and for the same width class as in activeTabOf, so a row's position
// can be passed to chooseTab as its index.
QVariantList MainScreenController::tabs() const
{
    QVariantList list;
    for (const ScreenTable::Tab &item : tabsFor(m_narrowTabs)) {
        list.append(QVariantMap{{QStringLiteral("tab"), int(item.tab)},
                                {QStringLiteral("label"), translate(item.labelKey)},
                                {QStringLiteral("icon"), item.icon}});
    }
    return list;
}

QString MainScreenController::windowTitle() const
{
    // An open project names itself first, marked while it has unsaved changes: "*Name — Vellumo".
    const auto *project = ServiceRegistry::instance().find<ProjectController>();
    // An empty name means that no project is open or saved yet; the title is then the
    // application's name alone.
    if (!project || project->name().isEmpty())
        return ConfigService::shownName();
    return (project->isModified() ? QStringLiteral("*") : QString()) + project->name() +
           QStringLiteral(" \u2014 ") + ConfigService::shownName();
}

void MainScreenController::followWidth()
{
    const bool narrow = Utils::instance().isSmallScreen();
    // Resizing within the same width class leaves the tabs as they are, so nothing is emitted.
    if (narrow == m_narrowTabs)
        return;
    // The transform tab comes and goes at 800; keep the highlight on the same tab, not the same place.
    const QList<ScreenTable::Tab> before = tabsFor(m_narrowTabs);
    const QList<ScreenTable::Tab> after = tabsFor(narrow);
    // Switched before the index is set below, so that whoever reacts to selectedTabIndexChanged
    // already reads the new list.
    m_narrowTabs = narrow;
    // Finds the highlighted tab's place in the new list. If the narrow list were A, T, B and T
    // were for narrow windows only, index 2 (B) would become 1 on widening.
    if (m_selectedTabIndex >= 0 && m_selectedTabIndex < before.size()) {
        const Tab highlighted = before.at(m_selectedTabIndex).tab;
        for (int i = 0; i < after.size(); ++i) {
            if (after.at(i).tab == highlighted)
                setSelectedTabIndex(i);
        }
    }
    emit tabsChanged();
}

// m_sidePanelOpen is the target and changes at once, while m_sidePanelShown stays false during the
// animation in both directions. sidePanelAnimationFinished then sets it to the target, so it is
// true only once the panel has fully opened.
void MainScreenController::toggleSidePanel()
{
    setSidePanelShown(false);
    setSidePanelOpen(!m_sidePanelOpen);
}

void MainScreenController::sidePanelAnimationFinished()
{
    setSidePanelShown(m_sidePanelOpen);
}

// Gives -1 for an index outside the current list, which chooseTab treats as no tab.
int MainScreenController::activeTabOf(int index) const
{
    const QList<ScreenTable::Tab> items = tabsFor(m_narrowTabs);
    return index >= 0 && index < items.size() ? int(items.at(index).tab) : -1;
}

// Decides what a press on the tab bar does and leaves carrying it out to the caller. Pressing the
// highlighted tab toggles its panel and changes nothing here; another tab opens as a sheet or
// becomes the active panel.
MainScreenController::TabChoice MainScreenController::chooseTab(int index, bool panelVisible)
{
    Q_UNUSED(panelVisible) // the bar toggles its own flag; kept in the call so the log can tell
    if (index == m_selectedTabIndex)
        return TabChoice::TogglePanel;
    const int tab = activeTabOf(index);
    if (tab < 0) {
        m_console.error(QStringLiteral("no tab at %1").arg(index));
        return TabChoice::ShowPanel;
    }
    // A new panel ends free-style drawing.
    if (auto *annotations = ServiceRegistry::instance().find<AnnotationControlsController>())
        annotations->stopFreestyle();
    // A sheet returns before the two lines below, so the highlight and the session's active tab
    // stay on the panel that was chosen before. The tab was read from ScreenTable itself, so the
    // lookup finds it.
    if (ScreenTable::findTab(Tab(tab))->placement == ScreenTable::Placement::Sheet)
        return TabChoice::OpenSheet;
    // The highlight and the session are set together, so the bar and the editor agree on the
    // active tab.
    setSelectedTabIndex(index);
    m_editor->session()->setActiveTab(Tab(tab));
    return TabChoice::ShowPanel;
}

// Empty without a config service; otherwise mobile devices get their own demo link and the others
// the website.
QString MainScreenController::demoLink()
{
    auto *config = ServiceRegistry::instance().find<ConfigService>();
    return !config                    ? QString()
           : PlatformInfo::isMobile() ? config->general().app.links.mobileDemo
                                      : config->general().app.links.website;
}

void MainScreenController::watchDemo()
{
    // Logged before the link is checked, so the event is counted even when there is nothing to
    // open.
    AnalyticsEvents::logEvent(QStringLiteral("watch-demo"));
    const QString link = demoLink();
    if (link.isEmpty()) {
        m_console.error(QStringLiteral("no demo link configured"));
        return;
    }
    Utils::instance().openUrl(link);
}

// Only asks for the prompt, and only once the editor is ready; nothing is reset here.
void MainScreenController::showResetPrompt()
{
    if (!m_editor->isReady())
        return;
    emit resetPromptRequested();
}

} // namespace vellumo
