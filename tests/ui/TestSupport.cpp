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
    m_contactDetails = Utils::instance().contactDetailsSource();
}

TestSupport::~TestSupport()
{
    AuthenticationMiddleware::setPredicate({});
    // The test launcher writes into this object.
    Utils::instance().setUrlLauncher(nullptr);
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

void TestSupport::setContactAddresses(const QString &support, const QString &issues)
{
    Utils::instance().setContactDetailsSource([support, issues] {
        Utils::ContactDetails details;
        details.supportAddress = support;
        details.issuesAddress = issues;
        return details;
    });
}

namespace {
struct TestLauncher : Utils::UrlLauncher {
    bool open = true;
    QStringList *opened = nullptr;
    void canLaunch(const QUrl &, std::function<void(bool)> answer) override { answer(open); }
    bool launch(const QUrl &url) override
    {
        opened->append(url.toString(QUrl::FullyEncoded));
        return open;
    }
};
} // namespace

void TestSupport::setUrlsOpen(bool open)
{
    auto launcher = std::make_unique<TestLauncher>();
    launcher->open = open;
    launcher->opened = &m_openedUrls;
    m_openedUrls.clear();
    Utils::instance().setUrlLauncher(std::move(launcher));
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
    Utils::instance().setContactDetailsSource(m_contactDetails);
    Utils::instance().setUrlLauncher(nullptr);
    m_openedUrls.clear();
}
