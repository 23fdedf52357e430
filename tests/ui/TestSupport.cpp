#include "TestSupport.h"

#include "AppServices.h"

#include "app/lock/AppLock.h"
#include "app/navigation/AuthenticationMiddleware.h"
#include "app/shell/MainScreenController.h"
#include "core/PlatformInfo.h"
#include "design/EditorController.h"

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
    if (Persistence *persistence = ServiceRegistry::instance().find<Persistence>()) {
        persistence->lockEnabled().setVal(false);
        persistence->lockPinHash().setVal(QString());
        persistence->unlockFailures().setVal(0);
        persistence->unlockRetryAt().setVal(0);
    }
    m_signedIn = true;
}
