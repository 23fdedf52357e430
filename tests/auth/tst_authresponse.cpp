/*
 * Checks how answers, return links and stored texts become sessions or errors, and how a request
 * to the back end is built. The parsing functions return a std::variant, so a test first
 * establishes which alternative it holds and then, where it matters, compares the fields. The
 * current time is handed in as the constant Now, which keeps expiry results independent of the
 * clock. A slot with a _data partner runs once for each row of that table. The tests share nothing
 * but Now, so they can run alone or in any order.
 */
#include "services/AuthRequest.h"
#include "services/AuthResponse.h"

#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

using namespace vellumo;

Q_DECLARE_METATYPE(vellumo::AuthError)

// The authentication back end's answers, read without a network: canned bodies, return addresses and
// persisted session texts.
class TestAuthResponse : public QObject {
    Q_OBJECT

    static constexpr qint64 Now = 1'800'000'000;

private slots:
    // The rows settle where the message comes from: a known JSON field first, then the body as
    // plain text, and the network's own error text when there is no body.
    void errorMessage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");

        QTest::newRow("msg") << 429 << QByteArray(R"({"code":429,"msg":"Email rate limit exceeded"})")
                             << "Email rate limit exceeded";
        QTest::newRow("message") << 400 << QByteArray(R"({"message":"Invalid email"})") << "Invalid email";
        // Both fields are present, and the readable description has to win over the short code.
        QTest::newRow("error_description first")
            << 400 << QByteArray(R"({"error":"invalid_grant","error_description":"Invalid Refresh Token"})")
            << "Invalid Refresh Token";
        QTest::newRow("error only") << 401 << QByteArray(R"({"error":"unauthorized"})") << "unauthorized";
        QTest::newRow("not JSON") << 502 << QByteArray("Bad Gateway") << "Bad Gateway";
        // Status 0 with an empty body stands for a request that got no HTTP answer at all.
        QTest::newRow("no body, no answer") << 0 << QByteArray() << "Connection refused";
    }
    void errorMessage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        // The network text is passed for every row, so the rows with a body also prove that it
        // does not displace the back end's message.
        const AuthError error = AuthResponse::error(status, body, QStringLiteral("Connection refused"));
        QCOMPARE(error.status, status);
        QCOMPARE(error.message, message);
    }

    void tokenAnswerBecomesSession()
    {
        // The line break inside the raw string is part of the body, which is fine because JSON
        // allows white space between members.
        const QByteArray body = R"({"access_token":"a1","token_type":"bearer","expires_in":3600,
            "refresh_token":"r1","user":{"id":"u1","email":"ada@example.com","aud":"authenticated"}})";
        const auto result = AuthResponse::session(body, Now);
        const auto *session = std::get_if<AuthSession>(&result);
        // get_if gives null when the variant holds something else. QVERIFY leaves the test in that
        // case, so the lines below never dereference a null pointer.
        QVERIFY(session);
        QCOMPARE(session->accessToken, QStringLiteral("a1"));
        QCOMPARE(session->refreshToken, QStringLiteral("r1"));
        QCOMPARE(session->expiresAt, Now + 3600); // no expires_at: now + lifetime
        QCOMPARE(session->user.id, QStringLiteral("u1"));
        QCOMPARE(session->user.email, QStringLiteral("ada@example.com"));
    }

    void tokenAnswerWithoutUserIsAnError()
    {
        // Both tokens and the lifetime are there, so the missing user is what turns the answer
        // into an error.
        const auto result =
            AuthResponse::session(R"({"access_token":"a","refresh_token":"r","expires_in":1})", Now);
        QVERIFY(std::holds_alternative<AuthError>(result));
    }

    void returnAddressTokens()
    {
        // The values travel in the fragment, after the #. The token contains a dot, a hyphen and
        // an underscore, which must arrive unchanged.
        const QUrl link(
            QStringLiteral("vellumo://auth-callback#access_token=eyJ.a-b_c&expires_at=1800003600"
                           "&expires_in=3600&refresh_token=r-9&token_type=bearer&type=magiclink"));
        const auto result = AuthResponse::returnTokens(link, Now);
        const auto *tokens = std::get_if<AuthResponse::ReturnTokens>(&result);
        QVERIFY(tokens);
        QCOMPARE(tokens->session.accessToken, QStringLiteral("eyJ.a-b_c"));
        QCOMPARE(tokens->session.refreshToken, QStringLiteral("r-9"));
        QCOMPARE(tokens->session.tokenType, QStringLiteral("bearer"));
        QCOMPARE(tokens->session.expiresIn, 3600);
        QCOMPARE(tokens->session.expiresAt, 1800003600);
        QCOMPARE(tokens->type, QStringLiteral("magiclink"));
    }

    void returnAddressError()
    {
        // The plus signs have to become spaces, which QUrlQuery does not do by itself. The status
        // is read from the text of error_code, and the description is preferred to error.
        const QUrl link(QStringLiteral("vellumo://auth-callback#error=unauthorized_client&error_code=401"
                                       "&error_description=Email+link+is+invalid+or+has+expired"));
        const auto result = AuthResponse::returnTokens(link, Now);
        const auto *error = std::get_if<AuthError>(&result);
        QVERIFY(error);
        QCOMPARE(error->status, 401);
        QCOMPARE(error->message, QStringLiteral("Email link is invalid or has expired"));
    }

    // Each row spoils one required value. A lifetime that is not a number must be refused as well,
    // rather than counted as zero.
    void returnAddressIncomplete_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("no refresh token")
            << "vellumo://auth-callback#access_token=a&expires_in=1&token_type=bearer";
        QTest::newRow("no lifetime")
            << "vellumo://auth-callback#access_token=a&refresh_token=r&token_type=bearer";
        QTest::newRow("lifetime not a number")
            << "vellumo://auth-callback#access_token=a&refresh_token=r&expires_in=soon&token_type=bearer";
    }
    void returnAddressIncomplete()
    {
        QFETCH(QString, link);
        QVERIFY(std::holds_alternative<AuthError>(AuthResponse::returnTokens(QUrl(link), Now)));
    }

    void returnAddressWithNothing()
    {
        // A link without any values is neither a session nor an error, so the result has a third,
        // empty state that callers can tell apart from a failed sign-in.
        const auto result = AuthResponse::returnTokens(QUrl(QStringLiteral("vellumo://auth-callback")), Now);
        QVERIFY(std::holds_alternative<std::monostate>(result));
    }

    // The text written to the settings has the documented shape, and reading it back gives the same
    // session.
    void persistedSessionRoundTrip()
    {
        AuthSession session;
        session.accessToken = QStringLiteral("a1");
        session.refreshToken = QStringLiteral("r1");
        session.tokenType = QStringLiteral("bearer");
        session.expiresIn = 3600;
        session.expiresAt = Now;
        // The record has only three fields, while the checks below expect the full set. The writer
        // therefore has to add the absent keys itself instead of copying the record as it is.
        session.user =
            AuthUser{QStringLiteral("u1"), QStringLiteral("ada@example.com"),
                     QJsonObject{{"id", "u1"}, {"email", "ada@example.com"}, {"role", "authenticated"}}};

        const QString text = session.persistenceText();
        const QJsonObject stored = QJsonDocument::fromJson(text.toUtf8()).object();
        // expiresAt stands beside currentSession at the top level, and is read as a 64-bit integer
        // to avoid a detour through floating point.
        QCOMPARE(stored.value("expiresAt").toInteger(), Now);
        const QJsonObject current = stored.value("currentSession").toObject();
        // Only the presence of a key is checked, so a null value passes; provider_token is never
        // set above. The key is also the failure message, which names the one that is missing.
        for (const char *key :
             {"access_token", "expires_in", "refresh_token", "token_type", "provider_token", "user"})
            QVERIFY2(current.contains(QLatin1String(key)), key);
        const QJsonObject user = current.value("user").toObject();
        for (const char *key :
             {"id", "app_metadata", "user_metadata", "aud", "email", "phone", "created_at", "confirmed_at",
              "email_confirmed_at", "phone_confirmed_at", "last_sign_in_at", "role", "updated_at"})
            QVERIFY2(user.contains(QLatin1String(key)), key);

        const auto restored = AuthResponse::persisted(text);
        const auto *back = std::get_if<AuthSession>(&restored);
        QVERIFY(back);
        QCOMPARE(back->accessToken, session.accessToken);
        QCOMPARE(back->refreshToken, session.refreshToken);
        QCOMPARE(back->expiresAt, session.expiresAt);
        QCOMPARE(back->user.id, session.user.id);
    }

    // A damaged settings text has to come back as an error, whether the JSON is cut short or valid
    // but lacking a required part.
    void persistedSessionBroken_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not JSON") << "{";
        QTest::newRow("no currentSession") << R"({"expiresAt":1})";
        QTest::newRow("no expiresAt") << R"({"currentSession":{"access_token":"a"}})";
    }
    void persistedSessionBroken()
    {
        QFETCH(QString, text);
        QVERIFY(std::holds_alternative<AuthError>(AuthResponse::persisted(text)));
    }

    // The margin is strict: with 10 seconds allowed, a session that ran out exactly 10 seconds ago
    // does not count yet, and one that ran out 11 seconds ago does.
    void expiryMargin_data()
    {
        QTest::addColumn<qint64>("expiresAt");
        QTest::addColumn<bool>("refresh");
        QTest::newRow("valid for an hour") << Now + 3600 << false;
        QTest::newRow("expired 10 s ago") << Now - 10 << false;
        QTest::newRow("expired 11 s ago") << Now - 11 << true;
        QTest::newRow("expired a day ago") << Now - 86400 << true;
    }
    void expiryMargin()
    {
        QFETCH(qint64, expiresAt);
        QFETCH(bool, refresh);
        AuthSession session;
        session.expiresAt = expiresAt;
        QCOMPARE(session.expiredLongerThan(10, Now), refresh);
    }

    // Log lines show where a link points, never what it carries.
    void redaction()
    {
        // The word to hide is in both the query and the fragment, so dropping only one of them
        // would fail.
        const QUrl link(
            QStringLiteral("vellumo://auth-callback?code=secret#access_token=secret&refresh_token=x"));
        const QString shown = AuthResponse::redacted(link);
        QVERIFY(!shown.contains(QStringLiteral("secret")));
        QVERIFY(shown.startsWith(QStringLiteral("vellumo://auth-callback")));
        QVERIFY(shown.contains(QStringLiteral("#<redacted>")));
        // With nothing to hide, the address must come back as it was, without the marker.
        QCOMPARE(AuthResponse::redacted(QUrl(QStringLiteral("vellumo://auth-callback"))),
                 QStringLiteral("vellumo://auth-callback"));
    }

    // Plain http is accepted for this machine only, which is what a local test server needs; over
    // the network the address has to be https. No connection is made, so hosts and ports are
    // arbitrary.
    void baseAddress_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<bool>("usable");
        QTest::newRow("https") << "https://project.example.co" << true;
        QTest::newRow("http to this machine") << "http://127.0.0.1:5555" << true;
        QTest::newRow("http to localhost") << "http://localhost:5555" << true;
        QTest::newRow("http over the network") << "http://project.example.co" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("other scheme") << "ftp://project.example.co" << false;
    }
    void baseAddress()
    {
        QFETCH(QString, configured);
        QFETCH(bool, usable);
        QCOMPARE(AuthRequest::baseAddress(configured).has_value(), usable);
    }

    void otpRequestCarriesReturnAddress()
    {
        // The base address ends in a slash on purpose: the path checked below must still come out
        // with single slashes.
        const AuthRequest call =
            AuthRequest::otp(QUrl(QStringLiteral("https://p.example.co/")), QStringLiteral("k"),
                             QStringLiteral("ada@example.com"), QStringLiteral("vellumo://auth-callback"));
        QCOMPARE(call.verb, QByteArray("POST"));
        QCOMPARE(call.request.url().path(), QStringLiteral("/auth/v1/otp"));
        // The return address is itself a URL inside a query, so it is compared fully decoded;
        // otherwise characters left percent-encoded could make equal addresses differ.
        QCOMPARE(
            QUrlQuery(call.request.url()).queryItemValue(QStringLiteral("redirect_to"), QUrl::FullyDecoded),
            QStringLiteral("vellumo://auth-callback"));
        QCOMPARE(call.request.rawHeader("apikey"), QByteArray("k"));
        QCOMPARE(QJsonDocument::fromJson(call.body).object().value("email").toString(),
                 QStringLiteral("ada@example.com"));
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include below is required because
// the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestAuthResponse)
#include "tst_authresponse.moc"
