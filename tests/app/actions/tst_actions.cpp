// The action table: its rows and keys, each enabling rule against the design state (read and notified),
// the menus built from it, and what each action reaches when it runs.

#include "AppServices.h"
#include "LogCapture.h"
#include "app/actions/Actions.h"
#include "app/navigation/Navigator.h"
#include "app/shell/MainScreenController.h"
#include "app/startup/AppService.h"
#include "app/startup/Startup.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "core/Utils.h"
#include "design/EditorController.h"
#include "platform/GlobalHotkeys.h"

#include <QKeySequence>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace vellumo;
using Id = Actions::Id;

namespace {

// Hotkeys the desktop took, or not, as the test says.
class DesktopHotkeys : public GlobalHotkeys {
public:
    // The answer isWorking() gives is fixed for the life of the object, so a test that wants the
    // other answer installs a new instance through setGlobalHotkeys().
    explicit DesktopHotkeys(bool working)
        : m_working(working)
    {
    }
    void unregisterAll() override {}
    // Always succeeds and drops the handler, so no key press can start an action during a test.
    // The id matches the one registeredIds() reports.
    QString registerHotkey(const Hotkey &, Handler) override { return QStringLiteral("id"); }
    QStringList registeredIds() const override { return {QStringLiteral("id")}; }
    bool isWorking() const override { return m_working; }

private:
    bool m_working;
};

// The actions that no state turns off.
const QStringList alwaysEnabled{
    "capture-portion", "capture-portion-keep", "capture-window", "capture-full", "need_help",
    "try_demo",        "watch_demo",           "settings",       "about",        "quit",
    "capture-delay"};

} // namespace

// Every test runs on freshly started services: init() starts them and fetches the pointers again,
// cleanup() stops them. State set on the design or the session in one test is therefore set up
// anew in the next.
class TstActions : public QObject {
    Q_OBJECT
    testsupport::LogCapture m_log;
    // Borrowed from the running services, so this and the editor pointer below are good only
    // between init() and cleanup().
    Actions *m_actions = nullptr;
    EditorController *m_editor = nullptr;

    // Sets up a named state of the design and the session.
    void apply(const QString &state)
    {
        // States are found as substrings, so "imported, tilted" applies two steps and "" applies
        // none. "imported" and "importing" part at the eighth letter, so neither triggers the
        // other. The steps run in the order written here, whatever the order of the words in the
        // string.
        if (state.contains(QLatin1String("imported")))
            testsupport::importSomething(m_editor);
        if (state.contains(QLatin1String("tilted")))
            m_editor->setMediaTilt(QPointF(0.2, -0.1));
        // The flag is set directly with no import running, so nothing ends it behind the test's
        // back while the rules are being read. The exporting flag below works the same way.
        if (state.contains(QLatin1String("importing")))
            m_editor->session()->setIsImporting(true);
        if (state.contains(QLatin1String("exporting")))
            m_editor->session()->setIsExporting(true);
        if (state.contains(QLatin1String("no background")))
            m_editor->setBackgroundType(BackgroundType::None);
    }

private slots:
    // Runs once, before the first init(): the test paths must be in place before any service
    // starts. The navigator is reached through its own instance and is installed a single time,
    // while the services come and go with each test.
    void initTestCase()
    {
        testsupport::useTestPathsAndEnglish();
        Navigator::instance().install();
    }
    void init()
    {
        // Cleared before the services start, so the lines a test finds come from its own run and
        // not from the one before.
        m_log.clear();
        testsupport::startServices();
        // A desktop that took the hotkeys, as the menus' hints assume unless a test says otherwise.
        AppService::to()->setGlobalHotkeys(std::make_unique<DesktopHotkeys>(true));
        m_actions = Actions::to();
        m_editor = EditorController::to();
    }
    // The platform override is taken back here and not in the tests, because a failed QCOMPARE
    // leaves the test function at once while cleanup() still runs. Otherwise one failure would
    // carry its platform into the next test.
    void cleanup()
    {
        testsupport::stopServices();
        PlatformInfo::setOverride(std::nullopt);
    }

