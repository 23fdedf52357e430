/*
 * Prepares each QML engine, but starts the services only with the first, since they are shared by
 * the whole process.
 */
#include "QuickTestSetup.h"

#include "AppServices.h"

#include <QQmlEngine>
#include <QQuickStyle>
#include <QStandardPaths>

namespace testsupport {

QuickTestSetup::QuickTestSetup(Services services)
    : m_services(services)
{
}

void QuickTestSetup::applicationAvailable()
{
    QStandardPaths::setTestModeEnabled(true);
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

void QuickTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    prepare(engine);
    if (m_started)
        return;
    // From here on the order matters: configure() must precede the services that read its
    // settings, and start() may rely on them.
    m_started = true;
    configure();
    if (m_services == Services::Application)
        startApplication();
    start();
}

void QuickTestSetup::cleanupTestCase()
{
    vellumo::ServiceRegistry::instance().clear();
}

void QuickTestSetup::prepare(QQmlEngine *)
{
}

} // namespace testsupport
