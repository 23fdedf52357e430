#include "AppServices.h"
#include "LogCapture.h"
#include "app/actions/Actions.h"
#include "app/navigation/ScreenTable.h"
#include "app/shell/DrawerMenuController.h"
#include "app/shell/MainScreenController.h"
#include "app/startup/App.h"
#include "app/startup/Startup.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "core/UIUtils.h"
#include "core/Utils.h"
#include "design/EditorController.h"
#include "persistence/HiveService.h"
#include "persistence/Persistence.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTextLayout>
#include <QWindow>

using namespace vellumo;
using Tab = EditorSession::ActiveTab;
using Choice = MainScreenController::TabChoice;

namespace {

} // namespace

class TstMainScreenController : public QObject {
    Q_OBJECT
    testsupport::LogCapture m_log;
    MainScreenController *m_controller = nullptr;
    EditorController *m_editor = nullptr;

private slots:
    void initTestCase() { testsupport::useTestPathsAndEnglish(); }
    void init()
    {
        m_log.clear();
        testsupport::startServices();
        m_controller = MainScreenController::to();
        m_editor = EditorController::to();
    }
    void cleanup()
    {
        testsupport::stopServices();
        PlatformInfo::setOverride(std::nullopt);
    }

    void registeredAfterTheEditorAndTheDrawerController()
    {
        const QStringList order = ServiceRegistry::instance().startOrder();
        QVERIFY(order.indexOf("EditorController") < order.indexOf("DrawerMenuController"));
        QVERIFY(order.indexOf("DrawerMenuController") < order.indexOf("MainScreenController"));
        QCOMPARE(m_controller->editor(), m_editor);
        QVERIFY(!m_controller->sidePanelOpen());
        QVERIFY(!m_controller->sidePanelShown());
        QCOMPARE(m_controller->selectedTabIndex(), 0);
    }

