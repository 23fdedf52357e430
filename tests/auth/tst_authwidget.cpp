/*
 * Each test builds a controller on the stack, drives it as the panel would, and then checks three
 * places: the controller's own properties and signals, the values stored by the installation, and
 * the requests the local server has recorded. The installation in m_install is made anew before a
 * test and dropped after it, so answers, stored choices and recorded requests don't carry over.
 * Answers from the server arrive through the event loop, so tests check immediate effects directly
 * after the call and wait with the QTRY macros for the rest.
 */
#include "AuthTestSupport.h"

#include "app/welcome/AuthWidgetController.h"
#include "app/welcome/WelcomeScreenController.h"
#include "core/PlatformInfo.h"

#include <QTest>

using namespace vellumo;

// The sign-in panel's actions against the fake back end: checking the address, sending the link, the
// error dialog, the newsletter choice, skipping, and the consent question where the platform asks it.
class TestAuthWidget : public QObject {
    Q_OBJECT

private slots:
    // The language is fixed once for the whole run because later tests compare complete English
    // texts, such as "Welcome to Vellumo".
    void initTestCase() { Translations::instance().setLanguageCode(QStringLiteral("en")); }
    // Qt Test calls this before every test function and again for each data row, so "ticked" and
    // "unticked" each start with an empty request list.
    void init() { m_install = std::make_unique<AuthInstallation>(); }
    void cleanup()
    {
        // The override is static and would outlive the test that set it. Clearing it here also
        // covers a test that a failed check has ended early, since cleanup still runs then.
        PlatformInfo::setOverride(std::nullopt);
        m_install.reset();
    }

    void emptySubmitShowsRequiredAndSendsNothing()
    {
        AuthWidgetController panel(m_install->auth);
        panel.submit();
        QCOMPARE(panel.emailError(), QStringLiteral("required"));
        QVERIFY(!panel.sending());
        // A request would only show up once the event loop has run, so checking the list at once
        // would pass even if one had been started.
        QTest::qWait(100);
        QVERIFY(m_install->server.requests().isEmpty());
    }

    void fieldIsCheckedWhileTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::newRow("domain without a full stop") << "ada@example"
                                                    << "invalid_email";
        QTest::newRow("domain ending in a full stop and two letters") << "ada@example.io"
                                                                      << "";
        QTest::newRow("cleared again") << ""
                                       << "required";
    }
    void fieldIsCheckedWhileTyping()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        AuthWidgetController panel(m_install->auth);
        // The field starts from "a" so that each row is a real edit: the last row goes from "a" to
        // "", which has to give "required" although nothing was submitted.
        panel.setEmailField(QStringLiteral("a"));
        panel.setEmailField(typed);
        QCOMPARE(panel.emailError(), error);
    }

    void invalidAddressSendsNothing()
    {
        AuthWidgetController panel(m_install->auth);
        // The address has an @ but no full stop in its domain, so submit must stop at the check,
        // before any request.
        panel.setEmailField(QStringLiteral("ada@localhost"));
        panel.submit();
        QCOMPARE(panel.emailError(), QStringLiteral("invalid_email"));
        QTest::qWait(100);
        QVERIFY(m_install->server.requests().isEmpty());
        QVERIFY(!panel.linkSent());
    }

    void submitSendsLinkAndShowsSentView()
    {
        AuthWidgetController panel(m_install->auth);
        panel.setEmailField(QStringLiteral(" ada@example.com "));
        panel.setSubscribe(false);
        // The spy has to exist before submit to catch both changes: sending turns true at the
        // start and false when the answer is in, which makes two signals.
        QSignalSpy sending(&panel, &AuthWidgetController::sendingChanged);
        panel.submit();
        // No event loop has run since submit, so these checks see the state before the answer: the
        // panel is busy and the newsletter choice is already stored.
        QVERIFY(panel.sending());
        QCOMPARE(panel.email(), QStringLiteral(" ada@example.com "));
        QVERIFY(!m_install->persistence()->readSubscribeToNewsletter());

        QTRY_VERIFY(panel.linkSent());
        QVERIFY(!panel.sending());
        QCOMPARE(sending.size(), 2);
        const auto requests = m_install->server.requestsTo(QStringLiteral("otp"), "POST");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().json().value("email").toString(), QStringLiteral("ada@example.com"));
        // The return address travels in the query, not in the JSON body. Full decoding turns any
        // percent-encoded characters back, so the comparison doesn't depend on how the URL was
        // escaped.
        QCOMPARE(requests.first().query.queryItemValue(QStringLiteral("redirect_to"), QUrl::FullyDecoded),
                 QStringLiteral("vellumo://auth-callback"));
        QVERIFY(m_install->logged(QStringLiteral("AuthWidgetController: success! magic link sent")));
        QVERIFY(m_install->dialogs->isEmpty());
    }

    void errorShowsDialogWithStatus()
    {
        // This replaces the default 200 answer and must come before submit. The status 422 ends up
        // in the dialog's title and the "msg" text in its message.
        m_install->server.answer(QStringLiteral("otp"), 422,
                                 R"({"code":422,"msg":"Signups not allowed for otp"})");
        AuthWidgetController panel(m_install->auth);
        panel.setEmailField(QStringLiteral("ada@example.com"));
        panel.submit();
        QTRY_COMPARE(m_install->dialogs->size(), 1);
        // The second signal argument is a map holding the dialog's texts.
        const QVariantMap dialog = m_install->dialogs->first().at(1).toMap();
        QCOMPARE(dialog.value("title").toString(), QStringLiteral("Error 422"));
        QCOMPARE(dialog.value("message").toString(), QStringLiteral("Signups not allowed for otp"));
        QVERIFY(!panel.linkSent());
        QVERIFY(!panel.sending());
    }

    // With the newsletter box unticked, the sign-in that follows the link sends {"newsletter": false}.
    void newsletterChoiceReachesMetadata_data()
    {
        QTest::addColumn<bool>("subscribe");
        QTest::newRow("ticked") << true;
        QTest::newRow("unticked") << false;
    }
    void newsletterChoiceReachesMetadata()
    {
        QFETCH(bool, subscribe);
        AuthWidgetController panel(m_install->auth);
        panel.setEmailField(QStringLiteral("ada@example.com"));
        panel.setSubscribe(subscribe);
        panel.submit();
        QTRY_VERIFY(panel.linkSent());

        // Opening the return link directly stands in for the user clicking it in the mail; the
        // choice made before the link was sent must still be known at this point.
        m_install->auth->signInUri(AuthInstallation::returnLink());
        // Only PUT requests are counted, so a read of the same endpoint during sign-in would not
        // disturb the result.
        QTRY_COMPARE(m_install->server.requestsTo(QStringLiteral("user"), "PUT").size(), 1);
        // The whole body is compared, so an extra key beside "newsletter" would fail too.
        QCOMPARE(m_install->server.requestsTo(QStringLiteral("user"), "PUT").first().json(),
                 (QJsonObject{{"data", QJsonObject{{"newsletter", subscribe}}}}));
    }

    void skipSetsSkipAuthAndSurvivesRestart()
    {
        AuthWidgetController panel(m_install->auth);
        QSignalSpy routes(&panel, &AuthWidgetController::routeRequested);
        panel.skip();
        QVERIFY(m_install->persistence()->readSkipAuth());
        QCOMPARE(m_install->snackBars->size(), 1);
        QCOMPARE(m_install->snackBars->first().at(1).toString(), QStringLiteral("Welcome to Vellumo"));
        QCOMPARE(routes.size(), 1);
        QCOMPARE(routes.first().first().toString(), QStringLiteral("/"));
        QVERIFY(m_install->server.requests().isEmpty());

        // The persistence is fetched again after the restart instead of being kept in a variable,
        // so the value read is the one that outlasted it.
        m_install->restart();
        QVERIFY(m_install->persistence()->readSkipAuth());
    }

    // On macOS the first submit or skip waits for the consent dialog; Linux never asks.
    void consentFirstOnMac()
    {
        // The platform is set before the panel is built, so it applies whether it is read at
        // construction or at the click.
        PlatformInfo::setOverride(PlatformInfo::Platform::MacOS);
        AuthWidgetController panel(m_install->auth);
        QSignalSpy consent(&panel, &AuthWidgetController::consentRequested);
        QSignalSpy routes(&panel, &AuthWidgetController::routeRequested);
        panel.skip();
        QCOMPARE(consent.size(), 1);
        QVERIFY(!m_install->persistence()->readSkipAuth());
        // Closing the dialog stores the consent and then carries out the skip that was waiting, so
        // the flag and the single route request appear without a second call to skip().
        panel.consentClosed();
        QVERIFY(m_install->persistence()->readConsented());
        QVERIFY(m_install->persistence()->readSkipAuth());
        QCOMPARE(routes.size(), 1);

        panel.setEmailField(QStringLiteral("ada@example.com"));
        panel.submit();
        QCOMPARE(consent.size(), 1); // answered once, never asked again
        QTRY_VERIFY(panel.linkSent());
    }

    void noConsentQuestionOnLinux()
    {
        PlatformInfo::setOverride(PlatformInfo::Platform::Linux);
        AuthWidgetController panel(m_install->auth);
        QSignalSpy consent(&panel, &AuthWidgetController::consentRequested);
        panel.skip();
        QVERIFY(consent.isEmpty());
        QVERIFY(m_install->persistence()->readSkipAuth());
        // Not being asked is not recorded as consent: the stored value stays false although the
        // skip went through.
        QVERIFY(!m_install->persistence()->readConsented());
    }

    // The carousel: six samples in order, gradients from the table, photos on every second slide.
    void welcomeSlides()
    {
        WelcomeScreenController welcome;
        const QVariantList slides = welcome.slides();
        QCOMPARE(slides.size(), 6);
        const QStringList names{"twitter", "fb-reach", "insta", "instaprofile", "fb-review", "tiktok"};
        for (int i = 0; i < 6; ++i) {
            const QVariantMap slide = slides.at(i).toMap();
            QCOMPARE(slide.value("name").toString(), names.at(i));
            QVERIFY(slide.value("image").toString().endsWith(names.at(i) + ".png"));
            // Both sides are booleans: at i = 0 the photo must be empty, at i = 1 it must not be,
            // so slides 1, 3 and 5 carry one.
            QCOMPARE(slide.value("photo").toString().isEmpty(), i % 2 == 0);
        }
        // The colours are strings with the alpha value first, so the leading "ff" means opaque.
        QCOMPARE(slides.at(0).toMap().value("gradientStart").toString(), QStringLiteral("#ffddd6f3"));
        QCOMPARE(slides.at(0).toMap().value("gradientEnd").toString(), QStringLiteral("#fffaaca8"));
        QCOMPARE(slides.at(2).toMap().value("gradientStart").toString(), QStringLiteral("#fff77062"));
        QCOMPARE(slides.at(4).toMap().value("gradientEnd").toString(), QStringLiteral("#ffcfc7f8"));
    }

    void callbackErrorAsksForNewLink()
    {
        WelcomeScreenController welcome;
        // The controller is given no installation, yet the dialog is seen by the spy in m_install,
        // and directly after the call, without waiting.
        welcome.showCallbackError();
        QCOMPARE(m_install->dialogs->size(), 1);
        const QVariantMap dialog = m_install->dialogs->first().at(1).toMap();
        QCOMPARE(dialog.value("title").toString(), QStringLiteral("Auth Error"));
        QCOMPARE(dialog.value("message").toString(), QStringLiteral("Please send a new magic link."));
    }

private:
    // Panels hold on to its auth object, so they are locals of the tests and are gone before
    // cleanup() resets this.
    std::unique_ptr<AuthInstallation> m_install;
};

// The tests drive controllers without any window, so a main without a GUI application is enough
// and no display is needed.
QTEST_GUILESS_MAIN(TestAuthWidget)
#include "tst_authwidget.moc"
