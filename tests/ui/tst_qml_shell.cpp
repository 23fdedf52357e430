#include "TestSupport.h"
#include "app/App.h"
#include "app/BundledLicenses.h"
#include "app/Startup.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "design/EditorController.h"
#include "persistence/HiveService.h"
#include "persistence/Persistence.h"

#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(VellumoPlugin)

// Brings up what the window has at start: the registry of services and controllers, the settings box
// (in the test's private HOME, so theme changes are read back), the root's fonts and navigator, English
// texts, and the test helpers as the QML singleton VellumoTest.TestSupport.
class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QStandardPaths::setTestModeEnabled(true);
        QQuickStyle::setStyle(QStringLiteral("Material"));
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        if (!vellumo::ServiceRegistry::instance().isRegistered<vellumo::EditorController>()) {
            vellumo::Startup::registerServices();
            vellumo::HiveService::init();
            vellumo::ServiceRegistry::instance().get<vellumo::Persistence>()->open();
            vellumo::App::instance().build();
            vellumo::BundledLicenses::registerAll();
            vellumo::Translations::instance().setLanguageCode(QStringLiteral("en"));
            m_support = new TestSupport(this);
            qmlRegisterSingletonInstance("VellumoTest", 1, 0, "TestSupport", m_support);
        }
    }

    void cleanupTestCase() { vellumo::ServiceRegistry::instance().clear(); }

private:
    TestSupport *m_support = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_shell, Setup)

#include "tst_qml_shell.moc"
