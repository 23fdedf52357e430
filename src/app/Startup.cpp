#include "Startup.h"

#include "Actions.h"
#include "AppService.h"
#include "ConfigurationStartup.h"
#include "DrawerMenuController.h"
#include "ImageControlsController.h"
#include "MainScreenController.h"
#include "ScreenshotService.h"
#include "SignInRoutes.h"
#include "WindowSizeKeeper.h"
#include "core/DeploymentSettings.h"
#include "core/NotificationsManager.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/UncaughtErrors.h"
#include "design/EditorController.h"
#include "media/MediaController.h"
#include "persistence/Globals.h"
#include "persistence/HiveService.h"
#include "persistence/Persistence.h"
#include "platform/ConnectivityService.h"
#include "services/ConfigService.h"
#include "services/SupabaseAuthService.h"
#include "services/UnsplashService.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <stdexcept>

namespace vellumo {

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
    registry.registerLazy<Persistence>([] { return std::make_unique<Persistence>(); });
    registry.registerLazy<AppService>([] { return std::make_unique<AppService>(); });
    registry.registerLazy<ConnectivityService>([] { return std::make_unique<ConnectivityService>(); });
    ConfigurationStartup::registerServices(registry);
    registry.registerLazy<ImageControlsController>(
        [] { return std::make_unique<ImageControlsController>(); });

    SignInRoutes::install(registry.registerImmediate<SupabaseAuthService>());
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
    registry.registerImmediate<DrawerMenuController>();
    registry.registerImmediate<MainScreenController>();
    registry.registerImmediate<Actions>();
}

void Startup::run()
{
    // 1. The interface bindings exist once the application object does (made by main).
    step(QStringLiteral("bindings"), [] {});

    // 2. Error reporting on Windows and Linux.
    if (PlatformInfo::isWindowsLinux()) {
        step(QStringLiteral("errorReporting"), [this] {
            if (DeploymentSettings::value(QLatin1String(DeploymentSettings::SentryDsn)).isEmpty())
                m_console.debug(QStringLiteral("no error-tracking address configured; reports are dropped"));
        });
    }

    // 3. The back end, with one option set per platform.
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

    // 7. Errors that escape every handler are logged (UncaughtErrors); no recorder is installed.
    step(QStringLiteral("errorHook"), [] {});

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
}

} // namespace vellumo
