#include "QuickTestSetup.h"
#include "TestSupport.h"
#include "app/about/BundledLicenses.h"

#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(VellumoPlugin)

// What the window has at start (the settings box in the test's private HOME, so theme changes are read
// back), the bundled licences, and the test helpers as the QML singleton VellumoTest.TestSupport.
class Setup : public testsupport::QuickTestSetup {
    void start() override
    {
        vellumo::BundledLicenses::registerAll();
        qmlRegisterSingletonInstance("VellumoTest", 1, 0, "TestSupport", new TestSupport(this));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_shell, Setup)
