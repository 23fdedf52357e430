/*
 * Backs the settings screen: it supplies the rows and choices to show, and writes each accepted
 * choice to its owner at once. Persistence, AppService and the other services are looked up in the
 * registry at the moment of use, and a service that is not registered is skipped or read as an
 * empty or false value. A theme change runs in two steps: changeTheme stores the mode and emits
 * themeSettled after a delay, then finishThemeChange passes the resulting dark flag on to the app,
 * the drawer and the window. The only state kept here is the current theme name.
 */
#include "app/settings/SettingsScreenController.h"

#include "app/actions/Action.h"
#include "app/actions/Actions.h"
#include "app/shell/DrawerMenuController.h"
#include "app/shell/MainScreenController.h"
#include "app/startup/App.h"
#include "app/startup/AppService.h"
#include "core/NotificationsManager.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "core/Utils.h"
#include "persistence/Globals.h"
#include "persistence/Persistence.h"
#include "platform/StartAtLogin.h"
#include "services/SupabaseAuthService.h"

#include <QTimer>

#include <algorithm>
#include <iterator>
#include <vector>

namespace vellumo {

namespace {

// May be null, so every caller tests the result before reading or writing a setting.
Persistence *persistence()
{
    return ServiceRegistry::instance().find<Persistence>();
}

// Empty both when the sign-in service is not registered and when nobody is signed in;
// copyDiagnostic relies on that to refuse the copy.
QString userId()
{
    auto *auth = ServiceRegistry::instance().find<SupabaseAuthService>();
    return auth && auth->authenticated() ? auth->userId() : QString();
}

} // namespace

SettingsScreenController::SettingsScreenController(QObject *parent)
    : QObject(parent)
{
    // The stored text goes through the same conversion as in changeTheme, so the two names can be
    // compared there. Without Persistence an empty string is converted instead.
    m_themeName = App::themeModeFromSetting(persistence() ? persistence()->readTheme() : QString());
    // The titles and subtitles of the shortcuts are texts, so a language change has to make the
    // screen read the list again.
    connect(&Translations::instance(), &Translations::languageChanged, this,
            &SettingsScreenController::shortcutsChanged);
}

QVariantList SettingsScreenController::qualities()
{
    // Built once and shared by all calls, which suits the CONSTANT property. The values double as
    // the list of what chooseQuality accepts.
    static const QVariantList list{
        QVariantMap{{QStringLiteral("key"), QStringLiteral("low")}, {QStringLiteral("value"), 50.0}},
        QVariantMap{{QStringLiteral("key"), QStringLiteral("medium")}, {QStringLiteral("value"), 100.0}},
        QVariantMap{{QStringLiteral("key"), QStringLiteral("high")}, {QStringLiteral("value"), 150.0}},
        QVariantMap{{QStringLiteral("key"), QStringLiteral("ultra")}, {QStringLiteral("value"), 200.0}},
    };
    return list;
}

QVariantList SettingsScreenController::shortcuts() const
{
    // The hotkeys themselves are the action table's; the list reads them in the order people look for
    // them (captures first).
    using Id = Actions::Id;
    static const Id order[] = {
        Id::CapturePortion, Id::CapturePortionKeep, Id::CaptureWindow, Id::CaptureFullScreen, Id::Copy,
        Id::Paste,          Id::ExportDesign};
    QVariantList rows;
    Actions *actions = ServiceRegistry::instance().find<Actions>();
    if (!actions)
        return rows;
    for (const Id id : order) {
        const Action *action = actions->action(id);
        // An action without a hotkey gets no row, so the list can be shorter than the order above.
        if (action->hotkey().isEmpty())
            continue;
        rows.append(QVariantMap{{QStringLiteral("keys"), action->hotkey()},
                                {QStringLiteral("title"), action->hotkeyName()},
                                {QStringLiteral("subtitle"), action->hotkeyDescription()}});
    }
    return rows;
}

bool SettingsScreenController::showsDesktopRows()
{
    return PlatformInfo::isDesktop();
}

bool SettingsScreenController::canDeleteAccount()
{
    return PlatformInfo::isMac() || PlatformInfo::current() == PlatformInfo::Platform::IOS;
}

QString SettingsScreenController::minimizeTitleKey()
{
    return PlatformInfo::isMac() ? QStringLiteral("minimize_to_dock") : QStringLiteral("minimize_to_tray");
}

// Choosing the mode already in force still writes it and still leads to themeSettled; only
// themeNameChanged is held back when the name stays the same.
void SettingsScreenController::changeTheme(const QString &mode)
{
    const QString name = App::themeModeFromSetting(mode);
    if (Persistence *settings = persistence())
        settings->writeTheme(name);
    if (m_themeName != name) {
        m_themeName = name;
        emit themeNameChanged();
    }
    m_console.info(QStringLiteral("theme: ") + name);
    // The window takes the new theme from the stored setting; 200 ms later the theme in force (with
    // "system", the desktop's) is what the window shows.
    QTimer::singleShot(200, this, &SettingsScreenController::themeSettled);
}

// Called with what the window really shows, since the stored mode "system" does not tell whether
// that is dark.
bool SettingsScreenController::finishThemeChange(bool darkInForce, double windowWidth)
{
    // The flag has to be set before the title bar is refreshed below, because
    // applyWindowBrightness reads it back from AppService.
    if (auto *app = ServiceRegistry::instance().find<AppService>())
        app->setIsDark(darkInForce);
    if (auto *drawer = ServiceRegistry::instance().find<DrawerMenuController>())
        drawer->update();
    if (PlatformInfo::isDesktop()) {
        if (auto *main = ServiceRegistry::instance().find<MainScreenController>())
            main->applyWindowBrightness();
    }
    return windowWidth >= 800;
}

// Only a value from qualities() is stored: 150 is written as the pixel ratio, while 120 matches no
// row, is logged as an error and leaves the setting alone.
void SettingsScreenController::chooseQuality(double value)
{
    for (const QVariant &quality : qualities()) {
        // Exact comparison of doubles works here because the offered values are whole numbers,
        // which a double holds without rounding.
        if (quality.toMap().value(QStringLiteral("value")).toDouble() == value) {
            if (Persistence *settings = persistence())
                settings->writePixelRatio(value);
            return;
        }
    }
    m_console.error(QStringLiteral("no export quality of ") + QString::number(value));
}

QVariantList SettingsScreenController::lockDurations(qint64 current)
{
    static constexpr qint64 offered[] = {30, 60, 120, 300, 600, 1800};
    std::vector<qint64> seconds(std::begin(offered), std::end(offered));
    // Keeps the list ascending and free of duplicates. A current of 90 goes in before 120, giving
    // 30, 60, 90, 120 and so on; 300 is there already, and zero or a negative value adds nothing.
    if (current > 0 && std::find(seconds.begin(), seconds.end(), current) == seconds.end())
        seconds.insert(std::upper_bound(seconds.begin(), seconds.end(), current), current);
    QVariantList list;
    for (const qint64 value : seconds) {
        // Whole minutes read as minutes; anything else stays in seconds, so no chip rounds.
        const bool minutes = value >= 60 && value % 60 == 0;
        // For example, 300 gives duration_minutes with n = 5, while 90 gives duration_seconds with
        // n = 90; "seconds" carries the unconverted value in both cases.
        list.append(QVariantMap{{QStringLiteral("seconds"), value},
                                {QStringLiteral("key"), minutes ? QStringLiteral("duration_minutes")
                                                                : QStringLiteral("duration_seconds")},
                                {QStringLiteral("n"), minutes ? value / 60 : value}});
    }
    return list;
}

// True means the value passed the check; it is also returned when there is no Persistence to write
// it to.
bool SettingsScreenController::chooseLockDuration(qint64 seconds)
{
    if (seconds <= 0) {
        m_console.error(QStringLiteral("no lock duration of ") + QString::number(seconds));
        return false;
    }
    if (Persistence *settings = persistence())
        settings->writeTimeLockDuration(seconds);
    return true;
}

bool SettingsScreenController::launchAtStartup() const
{
    auto *app = ServiceRegistry::instance().find<AppService>();
    return app && app->startAtLogin()->isEnabled();
}

bool SettingsScreenController::setLaunchAtStartup(bool enabled)
{
    auto *app = ServiceRegistry::instance().find<AppService>();
    const bool done = app && app->setLaunchAtStartup(enabled);
    // Sent on failure as well, so that the switch reads launchAtStartup again and falls back to
    // what is really registered.
    emit launchAtStartupChanged();
    return done;
}

void SettingsScreenController::deleteAccount()
{
    if (auto *auth = ServiceRegistry::instance().find<SupabaseAuthService>())
        auth->deleteAccount();
    NotificationsManager::notify(translate(QStringLiteral("sorry_to_see_you_go")),
                                 translate(QStringLiteral("account_deleted")));
}

QVariantList SettingsScreenController::diagnostics() const
{
    const auto &metadata = Globals::metadata();
    // The "User ID" label is also the name copyDiagnostic compares with, so the two must change
    // together. The version stays empty while no metadata is available.
    return {
        QVariantMap{{QStringLiteral("label"), QStringLiteral("User ID")},
                    {QStringLiteral("key"), QStringLiteral("user_id")},
                    {QStringLiteral("value"), userId()}},
        QVariantMap{{QStringLiteral("label"), QStringLiteral("App Version")},
                    {QStringLiteral("key"), QStringLiteral("app_version")},
                    {QStringLiteral("value"), metadata ? metadata->app.formattedVersion() : QString()}},
        QVariantMap{{QStringLiteral("label"), QStringLiteral("Platform")},
                    {QStringLiteral("key"), QStringLiteral("platform")},
                    {QStringLiteral("value"), PlatformInfo::name()}},
    };
}

bool SettingsScreenController::copyDiagnostic(const QString &label)
{
    if (label != QLatin1String("User ID"))
        return false;
    // The id is read anew rather than taken from the displayed row, so signing out in the meantime
    // makes the copy fail instead of copying an old id.
    const QString id = userId();
    if (id.isEmpty())
        return false;
    Utils::instance().copyToClipboard(id);
    return true;
}

} // namespace vellumo
