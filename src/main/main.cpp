#include "app/cli/CommandLine.h"
#include "app/cli/SettingsCommand.h"
#include "app/shell/MainScreenController.h"
#include "app/startup/GuardedApplication.h"
#include "app/startup/LaunchRequests.h"
#include "app/startup/Startup.h"
#include "app/startup/WindowSizeKeeper.h"
#include "core/Console.h"
#include "core/LocalFiles.h"
#include "core/QtLogRedaction.h"
#include "core/ServiceRegistry.h"
#include "core/UncaughtErrors.h"
#include "platform/IncomingLinks.h"

#include <QCoreApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(VellumoPlugin)

namespace {

// File names among the arguments are bytes that need not be valid UTF-8; they are kept so that they
// reach the file system as they came.
QStringList argumentList(int argc, char **argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list.append(vellumo::LocalFiles::fromNative(QByteArray(argv[i])));
    return list;
}

bool displayAvailable()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char **argv)
{
    using namespace vellumo;

    // Terminal-only commands answer before any interface exists.
    if (argc > 1 && QByteArray(argv[1]) == "settings")
        return runSettingsCommand(argumentList(argc, argv).mid(2));
    if (const auto code = CommandLine::runWithoutWindow(argumentList(argc, argv)))
        return *code;

    // From here on Qt may be asked to open addresses that carry the user's words (the feedback e-mail).
    QtLogRedaction::install();

    if (!displayAvailable()) {
        std::fputs("vellumo: no display available (neither DISPLAY nor WAYLAND_DISPLAY is set).\n", stderr);
        return 1;
    }

    QCoreApplication::setOrganizationName(QStringLiteral("Vellumo"));
    QCoreApplication::setApplicationName(QStringLiteral("Vellumo"));
    // The installed desktop entry's id: Wayland shells match the window to the entry (its name and icon)
    // by it; on X11 the entry's StartupWMClass matches the window class, the application name.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELLUMO_APP_ID));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    GuardedApplication app(argc, argv);
    // The theme's icon once installed; the bundled logo when running from a build tree.
    QGuiApplication::setWindowIcon(QIcon::fromTheme(
        QStringLiteral(VELLUMO_APP_ID), QIcon(QStringLiteral(":/qt/qml/Vellumo/assets/images/logo.svg"))));

    // Started while Vellumo already runs (by the desktop with a sign-in link or a file, by a desktop
    // action, or again by the user): the running instance takes the link, the file or the capture, or
    // shows its window, and this process ends before it touches the settings (which the running instance
    // holds) or opens a second window.
    if (const auto code = IncomingLinks::instance().handOffOrListen(argumentList(argc, argv)))
        return *code;

    const Console console(QStringLiteral("Main"));

    Startup startup;
    try {
        startup.run();
    } catch (...) {
        UncaughtErrors::handleCurrentException();
        // The report of a failed start is the one most worth having: it goes before the process does.
        Startup::flushReports(5000);
        ServiceRegistry::instance().clear();
        return 1;
    }

    // The interface uses the services, so it goes first at the end: the registry disposes of them only
    // once no binding can evaluate against them any more.
    auto interface = std::make_unique<QQmlApplicationEngine>();
    QQmlApplicationEngine &engine = *interface;
    // The interface's errors (bindings, types, scripts) go to error reporting, which logs them on its
    // console and decides whether to send them; the interface carries on.
    QObject::connect(&engine, &QQmlApplicationEngine::warnings, &engine,
                     [](const QList<QQmlError> &warnings) {
                         for (const QQmlError &warning : warnings)
                             Startup::recordInterfaceError(warning.description(), warning.url().toString(),
                                                           warning.line(), warning.column());
                     });
    const Startup::WindowOptions &window = startup.windowOptions();
    engine.setInitialProperties(
        {{QStringLiteral("width"), window.size.width()}, {QStringLiteral("height"), window.size.height()}});
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Vellumo/Main.qml")));
    if (engine.rootObjects().isEmpty()) {
        console.error(QStringLiteral("the interface could not be loaded"));
        Startup::flushReports(5000);
        interface.reset();
        ServiceRegistry::instance().clear();
        return 1;
    }
    if (auto *quickWindow = qobject_cast<QQuickWindow *>(engine.rootObjects().first())) {
        WindowSizeKeeper::attach(quickWindow);
        MainScreenController::to()->attachWindow(quickWindow);
        QObject::connect(&IncomingLinks::instance(), &IncomingLinks::showRequested, quickWindow,
                         [] { MainScreenController::to()->showWindow(); });
        LaunchRequests::connect(IncomingLinks::instance(), quickWindow);
        // onReady hooks run after a frame has been drawn, on the interface thread; then the file or the
        // capture this process was started with is taken, as one handed over later would be.
        QObject::connect(
            quickWindow, &QQuickWindow::frameSwapped, &app,
            [] {
                UncaughtErrors::guard([] {
                    ServiceRegistry::instance().frameDrawn();
                    IncomingLinks::instance().releaseStartRequests();
                });
            },
            Qt::QueuedConnection);
    }

    const int code = app.exec();
    // A report of the last moments (only then is there anything to wait for) is sent before the end.
    Startup::flushReports(2000);
    interface.reset();
    ServiceRegistry::instance().clear();
    return code;
}
