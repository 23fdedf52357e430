/*
 * Exercises the sign-in service over HTTP against a local server that records requests and gives
 * prepared answers. A return link brings the tokens; the service fetches the user with them,
 * stores the session as JSON, and then raises a notice, a route and the newsletter update. The
 * restore tests begin with such a stored session, left by a sign-in or written straight into the
 * settings, and call init(). Network results are awaited with the QTRY macros, while checks
 * without a wait rely on work that is finished when the call returns.
 */
#include "AuthTestSupport.h"

#include "services/AuthClient.h"

#include <QTest>

using namespace vellumo;

// The sign-in service against a local fake of the authentication back end: the link request, the return
// link, the stored session and its restoration, refreshing, signing out and what reaches the log.
class TestSupabaseAuth : public QObject {
    Q_OBJECT

private slots:
    void init() { m_install = std::make_unique<AuthInstallation>(); }
    void cleanup() { m_install.reset(); }

    void linkRequestSendsAddressAndReturnAddress()
    {
        AuthInstallation &app = *m_install;
        // Needed beside the error: success arrives as an empty optional, which looks the same as a
        // callback that has not run yet.
        bool done = false;
        std::optional<AuthError> failure;
        app.auth->magicLink(QStringLiteral("ada@example.com"), [&](const std::optional<AuthError> &error) {
            failure = error;
            done = true;
        });
        QTRY_VERIFY(done);
        QVERIFY(!failure);
        const auto requests = app.server.requestsTo(QStringLiteral("otp"), "POST");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().json().value("email").toString(), QStringLiteral("ada@example.com"));
        QCOMPARE(requests.first().query.queryItemValue(QStringLiteral("redirect_to"), QUrl::FullyDecoded),
                 QStringLiteral("vellumo://auth-callback"));
        QCOMPARE(requests.first().header("apikey"), QByteArray(AuthInstallation::Key));
    }

    void linkRequestErrorIsLoggedAndReturned()
    {
        AuthInstallation &app = *m_install;
        app.server.answer(QStringLiteral("otp"), 429, R"({"code":429,"msg":"Email rate limit exceeded"})");
        std::optional<AuthError> failure;
        // No separate flag here, because an error is expected and the optional receiving a value
        // marks the end of the request.
        app.auth->magicLink(QStringLiteral("ada@example.com"),
                            [&](const std::optional<AuthError> &error) { failure = error; });
        QTRY_VERIFY(failure.has_value());
        QCOMPARE(failure->status, 429);
        QCOMPARE(failure->message, QStringLiteral("Email rate limit exceeded"));
        QVERIFY(
            app.logged(QStringLiteral("SupabaseAuthService: sign in error! 429: Email rate limit exceeded")));
    }

    void returnLinkSignsIn()
    {
        AuthInstallation &app = *m_install;
        // No panel takes part in this test, so the choice is written straight to the settings,
        // where the sign-in finds it. The PUT request further down must carry this false.
        app.persistence()->writeSubscribeToNewsletter(false);
        QSignalSpy routes(app.auth, &SupabaseAuthService::routeRequested);

        app.auth->signInUri(AuthInstallation::returnLink());

        // This turns true only after the user request is answered. The stored session, the notice
        // and the route are in place by then, so they are checked without waiting; the metadata
        // update is a later request and gets its own wait.
        QTRY_VERIFY(app.auth->authenticated());
        QCOMPARE(app.auth->userId(), QStringLiteral("user-1"));
        // The user was fetched with the link's token.
        const auto userRequests = app.server.requestsTo(QStringLiteral("user"), "GET");
        QCOMPARE(userRequests.size(), 1);
        QCOMPARE(userRequests.first().header("Authorization"), QByteArray("Bearer access-1"));
        // The session is stored in its persisted form.
        const QJsonObject stored = app.storedSessionJson();
        QCOMPARE(stored.value("currentSession").toObject().value("access_token").toString(),
                 QStringLiteral("access-1"));
        QCOMPARE(stored.value("currentSession").toObject().value("user").toObject().value("id").toString(),
                 QStringLiteral("user-1"));
        // The expiry is stored as a point in time, in seconds since the epoch, and for a new
        // session it must lie in the future.
        QVERIFY(stored.value("expiresAt").toInteger() > QDateTime::currentSecsSinceEpoch());
        // A welcome notice, then the editor.
        QCOMPARE(app.snackBars->size(), 1);
        QCOMPARE(app.snackBars->first().at(1).toString(), QStringLiteral("Welcome to Vellumo"));
        QCOMPARE(routes.size(), 1);
        QCOMPARE(routes.first().first().toString(), QStringLiteral("/"));
        // The newsletter choice goes to the user's metadata, as it was when the link was requested.
        QTRY_COMPARE(app.server.requestsTo(QStringLiteral("user"), "PUT").size(), 1);
        const auto update = app.server.requestsTo(QStringLiteral("user"), "PUT").first();
        QCOMPARE(update.json(), (QJsonObject{{"data", QJsonObject{{"newsletter", false}}}}));
        QCOMPARE(update.header("Authorization"), QByteArray("Bearer access-1"));
        QTRY_VERIFY(app.logged(
            QStringLiteral("SupabaseAuthService: success updating user attribute! {\"newsletter\":false}")));
        // This line records the state before the link took effect, hence false although the
        // sign-in succeeds.
        QVERIFY(app.logged(QStringLiteral("SupabaseAuthService: signInUri authenticated: false")));
        QVERIFY(app.logged(QStringLiteral("SupabaseAuthService: signInUri session user id: user-1")));
        QVERIFY(
            app.logged(QStringLiteral("SupabaseAuthService: onAuthStateChange: signedIn, user id: user-1")));
    }

    void returnLinkRejectedByBackEnd()
    {
        AuthInstallation &app = *m_install;
        // The link is well formed, but the back end refuses its token. Tokens from a link count
        // only once the user request succeeds, so nothing may be stored here.
        app.server.answer(QStringLiteral("user"), 401, R"({"msg":"invalid JWT"})");
        app.auth->signInUri(AuthInstallation::returnLink());
        // Waiting for this line makes sure that the two checks below run after the refusal and not
        // merely before the answer.
        QTRY_VERIFY(
            app.logged(QStringLiteral("SupabaseAuthService: signInUri session error! 401: invalid JWT")));
        QVERIFY(!app.auth->authenticated());
        QCOMPARE(app.storedSession(), QString());
    }

    // Only links for the return address (scheme and host) sign in; an error fragment never does.
    void foreignOrFailedLinksNeverSignIn_data()
    {
        QTest::addColumn<QUrl>("link");
        QTest::newRow("other scheme") << AuthInstallation::returnLink("access-1", "other", "auth-callback");
        QTest::newRow("other host") << AuthInstallation::returnLink("access-1", "vellumo", "elsewhere");
        QTest::newRow("web address") << AuthInstallation::returnLink("access-1", "https", "evil.example");
        // A failed link comes back to the right scheme and host, with error fields in place of the
        // tokens, so checking the address alone would not be enough.
        QTest::newRow("error fragment")
            << QUrl("vellumo://auth-callback#error=unauthorized_client&error_code=401"
                    "&error_description=Email+link+is+invalid+or+has+expired");
        QTest::newRow("no fragment") << QUrl("vellumo://auth-callback");
    }
    void foreignOrFailedLinksNeverSignIn()
    {
        QFETCH(QUrl, link);
        AuthInstallation &app = *m_install;
        QSignalSpy routes(app.auth, &SupabaseAuthService::routeRequested);
        app.auth->signInUri(link);
        // An ignored link gives no signal to wait for, so a fixed pause leaves time for a request
        // or a route that should not come.
        QTest::qWait(200);
        QVERIFY(!app.auth->authenticated());
        QVERIFY(app.server.requests().isEmpty());
        QCOMPARE(app.storedSession(), QString());
        QVERIFY(routes.isEmpty());
    }

    void restartRestoresSession()
    {
        AuthInstallation &app = *m_install;
        app.auth->signInUri(AuthInstallation::returnLink());
        QTRY_VERIFY(app.auth->authenticated());
        // The metadata update is awaited as well, so that no request of the first run is still
        // open when the installation restarts.
        QTRY_COMPARE(app.server.requestsTo(QStringLiteral("user"), "PUT").size(), 1);

        app.restart();
        // Cleared after the restart, so that the empty list below speaks for init() alone.
        app.server.clear();
        QVERIFY(!app.storedSession().isEmpty());
        // Restoring a session that is still valid needs no network and is complete when init()
        // returns, so the checks follow without a wait.
        app.auth->init();
        QVERIFY(app.auth->authenticated());
        QCOMPARE(app.auth->userId(), QStringLiteral("user-1"));
        // Still valid: restored without asking the back end.
        QVERIFY(app.server.requests().isEmpty());
        QVERIFY(
            app.logged(QStringLiteral("SupabaseAuthService: authenticated: true, session user id: user-1")));
    }

    void noStoredSession()
    {
        AuthInstallation &app = *m_install;
        app.auth->init();
        QVERIFY(!app.auth->authenticated());
        QVERIFY(app.logged(QStringLiteral("SupabaseAuthService: no supabase session")));
    }

    // A stored session is refreshed only when its token ran out more than 10 seconds ago.
    void restoreRefreshesWhenExpired_data()
    {
        QTest::addColumn<qint64>("expiredAgo");
        QTest::addColumn<bool>("refreshed");
        // The number is how many seconds ago the token ran out: -3600 puts the end an hour ahead,
        // 3600 an hour back. Both lie far from the 10-second limit, so time passing during the
        // test cannot change the outcome.
        QTest::newRow("valid for an hour") << qint64(-3600) << false;
        QTest::newRow("ran out an hour ago") << qint64(3600) << true;
    }
    void restoreRefreshesWhenExpired()
    {
        QFETCH(qint64, expiredAgo);
        QFETCH(bool, refreshed);
        AuthInstallation &app = *m_install;
        app.persistence()->writeSupabaseSession(AuthInstallation::sessionText(expiredAgo));
        app.auth->init();
        // The valid row passes at once. The expired row gets here only after the refresh was
        // answered, so the request count below is final for it too.
        QTRY_VERIFY(app.auth->authenticated());
        const auto refreshes = app.server.requestsTo(QStringLiteral("token"), "POST");
        QCOMPARE(refreshes.size(), refreshed ? 1 : 0);
        // The token's name tells where it came from: "access-stored" is from the text written
        // above, "access-refreshed" from the server's answer. The second one also proves that the
        // refreshed session was saved.
        const QString token =
            app.storedSessionJson().value("currentSession").toObject().value("access_token").toString();
        if (refreshed) {
            QCOMPARE(refreshes.first().query.queryItemValue(QStringLiteral("grant_type")),
                     QStringLiteral("refresh_token"));
            QCOMPARE(refreshes.first().json().value("refresh_token").toString(),
                     QStringLiteral("refresh-stored"));
            QCOMPARE(token, QStringLiteral("access-refreshed"));
        } else {
            QCOMPARE(token, QStringLiteral("access-stored"));
        }
    }

    // A refresh that fails leaves the stored session alone: offline is not signed out.
    void failedRefreshKeepsStoredSession()
    {
        AuthInstallation &app = *m_install;
        // Kept for the comparison at the end: the expiry in it is relative to the clock, so a
        // second call to sessionText() could give a different text.
        const QString stored = AuthInstallation::sessionText(3600);
        app.persistence()->writeSupabaseSession(stored);
        app.server.answer(QStringLiteral("token"), 503, R"({"msg":"unavailable"})");
        app.auth->init();
        // This line marks the end of the failed attempt; without the wait the comparison below
        // could run before the refresh was answered.
        QTRY_VERIFY(
            app.logged(QStringLiteral("SupabaseAuthService: authenticated: false, session user id: null")));
        QCOMPARE(app.storedSession(), stored);
    }

    void signOutStoresEmptyAndReturnsHome()
    {
        AuthInstallation &app = *m_install;
        app.auth->signInUri(AuthInstallation::returnLink());
        QTRY_VERIFY(app.auth->authenticated());
        QSignalSpy routes(app.auth, &SupabaseAuthService::routeRequested);

        // Signing out takes effect locally within the call: state, stored session and event are
        // checked at once, and only the request to the back end is awaited.
        app.auth->signOut();
        QVERIFY(!app.auth->authenticated());
        QCOMPARE(app.storedSession(), QString());
        QVERIFY(
            app.logged(QStringLiteral("SupabaseAuthService: onAuthStateChange: signedOut, user id: null")));
        QTRY_COMPARE(app.server.requestsTo(QStringLiteral("logout"), "POST").size(), 1);
        // The token is already dropped locally, yet the request must still carry it, because it
        // tells the back end whose session ends.
        QCOMPARE(app.server.requestsTo(QStringLiteral("logout")).first().header("Authorization"),
                 QByteArray("Bearer access-1"));
        // Navigation waits for the pause after the last signed-out event.
        QVERIFY(routes.isEmpty());
        QTRY_COMPARE(routes.size(), 1);
        QCOMPARE(routes.first().first().toString(), QStringLiteral("/"));
    }

    void signedOutEventsWithinASecondNavigateOnce()
    {
        AuthInstallation &app = *m_install;
        app.auth->signInUri(AuthInstallation::returnLink());
        QTRY_VERIFY(app.auth->authenticated());
        QSignalSpy routes(app.auth, &SupabaseAuthService::routeRequested);
        QSignalSpy events(app.auth, &SupabaseAuthService::authStateChanged);

        app.auth->signOut();
        QTest::qWait(300);
        // This call falls inside the pause that the first one started. It raises an event although
        // nobody is signed in any more, which makes the 2 below.
        app.auth->signOut();
        QCOMPARE(events.size(), 2);
        // Twice the pause plus half a second is long enough for a second navigation to show itself
        // if the events were not merged. Using the constant keeps the wait right when the pause is
        // changed.
        QTest::qWait(2 * SupabaseAuthService::SignedOutDebounceMs + 500);
        QCOMPARE(routes.size(), 1);
    }

    // At start the configuration and the first frame both ask for init: the session is restored once.
    // A configuration that names another back end makes a new client; the old one's notifications no
    // longer count.
    void initAgainKeepsTheClientUntilTheBackEndChanges()
    {
        AuthInstallation &app = *m_install;
        app.persistence()->writeSupabaseSession(AuthInstallation::sessionText(-3600));
        SupabaseAuthService::Settings settings{app.server.address(), QLatin1String(AuthInstallation::Key),
                                               QStringLiteral("vellumo"), QStringLiteral("auth-callback")};
        // The service asks this function for its settings, and the lambda refers to the local
        // variable, so changing settings.key below is enough to present a new configuration. The
        // variable is declared before the service and therefore outlives it.
        SupabaseAuthService service([&settings] { return settings; });
        const QString restored =
            QStringLiteral("SupabaseAuthService: authenticated: true, session user id: user-1");
        service.init();
        AuthClient *first = service.client();
        QVERIFY(service.authenticated());
        service.init();
        QCOMPARE(service.client(), first);
        // One line after two calls: the repeated init() neither made a new client nor restored the
        // session a second time.
        QCOMPARE(app.log().count(restored), 1);

        settings.key = QStringLiteral("another-public-key");
        service.init();
        // The old pointer is only compared and never followed, since the client behind it may be
        // gone.
        QVERIFY(service.client() != first);
        QVERIFY(service.authenticated());
        QCOMPARE(app.log().count(restored), 2);
        QSignalSpy events(&service, &SupabaseAuthService::authStateChanged);
        service.signOut();
        // Two clients have been made by now; if the replaced one still counted, this sign-out
        // could show up twice.
        QCOMPARE(events.size(), 1);
    }

    // Tokens, the key and the session text never reach the log, whatever the path.
    void logCarriesNoSecrets()
    {
        AuthInstallation &app = *m_install;
        // The empty callback covers a caller that does not want the result; the service has to
        // cope with that.
        app.auth->magicLink(QStringLiteral("ada@example.com"), {});
        app.auth->signInUri(AuthInstallation::returnLink(QStringLiteral("access-secret")));
        QTRY_VERIFY(app.auth->authenticated());
        QTRY_COMPARE(app.server.requestsTo(QStringLiteral("user"), "PUT").size(), 1);
        app.persistence()->writeSupabaseSession(AuthInstallation::sessionText(3600));
        app.auth->init();
        QTRY_VERIFY(app.auth->authenticated());
        app.auth->signOut();
        QTRY_COMPARE(app.server.requestsTo(QStringLiteral("logout")).size(), 1);

        // With an empty log the loop below would pass without proving anything.
        QVERIFY(!app.log().isEmpty());
        // The last entry is a key of the stored JSON, so it would reveal the session text being
        // logged even without a token in it. QVERIFY2 names the word that was found, which the
        // loop alone would not tell.
        for (const QString &secret :
             {QStringLiteral("access-secret"), QStringLiteral("refresh-1"), QStringLiteral("access-stored"),
              QStringLiteral("refresh-stored"), QStringLiteral("access-refreshed"),
              QStringLiteral("refresh-2"), QString::fromLatin1(AuthInstallation::Key),
              QStringLiteral("currentSession")})
            QVERIFY2(!app.logMentions(secret), qPrintable(secret));
    }

private:
    std::unique_ptr<AuthInstallation> m_install;
};

// This macro sets up a QCoreApplication, which is enough for the event loop and the network and
// needs no display.
QTEST_GUILESS_MAIN(TestSupabaseAuth)
#include "tst_supabaseauth.moc"
