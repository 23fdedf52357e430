#include "FakeErrorTracker.h"
#include "LogCapture.h"
#include "TelemetryInstallation.h"

#include "platform/FatalSignalHandler.h"
#include "platform/StackTrace.h"
#include "services/CrashlyticsService.h"
#include "services/ErrorReport.h"
#include "services/ErrorReportClient.h"
#include "services/ReportScrubber.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

using namespace vellumo;
using P = PlatformInfo::Platform;

namespace {

const QString Release = QStringLiteral("vellumo@1.2.3+4");

struct Envelope {
    QJsonObject header;
    QJsonObject itemHeader;
    QByteArray payloadBytes;
    QJsonObject event;
};

// Splits an envelope into its three lines; the item header's length must be the payload's byte count.
Envelope parseEnvelope(const QByteArray &body)
{
    Envelope envelope;
    const qsizetype first = body.indexOf('\n');
    const qsizetype second = body.indexOf('\n', first + 1);
    envelope.header = QJsonDocument::fromJson(body.left(first)).object();
    envelope.itemHeader = QJsonDocument::fromJson(body.mid(first + 1, second - first - 1)).object();
    envelope.payloadBytes = body.mid(second + 1);
    if (envelope.payloadBytes.endsWith('\n'))
        envelope.payloadBytes.chop(1);
    envelope.event = QJsonDocument::fromJson(envelope.payloadBytes).object();
    return envelope;
}

struct RecordingReporter : CrashlyticsService::CrashReporter {
    QStringList *errors;
    explicit RecordingReporter(QStringList *list)
        : errors(list)
    {
    }
    void recordError(const CrashlyticsService::ErrorDetails &details) override
    {
        errors->append(details.error);
    }
};

} // namespace