    // Checks the table against the built actions in both directions: each row leads to an action
    // with the same id, and the equal sizes leave no action without a row.
    void rowsHotkeysAndWindowKeys()
    {
        QStringList ids;
        QString letters;
        for (const Actions::Row &row : Actions::table()) {
            QCOMPARE(m_actions->action(row.id)->id(), QLatin1String(row.definition.id));
            ids.append(QLatin1String(row.definition.id));
            // Qt::Key_unknown marks a row without a global hotkey. For letters the Qt key value
            // equals the character code of the capital, so Qt::Key_E (0x45) becomes "E".
            if (row.definition.hotkey != Qt::Key_unknown)
                letters.append(QChar(char16_t(row.definition.hotkey)));
        }
        QCOMPARE(ids.size(), m_actions->all().size());
        // A set drops duplicates, so an id used by two rows makes it smaller than the list.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        // The order of registration.
        QCOMPARE(letters, QStringLiteral("ECVPOWF"));
        const QList<std::pair<Id, QKeySequence::StandardKey>> keys{
            {Id::ImportMedia, QKeySequence::Open},  {Id::Paste, QKeySequence::Paste},
            {Id::ExportDesign, QKeySequence::Save}, {Id::Copy, QKeySequence::Copy},
            {Id::Quit, QKeySequence::Quit},         {Id::SaveProject, QKeySequence::SaveAs}};
        // Counting first catches an action that has a window key but is missing from the list
        // above; the loop after it catches a wrong key. Either check alone would let the other
        // mistake through.
        int withKeys = 0;
        for (Action *action : m_actions->all())
            withKeys += action->shortcut() != QKeySequence::UnknownKey ? 1 : 0;
        QCOMPARE(withKeys, keys.size());
        for (const auto &[id, key] : keys)
            QCOMPARE(m_actions->action(id)->shortcut(), int(key));
    }

