/*
 * Checks how an HTTP status and body become either a JSON value or an error with code, message and
 * details, and how the matching request and its address are built. It calls the parsing and
 * building functions directly, so no server is involved. Each function ending in _data fills a
 * table, and Qt Test then runs the function of the same name once per row. The column names and
 * types in the two must agree, since QFETCH looks them up by name at run time.
 */
#include "services/CallableRequest.h"
#include "services/CallableResponse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace vellumo;

class TstCallableResponse : public QObject {
    Q_OBJECT

private slots:
    void success_data();
    void success();
    void failure_data();
    void failure();
    void statusTable_data();
    void statusTable();
    void canonicalNames();
    void requestFormat();
    void functionUrl_data();
    void functionUrl();
};

// Rows where the call succeeds. The value is taken from "data", or from "result" when "data" is
// absent.
void TstCallableResponse::success_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QJsonValue>("expected");
    QTest::newRow("data") << 200 << QByteArray(R"({"data": "abc"})") << QJsonValue("abc");
    QTest::newRow("result when data is absent")
        << 200 << QByteArray(R"({"result": "abc"})") << QJsonValue("abc");
    QTest::newRow("data wins over result")
        << 200 << QByteArray(R"({"data": 1, "result": 2})") << QJsonValue(1);
    // A null or false value still counts as present, so the choice must test for the key and not
    // for the truth of its value.
    QTest::newRow("data null") << 200 << QByteArray(R"({"data": null})") << QJsonValue(QJsonValue::Null);
    QTest::newRow("data false") << 200 << QByteArray(R"({"data": false})") << QJsonValue(false);
    // Success isn't limited to 200: a 204 that carries a body is parsed in the same way.
    QTest::newRow("any 2xx status") << 204 << QByteArray(R"({"result": {"a": 1}})")
                                    << QJsonValue(QJsonObject{{"a", 1}});
}

void TstCallableResponse::success()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QJsonValue, expected);
    const CallableResult result = CallableResponse::parse(status, body);
    // The variant is checked first because std::get throws when the other alternative is held; a
    // failed QVERIFY leaves the function before that.
    QVERIFY(std::holds_alternative<QJsonValue>(result));
    QCOMPARE(std::get<QJsonValue>(result), expected);
}