// Error reports: the envelope our client sends, the authentication header, the "crash-reporting" switch
// read for every report, no address, the ignored patterns, the scrubbing of secrets, a service that does
// not answer, and a crash in a child process whose report the next start sends and deletes.
class TstErrorReports : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_install = std::make_unique<TelemetryInstallation>(P::Linux);
        m_log = std::make_unique<testsupport::LogCapture>();
        CrashlyticsService::initClient(m_server.dsn(), Release, QStringLiteral("production"));
        CrashlyticsService::setIgnoredPatterns({});
        CrashlyticsService::setUserIdSource([] { return QString(); });
        m_server.clear();
        m_server.respond(200);
    }
    void cleanup()
    {
        m_log.reset();
        m_install.reset();
        CrashlyticsService::setCrashReporter(nullptr);
    }

    void dsn_data()
    {
        QTest::addColumn<QString>("dsn");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("address");
        QTest::newRow("hosted") << "https://abc123@o1.ingest.example.io/42" << true
                                << "https://o1.ingest.example.io/api/42/envelope/";
        QTest::newRow("port and path") << "http://abc123@127.0.0.1:9000/tracker/7" << true
                                       << "http://127.0.0.1:9000/tracker/api/7/envelope/";
        QTest::newRow("old secret part")
            << "https://abc123:secret@example.io/42" << true << "https://example.io/api/42/envelope/";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("no key") << "https://example.io/42" << false << "";
        QTest::newRow("no project") << "https://abc123@example.io/" << false << "";
        QTest::newRow("not web") << "ftp://abc123@example.io/42" << false << "";
    }
    void dsn()
    {
        QFETCH(QString, dsn);
        QFETCH(bool, valid);
        QFETCH(QString, address);
        const auto parsed = ErrorTrackingDsn::parse(dsn);
        QCOMPARE(parsed.has_value(), valid);
        if (!valid)
            return;
        QCOMPARE(parsed->envelopeAddress(), address);
        QCOMPARE(parsed->authHeader(QStringLiteral("vellumo/1")),
                 QByteArray("Sentry sentry_version=7, sentry_client=vellumo/1, sentry_key=abc123"));
    }

    // A report with reporting on: one envelope with the key in the header only, and every field of the
    // event.
    void reportWithReportingOn()
    {
        CrashlyticsService::setUserIdSource([] { return QStringLiteral("user-7"); });
        CrashlyticsService::addBreadcrumb(QStringLiteral("/"), QStringLiteral("/settings"));
        CrashlyticsService::ErrorDetails details;
        details.error = QStringLiteral("boom: the canvas lost its image\nsecond line");
        details.stack = QStringLiteral("inner()\nmiddle()\nouter()");
        details.type = QStringLiteral("std::runtime_error");
        CrashlyticsService::recordStatic(details);

        QTRY_COMPARE(m_server.requestsTo(QStringLiteral("envelope"), "POST").size(), 1);
        const auto request = m_server.requests().first();
        QCOMPARE(request.path, QStringLiteral("/api/42/envelope/"));
        QCOMPARE(request.header("X-Sentry-Auth"),
                 QByteArray("Sentry sentry_version=7, sentry_client=vellumo/1.2.3+4, sentry_key=publickey"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-sentry-envelope"));
        QVERIFY(!request.body.contains("publickey"));

        const Envelope envelope = parseEnvelope(request.body);
        QCOMPARE(envelope.itemHeader.value("type").toString(), QStringLiteral("event"));
        QCOMPARE(envelope.itemHeader.value("length").toInt(), envelope.payloadBytes.size());
        const QString id = envelope.header.value("event_id").toString();
        QCOMPARE(id.size(), 32);
        QCOMPARE(envelope.event.value("event_id").toString(), id);
        QVERIFY(
            QDateTime::fromString(envelope.header.value("sent_at").toString(), Qt::ISODateWithMs).isValid());

        const QJsonObject event = envelope.event;
        QCOMPARE(event.value("level").toString(), QStringLiteral("error"));
        QCOMPARE(event.value("message").toObject().value("formatted").toString(), details.error);
        QCOMPARE(event.value("release").toString(), Release);
        QCOMPARE(event.value("environment").toString(), QStringLiteral("production"));
        QCOMPARE(event.value("platform").toString(), QStringLiteral("native"));
        QCOMPARE(event.value("contexts").toObject().value("os").toObject().value("name").toString(),
                 QStringLiteral("Linux"));
        QCOMPARE(event.value("user").toObject().value("id").toString(), QStringLiteral("user-7"));
        const QJsonObject exception =
            event.value("exception").toObject().value("values").toArray().first().toObject();
        QCOMPARE(exception.value("type").toString(), QStringLiteral("std::runtime_error"));
        QCOMPARE(exception.value("value").toString(), QStringLiteral("boom: the canvas lost its image"));
        const QJsonArray frames = exception.value("stacktrace").toObject().value("frames").toArray();
        QCOMPARE(frames.size(), 3);
        // Oldest call first.
        QCOMPARE(frames.first().toObject().value("function").toString(), QStringLiteral("outer()"));
        QCOMPARE(frames.last().toObject().value("function").toString(), QStringLiteral("inner()"));
        const QJsonObject crumb =
            event.value("breadcrumbs").toObject().value("values").toArray().last().toObject();
        QCOMPARE(crumb.value("category").toString(), QStringLiteral("navigation"));
        QCOMPARE(crumb.value("data").toObject().value("to").toString(), QStringLiteral("/settings"));
        QTRY_VERIFY(m_log->has(QStringLiteral("ErrorReportClient: report accepted")));
        QCOMPARE(m_log->lineContainingAny({"publickey"}), QString());
    }

    // The switch is read for every report: off, nothing; on again, the next one goes.
    void noReportWithReportingOff()
    {
        m_install->persistence()->crashReporting().setVal(false);
        CrashlyticsService::recordStatic({QStringLiteral("first"), {}, {}, QStringLiteral("error"), {}});
        QTest::qWait(300);
        QVERIFY(m_server.requests().isEmpty());
        m_install->persistence()->crashReporting().setVal(true);
        CrashlyticsService::recordStatic({QStringLiteral("second"), {}, {}, QStringLiteral("error"), {}});
        QTRY_COMPARE(m_server.requests().size(), 1);
        QCOMPARE(parseEnvelope(m_server.requests().first().body)
                     .event.value("message")
                     .toObject()
                     .value("formatted")
                     .toString(),
                 QStringLiteral("second"));
    }

    // No address: one log line when the client starts, then nothing at all.
    void nothingWithEmptyDsn()
    {
        m_log->clear();
        CrashlyticsService::initClient(QString(), Release, QStringLiteral("production"));
        QCOMPARE(m_log->lines().size(), 1);
        QVERIFY(m_log->has(QStringLiteral(
            "CrashlyticsService: no error-tracking address configured; error reports are dropped")));
        QVERIFY(!CrashlyticsService::client()->send(ErrorReport{}));
        CrashlyticsService::recordStatic({QStringLiteral("lost"), {}, {}, QStringLiteral("error"), {}});
        QTest::qWait(300);
        QVERIFY(m_server.requests().isEmpty());
        QCOMPARE(m_log->lines().size(), 1);
    }

    void ignoredPatterns()
    {
        CrashlyticsService::setIgnoredPatterns({QStringLiteral("ResizeObserver loop")});
        CrashlyticsService::recordStatic(
            {QStringLiteral("ResizeObserver loop limit exceeded"), {}, {}, QStringLiteral("error"), {}});
        QVERIFY(
            m_log->has(QStringLiteral("CrashlyticsService: FILTERED: ResizeObserver loop limit exceeded")));
        CrashlyticsService::recordStatic(
            {QStringLiteral("a real error"), {}, {}, QStringLiteral("error"), {}});
        QTRY_COMPARE(m_server.requests().size(), 1);
        QTest::qWait(200);
        QCOMPARE(m_server.requests().size(), 1);
        QVERIFY(m_server.requests().first().body.contains("a real error"));
    }

    // Secrets never reach the service or the log.
    void scrubbing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("scrubbed");
        QTest::newRow("e-mail") << "no user ada@example.com here"
                                << "no user [email] here";
        QTest::newRow("web token") << "token eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl end"
                                   << "token [token] end";
        QTest::newRow("bearer") << "Authorization: Bearer abc.def-123"
                                << "Authorization: Bearer [token]";
        QTest::newRow("query parameters") << "GET /x?apikey=k123&access_token=t456&page=2"
                                          << "GET /x?apikey=[redacted]&access_token=[redacted]&page=2";
        QTest::newRow("link fragment") << "open vellumo://auth-callback#access_token=abc&type=magiclink"
                                       << "open vellumo://auth-callback#[redacted]";
        QTest::newRow("address with key") << "post to https://publickey@host.example/42 failed"
                                          << "post to https://[redacted]@host.example/42 failed";
        QTest::newRow("plain text stays") << "index 4 out of range 3"
                                          << "index 4 out of range 3";
    }
    void scrubbing()
    {
        QFETCH(QString, text);
        QFETCH(QString, scrubbed);
        QCOMPARE(ReportScrubber::scrub(text), scrubbed);
    }

    void reportAndLogHoldNoSecrets()
    {
        CrashlyticsService::setIgnoredPatterns({QStringLiteral("never")});
        CrashlyticsService::ErrorDetails details;
        details.error = QStringLiteral("sign-in failed for ada@example.com with refresh_token=r-secret");
        details.stack = QStringLiteral("at session(eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln)");
        CrashlyticsService::recordStatic(details);
        CrashlyticsService service;
        service.recordInterfaceError(QStringLiteral("binding failed for ada@example.com"),
                                     QStringLiteral("qrc:/qt/qml/Vellumo/X.qml"), 12, 5);
        QTRY_COMPARE(m_server.requests().size(), 2);
        for (const auto &request : m_server.requests()) {
            QVERIFY(!request.body.contains("ada@example.com"));
            QVERIFY(!request.body.contains("r-secret"));
            QVERIFY(!request.body.contains("eyJhbGci"));
        }
        QCOMPARE(m_log->lineContainingAny({"ada@example.com", "r-secret", "eyJhbGci", "publickey"}),
                 QString());
        // The interface error's place is its frame.
        const QJsonObject frame = parseEnvelope(m_server.requests().last().body)
                                      .event.value("exception")
                                      .toObject()
                                      .value("values")
                                      .toArray()
                                      .first()
                                      .toObject()
                                      .value("stacktrace")
                                      .toObject()
                                      .value("frames")
                                      .toArray()
                                      .first()
                                      .toObject();
        QCOMPARE(frame.value("filename").toString(), QStringLiteral("qrc:/qt/qml/Vellumo/X.qml"));
        QCOMPARE(frame.value("lineno").toInt(), 12);
        QCOMPARE(frame.value("colno").toInt(), 5);
    }

    // A service that does not answer, or refuses the connection, holds up nothing on this thread: the
    // requests run on the client's own thread while this thread's timers keep running.
    void unreachableServiceDoesNotBlock()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        ErrorReportClient refused(QStringLiteral("http://publickey@127.0.0.1:%1/42").arg(port));
        QVERIFY(refused.networkThread() != QThread::currentThread());
        QVERIFY(refused.networkThread()->isRunning());
        bool done = false;
        bool accepted = true;
        QVERIFY(refused.send(
            CrashlyticsService::reportFor({QStringLiteral("x"), {}, {}, QStringLiteral("error"), {}}),
            [&](bool ok, int) {
                done = true;
                accepted = ok;
            }));
        QVERIFY(!done); // send returned before the attempt ended
        QTRY_VERIFY(done);
        QVERIFY(!accepted);

        FakeErrorTracker silentService;
        silentService.silent();
        ErrorReportClient hanging(silentService.dsn());
        hanging.setTimeout(3000);
        bool answered = false;
        hanging.send(
            CrashlyticsService::reportFor({QStringLiteral("y"), {}, {}, QStringLiteral("error"), {}}),
            [&](bool, int) { answered = true; });
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
        timer.start(20);
        QTRY_VERIFY(ticks >= 10);
        QVERIFY(!answered); // still waiting for the silent service, and this thread went on
        QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    }

    // Elsewhere the platform's crash reporter gets the errors, under the same switch.
    void otherPlatformsUseTheCrashReporter()
    {
        m_install.reset();
        m_install = std::make_unique<TelemetryInstallation>(P::Android);
        QStringList recorded;
        CrashlyticsService::setCrashReporter(std::make_unique<RecordingReporter>(&recorded));
        CrashlyticsService::recordStatic({QStringLiteral("on android"), {}, {}, QStringLiteral("error"), {}});
        m_install->persistence()->crashReporting().setVal(false);
        CrashlyticsService::recordStatic(
            {QStringLiteral("switched off"), {}, {}, QStringLiteral("error"), {}});
        QCOMPARE(recorded, QStringList{"on android"});
        QTest::qWait(200);
        QVERIFY(m_server.requests().isEmpty());
    }

    // A child dies of SIGSEGV with the handler installed: it leaves the report file, which the next start
    // sends as a fatal event and then deletes.
    void crashReportFromChild()
    {
        const QString path = m_install->path() + QStringLiteral("/crash-report");
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            if (!FatalSignalHandler::install(path, Release))
                _exit(3);
            // The signal itself, not a write through a null pointer: that would be undefined behaviour,
            // which the sanitizer build stops before any signal is raised.
            ::raise(SIGSEGV);
            _exit(4);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGSEGV);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        file.close();
        QVERIFY(written.startsWith("signal=11\ntime="));
        // Then the calls that led to the signal, innermost first, each placed by module and address.
        QVERIFY(written.contains("release=" + Release.toUtf8() + "\nstack\n"));

        QVERIFY(CrashlyticsService::sendPendingCrashReport(path));
        QTRY_COMPARE(m_server.requests().size(), 1);
        const QJsonObject event = parseEnvelope(m_server.requests().first().body).event;
        QCOMPARE(event.value("level").toString(), QStringLiteral("fatal"));
        QCOMPARE(event.value("release").toString(), Release);
        const QJsonObject exception =
            event.value("exception").toObject().value("values").toArray().first().toObject();
        QCOMPARE(exception.value("type").toString(), QStringLiteral("SIGSEGV"));
        QCOMPARE(exception.value("value").toString(), QStringLiteral("Fatal signal 11 (SIGSEGV)"));
        const QJsonArray frames = exception.value("stacktrace").toObject().value("frames").toArray();
        QVERIFY2(frames.size() >= 3, qPrintable(QString::fromUtf8(written)));
        QStringList packages;
        for (const QJsonValue &frame : frames) {
            QVERIFY(frame.toObject().value("instruction_addr").toString().startsWith("0x"));
            packages << frame.toObject().value("package").toString();
        }
        // This test's own calls, under the name of its file only (no folder that could name the user).
        QVERIFY2(packages.contains(QCoreApplication::applicationName()), qPrintable(packages.join(' ')));
        QVERIFY(!QJsonDocument(event).toJson().contains(QDir::homePath().toUtf8() + "/"));
        QTRY_VERIFY(!QFile::exists(path));
        QVERIFY(!CrashlyticsService::sendPendingCrashReport(path));
    }

    // Reporting off: the file goes unsent. A service that cannot take it now (a server error, a rate
    // limit): the file stays for the next start. One that refuses it for good (any other 4xx): it is
    // dropped, not sent again at every start.
    void crashReportFile_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("kept");
        QTest::newRow("reporting off") << false << 200 << 0 << false;
        QTest::newRow("accepted") << true << 200 << 1 << false;
        QTest::newRow("service error") << true << 500 << 1 << true;
        QTest::newRow("rate limited") << true << 429 << 1 << true;
        QTest::newRow("refused: bad request") << true << 400 << 1 << false;
        QTest::newRow("refused: key not allowed") << true << 403 << 1 << false;
        QTest::newRow("refused: too large") << true << 413 << 1 << false;
    }
    void crashReportFile()
    {
        QFETCH(bool, allowed);
        QFETCH(int, status);
        QFETCH(int, requests);
        QFETCH(bool, kept);
        m_install->persistence()->crashReporting().setVal(allowed);
        m_server.respond(status);
        const QString path = m_install->path() + QStringLiteral("/crash-report");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("signal=6\ntime=1765000000\nrelease=vellumo@0.9.0+1\n");
        file.close();
        QVERIFY(CrashlyticsService::sendPendingCrashReport(path));
        QTRY_COMPARE(m_server.requests().size(), requests);
        if (requests > 0)
            QTRY_VERIFY(m_log->anyStartsWith(status == 200 ? "ErrorReportClient: report accepted"
                                                           : "ErrorReportClient: report not accepted"));
        QTest::qWait(100);
        QCOMPARE(QFile::exists(path), kept);
    }

    // What the service's answers say about its limits: the rate-limit header wins over Retry-After and
    // holds error events when it names them or no category at all; a 429 without either holds a minute.
    void rateLimitAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("rateLimits");
        QTest::addColumn<QByteArray>("retryAfter");
        QTest::addColumn<int>("seconds"); // -1: no limit
        QTest::newRow("accepted") << 200 << QByteArray() << QByteArray() << -1;
        QTest::newRow("429 with seconds") << 429 << QByteArray() << QByteArray("120") << 120;
        QTest::newRow("429 with a date")
            << 429 << QByteArray() << QByteArray("Thu, 03 Dec 2026 12:05:00 GMT") << 300;
        QTest::newRow("429 with a past date")
            << 429 << QByteArray() << QByteArray("Thu, 03 Dec 2026 11:00:00 GMT") << 0;
        QTest::newRow("429 alone") << 429 << QByteArray() << QByteArray() << 60;
        QTest::newRow("429 with junk") << 429 << QByteArray() << QByteArray("soon") << 60;
        QTest::newRow("header: every category")
            << 429 << QByteArray("30::organization") << QByteArray("120") << 30;
        QTest::newRow("header: errors among others")
            << 200 << QByteArray("60:transaction;error:project:quota") << QByteArray() << 60;
        QTest::newRow("header: longest that applies")
            << 429 << QByteArray("10:error:key, 2700:default;error:organization, 9999:transaction:key")
            << QByteArray() << 2700;
        QTest::newRow("header: other categories only")
            << 200 << QByteArray("60:transaction;session:project") << QByteArray() << -1;
        QTest::newRow("header: other categories on a 429")
            << 429 << QByteArray("60:attachment:project") << QByteArray("5") << -1;
        QTest::newRow("header: fraction") << 429 << QByteArray("1.5::key") << QByteArray() << 1;
    }
    void rateLimitAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, rateLimits);
        QFETCH(QByteArray, retryAfter);
        QFETCH(int, seconds);
        const QDateTime now(QDate(2026, 12, 3), QTime(12, 0), Qt::UTC);
        const QDateTime until = ErrorReportClient::limitFromAnswer(status, rateLimits, retryAfter, now);
        if (seconds < 0)
            QVERIFY(!until.isValid());
        else
            QCOMPARE(now.secsTo(until), qint64(seconds));
    }

    // A service that answers with a rate limit is not sent anything until it passes: the next report is
    // dropped without a request.
    void rateLimitIsKept()
    {
        m_server.respond(429, {{"Retry-After", "3600"}});
        CrashlyticsService::recordStatic({QStringLiteral("first"), {}, {}, QStringLiteral("error"), {}});
        QTRY_COMPARE(m_server.requests().size(), 1);
        QTRY_VERIFY(CrashlyticsService::client()->limitedUntil().isValid());
        QVERIFY(CrashlyticsService::client()->limitedUntil() > QDateTime::currentDateTimeUtc().addSecs(3500));
        m_server.respond(200);
        int answer = 0;
        CrashlyticsService::client()->send(
            CrashlyticsService::reportFor({QStringLiteral("second"), {}, {}, QStringLiteral("error"), {}}),
            [&](bool accepted, int status) { answer = accepted ? -1 : status; });
        QTRY_COMPARE(answer, 429);
        QTest::qWait(100);
        QCOMPARE(m_server.requests().size(), 1);

        // A limit that names other kinds of data only leaves error reports alone.
        CrashlyticsService::initClient(m_server.dsn(), Release, QStringLiteral("production"));
        m_server.respond(200, {{"X-Sentry-Rate-Limits", "600:transaction:project"}});
        CrashlyticsService::recordStatic({QStringLiteral("third"), {}, {}, QStringLiteral("error"), {}});
        QTRY_COMPARE(m_server.requests().size(), 2);
        CrashlyticsService::recordStatic({QStringLiteral("fourth"), {}, {}, QStringLiteral("error"), {}});
        QTRY_COMPARE(m_server.requests().size(), 3);
    }

    // The route history goes with a report as paths only: no query, no fragment, nothing the scrubber
    // takes out.
    void routeHistoryIsScrubbed()
    {
        CrashlyticsService::addBreadcrumb(QStringLiteral("/auth-callback?token=abc123#access_token=eyJx.y.z"),
                                          QStringLiteral("/search?q=my+holiday+photos"));
        CrashlyticsService::addBreadcrumb(QStringLiteral("/search"),
                                          QStringLiteral("/feedback/jane.doe@example.com"));
        const ErrorReport report =
            CrashlyticsService::reportFor({QStringLiteral("x"), {}, {}, QStringLiteral("error"), {}});
        QVERIFY(report.breadcrumbs.size() >= 2);
        const ErrorReport::Breadcrumb first = report.breadcrumbs.at(report.breadcrumbs.size() - 2);
        QCOMPARE(first.from, QStringLiteral("/auth-callback"));
        QCOMPARE(first.to, QStringLiteral("/search"));
        QVERIFY(report.breadcrumbs.last().to.contains(QStringLiteral("[email]")));
        const QByteArray envelope = report.toEnvelope(QDateTime::currentDateTimeUtc());
        for (const char *secret : {"abc123", "eyJx", "holiday", "jane.doe"})
            QVERIFY2(!envelope.contains(secret), secret);
    }

    // Stack lines in the C library's form become frames with the function, the module's file name and
    // the address; other lines stay whole as the function.
    void framesOfStackLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("address");
        QTest::newRow("named")
            << "/usr/lib/x86_64-linux-gnu/libQt6Core.so.6(QObject::event(QEvent*)+0x1f) [0x7f3a10]"
            << "QObject::event(QEvent*)"
            << "libQt6Core.so.6"
            << "0x7f3a10";
        QTest::newRow("offset only") << "/home/alice/bin/vellumo(+0x4b1c2) [0x55d04b1c2]"
                                     << "??"
                                     << "vellumo"
                                     << "0x55d04b1c2";
        QTest::newRow("no module name") << "[0x7ffd3]"
                                        << "[0x7ffd3]"
                                        << ""
                                        << "";
        QTest::newRow("a script's frame") << "onClicked@qrc:/Main.qml:12"
                                          << "onClicked@qrc:/Main.qml:12"
                                          << ""
                                          << "";
    }
    void framesOfStackLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, function);
        QFETCH(QString, package);
        QFETCH(QString, address);
        const QList<ErrorReport::Frame> frames = ErrorReport::framesFromStack(line);
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.first().function, function);
        QCOMPARE(frames.first().package, package);
        QCOMPARE(frames.first().instructionAddress, address);
    }

    // The running stack, with the names the libraries export demangled.
    void stackOfTheRunningThread()
    {
        const QStringList lines = StackTrace::current();
        QVERIFY(lines.size() >= 3);
        QVERIFY2(lines.join('\n').contains("QTest::"), qPrintable(lines.join('\n')));
        QCOMPARE(StackTrace::demangleLine("libx.so(_ZN7vellumo4TestEv+0x10) [0x1]"),
                 QString("libx.so(vellumo::Test()+0x10) [0x1]"));
        QCOMPARE(StackTrace::demangleLine("vellumo(+0x10) [0x1]"), QString("vellumo(+0x10) [0x1]"));
    }

    // The end of a process waits, at most as long as it is told, for the reports on their way: the
    // report is at the service when flush returns, though this thread ran no event loop meanwhile.
    void flushWaitsForTheReportsOnTheirWay()
    {
        // The service on a thread of its own, since this one waits.
        QString dsn;
        std::atomic<int> received{0};
        std::atomic<QEventLoop *> serviceLoop{nullptr};
        QSemaphore ready;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            FakeErrorTracker own;
            dsn = own.dsn();
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] { received = int(own.requests().size()); });
            poll.start(5);
            QEventLoop loop;
            serviceLoop = &loop;
            ready.release();
            loop.exec();
        }));
        thread->start();
        ready.acquire();
        ErrorReportClient client(dsn);
        QVERIFY(client.flush(0)); // nothing on its way
        QVERIFY(client.send(
            CrashlyticsService::reportFor({QStringLiteral("start failed"), {}, {}, "error", {}})));
        QVERIFY(client.flush(10000));
        QTRY_COMPARE(received.load(), 1);
        QMetaObject::invokeMethod(serviceLoop.load(), &QEventLoop::quit, Qt::QueuedConnection);
        QVERIFY(thread->wait(5000));

        // A service that never answers: flush gives up after the time it was given.
        FakeErrorTracker silentService;
        silentService.silent();
        ErrorReportClient hanging(silentService.dsn());
        QVERIFY(hanging.send(CrashlyticsService::reportFor({QStringLiteral("lost"), {}, {}, "error", {}})));
        QVERIFY(!hanging.flush(300));
    }

private:
    FakeErrorTracker m_server;
    std::unique_ptr<TelemetryInstallation> m_install;
    std::unique_ptr<testsupport::LogCapture> m_log;
};

QTEST_MAIN(TstErrorReports)
#include "tst_errorreports.moc"
