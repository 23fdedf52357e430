#include "app/startup/Startup.h"

#include "app/about/BundledLicenses.h"
#include "app/actions/Actions.h"
#include "app/annotations/AnnotationControlsController.h"
#include "app/background/ImageControlsController.h"
#include "app/feedback/RatePrompt.h"
#include "app/media/ScreenshotService.h"
#include "app/navigation/NavigationObserver.h"
#include "app/navigation/Navigator.h"
#include "app/navigation/SignInRoutes.h"
#include "app/presets/PresetsController.h"
#include "app/presets/ProjectController.h"
#include "app/shell/DrawerMenuController.h"
#include "app/shell/MainScreenController.h"
#include "app/startup/AppService.h"
#include "app/startup/ConfigurationStartup.h"
#include "app/startup/WindowSizeKeeper.h"
#include "core/LicenseRegistry.h"
#include "core/NotificationsManager.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/UIUtils.h"
#include "core/UncaughtErrors.h"
#include "core/Utils.h"
#include "design/EditorController.h"
#include "media/MediaController.h"
#include "persistence/Globals.h"
#include "persistence/HiveService.h"
#include "persistence/Persistence.h"
#include "platform/ConnectivityService.h"
#include "platform/FatalSignalHandler.h"
#include "platform/StackTrace.h"
#include "services/AnalyticsService.h"
#include "services/ConfigDefaults.h"
#include "services/ConfigService.h"
#include "services/CrashlyticsService.h"
#include "services/FontCatalogue.h"
#include "services/ReportScrubber.h"
#include "services/SupabaseAuthService.h"
#include "services/UnsplashService.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <stdexcept>

