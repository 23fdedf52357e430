#include "TestSupport.h"

#include "app/AppLock.h"
#include "app/AuthenticationMiddleware.h"
#include "app/MainScreenController.h"
#include "core/Console.h"
#include "core/PlatformInfo.h"
#include "design/EditorController.h"

using namespace vellumo;

TestSupport::TestSupport(QObject *parent)
    : QObject(parent)
{
    Console::setSink([this](Console::Level, const QString &line) {
        m_lines.append(line);
        emit logLinesChanged();
    });
    AuthenticationMiddleware::setPredicate([this] { return m_signedIn; });
}

TestSupport::~TestSupport()
{
    Console::setSink({});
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
    EditorController *editor = EditorController::to();
    editor->setMediaBytes(QByteArray("png bytes"));
    editor->setMediaType(MediaType::File);
    editor->setBackgroundUrl(QStringLiteral("qrc:/photo.jpg"));
    editor->setBackgroundType(BackgroundType::Url);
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

void TestSupport::clearLog()
{
    m_lines.clear();
    emit logLinesChanged();
}