// Rows where the call fails. The code comes from the canonical status in the body, or else from
// the HTTP status. The message is the body's message, then the status text, then the code.
void TstCallableResponse::failure_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QJsonValue>("details");

    // Undefined stands for details that are absent, which differs from details sent as null.
    const QJsonValue none(QJsonValue::Undefined);
    // A 2xx status alone isn't success. An empty body reads as {}, which has neither "data" nor
    // "result", so the outcome is "internal" both as code and as message.
    QTest::newRow("empty success body reads as {}") << 200 << QByteArray() << "internal"
                                                    << "internal" << none;
    QTest::newRow("success without data or result") << 200 << QByteArray(R"({"other": 1})") << "internal"
                                                    << "internal" << none;
    QTest::newRow("undecodable success body") << 200 << QByteArray("<html>") << "internal"
                                              << "internal" << none;
    QTest::newRow("success body not an object") << 200 << QByteArray("[1]") << "internal"
                                                << "internal" << none;
    QTest::newRow("404 with canonical status and message")
        << 404 << QByteArray(R"({"error": {"status": "NOT_FOUND", "message": "x"}})") << "not-found"
        << "x" << none;
    QTest::newRow("status text without message becomes the message")
        << 400 << QByteArray(R"({"error": {"status": "FAILED_PRECONDITION"}})") << "failed-precondition"
        << "FAILED_PRECONDITION" << none;
    // A 500 alone would give "internal", but ALREADY_EXISTS in the body decides the code.
    QTest::newRow("body status wins over the HTTP status")
        << 500 << QByteArray(R"({"error": {"status": "ALREADY_EXISTS", "message": "dup"}})")
        << "already-exists"
        << "dup" << none;
    // An unknown status text discards everything else: the code is neither the "not-found" of the
    // 404, nor is the message "x" kept.
    QTest::newRow("non-canonical status")
        << 404 << QByteArray(R"({"error": {"status": "GONE", "message": "x"}})") << "internal"
        << "internal" << none;
    // The match is case-sensitive. If "not_found" were accepted, the result would be "not-found"
    // instead of "internal".
    QTest::newRow("lower-case status is not canonical")
        << 404 << QByteArray(R"({"error": {"status": "not_found"}})") << "internal"
        << "internal" << none;
    QTest::newRow("missing status keeps the HTTP code, message from body")
        << 403 << QByteArray(R"({"error": {"message": "no"}})") << "permission-denied"
        << "no" << none;
    // A status that isn't text counts as missing, unlike an unknown text, so 429 still gives
    // "resource-exhausted".
    QTest::newRow("non-text status keeps the HTTP code")
        << 429 << QByteArray(R"({"error": {"status": 7}})") << "resource-exhausted"
        << "resource-exhausted" << none;
    QTest::newRow("non-text message is ignored")
        << 404 << QByteArray(R"({"error": {"status": "NOT_FOUND", "message": 3}})") << "not-found"
        << "NOT_FOUND" << none;
    QTest::newRow("500 without a body") << 500 << QByteArray() << "internal"
                                        << "internal" << none;
    QTest::newRow("error body that is not JSON") << 503 << QByteArray("Service Unavailable") << "unavailable"
                                                 << "unavailable" << none;
    QTest::newRow("error that is not an object")
        << 401 << QByteArray(R"({"error": "denied"})") << "unauthenticated"
        << "unauthenticated" << none;
    QTest::newRow("details as given")
        << 400 << QByteArray(R"({"error": {"status": "INVALID_ARGUMENT", "details": {"f": 1}}})")
        << "invalid-argument"
        << "INVALID_ARGUMENT" << QJsonValue(QJsonObject{{"f", 1}});
    // Details may arrive as JSON in a string. The text "[1, 2]" becomes an array of two numbers,
    // while text that doesn't parse stays a string, as in the next row.
    QTest::newRow("details decoded from a JSON text")
        << 400 << QByteArray(R"({"error": {"status": "INVALID_ARGUMENT", "details": "[1, 2]"}})")
        << "invalid-argument"
        << "INVALID_ARGUMENT" << QJsonValue(QJsonArray{1, 2});
    QTest::newRow("details text that is not JSON")
        << 400 << QByteArray(R"({"error": {"status": "INVALID_ARGUMENT", "details": "plain"}})")
        << "invalid-argument"
        << "INVALID_ARGUMENT" << QJsonValue("plain");
    // Status 0 means that no HTTP answer came, and it is reported as "internal".
    QTest::newRow("no response at all") << 0 << QByteArray() << "internal"
                                        << "internal" << none;
}

void TstCallableResponse::failure()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QJsonValue, details);
    const CallableResult result = CallableResponse::parse(status, body);
    QVERIFY(std::holds_alternative<CallableError>(result));
    const CallableError &error = std::get<CallableError>(result);
    QCOMPARE(error.code, code);
    QCOMPARE(error.message, message);
    // Comparing the JSON values also tells Undefined from null, so a parser that filled in null
    // for absent details would fail here.
    QCOMPARE(error.details, details);
}

void TstCallableResponse::statusTable_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    // Statuses without an entry of their own fall to "unknown", as 502 does between 501 and 503. A
    // bare 409 gives "aborted"; "already-exists" needs the body to say so.
    const QList<QPair<int, QString>> table{
        {400, "invalid-argument"}, {401, "unauthenticated"}, {403, "permission-denied"},
        {404, "not-found"},        {409, "aborted"},         {429, "resource-exhausted"},
        {499, "cancelled"},        {500, "internal"},        {0, "internal"},
        {501, "unimplemented"},    {503, "unavailable"},     {504, "deadline-exceeded"},
        {502, "unknown"},          {418, "unknown"},         {302, "unknown"},
    };
    // addRow formats its name, so each row is reported by its status number.
    for (const auto &[status, code] : table)
        QTest::addRow("%d", status) << status << code;
}

void TstCallableResponse::statusTable()
{
    QFETCH(int, status);
    QFETCH(QString, code);
    QCOMPARE(CallableResponse::codeForHttpStatus(status), code);
    // Without an error object the message is the code and there are no details.
    const CallableResult result = CallableResponse::parse(status, "{}");
    // The body {} has no error object and none of these statuses is 2xx, so each one must end as
    // an error, the redirect 302 included.
    QVERIFY(std::holds_alternative<CallableError>(result));
    // The parentheses keep the macro from splitting the braced initializer at its commas.
    QCOMPARE(std::get<CallableError>(result), (CallableError{code, code, QJsonValue::Undefined}));
}