    void tabsFollowTheWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("wide") << 1280.0 << QStringList{"Backgrounds", "Gradients",   "Colors",
                                                       "Filters",     "Annotations", "Frames"};
        QTest::newRow("narrow") << 420.0 << QStringList{"Backgrounds", "Gradients",   "Colors", "Filters",
                                                        "Annotations", "Adjustments", "Frames"};
    }
    void tabsFollowTheWidth()
    {
        QFETCH(double, width);
        QFETCH(QStringList, labels);
        Utils::instance().setWindowWidth(width);
        QCOMPARE(testsupport::field(m_controller->tabs(), "label"), labels);
    }

    void choosingTabs()
    {
        // Another tab: selected, its panel opens.
        QCOMPARE(m_controller->chooseTab(3, true), Choice::ShowPanel);
        QCOMPARE(m_controller->selectedTabIndex(), 3);
        QCOMPARE(m_editor->session()->activeTab(), Tab::Filters);
        // The highlighted tab again: the bar toggles its panel; nothing else changes.
        QCOMPARE(m_controller->chooseTab(3, true), Choice::TogglePanel);
        QCOMPARE(m_controller->chooseTab(3, false), Choice::TogglePanel);
        QCOMPARE(m_controller->selectedTabIndex(), 3);
    }

    void adjustmentsTabOpensTheSheetAndKeepsTheHighlight()
    {
        Utils::instance().setWindowWidth(420);
        QCOMPARE(m_controller->chooseTab(1, true), Choice::ShowPanel);
        QCOMPARE(m_controller->chooseTab(5, true), Choice::OpenSheet);
        QCOMPARE(m_controller->selectedTabIndex(), 1);
        QCOMPARE(m_editor->session()->activeTab(), Tab::Gradients);
    }

    void highlightStaysOnItsTabAcrossTheThreshold()
    {
        Utils::instance().setWindowWidth(420);
        QCOMPARE(m_controller->chooseTab(6, true), Choice::ShowPanel); // frames, after adjustments
        Utils::instance().setWindowWidth(1000);
        QCOMPARE(m_controller->selectedTabIndex(), 5);
        QCOMPARE(m_editor->session()->activeTab(), Tab::Frames);
    }

    void resetKeepsTheHighlightedPosition()
    {
        m_controller->chooseTab(3, true);
        m_editor->reset();
        QCOMPARE(m_editor->session()->activeTab(), Tab::Images);
        QCOMPARE(m_controller->selectedTabIndex(), 3);
    }

    void sidePanel()
    {
        m_controller->toggleSidePanel();
        QVERIFY(m_controller->sidePanelOpen());
        QVERIFY(!m_controller->sidePanelShown());
        m_controller->sidePanelAnimationFinished();
        QVERIFY(m_controller->sidePanelShown());
        // Closing hides the content at once, before the width animation.
        m_controller->toggleSidePanel();
        QVERIFY(!m_controller->sidePanelOpen());
        QVERIFY(!m_controller->sidePanelShown());
        m_controller->sidePanelAnimationFinished();
        QVERIFY(!m_controller->sidePanelShown());
    }

    // Every icon an action (menus, buttons) or the tab bar names is a ligature of the bundled icon font; a
    // name it does not know shows as nothing at all.
    void iconsExistInTheIconFont()
    {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(VELLUMO_ICON_FONT));
        QVERIFY(id >= 0);
        QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
        font.setPixelSize(24);
        const auto glyphCount = [&font](const QString &name) {
            QTextLayout layout(name, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            qsizetype count = 0;
            for (const QGlyphRun &run : layout.glyphRuns())
                count += run.glyphIndexes().size();
            return count;
        };
        QStringList icons;
        for (const Actions::Row &row : Actions::table())
            icons.append(QLatin1String(row.definition.icon));
        for (const ScreenTable::Tab &tab : ScreenTable::tabs())
            icons.append(tab.icon);
        icons.removeAll(QString());
        QVERIFY(icons.size() > 20);
        for (const QString &icon : std::as_const(icons))
            QVERIFY2(glyphCount(icon) == 1, qPrintable(icon));
    }

    // A close request of the main window: with "minimize-to-tray" the window stays and the application
    // goes on; without it the window closes.
    void closingTheWindow_data()
    {
        QTest::addColumn<bool>("minimizeToTray");
        QTest::newRow("minimise to tray") << true;
        QTest::newRow("close") << false;
    }
    void closingTheWindow()
    {
        QFETCH(bool, minimizeToTray);
        Persistence *persistence = ServiceRegistry::instance().get<Persistence>();
        HiveService::init();
        persistence->open();
        persistence->minimizeToTray().setVal(minimizeToTray);
        QWindow window;
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        m_controller->attachWindow(&window);
        const bool closed = window.close();
        QCOMPARE(closed, !minimizeToTray);
        if (minimizeToTray)
            QVERIFY(!window.isVisible() || (window.windowStates() & Qt::WindowMinimized));
        else
            QVERIFY(!window.isVisible());
        m_controller->onClose();
        window.close();
    }

    void resetPromptOnlyWhenReady()
    {
        QSignalSpy prompt(m_controller, &MainScreenController::resetPromptRequested);
        m_controller->showResetPrompt();
        QCOMPARE(prompt.count(), 0);
        testsupport::importSomething(m_editor);
        m_controller->showResetPrompt();
        QCOMPARE(prompt.count(), 1);
    }

    void embeddedStart_data()
    {
        QTest::addColumn<QString>("launchAddress");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("plain start") << "" << false;
        QTest::newRow("embedded demo") << "https://demo.example/embedded" << true;
    }
    void embeddedStart()
    {
        QFETCH(QString, launchAddress);
        QFETCH(bool, dialog);
        // A window's overlay host.
        QMetaObject::Connection host = connect(&UIUtils::instance(), &UIUtils::dialogRequested, this, [] {});
        App::instance().setLaunchAddress(QUrl(launchAddress));
        QSignalSpy requested(&UIUtils::instance(), &UIUtils::dialogRequested);
        m_controller->onReady();
        disconnect(host);
        App::instance().setLaunchAddress(QUrl());
        QCOMPARE(requested.count(), dialog ? 1 : 0);
        if (dialog) {
            const QVariantMap options = requested.at(0).at(1).toMap();
            QCOMPARE(options.value("title").toString(), QStringLiteral("Vellumo Demo"));
            QCOMPARE(options.value("message").toString(),
                     QStringLiteral("Press the okay button to run the demo"));
            QCOMPARE(options.value("closeText").toString(), QStringLiteral("Start"));
        }
        QVERIFY(m_log.has(QStringLiteral("MainScreenController: onReady")));
    }

    void drawerMenuUpdates()
    {
        QSignalSpy update(DrawerMenuController::to(), &DrawerMenuController::updateRequested);
        DrawerMenuController::to()->update();
        QCOMPARE(update.count(), 1);
    }
};

QTEST_MAIN(TstMainScreenController)
#include "tst_mainscreencontroller.moc"
