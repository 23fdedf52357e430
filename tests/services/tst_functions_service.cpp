/*
 * Drives FunctionsService against a fake server and checks both the requests it sends and the
 * results it hands back. A test sets the server's answer, puts the server's address in
 * VELLUMO_FUNCTIONS_URL, then starts a call and spins the event loop until the callback has stored
 * a result. A result is a variant: the parsed ConfigRoot on success, or a text that says at which
 * stage the fetch failed. The environment variable is state of the whole process, so it is cleared
 * after each test function.
 */
#include "ConfigFixtures.h"
#include "FakeFunctionsServer.h"
#include "LogCapture.h"

#include "services/FunctionsService.h"

#include <QStandardPaths>
#include <QTest>

using namespace vellumo;
using testsupport::LogCapture;

namespace {

// Values that must never reach a log line.
const QStringList secretValues{"ACCESS-KEY-VALUE", "SECRET-KEY-VALUE",      "PUBLIC-CLIENT-KEY",
                               "SITE-KEY-VALUE",   "https://dsn.example/1", "id-token-123"};

// Builds a success answer. The template travels as a JSON text inside a string and not as a nested
// object, so it is encoded twice: {"data": "{\"parameters\": ...}"}. The service therefore has to
// parse twice, and the failure rows below break each of the two parses.
QByteArray wrapped(const QString &wrapper, const QJsonObject &root)
{
    return QJsonDocument(QJsonObject{{wrapper, fixtures::text(root)}}).toJson(QJsonDocument::Compact);
}

// Gives an empty string when the result holds a ConfigRoot, because get_if then returns null. This
// makes it usable as the message of a check whatever the result holds.
QString failureOf(const FunctionsService::RemoteConfigResult &result)
{
    const QString *failure = std::get_if<QString>(&result);
    return failure ? *failure : QString();
}

} // namespace

class TstFunctionsService : public QObject {
    Q_OBJECT

private slots:
    // Test mode points QStandardPaths at separate test locations, so a run does not touch the
    // user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs after each data row as well as after each plain test, also when a check failed. Without
    // it the next test could inherit the address of a server that is already gone.
    void cleanup() { qunsetenv("VELLUMO_FUNCTIONS_URL"); }
    void remoteConfig_data();
    void remoteConfig();
    void bearerOnlyWhenSignedIn();
    void failures_data();
    void failures();
    void notFoundCodeAndMessage();
    void serverThatNeverAnswers();
    void noAddressFailsAtOnce();

private:
    // Runs getRemoteConfig against server and waits for its result.
    FunctionsService::RemoteConfigResult fetch(FunctionsService &service);
};

// The QTRY macro leaves its enclosing function with a bare return when it times out, which would
// not compile in a function that returns a value. The lambda gives it a void function to leave.
// After a timeout fetch carries on and returns the text "no result", which callers see as a
// failure.
FunctionsService::RemoteConfigResult TstFunctionsService::fetch(FunctionsService &service)
{
    std::optional<FunctionsService::RemoteConfigResult> result;
    service.getRemoteConfig([&result](const FunctionsService::RemoteConfigResult &r) { result = r; });
    [&] { QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 20000); }();
    return result.value_or(QStringLiteral("no result"));
}

void TstFunctionsService::remoteConfig_data()
{
    QTest::addColumn<QString>("wrapper");
    QTest::newRow("data") << "data";
    QTest::newRow("result") << "result";
}

