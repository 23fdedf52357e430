/*
 * Checks where a requested route ends up and how it is opened: the order of the route table, the
 * guards that redirect, the sign-in link handed on by the callback route, and the choice between
 * dialog and page by window width. The code under test is reached through static functions and
 * singletons, so the test object plugs its own predicate, sign-in handler and log sink into them
 * once. Those callbacks read or fill its fields, which init() resets before each test and each
 * data row.
 */
#include "app/AppPages.h"
#include "app/AuthCallbackMiddleware.h"
#include "app/AuthenticationMiddleware.h"
#include "app/Navigator.h"
#include "core/Console.h"
#include "core/Utils.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace vellumo;

class TstNavigation : public QObject {
    Q_OBJECT
    QStringList m_lines;
    // The predicate reads this at each call, so a test signs in or out by assigning it before it
    // resolves a route.
    bool m_signedIn = false;
    QList<QUrl> m_signInLinks;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Lines of every level are kept, so the search for a leaked token covers the whole log.
        Console::setSink([this](Console::Level, const QString &line) { m_lines.append(line); });
        AuthenticationMiddleware::setPredicate([this] { return m_signedIn; });
        AuthCallbackMiddleware::setSignInHandler([this](const QUrl &url) { m_signInLinks.append(url); });
        Navigator::instance().install();
    }
    void init()
    {
        m_lines.clear();
        m_signInLinks.clear();
        m_signedIn = false;
        // The launch address is static state that one test sets; without this, later tests would
        // build their links on it.
        AuthCallbackMiddleware::setLaunchAddress(QUrl());
    }
    void cleanupTestCase()
    {
        // The three callbacks capture this object and are held in static state, so they are
        // replaced before the object is destroyed.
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
        // Compared as an ordered list, so a page that is added, removed or moved fails here. The
        // fallback "/unknown" is not in the table and is checked on its own below.
        QCOMPARE(names, (QStringList{"/", "/embedded", "/fonts", "/welcome", "/auth-callback", "/unlock",
                                     "/settings", "/about", "/feedback", "/debug"}));
        QCOMPARE(screens.count("MainScreen"), 2);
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
        // Shows the same screen as "/", yet opens when signed out: the guard belongs to the route,
        // not to the screen.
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
        // Signed in, so the move to "/welcome" comes from the error in the fragment and not from
        // the sign-in guard. The argument tells this case from a plain redirect, which carries
        // none.
        QTest::newRow("callback with error") << "/auth-callback#error=access_denied" << true << "/welcome"
                                             << "WelcomeScreen" << QVariant(QStringLiteral("callback_error"));
        // Opens although signed out, and the destination keeps the fragment with the token as part
        // of its route.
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
        QCOMPARE(destination.arguments, arguments);
    }

    void callbackHandsTheLinkToSignInWithoutLoggingTokens()
    {
        AuthCallbackMiddleware::setLaunchAddress(QUrl(QStringLiteral("vellumo://auth-callback")));
        QVERIFY(!AuthCallbackMiddleware::redirect(
            QStringLiteral("/auth-callback#access_token=secret1&type=magiclink")));
        QCOMPARE(m_signInLinks.size(), 1);
        // The link is the launch address with the route appended, so "auth-callback" appears
        // twice, first as host and then as path. The log line checked next holds the same link cut
        // off before the "#".
        QCOMPARE(m_signInLinks.first().toString(),
                 QStringLiteral("vellumo://auth-callback/auth-callback#access_token=secret1&type=magiclink"));
        QVERIFY(m_lines.contains(
            QStringLiteral("AuthCallbackMiddleware: uri: vellumo://auth-callback/auth-callback")));
        QVERIFY(!m_lines.join('\n').contains(QLatin1String("secret1")));
    }

    void callbackErrorDoesNotSignIn()
    {
        const auto redirect = AuthCallbackMiddleware::redirect(QStringLiteral("/auth-callback#error=x"));
        // Stops the test when there is no redirect, so the next line does not dereference an empty
        // result.
        QVERIFY(redirect);
        QCOMPARE(redirect->route, QStringLiteral("/welcome"));
        QVERIFY(m_signInLinks.isEmpty());
    }

    void adaptiveRouteOpen_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("asDialog");
        QTest::addColumn<QString>("opened");
        // The four widths place the limit: 800 still gives a dialog and 799 a page. All rows run
        // signed out, so "/settings" opens as a dialog but turns into "/welcome" as a page.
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
        // A spy records only what is emitted after it is made, so both must exist before the route
        // is opened.
        QSignalSpy pages(&Navigator::instance(), &Navigator::pageRequested);
        QSignalSpy dialogs(&Navigator::instance(), &Navigator::dialogRequested);
        const QVariantMap parameters{{QStringLiteral("tab"), 2}};
        Utils::instance().adaptiveRouteOpen(QStringLiteral("/settings"), Utils::NavigationMethod(method),
                                            parameters);
        QCOMPARE(dialogs.count(), asDialog ? 1 : 0);
        QCOMPARE(pages.count(), asDialog ? 0 : 1);
        // First argument of the first emission. The counts checked above ensure that the chosen
        // spy has one.
        const QVariantMap page = (asDialog ? dialogs : pages).at(0).at(0).toMap();
        QCOMPARE(page.value("route").toString(), opened);
        // The parameters outlive a redirect: in the narrow rows "/welcome" still receives tab 2,
        // which was meant for "/settings".
        QCOMPARE(page.value("parameters").toMap(), parameters);
        QCOMPARE(Navigator::instance().parameters(), parameters);
        if (!asDialog)
            QCOMPARE(pages.at(0).at(1).value<Utils::NavigationMethod>(), Utils::NavigationMethod(method));
    }
};

QTEST_MAIN(TstNavigation)
#include "tst_navigation.moc"
