#include "app/startup/App.h"

#include "app/navigation/AppPages.h"
#include "app/navigation/AuthCallbackMiddleware.h"
#include "app/navigation/Navigator.h"
#include "app/startup/AppService.h"
#include "core/NotificationsManager.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "persistence/Globals.h"
#include "persistence/Persistence.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>

namespace vellumo {

namespace {
// The bundled fonts inside the QML module's resources (OFL text faces, Apache-licensed icon font). The
// first one is the interface font; Raleway sets the gradient titles, Actor is the text tool's default.
const char *const fontFiles[] = {
    ":/qt/qml/Vellumo/assets/fonts/Lato-Regular.ttf", ":/qt/qml/Vellumo/assets/fonts/Lato-Bold.ttf",
    ":/qt/qml/Vellumo/assets/fonts/Raleway-Regular.ttf", ":/qt/qml/Vellumo/assets/fonts/Raleway-Bold.ttf",
    ":/qt/qml/Vellumo/assets/fonts/Actor-Regular.ttf"};
const char *const iconFontFile = ":/qt/qml/Vellumo/assets/fonts/MaterialIcons-Regular.ttf";
} // namespace

App &App::instance()
{
    static App *app = new App; // lives until the process ends, like the window
    return *app;
}

App::App(QObject *parent)
    : QObject(parent)
{
}

QString App::themeModeFromSetting(const QString &stored)
{
    if (stored == QLatin1String("system") || stored == QLatin1String("light") ||
        stored == QLatin1String("dark"))
        return stored;
    return QStringLiteral("dark");
}

bool App::systemPrefersDark()
{
    // The rule the Material style resolves its System theme by (a light window text in the desktop's
    // palette), so the title bar and the interface agree on what "system" is.
    const QColor text = QGuiApplication::palette().color(QPalette::WindowText);
    return text.red() > 128 && text.green() > 128 && text.blue() > 128;
}

QString App::initialRoute() const
{
    return AppPages::initialRoute;
}

QUrl App::launchAddress() const
{
    return AuthCallbackMiddleware::launchAddress();
}

QString App::versionText() const
{
    const auto &metadata = Globals::metadata();
    return metadata ? metadata->app.formattedVersion() : QString();
}

void App::setLaunchAddress(const QUrl &address)
{
    AuthCallbackMiddleware::setLaunchAddress(address);
    emit launchAddressChanged();
}

void App::build()
{
    if (!m_built) {
        m_built = true;
        // The first build of the root is the first lookup of AppService.
        AppService::to();
        Navigator::instance().install();
        loadFonts();
        emit versionTextChanged(); // the metadata is gathered before the interface starts
        if (Persistence *persistence = ServiceRegistry::instance().find<Persistence>()) {
            connect(persistence, &Persistence::changed, this, &App::readSettings);
            // System notifications (the platforms without snack bars) number themselves in the settings.
            NotificationsManager::setIdStore(
                {[persistence] { return persistence->notificationId().val(); },
                 [persistence](qint64 id) { persistence->notificationId().setVal(id); }});
        } else
            m_console.error(QStringLiteral("no settings store; the default theme and language apply"));
    }
    readSettings();
}

void App::skipSignIn()
{
    if (Persistence *persistence = ServiceRegistry::instance().find<Persistence>())
        persistence->skipAuth().setVal(true);
    else
        m_console.error(QStringLiteral("no settings store to remember skipping sign-in"));
    Navigator::instance().toNamed(AppPages::initialRoute, Utils::NavigationMethod::ReplaceAll);
}

void App::readSettings()
{
    QString theme = QStringLiteral("dark");
    QString locale = QStringLiteral("en");
    if (Persistence *persistence = ServiceRegistry::instance().find<Persistence>()) {
        theme = themeModeFromSetting(persistence->theme().val());
        locale = persistence->localeCode().val();
    }
    if (locale.isEmpty())
        locale = QStringLiteral("en");
    if (AppService *service = ServiceRegistry::instance().find<AppService>())
        service->setIsDark(theme == QLatin1String("dark") ||
                           (theme == QLatin1String("system") && systemPrefersDark()));
    if (Translations::instance().languageCode() != locale)
        Translations::instance().setLanguageCode(locale);
    if (m_themeMode != theme) {
        m_themeMode = theme;
        emit themeModeChanged();
    }
    if (m_localeCode != locale) {
        m_localeCode = locale;
        emit localeCodeChanged();
    }
}

void App::loadFonts()
{
    QString family;
    for (const char *file : fontFiles) {
        const int id = QFontDatabase::addApplicationFont(QLatin1String(file));
        if (id < 0) {
            m_console.error(QStringLiteral("font not bundled: ") + QLatin1String(file));
            continue;
        }
        if (family.isEmpty())
            family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    const int iconId = QFontDatabase::addApplicationFont(QLatin1String(iconFontFile));
    const QString iconFamily =
        iconId >= 0 ? QFontDatabase::applicationFontFamilies(iconId).value(0) : QString();
    if (iconFamily.isEmpty())
        m_console.error(QStringLiteral("icon font not bundled"));
    if (family != m_fontFamily) {
        m_fontFamily = family;
        emit fontFamilyChanged();
    }
    if (iconFamily != m_iconFontFamily) {
        m_iconFontFamily = iconFamily;
        emit iconFontFamilyChanged();
    }
}

} // namespace vellumo