void TstFunctionsService::remoteConfig()
{
    QFETCH(QString, wrapper);
    FakeFunctionsServer server;
    QVERIFY(server.listening());
    server.respond(200, wrapped(wrapper, fixtures::root()));
    qputenv("VELLUMO_FUNCTIONS_URL", server.address().toUtf8());
    LogCapture log;

    FunctionsService service;
    const FunctionsService::RemoteConfigResult result = fetch(service);
    QVERIFY2(std::holds_alternative<ConfigRoot>(result), qPrintable(failureOf(result)));
    const ConfigRoot &root = std::get<ConfigRoot>(result);
    QCOMPARE(root.etag, "etag-7");
    // The parameter's value is itself a JSON text, so it is compared as text and not as an object.
    QCOMPARE(root.parameters.appConfig.defaultValue.value, fixtures::text(fixtures::app()));
    QCOMPARE(root.conditions.size(), 1);

    QCOMPARE(server.requests().size(), 1);
    const FakeFunctionsServer::Request &request = server.requests().first();
    QCOMPARE(request.method, "POST");
    QCOMPARE(request.path, "/getRemoteConfig");
    QCOMPARE(request.header("Content-Type"), "application/json");
    // The body is compared after parsing, so spacing does not matter. A call without an argument
    // still has to send the "data" member, holding null.
    QCOMPARE(QJsonDocument::fromJson(request.body).object(), QJsonObject({{"data", QJsonValue::Null}}));
    QVERIFY(!request.hasHeader("Authorization"));

    QVERIFY(log.has("FunctionsService: fetching..."));
    // lineContainingAny gives back the offending line, so comparing it with an empty string shows
    // that line in the test output when the check fails.
    QCOMPARE(log.lineContainingAny(secretValues), QString());
}

void TstFunctionsService::bearerOnlyWhenSignedIn()
{
    FakeFunctionsServer server;
    server.respond(200, wrapped("data", fixtures::root()));
    qputenv("VELLUMO_FUNCTIONS_URL", server.address().toUtf8());
    LogCapture log;

    FunctionsService service;
    QString token = "id-token-123";
    // The provider reads token by reference, so clearing the variable below changes what the next
    // request gets. The service has to ask again for each request: a token kept from the first
    // call would fail the last check.
    service.setTokenProvider([&token] { return token; });
    QVERIFY(std::holds_alternative<ConfigRoot>(fetch(service)));
    token.clear(); // signed out
    QVERIFY(std::holds_alternative<ConfigRoot>(fetch(service)));

    QCOMPARE(server.requests().size(), 2);
    QCOMPARE(server.requests().at(0).header("Authorization"), "Bearer id-token-123");
    // An empty token must leave the header out altogether, not send "Bearer " with nothing behind
    // it.
    QVERIFY(!server.requests().at(1).hasHeader("Authorization"));
    QCOMPARE(log.lineContainingAny(secretValues), QString());
}

// The failure column holds the start of the expected text. Its first words tell the stages apart:
// fetching (the call failed), decoding (the result is not a usable JSON text) and reading (the
// template has the wrong shape).
void TstFunctionsService::failures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure");
    QTest::newRow("404 NOT_FOUND") << 404
                                   << QByteArray(R"({"error": {"status": "NOT_FOUND", "message": "x"}})")
                                   << "error fetching remote config: not-found: x";
    // With no error object to read, the code comes from the HTTP status: 500 gives internal, while
    // 418 further down has no code of its own and gives unknown.
    QTest::newRow("500 without a body") << 500 << QByteArray() << "error fetching remote config: internal";
    QTest::newRow("body that is not JSON")
        << 200 << QByteArray("<html>oops</html>") << "error fetching remote config: internal";
    // The error object is present but its status is no known code. The answer is then internal,
    // and the message "x" is not passed on.
    QTest::newRow("status text that is not canonical")
        << 400 << QByteArray(R"({"error": {"status": "TEAPOT", "message": "x"}})")
        << "error fetching remote config: internal";
    QTest::newRow("empty body") << 200 << QByteArray() << "error fetching remote config: internal";
    QTest::newRow("unknown status") << 418 << QByteArray("{}") << "error fetching remote config: unknown";
    // The call itself succeeds here, so the text carries no error code. A result of false is
    // treated as the function reporting its own failure.
    QTest::newRow("result false") << 200 << QByteArray(R"({"result": false})")
                                  << "failed to fetch remote config";
    QTest::newRow("result that is not a JSON text")
        << 200 << QByteArray(R"({"data": 42})")
        << "error decoding remote config: the result is not a JSON text";
    // The outer JSON is fine and the result is a string, so only the second parse, of "{oops",
    // fails.
    QTest::newRow("template that is not JSON")
        << 200 << QByteArray(R"({"data": "{oops"})") << "error decoding remote config: not JSON";
    QTest::newRow("template without parameters")
        << 200 << wrapped("data", fixtures::with(fixtures::root(), "parameters", QJsonValue::Undefined))
        << "error reading remote config: \"template.parameters\" is missing";
}

