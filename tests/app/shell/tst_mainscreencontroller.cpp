/*
 * Drives the main window's controller through its public calls and checks the answers against the
 * editor session, the shared width, a fake tray and signal spies. init() starts the services and
 * looks up the controller and the editor, and cleanup() stops them again, so each test works on
 * freshly started services. Only the two tests that depend on the stored tray setting open the
 * persistence store, and they do so before handing over the fake icon. Widths, launch address and
 * language live in process-wide objects, so the tests set them directly and need no real main
 * window.
 */
#include "AppServices.h"
#include "LogCapture.h"
#include "app/actions/Actions.h"
#include "app/navigation/ScreenTable.h"
#include "app/shell/DrawerMenuController.h"
#include "app/shell/MainScreenController.h"
#include "app/shell/TrayController.h"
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
#include "platform/TrayIcon.h"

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

// A tray the test says is there or not; it keeps the menu it was given.
class FakeTray final : public TrayIcon {
public:
    // Availability is fixed for the life of the object, so one data row can play a desktop with a
    // tray and another a desktop without.
    explicit FakeTray(bool available)
        : m_available(available)
    {
    }
    bool isAvailable() const override { return m_available; }
    // Replaces the whole list, so the entries seen by a test are those of the last menu handed
    // over; a menu that was not rebuilt shows up as old texts.
    void setEntries(const QList<Entry> &list) override { entries = list; }
    void setToolTip(const QString &) override {}
    // A request to show is dropped when there is no tray: with m_available false, setVisible(true)
    // leaves visible at false. The field therefore tells what a user would see, not what was asked
    // for.
    void setVisible(bool value) override { visible = value && m_available; }
    bool isVisible() const override { return visible; }
    QStringList texts() const
    {
        QStringList list;
        for (const Entry &entry : entries)
            list << entry.text;
        return list;
    }
    QList<Entry> entries;
    bool visible = false;

private:
    bool m_available;
};

} // namespace

class TstMainScreenController : public QObject {
    Q_OBJECT
    testsupport::LogCapture m_log;
    // Both pointers are looked up again in init() for each test. After cleanup() has stopped the
    // services they must not be used.
    MainScreenController *m_controller = nullptr;
    EditorController *m_editor = nullptr;

private slots:
    void initTestCase() { testsupport::useTestPathsAndEnglish(); }
    // The log is emptied before the services start, so whatever they log while starting already
    // counts for the test about to run.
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

    // Compares positions in the start order, then checks that the controller holds the very editor
    // the lookup returns and that it begins with the panel closed and the first tab highlighted.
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

    // The narrow bar has one tab more: "Adjustments" is inserted before "Frames". That moves
    // Frames from index 5 to index 6, while indexes 0 to 4 mean the same tab at both widths.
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

    // Index 3 is Filters in the wide and in the narrow bar, so this test holds at either width and
    // sets none.
    void choosingTabs()
    {
        // Another tab: selected, its panel opens.
        QCOMPARE(m_controller->chooseTab(3, true), Choice::ShowPanel);
        QCOMPARE(m_controller->selectedTabIndex(), 3);
        QCOMPARE(m_editor->session()->activeTab(), Tab::Filters);
        // The highlighted tab again: the bar toggles its panel; nothing else changes.
        QCOMPARE(m_controller->chooseTab(3, true), Choice::TogglePanel);
        // For the tab already highlighted the second argument makes no difference: true and false
        // both give TogglePanel.
        QCOMPARE(m_controller->chooseTab(3, false), Choice::TogglePanel);
        QCOMPARE(m_controller->selectedTabIndex(), 3);
    }

    // At width 420 index 5 is Adjustments, which is not a tab of its own for the session: choosing
    // it only asks for the sheet. The highlight stays at 1 and the session stays on Gradients, as
    // chosen just before.
    void adjustmentsTabOpensTheSheetAndKeepsTheHighlight()
    {
        Utils::instance().setWindowWidth(420);
        QCOMPARE(m_controller->chooseTab(1, true), Choice::ShowPanel);
        QCOMPARE(m_controller->chooseTab(5, true), Choice::OpenSheet);
        QCOMPARE(m_controller->selectedTabIndex(), 1);
        QCOMPARE(m_editor->session()->activeTab(), Tab::Gradients);
    }

    // The highlight belongs to the tab, not to the number. Frames is chosen as index 6 of seven
    // tabs; at width 1000 only six remain, so 6 would point past the end and the index has to
    // become 5.
    void highlightStaysOnItsTabAcrossTheThreshold()
    {
        Utils::instance().setWindowWidth(420);
        QCOMPARE(m_controller->chooseTab(6, true), Choice::ShowPanel); // frames, after adjustments
        Utils::instance().setWindowWidth(1000);
        QCOMPARE(m_controller->selectedTabIndex(), 5);
        QCOMPARE(m_editor->session()->activeTab(), Tab::Frames);
    }

    // The highlighted index is not simply read from the session: after a reset the session is back
    // on Images while the bar still marks index 3, so the two may differ.
    void resetKeepsTheHighlightedPosition()
    {
        m_controller->chooseTab(3, true);
        m_editor->reset();
        QCOMPARE(m_editor->session()->activeTab(), Tab::Images);
        QCOMPARE(m_controller->selectedTabIndex(), 3);
    }

