/*
 * Holds the state behind the main screen and carries out what its bars and menus ask for. Menu
 * entries are built on request with string ids, and activate() turns an id back into a capture, an
 * editor operation, a route or the reset prompt. The tab bar is one list filtered by window width,
 * and the selected index counts within the filtered list. For the window, attachWindow() has to
 * come before onReady() for the title bar to be set at start; close requests then pass through the
 * event filter to onWindowClose(), until onClose() detaches it.
 */
#include "MainScreenController.h"

#include "App.h"
#include "AppService.h"
#include "DrawerMenuController.h"
#include "ScreenshotService.h"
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

#include <QEvent>
#include <QHash>
#include <QMetaMethod>
#include <QWindow>

namespace vellumo {

namespace {

using Tab = EditorController::ActiveTab;

// One tab of the bar; label is a translation key and is translated when tabs() is read.
struct TabItem {
    Tab tab;
    const char *label;
    const char *icon;
};

// The items of the tab bar in their order; transform ("adjustments") only on narrow windows, where the
// media panel is not in the side menu.
const TabItem tabItems[] = {
    {Tab::Images, "backgrounds", "image"},     {Tab::Gradients, "gradients", "gradient"},
    {Tab::Solids, "colors", "palette"},        {Tab::Filters, "filters", "filter"},
    {Tab::Annotations, "annotations", "draw"}, {Tab::Transform, "adjustments", "tune"},
    {Tab::Frames, "frames", "devices"},
};

// Both widths keep the same order, so only the places after transform shift: frames is at 6 on
// narrow windows and at 5 on wide ones. An index therefore has a meaning only together with the
// width it was taken at.
QList<TabItem> tabsFor(bool narrow)
{
    QList<TabItem> items;
    for (const TabItem &item : tabItems) {
        if (item.tab != Tab::Transform || narrow)
            items.append(item);
    }
    return items;
}

// Builds one menu entry for the screen. The id has to match a branch in activate(), or choosing
// the entry only logs an error.
QVariantMap entry(const QString &id, const QString &label, const QString &icon,
                  const QString &hint = QString())
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("label"), label},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("hint"), hint}};
}

// The shortcut shown beside an entry: the platform's meta key text, the shift arrow and the
// letter.
QString hint(const char *key)
{
    return Utils::instance().metaKey() + QStringLiteral("\u21E7") + QLatin1String(key);
}

} // namespace