namespace vellumo {

namespace {

// What error reports name as the release: the application and its version with the build number.
QString releaseName()
{
    return QStringLiteral("vellumo@" VELLUMO_VERSION "+" VELLUMO_BUILD_NUMBER);
}

QString environmentName()
{
#ifdef NDEBUG
    return QStringLiteral("production");
#else
    return QStringLiteral("development");
#endif
}

// The guarded context's handler hands what escaped every handler to error reporting, with the calls
// that led to the handler (where the error was caught) when the error brought no stack of its own.
void recordUncaught(const QString &error, const QString &stack)
{
    CrashlyticsService::ErrorDetails details;
    details.error = error;
    details.stack = stack.isEmpty() ? StackTrace::current(1).join(QLatin1Char('\n')) : stack;
    CrashlyticsService::recordStatic(details);
}

} // namespace

void Startup::step(const QString &name, const std::function<void()> &fn)
{
    m_trace.append(name);
    fn();
}

void Startup::registerServices()
{
    ServiceRegistry &registry = ServiceRegistry::instance();
    // The lazy registrations first (built at their first lookup), then the immediate ones (built and
    // started here, in this order); the sign-in service is the first immediate one.
    registry.registerLazy<CrashlyticsService>([] { return std::make_unique<CrashlyticsService>(); });
    registry.registerLazy<Persistence>([] { return std::make_unique<Persistence>(); });
    registry.registerLazy<AppService>([] { return std::make_unique<AppService>(); });
    registry.registerLazy<ConnectivityService>([] { return std::make_unique<ConnectivityService>(); });
    ConfigurationStartup::registerServices(registry);
    registry.registerLazy<ImageControlsController>(
        [] { return std::make_unique<ImageControlsController>(); });
    registry.registerLazy<FontCatalogue>([] { return std::make_unique<FontCatalogue>(); });
    // Error reporting comes into being before everything that may report, so that the registry, which
    // disposes of the newest first, disposes of it last: an error raised while another service goes away
    // still has somewhere to go.
    registry.get<CrashlyticsService>();

    SignInRoutes::install(registry.registerImmediate<SupabaseAuthService>());
    registry.registerImmediate<AnalyticsService>();
    registry.registerImmediate<ScreenshotService>();
    auto *stockPhotos = registry.registerImmediate<UnsplashService>();
    auto *editor = registry.registerImmediate<EditorController>();
    // The service knows no editor: the photos it fetches (or reads from its cache) are handed over here.
    editor->session()->setStockPhotos(stockPhotos->stockPhotos());
    QObject::connect(
        stockPhotos, &UnsplashService::stockPhotosChanged, editor->session(),
        [stockPhotos, session = editor->session()] { session->setStockPhotos(stockPhotos->stockPhotos()); });
    // The editor's import and export operations live in the media layer; registered right after the
    // editor they act on. Exported files are named after the configured display name.
    auto *media = registry.registerImmediate<MediaController>(editor);
    media->exporter()->setApplicationNameSource([] {
        ConfigService *config = ServiceRegistry::instance().find<ConfigService>();
        return config ? config->displayName() : QString();
    });
    registry.registerImmediate<PresetsController>(editor, media);
    registry.registerImmediate<ProjectController>(editor, media);
    registry.registerImmediate<DrawerMenuController>();
    registry.registerImmediate<AnnotationControlsController>();
    registry.registerImmediate<MainScreenController>();
    registry.registerImmediate<Actions>();
    // Started before AppService (built at the first build of the window), so its onReady reads the
    // session count before this start is added to it.
    registry.registerImmediate<RatePrompt>();

    // The contact e-mail and the store review read the configuration and the metadata record, which the
    // helpers of the lowest layer cannot reach themselves.
    Utils::instance().setContactDetailsSource([] {
        Utils::ContactDetails details;
        if (const ConfigService *config = ServiceRegistry::instance().find<ConfigService>()) {
            details.supportAddress = config->general().app.emails.support;
            details.issuesAddress = config->general().app.emails.issues;
        }
        if (const auto &metadata = Globals::metadata())
            details.formattedVersion = metadata->app.formattedVersion();
        return details;
    });
    UIUtils::instance().setStoreLinksSource([] {
        UIUtils::StoreLinks links;
        if (const ConfigService *config = ServiceRegistry::instance().find<ConfigService>()) {
            links.google = config->general().app.links.store.google;
            links.apple = config->general().app.links.store.apple;
        }
        return links;
    });
    // The router's observer: the route the user came from (named by the contact e-mail), and each route
    // change as the context of error reports on Windows and Linux, as a screen view elsewhere.
    NavigationObserver::instance().setListener([](const QString &from, const QString &to) {
        if (PlatformInfo::isWindowsLinux())
            CrashlyticsService::addBreadcrumb(from, to);
        else if (AnalyticsService *analytics = ServiceRegistry::instance().find<AnalyticsService>())
            analytics->logScreenView(to);
    });
    NavigationObserver::instance().attach(Navigator::instance());
}

void Startup::recordInterfaceError(const QString &description, const QString &file, int line, int column)
{
    // find, not get: an error raised while the services are disposed of at the end has no service left
    // to go to and must not throw from there.
    if (CrashlyticsService *service = ServiceRegistry::instance().find<CrashlyticsService>())
        service->recordInterfaceError(description, file, line, column);
    else
        Console(QStringLiteral("CrashlyticsService"))
            .error(QStringLiteral("interface error after shutdown: ") + ReportScrubber::scrub(description));
}

bool Startup::flushReports(int milliseconds)
{
    return CrashlyticsService::flush(milliseconds);
}

void Startup::run()
{
    // 1. The interface bindings exist once the application object does (made by main).
    step(QStringLiteral("bindings"), [] {});

    // 2. Error reporting on Windows and Linux: our envelope client with the address of the built-in
    // secrets (the configuration may replace it later), the last-resort handler recording through it from
    // here on, and the handler that leaves a report file when the process dies of a fatal signal.
    if (PlatformInfo::isWindowsLinux()) {
        step(QStringLiteral("errorReporting"), [] {
            CrashlyticsService::initClient(ConfigDefaults::builtIn().secrets.sentry.dsn, releaseName(),
                                           environmentName());
            UncaughtErrors::setRecorder(recordUncaught);
            CrashlyticsService::setStackSymboliser(&StackTrace::demangleLine);
            const QString reportPath = CrashlyticsService::crashReportPath();
            QDir().mkpath(QFileInfo(reportPath).absolutePath());
            if (!FatalSignalHandler::install(reportPath, releaseName()))
                Console(QStringLiteral("CrashlyticsService"))
                    .error(QStringLiteral("the crash handler could not be installed"));
        });
    }

    // 3. The back end: one option set per platform, anything else cannot start. The options themselves
    // are deployment settings read by the services that use them (functions, configuration, sign-in).
    step(QStringLiteral("backend"), [] {
        switch (PlatformInfo::current()) {
        case PlatformInfo::Platform::Android:
        case PlatformInfo::Platform::IOS:
        case PlatformInfo::Platform::MacOS:
        case PlatformInfo::Platform::Windows:
        case PlatformInfo::Platform::Linux:
            break;
        default:
            throw std::runtime_error("unsupported platform: " + PlatformInfo::name().toStdString());
        }
    });

    // 4. The pool of background workers: one fewer than the processors, counting at most 50.
    step(QStringLiteral("workers"), [] {
        const int processors = std::min(QThread::idealThreadCount(), 50);
        QThreadPool::globalInstance()->setMaxThreadCount(std::max(1, processors - 1));
    });

    // 5 and 6. The registry.
    step(QStringLiteral("registry"), [] { registerServices(); });

    // 7. Error reporting: errors that escape every handler (UncaughtErrors, whose "Main" console logs them)
    // are handed to CrashlyticsService, which decides whether to send them; the window's engine hands its
    // errors to the same service once it exists (main). The configuration's address replaces the built-in
    // one whenever the configuration changes.
    step(QStringLiteral("errorHook"), [] {
        CrashlyticsService::to();
        UncaughtErrors::setRecorder(recordUncaught);
        if (ConfigService *config = ServiceRegistry::instance().find<ConfigService>()) {
            QObject::connect(config, &ConfigService::configChanged, config,
                             [config] { CrashlyticsService::updateDsn(config->secrets().sentry.dsn); });
        }
    });

    // 8. The metadata record.
    step(QStringLiteral("globals"), [] { Globals::init(); });

    // 9. The directory of the settings box.
    step(QStringLiteral("hive"), [] { HiveService::init(); });

    // 10. The settings box. A box that cannot be opened (held by another process, written by something
    // else) must not keep the application from starting: the settings then read as their defaults, writes
    // are dropped and the file is left as it is.
    step(QStringLiteral("persistence"), [] {
        Persistence *persistence = ServiceRegistry::instance().get<Persistence>();
        try {
            persistence->open();
        } catch (const std::exception &e) {
            Console(QStringLiteral("Persistence"))
                .error(QStringLiteral("could not open the settings box: ") +
                       QString::fromStdString(e.what()));
        }
        // The statistics switch can be read now; it is handed to the back end once per start.
        if (AnalyticsService *analytics = ServiceRegistry::instance().find<AnalyticsService>())
            analytics->start();
    });

    // 11. The configuration: built-in defaults, then the back end's. On Windows and Linux this waits for
    // the function call (at most its time-out), so the window below is shown only afterwards.
    step(QStringLiteral("config"), [] {
        ConfigurationStartup::loadConfiguration();
        ConfigurationStartup::connectLanguageStore();
    });

    // 12. Local notifications (system notifications where the platform has them; a snack bar on Windows
    // and Linux). Quick and failure-free, so it simply runs here.
    step(QStringLiteral("notifications"), [] { NotificationsManager::init(); });

    // 13. The display mode is a phone's (Android); the desktop systems have none to set.

    // 14. The window options, applied when the window is ready to show.
    if (PlatformInfo::isDesktop()) {
        step(QStringLiteral("window"), [this] {
            WindowOptions options;
            if (Persistence *persistence = ServiceRegistry::instance().find<Persistence>())
                options.size = WindowSizeKeeper::openingSize(persistence->windowWidth().val(),
                                                             persistence->windowHeight().val(), options.size,
                                                             options.minimumSize);
            m_windowOptions = options;
        });
    }

    // 15. The licences of what the application ships, the fonts' Open Font License first; the texts are
    // read when the licences page first shows them.
    step(QStringLiteral("licenses"), [] {
        LicenseRegistry::instance().clear();
        BundledLicenses::registerAll();
    });
}

} // namespace vellumo