    // Opening takes two steps: the toggle marks the panel open, and its content counts as shown
    // only once the animation has reported its end. The test reports that end by hand.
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
        // The end of the closing animation arrives through the same call as that of the opening
        // one, so the call must show the content only if the panel is open at that moment.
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
        // Lays the name out on one line and adds up the glyphs of all runs. A four-letter name
        // that the font joins into a ligature gives 1; if each letter gets its own glyph it gives
        // 4.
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
        // Rows without an icon contribute empty names. They have no glyph to count and would fail
        // the check for exactly one.
        icons.removeAll(QString());
        // The loop below would pass on an empty list without checking anything, so the list must
        // first prove to be filled.
        QVERIFY(icons.size() > 20);
        for (const QString &icon : std::as_const(icons))
            QVERIFY2(glyphCount(icon) == 1, qPrintable(icon));
    }

    // A close request of the main window: with "minimize-to-tray" the window stays and the application
    // goes on, hidden in the tray where the desktop has one and minimised where it has none; without the
    // setting the window closes.
    void closingTheWindow_data()
    {
        QTest::addColumn<bool>("minimizeToTray");
        QTest::addColumn<bool>("trayThere");
        QTest::newRow("minimise to the tray") << true << true;
        QTest::newRow("no tray: minimise") << true << false;
        QTest::newRow("close") << false << true;
    }
    void closingTheWindow()
    {
        QFETCH(bool, minimizeToTray);
        QFETCH(bool, trayThere);
        Persistence *persistence = ServiceRegistry::instance().get<Persistence>();
        HiveService::init();
        persistence->open();
        // The setting is written before the icon and the window are handed over, so the visibility
        // checked after attachWindow() already has to follow it.
        persistence->minimizeToTray().setVal(minimizeToTray);
        auto icon = std::make_unique<FakeTray>(trayThere);
        // Ownership moves to the controller's tray in the next line; this plain pointer is valid
        // only as long as that tray keeps the icon.
        FakeTray *tray = icon.get();
        m_controller->tray().setIcon(std::move(icon));
        QCOMPARE(m_controller->trayAvailable(), trayThere);
        QWindow window;
        window.resize(400, 300);
        window.show();
        // The close request and the visibility checks below mean something only for a window that
        // has really been shown.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        m_controller->attachWindow(&window);
        QCOMPARE(tray->visible, minimizeToTray && trayThere);
        // QWindow::close() returns false when the window refuses the close event, so with the
        // setting on the expected answer is false, whether the window is then hidden or minimised.
        const bool closed = window.close();
        QCOMPARE(closed, !minimizeToTray);
        if (minimizeToTray && trayThere) {
            QVERIFY(!window.isVisible());
            // The icon's "Show" brings it back.
            QCOMPARE(tray->texts().value(0), QString("Show"));
            // Runs the entry's callback directly, as choosing "Show" in the menu would.
            tray->entries.first().trigger();
            QVERIFY(window.isVisible());
        } else if (minimizeToTray) {
            QVERIFY(window.isVisible());
            // The window state is a set of flags, so the minimised bit is tested alone; other bits
            // may be set beside it.
            QVERIFY(window.windowStates() & Qt::WindowMinimized);
        } else {
            QVERIFY(!window.isVisible());
        }
        m_controller->onClose();
        window.close();
    }

    // The tray's menu: the window, the capture menu's entries in its order and language, and quitting;
    // the icon shows only while the setting is on.
    void trayMenu()
    {
        Persistence *persistence = ServiceRegistry::instance().get<Persistence>();
        HiveService::init();
        persistence->open();
        auto icon = std::make_unique<FakeTray>(true);
        FakeTray *tray = icon.get();
        m_controller->tray().setIcon(std::move(icon));
        // The expected list is built from the action table and the current labels, so it follows
        // the order of the capture menu without repeating it here.
        QStringList expected{"Show"};
        for (const Actions::MenuEntry &entry : Actions::menuEntries(Actions::Menu::CaptureMenu))
            expected << Actions::to()->action(entry.id)->label();
        expected << "Quit";
        QCOMPARE(tray->texts(), expected);
        // "Show", five capture entries and "Quit" make 7. The fixed number also catches a capture
        // menu that lost entries, which the comparison above would miss because both lists would
        // shrink together.
        QCOMPARE(expected.size(), 7);
        QVERIFY(!tray->visible);
        // Only the setting is written; the tray has to follow the change without a further call.
        persistence->minimizeToTray().setVal(true);
        QVERIFY(tray->visible);
        persistence->minimizeToTray().setVal(false);
        QVERIFY(!tray->visible);
        // FakeTray holds plain texts, so "Beenden" can appear only if the menu is built and handed
        // over again when the language changes.
        Translations::instance().setLanguageCode("de");
        QCOMPARE(tray->texts().last(), QString("Beenden"));
        Translations::instance().setLanguageCode("en");
        // A label that changes while the menu stands: the capture delay chosen elsewhere.
        persistence->writeCaptureDelay(5);
        const QString delay = Actions::to()->action(Actions::Id::CaptureDelay)->label();
        // Shows that the label really changed. Without this, a menu still carrying the old text
        // would pass the next check.
        QVERIFY(delay != QString("Delay: off"));
        QVERIFY2(tray->texts().contains(delay), qPrintable(tray->texts().join('|')));
        persistence->writeCaptureDelay(0);
    }

    // One spy watches both calls: the first, with nothing imported, must emit nothing, and the
    // second, after an import, brings the count to 1.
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
        // The address has to be in place before onReady(), which decides by it whether to ask for
        // the dialog. It is put back right after the call and before the checks, because a failing
        // check leaves the function at once.
        App::instance().setLaunchAddress(QUrl(launchAddress));
        QSignalSpy requested(&UIUtils::instance(), &UIUtils::dialogRequested);
        m_controller->onReady();
        disconnect(host);
        App::instance().setLaunchAddress(QUrl());
        QCOMPARE(requested.count(), dialog ? 1 : 0);
        if (dialog) {
            // The options map is the second argument of the recorded signal.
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
