#include "LayoutTestSupport.h"
#include "QuickTestSetup.h"
#include "design/EditorController.h"

#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(VellumoPlugin)

// What the window has at start with the configured watermark text, and the test helpers as the QML
// singleton VellumoTest.LayoutTestSupport.
class Setup : public testsupport::QuickTestSetup {
    void start() override
    {
        vellumo::EditorController::to()->setConfiguredWatermarkText(QStringLiteral("Made in Vellumo"));
        qmlRegisterSingletonInstance("VellumoTest", 1, 0, "LayoutTestSupport", new LayoutTestSupport(this));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_layout, Setup)
