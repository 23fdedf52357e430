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

namespace vellumo {

namespace {

Persistence *persistence()
{
    return ServiceRegistry::instance().find<Persistence>();
}

QString userId()
{
    auto *auth = ServiceRegistry::instance().find<SupabaseAuthService>();
    return auth && auth->authenticated() ? auth->userId() : QString();
}

} // namespace

SettingsScreenController::SettingsScreenController(QObject *parent)
    : QObject(parent)
{
    m_themeName = App::themeModeFromSetting(persistence() ? persistence()->readTheme() : QString());
    connect(&Translations::instance(), &Translations::languageChanged, this,
            &SettingsScreenController::shortcutsChanged);
}

QVariantList SettingsScreenController::qualities()
{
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

bool SettingsScreenController::finishThemeChange(bool darkInForce, double windowWidth)
{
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

void SettingsScreenController::chooseQuality(double value)
{
    for (const QVariant &quality : qualities()) {
        if (quality.toMap().value(QStringLiteral("value")).toDouble() == value) {
            if (Persistence *settings = persistence())
                settings->writePixelRatio(value);
            return;
        }
    }
    m_console.error(QStringLiteral("no export quality of ") + QString::number(value));
}

bool SettingsScreenController::launchAtStartup() const
{
    auto *app = ServiceRegistry::instance().find<AppService>();
    Persistence *settings = persistence();
    return app && settings && settings->readLaunchAtStartup() && app->startAtLogin()->isEnabled();
}

bool SettingsScreenController::setLaunchAtStartup(bool enabled)
{
    auto *app = ServiceRegistry::instance().find<AppService>();
    const bool done = app && app->setLaunchAtStartup(enabled);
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
    const QString id = userId();
    if (id.isEmpty())
        return false;
    Utils::instance().copyToClipboard(id);
    return true;
}

} // namespace vellumo