void TstFunctionsService::failures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    FakeFunctionsServer server;
    server.respond(status, body);
    qputenv("VELLUMO_FUNCTIONS_URL", server.address().toUtf8());

    FunctionsService service;
    const FunctionsService::RemoteConfigResult result = fetch(service);
    QVERIFY(std::holds_alternative<QString>(result));
    // Only the start is compared, which leaves room for further detail after the expected text.
    QVERIFY2(failureOf(result).startsWith(failure), qPrintable(failureOf(result)));
}

// Uses call() directly to see the parts that getRemoteConfig joins into one text. NOT_FOUND
// becomes not-found, and details, sent as a string of JSON text, comes back parsed as an object.
void TstFunctionsService::notFoundCodeAndMessage()
{
    FakeFunctionsServer server;
    server.respond(404,
                   R"({"error": {"status": "NOT_FOUND", "message": "x", "details": "{\"why\": \"gone\"}"}})");
    qputenv("VELLUMO_FUNCTIONS_URL", server.address().toUtf8());

    FunctionsService service;
    std::optional<CallableResult> result;
    service.call("getRemoteConfig", QJsonValue::Null, [&result](const CallableResult &r) { result = r; });
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 20000);
    QVERIFY(std::holds_alternative<CallableError>(*result));
    const CallableError &error = std::get<CallableError>(*result);
    QCOMPARE(error.code, "not-found");
    QCOMPARE(error.message, "x");
    QCOMPARE(error.details, QJsonValue(QJsonObject{{"why", "gone"}}));
}

void TstFunctionsService::serverThatNeverAnswers()
{
    FakeFunctionsServer server;
    server.silent();
    qputenv("VELLUMO_FUNCTIONS_URL", server.address().toUtf8());

    FunctionsService service;
    // The default has to be read before it is shortened. The wait below ends after 20 s, well
    // under the default of 60 s, so an answer in time also shows that the 200 ms setting took
    // effect.
    QCOMPARE(service.timeout(), std::chrono::milliseconds(60000));
    service.setTimeout(std::chrono::milliseconds(200));
    std::optional<CallableResult> result;
    service.call("getRemoteConfig", QJsonValue::Null, [&result](const CallableResult &r) { result = r; });
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 20000);
    QVERIFY(std::holds_alternative<CallableError>(*result));
    QCOMPARE(std::get<CallableError>(*result).code, "deadline-exceeded");

    // The shortened timeout stays in force for later calls on the same service. The whole text is
    // compared here, so nothing may follow the code.
    const FunctionsService::RemoteConfigResult config = fetch(service);
    QCOMPARE(failureOf(config), "error fetching remote config: deadline-exceeded");
}

void TstFunctionsService::noAddressFailsAtOnce()
{
    // Clears a value that may come from the environment the test was started in; cleanup() only
    // runs after a test.
    qunsetenv("VELLUMO_FUNCTIONS_URL");
    FunctionsService service;
    std::optional<FunctionsService::RemoteConfigResult> result;
    service.getRemoteConfig([&result](const FunctionsService::RemoteConfigResult &r) { result = r; });
    // Answered before the call returns: start-up has nothing to wait for.
    QVERIFY(result.has_value());
    QCOMPARE(failureOf(*result),
             "error fetching remote config: failed-precondition: no functions address configured");
}

QTEST_GUILESS_MAIN(TstFunctionsService)
#include "tst_functions_service.moc"
