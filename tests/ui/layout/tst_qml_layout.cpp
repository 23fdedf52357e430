#include "LayoutTestSupport.h"
#include "app/App.h"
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

// The services and controllers the window has at start, English texts, the configured watermark text,
// and the test helpers as the QML singleton VellumoTest.LayoutTestSupport.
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
            vellumo::Translations::instance().setLanguageCode(QStringLiteral("en"));
            vellumo::EditorController::to()->setConfiguredWatermarkText(QStringLiteral("Made in Vellumo"));
            m_support = new LayoutTestSupport(this);
            qmlRegisterSingletonInstance("VellumoTest", 1, 0, "LayoutTestSupport", m_support);
        }
    }

    void cleanupTestCase() { vellumo::ServiceRegistry::instance().clear(); }

private:
    LayoutTestSupport *m_support = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_layout, Setup)

#include "tst_qml_layout.moc"
