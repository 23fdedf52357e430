/*
 * Binds the user's commands to the services that carry them out. A static table pairs each Id with
 * its texts, key, rule and trigger, and the constructor makes one Action per row in that order, so
 * an Id is also the index of its Action. A control, menu or hotkey reaches the Action, which
 * checks the rule and then calls the trigger. Changes in the editor, its session, the language,
 * the lock or the capture delay come back through refresh(), which lets the Actions notify their
 * bindings.
 */
#include "app/actions/Actions.h"

#include "app/lock/AppLock.h"
#include "app/media/ScreenshotService.h"
#include "app/presets/ProjectController.h"
#include "app/shell/MainScreenController.h"
#include "app/startup/AppService.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "core/Utils.h"
#include "design/EditorController.h"
#include "media/MediaController.h"
#include "persistence/Persistence.h"
#include "platform/ScreenshotMode.h"

#include <QCoreApplication>

namespace vellumo {

namespace {

// The enabling rules. Each is written here once; buttons, window keys, menus and hotkeys all ask it.

// Import and paste: not while an import is still running.
bool noImportRunning(const EditorController &editor)
{
    return !editor.session()->isImporting();
}

// Export and copy: a design to render (an image on a background), and no export running.
bool canExport(const EditorController &editor)
{
    return editor.isReady() && !editor.session()->isExporting();
}

bool hasOriginalFile(const EditorController &editor)
{
    return editor.mediaType() == MediaType::File;
}

// QPointF::isNull() is true when both coordinates are zero, which is what the reset action sets;
// running it therefore switches its own rule off and takes the entry out of the menu.
bool isTilted(const EditorController &editor)
{
    return !editor.mediaTilt().isNull();
}

bool isReady(const EditorController &editor)
{
    return editor.isReady();
}

// The labels that follow the design or the platform.

QString portionLabel(const EditorController &)
{
    // On Windows the word is fixed, so a change of language leaves this label as it is.
    return PlatformInfo::isWindows() ? QStringLiteral("Snip") : translate(QStringLiteral("portion"));
}

QString portionKeepLabel(const EditorController &editor)
{
    return portionLabel(editor) + QStringLiteral(" (") + translate(QStringLiteral("dont_hide")) +
           QStringLiteral(")");
}

QString importLabel(const EditorController &editor)
{
    return translate(editor.hasMedia() ? QStringLiteral("replace_image") : QStringLiteral("import_image"));
}

// The delay chosen in the capture menu, in seconds; it applies to every capture the actions start.
int captureDelay()
{
    // Without a store, or before it is open, captures start with no delay instead of failing.
    const Persistence *store = ServiceRegistry::instance().find<Persistence>();
    return store && store->isOpen() ? int(store->readCaptureDelay()) : 0;
}

QString captureDelayLabel(const EditorController &)
{
    const int seconds = captureDelay();
    // Zero reads as off; a delay of 5 passes "5" as the seconds parameter of the translated text.
    return seconds > 0 ? translateWith(QStringLiteral("capture_delay_seconds"),
                                       {{QStringLiteral("seconds"), QString::number(seconds)}})
                       : translate(QStringLiteral("capture_delay_off"));
}

// The next of the delays offered (off, 3, 5, 10 s, then off again).
void nextCaptureDelay()
{
    Persistence *store = ServiceRegistry::instance().find<Persistence>();
    // Without an open store there is nowhere to keep the choice, so nothing changes.
    if (!store || !store->isOpen())
        return;
    const QList<int> choices = ScreenshotService::delayChoices();
    // The search gives -1 for a stored value that is not offered, and -1 + 1 = 0 picks the first
    // choice. From 3 (index 1) the next is index 2, 5 s; from 10 (index 3) it is 4 % 4 = 0, off
    // again. The list must not be empty, since the remainder would divide by zero.
    const qsizetype at = choices.indexOf(int(store->readCaptureDelay()));
    store->writeCaptureDelay(choices.at((at + 1) % choices.size()));
}

// The triggers look their services up when they run, so they act on whatever is there then.

void takeScreenshot(ScreenshotMode mode, bool hide)
{
    // The delay is read here, as the capture starts, so a change made in the menu counts for the
    // very next one.
    if (ScreenshotService *service = ServiceRegistry::instance().find<ScreenshotService>())
        service->takeScreenshot(mode, hide, captureDelay());
    else
        Console(QStringLiteral("Actions")).warning(QStringLiteral("capture is not available"));
}

// Ctrl+O and the import button open projects as well as pictures.
void openFile()
{
    if (auto *project = ServiceRegistry::instance().find<ProjectController>())
        project->open();
    else
        MediaController::to()->importMedia();
}

void openRoute(const char *route, Utils::NavigationMethod method)
{
    Utils::instance().adaptiveRouteOpen(QLatin1String(route), method);
}

} // namespace

// Built at the first call and kept until the program ends, which the Actions rely on because they
// hold references into the rows. A new row goes at the position of its Id, and its named fields
// must follow the order in Definition, as C++ requires. A field left out keeps its default: no
// rule means the action may run whenever the app is unlocked, no label function means the
// translation of labelKey.
const QList<Actions::Row> &Actions::table()
{
    using K = QKeySequence;
    using M = Utils::NavigationMethod;
    // clang-format off
    static const QList<Row> rows{
        {Id::ExportDesign, {.id = "export", .labelKey = "export", .icon = "save",
            .hotkey = Qt::Key_E, .hotkeyNameKey = "export",
            .hotkeyDescriptionKey = "hotkey_export_desc",
            .hotkeyLog = "export", .shortcut = K::Save,
            .enabled = canExport, .trigger = [] { MediaController::to()->exportDesign(); }}},
        {Id::Copy, {.id = "copy", .labelKey = "copy", .icon = "content_copy",
            .hotkey = Qt::Key_C, .hotkeyNameKey = "export_copy",
            .hotkeyDescriptionKey = "hotkey_copy_desc",
            .hotkeyLog = "copy", .shortcut = K::Copy,
            .enabled = canExport, .trigger = [] { MediaController::to()->copy(); }}},
        {Id::Paste, {.id = "paste", .labelKey = "paste_import", .icon = "content_paste",
            .hotkey = Qt::Key_V, .hotkeyNameKey = "paste_import",
            .hotkeyDescriptionKey = "hotkey_paste_desc",
            .hotkeyLog = "paste", .shortcut = K::Paste,
            .enabled = noImportRunning, .trigger = [] { MediaController::to()->paste(); }}},
        {Id::CapturePortion, {.id = "capture-portion", .labelKey = "portion", .icon = "crop",
            .hotkey = Qt::Key_P, .hotkeyNameKey = "portion_screenshot",
            .hotkeyDescriptionKey = "hotkey_capture_portion_desc",
            .hotkeyLog = "portion + hide",
            .trigger = [] { takeScreenshot(ScreenshotMode::Region, true); }, .label = portionLabel}},
        {Id::CapturePortionKeep, {.id = "capture-portion-keep", .labelKey = "portion", .icon = "crop_free",
            .hotkey = Qt::Key_O, .hotkeyNameKey = "portion", .hotkeyNameDetailKey = "dont_hide",
            .hotkeyDescriptionKey = "hotkey_capture_portion_desc",
            .hotkeyLog = "portion + no hide",
            .trigger = [] { takeScreenshot(ScreenshotMode::Region, false); }, .label = portionKeepLabel}},
        {Id::CaptureWindow, {.id = "capture-window", .labelKey = "window", .icon = "window",
            .hotkey = Qt::Key_W, .hotkeyNameKey = "window_screenshot",
            .hotkeyDescriptionKey = "hotkey_capture_window_desc",
            .hotkeyLog = "window",
            .trigger = [] { takeScreenshot(ScreenshotMode::WindowNoShadow, true); }}},
        {Id::CaptureFullScreen, {.id = "capture-full", .labelKey = "full_screen", .icon = "fullscreen",
            .hotkey = Qt::Key_F, .hotkeyNameKey = "full_screenshot",
            .hotkeyDescriptionKey = "hotkey_capture_full_desc",
            .hotkeyLog = "full",
            .trigger = [] { takeScreenshot(ScreenshotMode::Screen, false); }}},
        {Id::ImportMedia, {.id = "import", .labelKey = "import_image", .icon = "add_photo_alternate",
            .shortcut = K::Open,
            .enabled = noImportRunning, .trigger = openFile,
            .label = importLabel}},
        {Id::ExportOriginalMedia, {.id = "export_original_image", .labelKey = "export_original_image",
            .icon = "image",
            .enabled = hasOriginalFile, .trigger = [] { MediaController::to()->exportOriginalMedia(); }}},
        {Id::ResetTilt, {.id = "reset_3d_tilt", .labelKey = "reset_3d_tilt", .icon = "3d_rotation",
            .enabled = isTilted, .trigger = [] { EditorController::to()->setMediaTilt(QPointF(0, 0)); }}},
        {Id::NeedHelp, {.id = "need_help", .labelKey = "need_help", .icon = "help",
            .trigger = [] { openRoute("/feedback", M::Push); }}},
        {Id::Reset, {.id = "reset", .labelKey = "reset", .icon = "restart_alt",
            .enabled = isReady, .trigger = [] {
                if (auto *screen = ServiceRegistry::instance().find<MainScreenController>())
                    screen->showResetPrompt();
            }}},
        {Id::ImportDemo, {.id = "try_demo", .labelKey = "try_demo", .icon = "play_circle",
            .trigger = [] { MediaController::to()->importDemo(); }}},
        {Id::WatchDemo, {.id = "watch_demo", .labelKey = "watch_demo", .icon = "smart_display",
            .trigger = [] {
                if (auto *screen = ServiceRegistry::instance().find<MainScreenController>())
                    screen->watchDemo();
            }}},
        {Id::OpenSettings, {.id = "settings", .labelKey = "settings", .icon = "settings",
            .trigger = [] { openRoute("/settings", M::ReplaceCurrent); }}},
        {Id::OpenAbout, {.id = "about", .labelKey = "about", .icon = "info",
            .trigger = [] { openRoute("/about", M::ReplaceCurrent); }}},
        // Ends the application on every screen, also where closing the window only minimises it.
        {Id::Quit, {.id = "quit", .shortcut = K::Quit, .whileLocked = true, .trigger = [] {
            // Asks the project first and quits when it agrees or when there is no project
            // controller. The main screen is preferred for quitting; without it the Qt application
            // is told to quit directly. A refusal keeps the application running.
            auto *project = ServiceRegistry::instance().find<ProjectController>();
            auto *screen = ServiceRegistry::instance().find<MainScreenController>();
            if (!project || project->confirmClose()) {
                if (screen)
                    screen->quitApplication();
                else
                    QCoreApplication::quit();
            } else if (screen) {
                screen->revealWindow(); // the prompt is in the window, which may be in the tray
            }
        }}},
        {Id::SaveProject, {.id = "save_project", .labelKey = "save_project", .icon = "save_as",
            .shortcut = K::SaveAs, .enabled = hasOriginalFile, .trigger = [] {
                if (auto *project = ServiceRegistry::instance().find<ProjectController>())
                    project->save();
            }}},
        {Id::CaptureDelay, {.id = "capture-delay", .labelKey = "capture_delay_off", .icon = "timer",
            .trigger = nextCaptureDelay, .label = captureDelayLabel}},
    };
    // clang-format on
    return rows;
}

// Entries name an action by Id and say when it is listed; its texts and state are taken from the
// Action in menu(), so a label is not written twice.
const QList<Actions::MenuEntry> &Actions::menuEntries(Menu menu)
{
    static const QList<MenuEntry> capture{{Id::CapturePortion},
                                          {Id::CaptureWindow, Shown::NotOnWindows},
                                          {Id::CaptureFullScreen},
                                          {Id::CapturePortionKeep},
                                          {Id::CaptureDelay}};
    static const QList<MenuEntry> exporting{{Id::ExportDesign}, {Id::Copy}};
    // With no file, no tilt and a design that is not ready, need_help is the single entry left.
    static const QList<MenuEntry> moreOptions{{Id::ExportOriginalMedia, Shown::WhileEnabled},
                                              {Id::ResetTilt, Shown::WhileEnabled},
                                              {Id::NeedHelp},
                                              {Id::Reset, Shown::WhileEnabled}};
    static const QList<MenuEntry> app{{Id::OpenSettings}, {Id::NeedHelp}, {Id::OpenAbout}};
    switch (menu) {
    case Menu::CaptureMenu:
        return capture;
    case Menu::ExportMenu:
        return exporting;
    case Menu::MoreOptionsMenu:
        return moreOptions;
    case Menu::AppMenu:
        break;
    }
    return app;
}

Actions::Actions(QObject *parent)
    : QObject(parent)
{
    // The editor must be registered beforehand: its signals and its session are connected below,
    // and every Action keeps the pointer to it.
    EditorController *editor = ServiceRegistry::instance().get<EditorController>();
    for (int i = 0; i < table().size(); ++i) {
        // action() uses the Id as an index, so a row out of place would make a button run another
        // command. The check works in debug builds: Quit, for instance, is Id 16 and must be row
        // 16.
        Q_ASSERT(int(table().at(i).id) == i);
        m_actions.append(new Action(table().at(i).definition, editor, this));
    }
    // What the rules and the labels read. A rule that reads more must add its signal here; the tests
    // change each of these and check every action's enabled flag against its rule.
    for (auto signal : {&EditorController::hasMediaChanged, &EditorController::isReadyChanged,
                        &EditorController::mediaTypeChanged, &EditorController::mediaTiltChanged})
        connect(editor, signal, this, &Actions::refresh);
    // The import and export rules read the session, whose flags have signals of their own.
    for (auto signal : {&EditorSession::isImportingChanged, &EditorSession::isExportingChanged})
        connect(editor->session(), signal, this, &Actions::refresh);
    connect(&Translations::instance(), &Translations::languageChanged, this, &Actions::refresh);
    // Locking turns off every action but quit, the one row marked whileLocked.
    connect(&AppLock::instance(), &AppLock::changed, this, &Actions::refresh);
    // The capture delay's label reads the setting. Any write of the settings signals (the window's size
    // at every step of a resize), so only a change of the delay refreshes.
    if (Persistence *store = ServiceRegistry::instance().find<Persistence>()) {
        // The lambda is mutable because shown remembers the delay of the last refresh. With 3
        // shown, a write of the window's size reads 3 again and stops here; choosing 5 differs, is
        // stored and refreshes.
        connect(store, &Persistence::changed, this, [this, shown = captureDelay()]() mutable {
            if (const int delay = captureDelay(); delay != shown) {
                shown = delay;
                refresh();
            }
        });
    }
}

Actions::~Actions() = default;

Actions *Actions::to()
{
    return ServiceRegistry::instance().get<Actions>();
}

Action *Actions::find(const QString &id) const
{
    for (Action *action : m_actions) {
        if (action->id() == id)
            return action;
    }
    return nullptr;
}

// A snapshot: the entries are computed at the call and do not change afterwards, so a menu has to
// ask again to see a new label or state.
QVariantList Actions::menu(Menu menu, int revision) const
{
    Q_UNUSED(revision)
    QVariantList entries;
    // A global hotkey is shown next to its entry only where the desktop took the hotkeys.
    const AppService *app = ServiceRegistry::instance().find<AppService>();
    // No AppService counts as working hotkeys, so the hints are shown.
    const bool hotkeysWork = !app || app->hotkeysWork();
    for (const MenuEntry &entry : menuEntries(menu)) {
        const Action *item = action(entry.id);
        // Tests the rule now, not the stored flag. An entry listed as Always stays even while its
        // action may not run: copy is in the export menu with no design, and choosing it is then
        // refused by Action::trigger().
        if ((entry.shown == Shown::WhileEnabled && !item->isEnabled()) ||
            (entry.shown == Shown::NotOnWindows && PlatformInfo::isWindows()))
            continue;
        // The id is what trigger() expects back from QML. The hint is also empty for an action
        // without a letter, such as settings.
        entries.append(QVariantMap{{QStringLiteral("id"), item->id()},
                                   {QStringLiteral("label"), item->label()},
                                   {QStringLiteral("icon"), item->icon()},
                                   {QStringLiteral("hint"), hotkeysWork ? item->hotkey() : QString()}});
    }
    return entries;
}

// An unknown id is a mistake of the caller and logged as an error; a known action that may not run
// leaves just a debug line in Action::trigger().
void Actions::trigger(const QString &id)
{
    if (Action *item = find(id))
        item->trigger();
    else
        m_console.error(QStringLiteral("no action ") + id);
}

void Actions::refresh()
{
    // Asks every Action, whichever signal came; each compares with its stored values, so bindings
    // hear of real changes alone. std::as_const keeps the loop from detaching the list.
    for (Action *item : std::as_const(m_actions))
        item->refresh();
}

} // namespace vellumo