void TstCallableResponse::canonicalNames()
{
    const QStringList names{"OK",
                            "CANCELLED",
                            "UNKNOWN",
                            "INVALID_ARGUMENT",
                            "DEADLINE_EXCEEDED",
                            "NOT_FOUND",
                            "ALREADY_EXISTS",
                            "PERMISSION_DENIED",
                            "UNAUTHENTICATED",
                            "RESOURCE_EXHAUSTED",
                            "FAILED_PRECONDITION",
                            "ABORTED",
                            "OUT_OF_RANGE",
                            "UNIMPLEMENTED",
                            "INTERNAL",
                            "UNAVAILABLE",
                            "DATA_LOSS"};
    // The count catches a name dropped from the list, which the loop alone would not notice.
    QCOMPARE(names.size(), 17);
    // The expected code follows from the name: DEADLINE_EXCEEDED becomes "deadline-exceeded".
    // toLower() returns a new string, so the replacement leaves the list untouched.
    for (const QString &name : names)
        QCOMPARE(CallableResponse::codeForStatusName(name), name.toLower().replace('_', '-'));
    // A name outside the list gives an empty string, which is how a caller can recognize a
    // non-canonical status. The space instead of the underscore is enough to miss.
    QCOMPARE(CallableResponse::codeForStatusName("NOT FOUND"), QString());
    QCOMPARE(CallableResponse::codeForStatusName(""), QString());
    QCOMPARE(CallableResponse::deadlineExceeded().code, "deadline-exceeded");
}

void TstCallableResponse::requestFormat()
{
    // The argument is sent as an explicit null under "data", with no whitespace, since the bytes
    // are compared exactly.
    QCOMPARE(CallableRequest::body(), QByteArray(R"({"data":null})"));

    const QUrl url("https://us-central1-demo.cloudfunctions.net/getRemoteConfig");
    const QNetworkRequest signedOut = CallableRequest::build(url, QString());
    QCOMPARE(signedOut.url(), url);
    QCOMPARE(signedOut.header(QNetworkRequest::ContentTypeHeader).toString(), "application/json");
    // An empty token must leave the header out altogether, not send "Bearer " with nothing after
    // it.
    QVERIFY(!signedOut.hasRawHeader("Authorization"));

    const QNetworkRequest signedIn = CallableRequest::build(url, "token-1");
    QCOMPARE(signedIn.rawHeader("Authorization"), QByteArray("Bearer token-1"));
}

// An empty expected value marks a base address that must be refused. Plain http passes for the
// loopback address only, and a trailing slash must not produce a double one.
void TstCallableResponse::functionUrl_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");
    QTest::newRow("https") << "https://us-central1-demo.cloudfunctions.net"
                           << "https://us-central1-demo.cloudfunctions.net/getRemoteConfig";
    QTest::newRow("trailing slash") << "https://us-central1-demo.cloudfunctions.net/"
                                    << "https://us-central1-demo.cloudfunctions.net/getRemoteConfig";
    QTest::newRow("loopback over http") << "http://127.0.0.1:8080"
                                        << "http://127.0.0.1:8080/getRemoteConfig";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("plain http to another machine") << "http://example.com"
                                                   << "";
    QTest::newRow("not an address") << "nonsense"
                                    << "";
}

void TstCallableResponse::functionUrl()
{
    QFETCH(QString, base);
    QFETCH(QString, expected);
    QString error;
    const std::optional<QUrl> url = CallableRequest::functionUrl(base, "getRemoteConfig", &error);
    if (expected.isEmpty()) {
        QVERIFY(!url);
        // A refusal has to come with a reason, so that the caller has something to report.
        QVERIFY(!error.isEmpty());
    } else {
        // The optional is tested before it is dereferenced, and the reason is printed if it is
        // empty.
        QVERIFY2(url, qPrintable(error));
        QCOMPARE(url->toString(), expected);
    }
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstCallableResponse)
#include "tst_callable_response.moc"
