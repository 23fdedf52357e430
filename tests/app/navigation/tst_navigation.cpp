#include "app/navigation/AppPages.h"
#include "app/navigation/AuthCallbackMiddleware.h"
#include "app/navigation/AuthenticationMiddleware.h"
#include "app/navigation/Navigator.h"
#include "app/navigation/ScreenTable.h"
#include "core/Console.h"
#include "core/Utils.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace vellumo;
using Tab = EditorSession::ActiveTab;
using Method = Utils::NavigationMethod;

namespace {

// Stands in for the window: records what the navigator asks of it, and closes a dialog at once when
// asked, reporting it back as the window does.
class FakeWindow : public QObject {
public:
    // In the order of the signals, one string each, such as "push /feedback" or "close dialog", so
    // a test can compare both the requests and their sequence.
    QStringList requests;
    // The number the navigator gave the latest dialog; it has to be handed back when the dialog
    // closes, so that the navigator can tell which one is gone.
    int openDialog = 0;

    // Each connection has this object as its context, so all of them end when the window is
    // destroyed. The navigator lives on, and without that a later data row would call into a dead
    // window.
    explicit FakeWindow(Navigator &navigator)
    {
        // The method's number is the index into the names, so the array must keep the order of the
        // enum: Push, ReplaceCurrent, ReplaceAll. A method added to the enum needs a name here
        // too, or the index runs past the end.
        connect(&navigator, &Navigator::pageRequested, this, [this](const QVariantMap &page, Method method) {
            static const char *names[] = {"push", "replace", "all"};
            requests.append(QLatin1String(names[int(method)]) + QLatin1Char(' ') +
                            page.value("route").toString());
        });
        connect(&navigator, &Navigator::dialogRequested, this, [this](const QVariantMap &page) {
            requests.append(QStringLiteral("dialog ") + page.value("route").toString());
            openDialog = page.value("dialog").toInt();
        });
        connect(&navigator, &Navigator::popRequested, this,
                [this] { requests.append(QStringLiteral("pop")); });
        // The request is noted before the navigator hears of the closing, because dialogClosed()
        // emits routeClosed in turn. That gives "close dialog" and then "closed /settings", the
        // order the rows of back_data() expect.
        connect(&navigator, &Navigator::dialogCloseRequested, this, [this, &navigator] {
            requests.append(QStringLiteral("close dialog"));
            navigator.dialogClosed(openDialog);
        });
        connect(&navigator, &Navigator::routeClosed, this,
                [this](const QString &route) { requests.append(QStringLiteral("closed ") + route); });
    }
};

} // namespace

class TstNavigation : public QObject {
    Q_OBJECT
    QStringList m_lines;
    // The predicate reads this at the moment a guard asks, so a test can change it after the hooks
    // are set.
    bool m_signedIn = false;
    QList<QUrl> m_signInLinks;

private slots:
    void initTestCase()
    {
        // Sends the standard paths to Qt's test locations, so a run leaves the user's own files
        // alone.
        QStandardPaths::setTestModeEnabled(true);
        Console::setSink([this](Console::Level, const QString &line) { m_lines.append(line); });
        AuthenticationMiddleware::setPredicate([this] { return m_signedIn; });
        AuthCallbackMiddleware::setSignInHandler([this](const QUrl &url) { m_signInLinks.append(url); });
        Navigator::instance().install();
    }
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the log lines or links of the one before.
    void init()
    {
        m_lines.clear();
        m_signInLinks.clear();
        m_signedIn = false;
        // The launch address is kept outside the test object; without this the one set by the
        // callback test would reach the tests after it.
        AuthCallbackMiddleware::setLaunchAddress(QUrl());
    }
    void cleanupTestCase()
    {
        // The hooks capture the test object but are held statically, so they are taken out before
        // it goes away.
        Console::setSink({});
        AuthenticationMiddleware::setPredicate({});
        AuthCallbackMiddleware::setSignInHandler({});
    }