    // Linux and Windows share the "Alt + " prefix and macOS goes without it; the symbols after it
    // are the same on all three.
    void hotkeyTexts_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("exportText");
        QTest::newRow("linux") << int(PlatformInfo::Platform::Linux) << "Alt + ⌘⇧E";
        QTest::newRow("windows") << int(PlatformInfo::Platform::Windows) << "Alt + ⌘⇧E";
        QTest::newRow("macos") << int(PlatformInfo::Platform::MacOS) << "⌘⇧E";
    }
    void hotkeyTexts()
    {
        QFETCH(int, platform);
        QFETCH(QString, exportText);
        // The actions already exist when the override is set, so this also requires that the text
        // is worked out when it is asked for and not stored at construction.
        PlatformInfo::setOverride(PlatformInfo::Platform(platform));
        QCOMPARE(m_actions->exportDesign()->hotkey(), exportText);
        // The expected text is derived from the export one: "Alt + ⌘⇧E" becomes "Alt + ⌘⇧P". This
        // works because the letter is the only capital E in the string.
        QCOMPARE(m_actions->capturePortion()->hotkey(), QString(exportText).replace("E", "P"));
        // Import has a window shortcut but no global hotkey, which gives an empty text.
        QCOMPARE(m_actions->importMedia()->hotkey(), QString());
        // The hotkey's name is separate from the menu label: the export menu calls this same
        // action just "Copy".
        QCOMPARE(m_actions->copy()->hotkeyName(), QStringLiteral("Export & Copy"));
        QCOMPARE(m_actions->capturePortionKeep()->hotkeyName(), QStringLiteral("Portion (Don't hide)"));
    }

    // Each rule against the state it reads; the enabled property must also have told its bindings of
    // every change (the table's list of signals to watch is complete).
    void enablingRules_data()
    {
        // The second column names only actions whose rule depends on the state; the test adds the
        // ones in alwaysEnabled itself. Order does not matter, since the list is only searched.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("enabled");
        QTest::newRow("empty editor") << "" << QStringList{"paste", "import"};
        QTest::newRow("imported file")
            << "imported" << QStringList{"export", "copy",        "paste", "import", "export_original_image",
                                         "reset",  "save_project"};
        QTest::newRow("imported, tilted")
            << "imported, tilted"
            << QStringList{"export",        "copy",  "paste",       "import", "export_original_image",
                           "reset_3d_tilt", "reset", "save_project"};
        // Compared with the plain imported row, a running export takes away "export" and "copy"
        // but leaves "paste" and "import" on.
        QTest::newRow("imported, exporting")
            << "imported, exporting"
            << QStringList{"paste", "import", "export_original_image", "reset", "save_project"};
        // The reverse of the export case: a running import blocks "paste" and "import", while the
        // design already there can still be exported.
        QTest::newRow("imported, importing again")
            << "imported, importing"
            << QStringList{"export", "copy", "export_original_image", "reset", "save_project"};
        // Without a background "export", "copy" and "reset" are off as well, while the original
        // image can still be exported and the project saved.
        QTest::newRow("image without background")
            << "imported, no background"
            << QStringList{"paste", "import", "export_original_image", "save_project"};
        QTest::newRow("importing into the empty editor") << "importing" << QStringList{};
    }
    void enablingRules()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, enabled);
        // Holds what a binding would know: the value at the start, replaced only when
        // enabledChanged arrives. If a rule depends on something whose signal is not watched, the
        // entry goes stale and differs from isEnabled().
        QHash<const Action *, bool> told;
        for (Action *action : m_actions->all()) {
            told.insert(action, action->property("enabled").toBool());
            connect(action, &Action::enabledChanged, this,
                    [&told, action] { told[action] = action->property("enabled").toBool(); });
        }
        apply(state);
        for (Action *action : m_actions->all()) {
            const bool expected = enabled.contains(action->id()) || alwaysEnabled.contains(action->id());
            // isEnabled() tests the rule itself and told tests the notification. A correct rule
            // with a missing signal passes the first check and fails the second.
            QVERIFY2(action->isEnabled() == expected, qPrintable(action->id()));
            QVERIFY2(told.value(action) == expected, qPrintable(action->id() + " was not notified"));
        }
        // And back to the empty editor.
        m_editor->reset();
        // Both session flags were set by hand in apply(), so they are cleared by hand instead of
        // counting on the design's reset to do it.
        m_editor->session()->setIsImporting(false);
        m_editor->session()->setIsExporting(false);
        // Only the notified values are checked on the way back. After "importing", for example,
        // "paste" was told false and must now have been told true again.
        for (Action *action : m_actions->all()) {
            const bool expected =
                action->id() == "paste" || action->id() == "import" || alwaysEnabled.contains(action->id());
            QVERIFY2(told.value(action) == expected, qPrintable(action->id()));
        }
    }

    // This menu leaves out entries that cannot be used, unlike the export menu, which lists its
    // entries even while they are disabled.
    void moreOptionsMenuFollowsTheDesign_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("empty editor") << "" << QStringList{"need_help"};
        QTest::newRow("imported") << "imported" << QStringList{"export_original_image", "need_help", "reset"};
        // The whole list is compared, so the position counts too: the tilt entry comes before the
        // help entry, and "reset" stays last.
        QTest::newRow("imported, tilted")
            << "imported, tilted"
            << QStringList{"export_original_image", "reset_3d_tilt", "need_help", "reset"};
    }
    void moreOptionsMenuFollowsTheDesign()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, ids);
        apply(state);
        const QVariantList entries = m_actions->menu(Actions::Menu::MoreOptionsMenu);
        QCOMPARE(testsupport::field(entries, "id"), ids);
        // Joining gives an empty string only if each hint is empty, so a single hint anywhere in
        // the menu fails the check.
        QVERIFY(testsupport::field(entries, "hint").join(QString()).isEmpty());
    }

    // Labels and hints are parallel lists in menu order. The delay entry has no hotkey and keeps
    // an empty hint, so both lists stay the same length.
    void captureMenu_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("hints");
        using P = PlatformInfo::Platform;
        // Windows gets four entries where the others get five: there is no window capture, and
        // portions are called "Snip".
        QTest::newRow("windows") << int(P::Windows)
                                 << QStringList{"Snip", "Full screen", "Snip (Don't hide)", "Delay: off"}
                                 << QStringList{"Alt + ⌘⇧P", "Alt + ⌘⇧F", "Alt + ⌘⇧O", ""};
        QTest::newRow("linux") << int(P::Linux)
                               << QStringList{"Portion", "Window", "Full screen", "Portion (Don't hide)",
                                              "Delay: off"}
                               << QStringList{"Alt + ⌘⇧P", "Alt + ⌘⇧W", "Alt + ⌘⇧F", "Alt + ⌘⇧O", ""};
        QTest::newRow("macos") << int(P::MacOS)
                               << QStringList{"Portion", "Window", "Full screen", "Portion (Don't hide)",
                                              "Delay: off"}
                               << QStringList{"⌘⇧P", "⌘⇧W", "⌘⇧F", "⌘⇧O", ""};
    }
    void captureMenu()
    {
        QFETCH(int, platform);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, hints);
        PlatformInfo::setOverride(PlatformInfo::Platform(platform));
        const QVariantList entries = m_actions->menu(Actions::Menu::CaptureMenu);
        QCOMPARE(testsupport::field(entries, "label"), labels);
        QCOMPARE(testsupport::field(entries, "hint"), hints);
    }

    // Where the desktop gives no global hotkeys, the menus name none.
    void noHotkeyHintsWithoutHotkeys()
    {
        PlatformInfo::setOverride(PlatformInfo::Platform::Linux);
        // Replaces the working hotkeys that init() installed; the actions are not rebuilt, so the
        // menu has to ask for the current state each time it is made.
        AppService::to()->setGlobalHotkeys(std::make_unique<DesktopHotkeys>(false));
        for (const Actions::Menu menu : {Actions::Menu::CaptureMenu, Actions::Menu::ExportMenu}) {
            const QVariantList entries = m_actions->menu(menu);
            // Needed because an empty menu would also join to an empty string and pass the hint
            // check without showing anything.
            QVERIFY(!entries.isEmpty());
            QVERIFY(testsupport::field(entries, "hint").join(QString()).isEmpty());
        }
    }

    void exportAndAppMenus()
    {
        // Fixes the platform so that the expected hints carry the "Alt + " prefix on whatever
        // system the test runs.
        PlatformInfo::setOverride(PlatformInfo::Platform::Linux);
        const QVariantList exporting = m_actions->menu(Actions::Menu::ExportMenu);
        QCOMPARE(testsupport::field(exporting, "label"), (QStringList{"Export", "Copy"}));
        QCOMPARE(testsupport::field(exporting, "hint"), (QStringList{"Alt + ⌘⇧E", "Alt + ⌘⇧C"}));
        // Listed even while disabled: the menu's button is disabled instead.
        QVERIFY(!m_actions->exportDesign()->isEnabled());
        const QVariantList app = m_actions->menu(Actions::Menu::AppMenu);
        QCOMPARE(testsupport::field(app, "id"), (QStringList{"settings", "need_help", "about"}));
        QCOMPARE(testsupport::field(app, "label"), (QStringList{"Settings", "Need help?", "About"}));
    }

    void labelsFollowTheDesignAndTheLanguage()
    {
        Action *import = m_actions->importMedia();
        QSignalSpy changed(import, &Action::labelChanged);
        QCOMPARE(import->label(), QStringLiteral("Import Image"));
        testsupport::importSomething(m_editor);
        QCOMPARE(import->label(), QStringLiteral("Replace Image"));
        // An import changes several parts of the design, but the label changes once and must be
        // announced once.
        QCOMPARE(changed.count(), 1);
        QSignalSpy exportLabel(m_actions->exportDesign(), &Action::labelChanged);
        Translations::instance().setLanguageCode(QStringLiteral("de"));
        const QString german = m_actions->exportDesign()->label();
        // English is restored before anything is checked. Translations is a shared instance and
        // other tests compare English labels, so a failure in between must not leave German
        // behind.
        Translations::instance().setLanguageCode(QStringLiteral("en"));
        // The German wording is not spelled out, so the translation may be reworded without
        // touching this test.
        QVERIFY(german != QStringLiteral("Export"));
        // One signal for the switch to German and one for the switch back.
        QCOMPARE(exportLabel.count(), 2);
        QCOMPARE(m_actions->exportDesign()->label(), QStringLiteral("Export"));
    }

    // A disabled action does not run, whoever asks.
    void disabledActionsDoNotRun()
    {
        // The spies watch the effects, the reset prompt and the exporting flag, so a run is
        // noticed whichever way it was started: on the action itself or by id through the table.
        QSignalSpy prompt(MainScreenController::to(), &MainScreenController::resetPromptRequested);
        QSignalSpy exporting(m_editor->session(), &EditorSession::isExportingChanged);
        QVERIFY(!m_actions->exportDesign()->isEnabled());
        m_actions->exportDesign()->trigger();
        m_actions->trigger(QStringLiteral("copy"));
        m_actions->trigger(QStringLiteral("reset"));
        QCOMPARE(exporting.count(), 0);
        QCOMPARE(prompt.count(), 0);
        testsupport::importSomething(m_editor);
        // The same id now works, which shows that the silence above came from the disabled state
        // and not from a wrong id or a deaf spy. Running it asks for the prompt first.
        m_actions->trigger(QStringLiteral("reset"));
        QCOMPARE(prompt.count(), 1);
    }

    // A misspelt id is reported in the log by name and changes nothing; find() answers null for
    // it, so its callers have to check.
    void unknownIdIsAnError()
    {
        m_actions->trigger(QStringLiteral("exprot"));
        QVERIFY(m_log.has(QStringLiteral("Actions: no action exprot")));
        QCOMPARE(m_actions->find(QStringLiteral("exprot")), nullptr);
    }

    // Each row pairs an action with the capture mode and the hide flag it must pass on. The two
    // portion rows differ in the flag alone.
    void capturesReachTheCaptureService_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("line");
        QTest::newRow("portion") << "capture-portion"
                                 << "takeScreenshot: region, hide: true";
        QTest::newRow("window") << "capture-window"
                                << "takeScreenshot: windowNoShadow, hide: true";
        QTest::newRow("full screen") << "capture-full"
                                     << "takeScreenshot: screen, hide: false";
        QTest::newRow("portion, don't hide") << "capture-portion-keep"
                                             << "takeScreenshot: region, hide: false";
    }
    void capturesReachTheCaptureService()
    {
        QFETCH(QString, id);
        QFETCH(QString, line);
        m_actions->trigger(id);
        // The service's log line is the evidence, so the outcome of the capture itself plays no
        // part. On failure all the lines logged so far are printed.
        QVERIFY2(m_log.has(QStringLiteral("ScreenshotService: ") + line),
                 qPrintable(m_log.lines().join('\n')));
    }

    void resetTiltPutsTheTiltBack()
    {
        testsupport::importSomething(m_editor);
        m_editor->setMediaTilt(QPointF(0.2, -0.1));
        m_actions->trigger(QStringLiteral("reset_3d_tilt"));
        QCOMPARE(m_editor->mediaTilt(), QPointF(0, 0));
        // With the tilt back at zero there is nothing left to reset, so the action turns itself
        // off.
        QVERIFY(!m_actions->resetTilt()->isEnabled());
    }

    // The screens open as dialogs on a wide window; settings and about replace the current page on a
    // narrow one, help goes on top.
    void screensOpen_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("narrowMethod");
        QTest::newRow("help") << "need_help"
                              << "/feedback" << int(Utils::NavigationMethod::Push);
        QTest::newRow("settings") << "settings"
                                  << "/settings" << int(Utils::NavigationMethod::ReplaceCurrent);
        QTest::newRow("about") << "about"
                               << "/about" << int(Utils::NavigationMethod::ReplaceCurrent);
    }
    void screensOpen()
    {
        QFETCH(QString, id);
        QFETCH(QString, route);
        QFETCH(int, narrowMethod);
        Navigator &navigator = Navigator::instance();
        QSignalSpy dialogs(&navigator, &Navigator::dialogRequested);
        m_actions->trigger(id);
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.at(0).at(0).toMap().value("route").toString(), route);
        // The dialog is closed by the number carried in its own request, so the second half starts
        // with no dialog open.
        navigator.dialogClosed(dialogs.at(0).at(0).toMap().value("dialog").toInt());

        // From here on the window counts as narrow, and the same action has to lead to a page
        // instead of a dialog.
        Utils::instance().setWindowWidth(500);
        QSignalSpy pages(&navigator, &Navigator::pageRequested);
        // Puts a known page underneath first. That request is entry 0 of the spy and the action's
        // is entry 1, hence the count of 2. In the help row the action asks for the route already
        // shown and must still make its request.
        navigator.toNamed(QStringLiteral("/feedback"), Utils::NavigationMethod::ReplaceAll);
        m_actions->trigger(id);
        QCOMPARE(pages.count(), 2);
        QCOMPARE(pages.at(1).at(1).value<Utils::NavigationMethod>(), Utils::NavigationMethod(narrowMethod));
    }
};

QTEST_MAIN(TstActions)
#include "tst_actions.moc"
