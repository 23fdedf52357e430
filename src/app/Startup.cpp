#include "Startup.h"

#include "AppService.h"
#include "ConfigurationStartup.h"
#include "core/DeploymentSettings.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/UncaughtErrors.h"
#include "design/EditorController.h"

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
    // Lazy registrations, in this order: CrashlyticsService, Persistence, AppService, ConnectivityService,
    // LocalAuthService, FunctionsService, ConfigService.
    registry.registerLazy<AppService>([] { return std::make_unique<AppService>(); });
    ConfigurationStartup::registerServices(registry);

    // Immediate registrations, in this order: SupabaseAuthService, AnalyticsService, ScreenshotService,
    // UnsplashService, EditorController, DrawerMenuController, AnnotationControlsController,
    // MainScreenController.
    registry.registerImmediate<EditorController>();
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

    // 7. Errors that escape every handler are logged; error reporting records them once it exists.
    step(QStringLiteral("errorHook"), [] {});

    // 11. The configuration: built-in defaults, then the back end's. On Windows and Linux this waits for
    // the function call (at most its time-out), so the window below is shown only afterwards.
    step(QStringLiteral("config"), [] {
        ConfigurationStartup::loadConfiguration();
        ConfigurationStartup::connectLanguageStore();
    });

    // 14. The window options, applied when the window is ready to show.
    if (PlatformInfo::isDesktop()) {
        step(QStringLiteral("window"), [this] { m_windowOptions = WindowOptions{}; });
    }
}

} // namespace vellumo