    void tableInOrder()
    {
        QStringList names;
        QStringList screens;
        for (const AppPages::Route &route : AppPages::routes()) {
            names.append(route.name);
            screens.append(route.screen);
        }
        // The whole list is compared, so a route that is added, renamed or moved fails here until
        // the expectation follows.
        QCOMPARE(names, (QStringList{"/", "/embedded", "/fonts", "/welcome", "/auth-callback", "/unlock",
                                     "/settings", "/about", "/feedback", "/debug"}));
        // The editor and its embedded form share one screen: "/" and "/embedded" differ in their
        // guard, not in what they show.
        QCOMPARE(screens.count("MainScreen"), 2);
        // The fallback is kept apart from the table: "/unknown" is not among the names above.
        QCOMPARE(AppPages::unknown().name, QStringLiteral("/unknown"));
        QCOMPARE(AppPages::unknown().screen, QStringLiteral("UnknownScreen"));
    }

    void guards_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("endsOn");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QVariant>("arguments");
        QTest::newRow("editor, signed out") << "/" << false << "/welcome"
                                            << "WelcomeScreen" << QVariant();
        QTest::newRow("editor, signed in or skipped") << "/" << true << "/"
                                                      << "MainScreen" << QVariant();
        QTest::newRow("embedded has no guard") << "/embedded" << false << "/embedded"
                                               << "MainScreen" << QVariant();
        QTest::newRow("settings guarded") << "/settings" << false << "/welcome"
                                          << "WelcomeScreen" << QVariant();
        QTest::newRow("fonts guarded") << "/fonts" << false << "/welcome"
                                       << "WelcomeScreen" << QVariant();
        QTest::newRow("about guarded") << "/about" << false << "/welcome"
                                       << "WelcomeScreen" << QVariant();
        QTest::newRow("debug guarded") << "/debug" << false << "/welcome"
                                       << "WelcomeScreen" << QVariant();
        QTest::newRow("feedback open") << "/feedback" << false << "/feedback"
                                       << "FeedbackScreen" << QVariant();
        QTest::newRow("unlock open") << "/unlock" << false << "/unlock"
                                     << "UnlockScreen" << QVariant();
        QTest::newRow("unlisted route") << "/nowhere" << true << "/unknown"
                                        << "UnknownScreen" << QVariant();
        // Being signed in makes no difference to a failed callback: it ends on the welcome page,
        // and the argument tells that page why it was opened.
        QTest::newRow("callback with error") << "/auth-callback#error=access_denied" << true << "/welcome"
                                             << "WelcomeScreen" << QVariant(QStringLiteral("callback_error"));
        // The fragment does not stop the route from finding its screen, and it stays in the
        // resolved route. The row is signed out because a callback arrives before there is a
        // session, so a guard here would block sign-in.
        QTest::newRow("callback with tokens")
            << "/auth-callback#access_token=abc" << false << "/auth-callback#access_token=abc"
            << "AuthCallbackPage" << QVariant();
    }
    void guards()
    {
        QFETCH(QString, route);
        QFETCH(bool, signedIn);
        QFETCH(QString, endsOn);
        QFETCH(QString, screen);
        QFETCH(QVariant, arguments);
        m_signedIn = signedIn;
        const Navigator::Destination destination = Navigator::resolve(route, true);
        QCOMPARE(destination.route, endsOn);
        QCOMPARE(destination.screen, screen);
        // Rows without arguments expect an invalid QVariant, so a guard that passes on an empty
        // string instead would fail.
        QCOMPARE(destination.arguments, arguments);
    }

    void callbackHandsTheLinkToSignInWithoutLoggingTokens()
    {
        AuthCallbackMiddleware::setLaunchAddress(QUrl(QStringLiteral("vellumo://auth-callback")));
        // An empty result means no redirect: the callback page itself may open.
        QVERIFY(!AuthCallbackMiddleware::redirect(
            QStringLiteral("/auth-callback#access_token=secret1&type=magiclink")));
        QCOMPARE(m_signInLinks.size(), 1);
        // The route is appended to the launch address, which is why "auth-callback" appears twice,
        // first as the host and then as the path. The sign-in handler needs the fragment, since
        // the token is in it.
        QCOMPARE(m_signInLinks.first().toString(),
                 QStringLiteral("vellumo://auth-callback/auth-callback#access_token=secret1&type=magiclink"));
        // The logged address is the same one cut off before the '#'.
        QVERIFY(m_lines.contains(
            QStringLiteral("AuthCallbackMiddleware: uri: vellumo://auth-callback/auth-callback")));
        // All lines are joined and searched, so a token logged by any other step on the way would
        // fail the test as well.
        QVERIFY(!m_lines.join('\n').contains(QLatin1String("secret1")));
    }

    void callbackErrorDoesNotSignIn()
    {
        const auto redirect = AuthCallbackMiddleware::redirect(QStringLiteral("/auth-callback#error=x"));
        // Must stay ahead of the next line: a failed QVERIFY leaves the function, so an empty
        // result is never dereferenced.
        QVERIFY(redirect);
        QCOMPARE(redirect->route, QStringLiteral("/welcome"));
        QVERIFY(m_signInLinks.isEmpty());
    }

    // What back() closes after a series of openings: steps are "push ROUTE", "replace ROUTE", "all ROUTE"
    // (by name, narrow or not), "dialog ROUTE" (adaptive on a wide window), "escape" (the window closes the
    // dialog itself) and "back".
    void back_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("requestsOfTheLastBack");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QString>("current");
        QTest::newRow("a page on top of the editor")
            << QStringList{"push /feedback", "back"} << QStringList{"pop", "closed /feedback"}
            << QStringList{"/"} << "/";
        QTest::newRow("two pages on top")
            << QStringList{"push /feedback", "push /about", "back"} << QStringList{"pop", "closed /about"}
            << QStringList{"/", "/feedback"} << "/feedback";
        // An empty request list means back() asked the window for nothing; the lock page stays on
        // the stack above the editor.
        QTest::newRow("the unlock screen cannot be left with back")
            << QStringList{"push /unlock", "back"} << QStringList{} << QStringList{"/", "/unlock"}
            << "/unlock";
        // The replacement leaves "/feedback" as the sole page, so there is nothing to pop. back()
        // opens the editor with ReplaceAll instead, and the page left behind is then reported
        // closed.
        QTest::newRow("a screen that replaced the editor goes back to it")
            << QStringList{"replace /feedback", "back"} << QStringList{"all /", "closed /feedback"}
            << QStringList{"/"} << "/";
        QTest::newRow("the editor alone: nothing")
            << QStringList{"back"} << QStringList{} << QStringList{"/"} << "/";
        QTest::newRow("a dialog closes first") << QStringList{"push /feedback", "dialog /settings", "back"}
                                               << QStringList{"close dialog", "closed /settings"}
                                               << QStringList{"/", "/feedback"} << "/feedback";
        // Here the window reports the closing without having been asked. If the navigator still
        // counted the dialog as open, back() would ask to close it again and the page would stay.
        QTest::newRow("after Escape closed the dialog, the page")
            << QStringList{"push /feedback", "dialog /settings", "escape", "back"}
            << QStringList{"pop", "closed /feedback"} << QStringList{"/"} << "/";
        // The first dialog's closing is reported only after the second has opened. The navigator
        // has to see that the number is not the current one and ignore it; otherwise "/about"
        // would be forgotten and back() would find no dialog to close.
        QTest::newRow("a dialog replaced by another")
            << QStringList{"dialog /settings", "dialog /about", "escape first", "back"}
            << QStringList{"close dialog", "closed /about"} << QStringList{"/"} << "/";
    }
    void back()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, requestsOfTheLastBack);
        QFETCH(QStringList, pages);
        QFETCH(QString, current);
        // Signed out, the guard would turn "/" into "/welcome" and the pages in the rows would not
        // match.
        m_signedIn = true;
        Navigator &navigator = Navigator::instance();
        // Wide enough for the "dialog" steps to open dialogs; below 800 they would become pages.
        Utils::instance().setWindowWidth(1280);
        // Clears what the previous row left on the stack. It comes before the window is made, so
        // this opening is not recorded.
        navigator.toNamed(QStringLiteral("/"), Method::ReplaceAll);
        FakeWindow window(navigator);
        QList<int> dialogs;
        // Keeps the numbers of all dialogs in opening order, while the window remembers just the
        // latest; "escape first" needs the older one.
        connect(&navigator, &Navigator::dialogRequested, &window,
                [&dialogs](const QVariantMap &page) { dialogs.append(page.value("dialog").toInt()); });
        for (const QString &step : std::as_const(steps)) {
            // Emptied before each step, so after the loop only the requests of the last step, the
            // "back", remain.
            window.requests.clear();
            // Everything after the first space: "push /feedback" gives "/feedback", and a plain
            // "back" gives an empty string that goes unused.
            const QString route = step.section(' ', 1);
            if (step.startsWith("push"))
                navigator.toNamed(route, Method::Push);
            else if (step.startsWith("replace"))
                navigator.toNamed(route, Method::ReplaceCurrent);
            else if (step.startsWith("all"))
                navigator.toNamed(route, Method::ReplaceAll);
            else if (step.startsWith("dialog"))
                navigator.adaptiveRouteOpen(route, Method::Push, {});
            else if (step == "escape")
                navigator.dialogClosed(dialogs.last());
            else if (step == "escape first") // the first dialog's closing, reported after the second opened
                navigator.dialogClosed(dialogs.first());
            else
                navigator.back();
        }
        QCOMPARE(window.requests, requestsOfTheLastBack);
        QCOMPARE(navigator.pageRoutes(), pages);
        QCOMPARE(navigator.currentRoute(), current);
        if (navigator.dialogRoute().isEmpty() == false)
            navigator.back(); // leave no dialog open for the next row
        QCOMPARE(navigator.dialogRoute(), QString());
    }

    void firstPageReplacesEverything()
    {
        // The stack is the window's: a fresh window gets its first page whatever the method asked.
        m_signedIn = true;
        Navigator &navigator = Navigator::instance();
        navigator.toNamed(QStringLiteral("/"), Method::ReplaceAll);
        // Made after the editor was opened, so entry 0 is the request for "/feedback".
        QSignalSpy pages(&navigator, &Navigator::pageRequested);
        navigator.toNamed(QStringLiteral("/feedback"), Method::ReplaceCurrent);
        // The signal passes on the method as it was asked for; the navigator does not rewrite it
        // for the window.
        QCOMPARE(pages.at(0).at(1).value<Method>(), Method::ReplaceCurrent);
        QCOMPARE(navigator.pageRoutes(), QStringList{"/feedback"});
    }

    // Which panel a tab opens, and where.
    void tabPanels_data()
    {
        // Stored as a plain number so that a row can also hold -1, which is no tab and must give
        // an empty name for both card and sheet.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("images") << int(Tab::Images) << "ImageControls"
                                << "";
        QTest::newRow("gradients") << int(Tab::Gradients) << "GradientControls"
                                   << "";
        QTest::newRow("solids") << int(Tab::Solids) << "SolidControls"
                                << "";
        QTest::newRow("filters") << int(Tab::Filters) << "FilterControls"
                                 << "";
        QTest::newRow("annotations") << int(Tab::Annotations) << "AnnotationControls"
                                     << "";
        QTest::newRow("transform: the sheet, no card") << int(Tab::Transform) << ""
                                                       << "MediaControls";
        QTest::newRow("frames") << int(Tab::Frames) << "DeviceFrameControls"
                                << "";
        QTest::newRow("not a tab") << -1 << ""
                                   << "";
    }
    void tabPanels()
    {
        QFETCH(int, tab);
        QFETCH(QString, card);
        QFETCH(QString, sheet);
        QCOMPARE(Navigator::instance().panelForTab(Tab(tab)), card);
        QCOMPARE(Navigator::instance().sheetPanelForTab(Tab(tab)), sheet);
    }

    void drawerSections()
    {
        QStringList summary;
        for (const QVariant &section : Navigator::instance().drawerSections()) {
            const QVariantMap map = section.toMap();
            // Flattens a section to its id, panel and title key, then the flags that are set. Each
            // flag brings its own leading space, so a section without flags ends cleanly: "canvas
            // CanvasControls canvas".
            summary.append(
                QStringLiteral("%1 %2 %3%4%5")
                    .arg(map.value("id").toString(), map.value("panel").toString(),
                         map.value("titleKey").toString(),
                         map.value("expanded").toBool() ? QStringLiteral(" expanded") : QString(),
                         map.value("wideOnly").toBool() ? QStringLiteral(" wide only") : QString()));
        }
        QCOMPARE(summary,
                 (QStringList{"canvas CanvasControls canvas", "media MediaControls media expanded wide only",
                              "background BackgroundControls background",
                              "watermark WatermarkControls watermark", "presets PresetControls presets"}));
    }

    void componentUrls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("error");
        QTest::newRow("built") << "MainScreen"
                               << "qrc:/qt/qml/Vellumo/shell/MainScreen.qml" << false;
        QTest::newRow("font picker") << "FontsScreen"
                                     << "qrc:/qt/qml/Vellumo/fonts/FontsScreen.qml" << false;
        // One letter short of the real panel "FilterControls": the address comes back empty and a
        // line is logged, so the mistake shows up by name.
        QTest::newRow("misspelt") << "FilterControl"
                                  << "" << true;
    }
    void componentUrls()
    {
        QFETCH(QString, name);
        QFETCH(QString, url);
        QFETCH(bool, error);
        QCOMPARE(Navigator::instance().componentUrl(name), url);
        // Has to follow the call above, which writes the line. The list looks for an equal line,
        // not a part of one, and "built" rows check that nothing was logged.
        QCOMPARE(m_lines.contains(QStringLiteral("Navigator: no screen or panel named ") + name), error);
    }

    // The rows fix the border between 799 and 800: from 800 on a dialog opens, below it a page. No
    // row is signed in, so "/settings" as the result shows that no guard ran, and "/welcome" that
    // one did.
    void adaptiveRouteOpen_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("asDialog");
        QTest::addColumn<QString>("opened");
        QTest::newRow("wide: dialog, no guard")
            << 1280.0 << int(Utils::NavigationMethod::Push) << true << "/settings";
        QTest::newRow("wide: method ignored")
            << 800.0 << int(Utils::NavigationMethod::ReplaceAll) << true << "/settings";
        QTest::newRow("narrow: page, guard runs")
            << 700.0 << int(Utils::NavigationMethod::Push) << false << "/welcome";
        QTest::newRow("narrow: replace-current")
            << 799.0 << int(Utils::NavigationMethod::ReplaceCurrent) << false << "/welcome";
    }
    void adaptiveRouteOpen()
    {
        QFETCH(double, width);
        QFETCH(int, method);
        QFETCH(bool, asDialog);
        QFETCH(QString, opened);
        Utils::instance().setWindowWidth(width);
        QSignalSpy pages(&Navigator::instance(), &Navigator::pageRequested);
        QSignalSpy dialogs(&Navigator::instance(), &Navigator::dialogRequested);
        const QVariantMap parameters{{QStringLiteral("tab"), 2}};
        // Goes in through Utils, as a caller elsewhere would, and has to come out as a signal of
        // the navigator.
        Utils::instance().adaptiveRouteOpen(QStringLiteral("/settings"), Utils::NavigationMethod(method),
                                            parameters);
        QCOMPARE(dialogs.count(), asDialog ? 1 : 0);
        QCOMPARE(pages.count(), asDialog ? 0 : 1);
        const QVariantMap page = (asDialog ? dialogs : pages).at(0).at(0).toMap();
        QCOMPARE(page.value("route").toString(), opened);
        // The parameters survive the guard's redirect: on a narrow window they arrive with
        // "/welcome" although they were given for "/settings".
        QCOMPARE(page.value("parameters").toMap(), parameters);
        QCOMPARE(Navigator::instance().parameters(), parameters);
        // Only a page request carries a method, so there is nothing to compare for a dialog.
        if (!asDialog)
            QCOMPARE(pages.at(0).at(1).value<Utils::NavigationMethod>(), Utils::NavigationMethod(method));
    }
};

// The test class is defined in this source file, so its generated meta-object code has to be
// included below; without it the build fails.
QTEST_MAIN(TstNavigation)
#include "tst_navigation.moc"
