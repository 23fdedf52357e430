/*
 * Registers the function client and the configuration service as lazy entries, then holds start-up
 * until the configuration call has reported back. The wait turns an asynchronous call into a
 * blocking one: init receives a callback, and a local event loop runs until that callback or a
 * guard timer quits it. Registration has to come first, since loading takes the configuration
 * service from the registry. The language hook looks up the settings store at the moment a
 * language is chosen.
 */
#include "app/startup/ConfigurationStartup.h"

#include "core/Console.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "design/EditorController.h"
#include "persistence/Persistence.h"
#include "services/ConfigDefaults.h"
#include "services/ConfigService.h"
#include "services/FunctionsService.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace vellumo {

void ConfigurationStartup::registerServices(ServiceRegistry &registry)
{
    registry.registerLazy<FunctionsService>([] { return std::make_unique<FunctionsService>(); });
    // The function client is looked up in the registry when the configuration is fetched. The
    // configuration hands its watermark text to the editor through this receiver; it knows no editor.
    registry.registerLazy<ConfigService>([] {
        auto config = std::make_unique<ConfigService>(ConfigDefaults::builtIn());
        config->setWatermarkReceiver([](const QString &text) {
            if (EditorController *editor = ServiceRegistry::instance().find<EditorController>())
                editor->setConfiguredWatermarkText(text);
        });
        return config;
    });
}

void ConfigurationStartup::loadConfiguration()
{
    ServiceRegistry &registry = ServiceRegistry::instance();
    ConfigService *config = registry.get<ConfigService>();

    // Shared with the callback, which may outlive this frame only if the guard below fired first.
    struct Wait {
        bool finished = false;
        QPointer<QEventLoop> loop;
    };
    auto wait = std::make_shared<Wait>();
    config->init([wait] {
        wait->finished = true;
        if (wait->loop)
            wait->loop->quit();
    });
    // The callback may already have run inside init. Starting the loop then would wait for the
    // guard, because no further quit would come.
    if (wait->finished)
        return;

    QEventLoop loop;
    // The QPointer clears itself when the loop is destroyed, so a callback that comes after the
    // guard finds null and quits nothing.
    wait->loop = &loop;
    const FunctionsService *functions = registry.find<FunctionsService>();
    // The extra second lets the call's own time-out end the wait first: with a time-out of 10 s
    // the guard fires at 11 s.
    const auto limit =
        (functions ? functions->timeout() : FunctionsService::DefaultTimeout) + std::chrono::seconds(1);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] {
        Console(QStringLiteral("Startup"))
            .error(QStringLiteral("the configuration call did not finish in time"));
        loop.quit();
    });
    guard.start(limit);
    loop.exec();
}

void ConfigurationStartup::connectLanguageStore()
{
    Translations::instance().setLanguageStore([](const QString &code) {
        if (Persistence *persistence = ServiceRegistry::instance().find<Persistence>())
            persistence->localeCode().setVal(code);
        else
            Console(QStringLiteral("Translations"))
                .error(QStringLiteral("no settings store for the language"));
    });
}

} // namespace vellumo
