#include "TestSupport.h"

#include "AppServices.h"

#include "app/lock/AppLock.h"
#include "app/navigation/AuthenticationMiddleware.h"
#include "app/shell/MainScreenController.h"
#include "core/PlatformInfo.h"
#include "design/EditorController.h"

#include <QGuiApplication>
#include <QPalette>

using namespace vellumo;

TestSupport::TestSupport(QObject *parent)
    : QmlLogLines(parent)
{
    AuthenticationMiddleware::setPredicate([this] { return m_signedIn; });
}

TestSupport::~TestSupport()
{
    AuthenticationMiddleware::setPredicate({});
}

void TestSupport::setPlatform(const QString &name)
{
    PlatformInfo::setOverride(name.isEmpty() ? std::nullopt : PlatformInfo::fromName(name));
}

void TestSupport::setSignedIn(bool signedIn)
{
    m_signedIn = signedIn;
}

void TestSupport::setImported()
{
    testsupport::importSomething(EditorController::to());
}

void TestSupport::setSystemDark(bool dark)
{
    if (!dark) {
        QGuiApplication::setPalette(QPalette());
        return;
    }
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    palette.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    QGuiApplication::setPalette(palette);
}

void TestSupport::resetState()
{
    EditorController *editor = EditorController::to();
    editor->reset();
    editor->session()->setIsExporting(false);
    editor->session()->setIsImporting(false);
    MainScreenController *screen = MainScreenController::to();
    screen->setSelectedTabIndex(0);
    screen->setSidePanelOpen(false);
    screen->setSidePanelShown(false);
    PlatformInfo::setOverride(std::nullopt);
    AppLock::instance().reset();
    AppLock::instance().turnOff();
    m_signedIn = true;
}