MainScreenController::MainScreenController(QObject *parent)
    : QObject(parent)
{
    ServiceRegistry &registry = ServiceRegistry::instance();
    m_persistence = registry.find<Persistence>();
    m_editor = registry.get<EditorController>();
    // Looked up so that they exist before the screen.
    registry.get<DrawerMenuController>();
    if (!registry.find<SupabaseAuthService>())
        m_console.debug(QStringLiteral("the sign-in service is not registered yet"));
    // Looked up only here, so a capture service registered after this controller is built is not
    // picked up.
    m_screenshotService = registry.find<ScreenshotService>();
    if (!m_screenshotService)
        m_console.debug(QStringLiteral("the capture service is not registered"));

    // Set before the connection below, because followWidth() compares the new width with this
    // value to see whether the tabs change.
    m_narrowTabs = Utils::instance().isSmallScreen();
    connect(&Utils::instance(), &Utils::isSmallScreenChanged, this, &MainScreenController::followWidth);
    // The labels are translated on each read of tabs(), so a new language needs no more than a
    // signal to read them again.
    connect(&Translations::instance(), &Translations::languageChanged, this,
            &MainScreenController::tabsChanged);
    if (auto *config = registry.find<ConfigService>())
        connect(config, &ConfigService::configChanged, this, &MainScreenController::windowTitleChanged);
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

void MainScreenController::attachWindow(QWindow *window)
{
    if (!window || !PlatformInfo::isDesktop())
        return;
    // Taken off the old window first; otherwise its close requests would go on arriving at this
    // filter.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    window->installEventFilter(this);
    // The unique connection keeps a second attachWindow() from applying the brightness twice for
    // each theme change.
    if (auto *app = ServiceRegistry::instance().find<AppService>())
        connect(app, &AppService::isDarkChanged, this, &MainScreenController::applyWindowBrightness,
                Qt::UniqueConnection);
}

bool MainScreenController::eventFilter(QObject *watched, QEvent *event)
{
    // onWindowClose() runs only for a close event of the attached window, as the earlier
    // conditions stop the evaluation. It may minimise the window, so it must not be called for
    // other events.
    if (watched == m_window && event->type() == QEvent::Close && !onWindowClose()) {
        // Ignoring the event tells Qt that the close is refused; returning true keeps the window
        // from handling it after all.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool MainScreenController::onWindowClose()
{
    // The pointer from the constructor is null if persistence was registered later, so it is
    // looked up again. With none at all the window closes normally.
    Persistence *persistence =
        m_persistence ? m_persistence : ServiceRegistry::instance().find<Persistence>();
    const bool minimize = persistence && persistence->minimizeToTray().val();
    m_console.info(QStringLiteral("minimize: %1, preventClosing: true").arg(minimize ? "true" : "false"));
    if (!minimize)
        return true;
    windowControl().minimize();
    return false;
}

WindowControl &MainScreenController::windowControl()
{
    if (!m_windowControl)
        m_windowControl = WindowControl::create();
    return *m_windowControl;
}

void MainScreenController::showWindow()
{
    // Nothing to show before attachWindow() or after onClose().
    if (!m_window)
        return;
    windowControl().show();
    m_console.info(QStringLiteral("window shown for another start"));
}

void MainScreenController::applyWindowBrightness()
{
    if (!m_window)
        return;
    const auto *app = ServiceRegistry::instance().find<AppService>();
    // Without the service the title bar is dark, which is also the starting value of AppService's
    // flag.
    WindowAppearance::setDarkTitleBar(m_window, app ? app->isDark() : true);
}

void MainScreenController::onReady()
{
    // The embedded start: a demo build opened with an address that names it.
    if (App::instance().launchAddress().toString().contains(QLatin1String("embedded"))) {
        UIUtils::instance().showSimpleDialog(QStringLiteral("Vellumo Demo"),
                                             QStringLiteral("Press the okay button to run the demo"),
                                             QStringLiteral("Start"));
    }
    // attachWindow() only connects to later theme changes, so the starting state has to be applied
    // here.
    applyWindowBrightness();
    m_console.info(QStringLiteral("onReady"));
}

void MainScreenController::onClose()
{
    // The pointer clears itself when the window is destroyed, so a window that has already gone is
    // skipped.
    if (m_window)
        m_window->removeEventFilter(this);
    // The theme connection stays, but with no window applyWindowBrightness() returns at once.
    m_window = nullptr;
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

void MainScreenController::setSelectedTabIndex(int value)
{
    if (m_selectedTabIndex == value)
        return;
    m_selectedTabIndex = value;
    emit selectedTabIndexChanged();
}

QVariantList MainScreenController::tabs() const
{
    QVariantList list;
    for (const TabItem &item : tabsFor(m_narrowTabs)) {
        list.append(QVariantMap{{QStringLiteral("tab"), int(item.tab)},
                                {QStringLiteral("label"), translate(QLatin1String(item.label))},
                                {QStringLiteral("icon"), QLatin1String(item.icon)}});
    }
    return list;
}

QString MainScreenController::windowTitle() const
{
    // An empty display name counts as missing, so the title is never blank.
    if (auto *config = ServiceRegistry::instance().find<ConfigService>();
        config && !config->displayName().isEmpty())
        return config->displayName();
    return QStringLiteral("Vellumo");
}

void MainScreenController::followWidth()
{
    const bool narrow = Utils::instance().isSmallScreen();
    // Most width changes stay on one side of the limit and must not rebuild the tab bar.
    if (narrow == m_narrowTabs)
        return;
    // The transform tab comes and goes at 800; keep the highlight on the same tab, not the same place.
    const QList<TabItem> before = tabsFor(m_narrowTabs);
    const QList<TabItem> after = tabsFor(narrow);
    // Changed before the index moves, so whoever reads tabs() on selectedTabIndexChanged already
    // gets the new list.
    m_narrowTabs = narrow;
    // With frames highlighted, going from narrow to wide moves the index from 6 to 5, and going
    // back moves it to 6 again. Tabs before transform keep their index, and the setter then emits
    // nothing.
    if (m_selectedTabIndex >= 0 && m_selectedTabIndex < before.size()) {
        const Tab highlighted = before.at(m_selectedTabIndex).tab;
        for (int i = 0; i < after.size(); ++i) {
            if (after.at(i).tab == highlighted)
                setSelectedTabIndex(i);
        }
    }
    emit tabsChanged();
}

void MainScreenController::toggleSidePanel()
{
    // The content is hidden before the width starts to change. From closed, open becomes true here
    // while shown stays false until sidePanelAnimationFinished(); from open, both become false at
    // once.
    setSidePanelShown(false);
    setSidePanelOpen(!m_sidePanelOpen);
}

void MainScreenController::sidePanelAnimationFinished()
{
    // Takes the open flag as it is now, so a panel toggled again during the animation ends in its
    // latest state.
    setSidePanelShown(m_sidePanelOpen);
}

// Turns an index of the current tab list into the tab's enum value, or -1 when it is out of range.
int MainScreenController::activeTabOf(int index) const
{
    const QList<TabItem> items = tabsFor(m_narrowTabs);
    return index >= 0 && index < items.size() ? int(items.at(index).tab) : -1;
}

MainScreenController::TabChoice MainScreenController::chooseTab(int index, bool panelVisible)
{
    Q_UNUSED(panelVisible) // the bar toggles its own flag; kept in the call so the log can tell
    if (index == m_selectedTabIndex)
        return TabChoice::TogglePanel;
    const int tab = activeTabOf(index);
    // A bad index changes neither the highlight nor the editor.
    if (tab < 0) {
        m_console.error(QStringLiteral("no tab at %1").arg(index));
        return TabChoice::ShowPanel;
    }
    // A new panel ends free-style drawing.
    m_console.debug(QStringLiteral("the annotation controls are not available yet"));
    // Returns before the selection changes: the sheet opens over the current tab, which stays
    // highlighted, so a second tap on transform opens the sheet again rather than toggling a
    // panel.
    if (Tab(tab) == Tab::Transform)
        return TabChoice::OpenSheet;
    setSelectedTabIndex(index);
    // The editor gets the tab's enum value and not the index, since the index of frames depends on
    // the width.
    m_editor->setActiveTab(Tab(tab));
    return TabChoice::ShowPanel;
}

QVariantList MainScreenController::captureEntries() const
{
    const bool windows = PlatformInfo::isWindows();
    // Used for both portion entries, so on Windows they read "Snip" and "Snip" with the translated
    // addition in brackets.
    const QString first = windows ? QStringLiteral("Snip") : translate(QStringLiteral("portion"));
    QVariantList entries;
    entries.append(entry(QStringLiteral("capture-portion"), first, QStringLiteral("crop"), hint("P")));
    if (!windows)
        entries.append(entry(QStringLiteral("capture-window"), translate(QStringLiteral("window")),
                             QStringLiteral("window"), hint("W")));
    entries.append(entry(QStringLiteral("capture-full"), translate(QStringLiteral("full_screen")),
                         QStringLiteral("fullscreen"), hint("F")));
    entries.append(
        entry(QStringLiteral("capture-portion-keep"),
              first + QStringLiteral(" (") + translate(QStringLiteral("dont_hide")) + QStringLiteral(")"),
              QStringLiteral("crop_free"), hint("O")));
    return entries;
}

QVariantList MainScreenController::exportEntries() const
{
    return {entry(QStringLiteral("export"), translate(QStringLiteral("export")), QStringLiteral("save"),
                  hint("E")),
            entry(QStringLiteral("copy"), translate(QStringLiteral("copy")), QStringLiteral("content_copy"),
                  hint("C"))};
}

QVariantList MainScreenController::moreOptionsEntries() const
{
    QVariantList entries;
    if (m_editor->mediaType() == QLatin1String("file"))
        entries.append(entry(QStringLiteral("export_original_image"),
                             translate(QStringLiteral("export_original_image")), QStringLiteral("image")));
    // The tilt is null when both coordinates are 0. The entry's action sets exactly that, so the
    // entry is gone the next time the menu is built.
    if (!m_editor->mediaTilt().isNull())
        entries.append(entry(QStringLiteral("reset_3d_tilt"), translate(QStringLiteral("reset_3d_tilt")),
                             QStringLiteral("3d_rotation")));
    entries.append(
        entry(QStringLiteral("need_help"), translate(QStringLiteral("need_help")), QStringLiteral("help")));
    if (m_editor->isReady())
        entries.append(entry(QStringLiteral("reset"), translate(QStringLiteral("reset")),
                             QStringLiteral("restart_alt")));
    return entries;
}

void MainScreenController::activate(const QString &entryId)
{
    // The ids are those of the three entry lists above. The two portion captures share the region
    // mode and differ only in whether the window is hidden first.
    if (entryId == QLatin1String("capture-portion"))
        takeScreenshot(QStringLiteral("region"), true);
    else if (entryId == QLatin1String("capture-window"))
        takeScreenshot(QStringLiteral("windowNoShadow"), true);
    else if (entryId == QLatin1String("capture-full"))
        takeScreenshot(QStringLiteral("screen"), false);
    else if (entryId == QLatin1String("capture-portion-keep"))
        takeScreenshot(QStringLiteral("region"), false);
    else if (entryId == QLatin1String("export"))
        runEditorOperation(QStringLiteral("exportDesign"));
    else if (entryId == QLatin1String("copy"))
        runEditorOperation(QStringLiteral("copy"));
    else if (entryId == QLatin1String("export_original_image"))
        runEditorOperation(QStringLiteral("exportOriginalMedia"));
    else if (entryId == QLatin1String("reset_3d_tilt"))
        m_editor->setMediaTilt(QPointF(0, 0));
    else if (entryId == QLatin1String("need_help"))
        openRoute(QStringLiteral("/feedback"));
    else if (entryId == QLatin1String("reset"))
        showResetPrompt();
    else
        m_console.error(QStringLiteral("no menu entry ") + entryId);
}

void MainScreenController::takeScreenshot(const QString &mode, bool hide)
{
    // Translates the mode names that QML can pass. The menu uses "windowNoShadow" for its window
    // entry; "window" is reached only by a direct call.
    static const QHash<QString, ScreenshotMode> modes{
        {QStringLiteral("region"), ScreenshotMode::Region},
        {QStringLiteral("screen"), ScreenshotMode::Screen},
        {QStringLiteral("window"), ScreenshotMode::Window},
        {QStringLiteral("windowNoShadow"), ScreenshotMode::WindowNoShadow}};
    const auto found = modes.constFind(mode);
    if (found == modes.constEnd()) {
        m_console.error(QStringLiteral("no capture mode ") + mode);
        return;
    }
    // Null when no service was registered at construction and also once the service has been
    // destroyed.
    if (!m_screenshotService) {
        m_console.warning(QStringLiteral("capture is not available (%1%2)")
                              .arg(mode, hide ? QStringLiteral(", hide") : QString()));
        return;
    }
    m_screenshotService->takeScreenshot(*found, hide);
}

bool MainScreenController::hasEditorOperation(const QString &name) const
{
    // Qt looks methods up by full signature: "copy" becomes "copy()". Only a method known to the
    // meta-object system and callable without arguments is found, so a plain C++ method of the
    // editor counts as missing.
    const QByteArray signature = name.toLatin1() + "()";
    return m_editor->metaObject()->indexOfMethod(signature.constData()) >= 0;
}

void MainScreenController::runEditorOperation(const QString &name)
{
    // Checked first so that an operation the editor lacks ends in a readable log line instead of a
    // failed call.
    if (!hasEditorOperation(name)) {
        m_console.warning(name + QStringLiteral(" is not available yet"));
        return;
    }
    QMetaObject::invokeMethod(m_editor, name.toLatin1().constData());
}

void MainScreenController::watchDemo()
{
    // Logged before the link is looked up, so the event counts the request even when no link is
    // configured.
    AnalyticsEvents::logEvent(QStringLiteral("watch-demo"));
    auto *config = ServiceRegistry::instance().find<ConfigService>();
    // A missing configuration gives an empty link and ends in the same error as an empty setting.
    const QString link = !config                    ? QString()
                         : PlatformInfo::isMobile() ? config->general().app.links.mobileDemo
                                                    : config->general().app.links.website;
    if (link.isEmpty()) {
        m_console.error(QStringLiteral("no demo link configured"));
        return;
    }
    Utils::instance().openUrl(link);
}

void MainScreenController::showResetPrompt()
{
    // Checked again although the menu lists reset only for a ready design: the state may change
    // while the menu is open, and QML can call this directly.
    if (!m_editor->isReady())
        return;
    emit resetPromptRequested();
}

void MainScreenController::openRoute(const QString &route, int method)
{
    // The bound keeps the cast within the known methods: -1 becomes 0 and 7 becomes 2.
    Utils::instance().adaptiveRouteOpen(route, Utils::NavigationMethod(qBound(0, method, 2)));
}

} // namespace vellumo
