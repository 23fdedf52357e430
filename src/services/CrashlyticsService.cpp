/*
 * Turns errors, interface faults and the crash file of an earlier run into scrubbed reports and
 * hands them to an HTTP client on Windows and Linux, or to a pluggable reporter elsewhere. What
 * the static functions share sits in one process-wide state, so errors can be recorded without a
 * service object. recordStatic is the path for live errors: ignore patterns first, then the user's
 * permission, then the platform's channel. A crash file takes its own path with the same checks
 * and is deleted once it is dealt with. initClient has to run before onReady, since a crash file
 * found without a client is dropped.
 */
#include "CrashlyticsService.h"

#include "ErrorReportClient.h"
#include "ReportScrubber.h"
#include "SupabaseAuthService.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "persistence/Persistence.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>

#include <csignal>

namespace vellumo {

namespace {

// Upper limit of the route trail; the 31st entry pushes out the oldest.
constexpr int maxBreadcrumbs = 30;

// Stands in until setCrashReporter installs another, so recordStatic can call the reporter without
// a null check.
class LoggingCrashReporter : public CrashlyticsService::CrashReporter {
public:
    void recordError(const CrashlyticsService::ErrorDetails &) override
    {
        Console(QStringLiteral("CrashlyticsService"))
            .debug(QStringLiteral("no crash reporter on this platform; the error is only logged"));
    }
};

struct State {
    std::unique_ptr<ErrorReportClient> client;
    QString release;
    QString environment;
    QList<ErrorReport::Breadcrumb> breadcrumbs;
    // When set, takes precedence over the signed-in user of the authentication service.
    std::function<QString()> userId;
    QStringList ignored; // none: every error is reported
    std::unique_ptr<CrashlyticsService::CrashReporter> reporter = std::make_unique<LoggingCrashReporter>();
    // Applied only to the stack lines of a crash file, not to stacks passed to record.
    std::function<QString(const QString &)> symboliser;
    bool cleanupRegistered = false;
};

// Built on first use, so the static functions work at any point of start-up, before the service is
// registered too.
State &state()
{
    static State s;
    return s;
}

// Empty when the authentication service is not registered or nobody is signed in.
QString signedInUserId()
{
    const SupabaseAuthService *auth = ServiceRegistry::instance().find<SupabaseAuthService>();
    return auth && auth->authenticated() ? auth->userId() : QString();
}

// Compares with this platform's own signal constants, because the numbers differ between systems;
// a number outside the list becomes text such as "signal 15".
QString signalName(int number)
{
    switch (number) {
    case SIGSEGV:
        return QStringLiteral("SIGSEGV");
    case SIGBUS:
        return QStringLiteral("SIGBUS");
    case SIGFPE:
        return QStringLiteral("SIGFPE");
    case SIGILL:
        return QStringLiteral("SIGILL");
    case SIGABRT:
        return QStringLiteral("SIGABRT");
    default:
        return QStringLiteral("signal %1").arg(number);
    }
}

} // namespace

CrashlyticsService::CrashlyticsService(QObject *parent)
    : QObject(parent)
{
}

CrashlyticsService::~CrashlyticsService() = default;

CrashlyticsService *CrashlyticsService::to()
{
    return ServiceRegistry::instance().get<CrashlyticsService>();
}

void CrashlyticsService::onReady()
{
    if (PlatformInfo::isWindowsLinux())
        sendPendingCrashReport(crashReportPath());
}

void CrashlyticsService::record(const QString &error, const QString &stack)
{
    ErrorDetails details;
    details.error = error;
    details.stack = stack;
    recordStatic(details);
}

void CrashlyticsService::recordInterfaceError(const QString &description, const QString &file, int line,
                                              int column)
{
    // Logged here before any filter or permission check, so an interface error reaches the console
    // even when no report is sent.
    m_console.error(QStringLiteral("interface error: ") + ReportScrubber::scrub(description));
    ErrorDetails details;
    details.error = description;
    details.type = QStringLiteral("QmlError");
    // One frame without a function name. Because the list is not empty, reportFor uses it and does
    // not parse a stack.
    details.frames = {{QString(), file, line, column, {}, {}}};
    recordStatic(details);
}

// Read anew for every error, so a changed setting applies to the next one without a restart.
bool CrashlyticsService::reportingAllowed()
{
    if (const Persistence *store = ServiceRegistry::instance().find<Persistence>())
        return store->readCrashReporting();
    // Before the settings exist: the setting's default.
    return !PlatformInfo::isMac() && PlatformInfo::current() != PlatformInfo::Platform::IOS;
}

// Fills a report from the details and the shared state. Free text passes through the scrubber
// here, so callers may hand over raw messages and stacks.
ErrorReport CrashlyticsService::reportFor(const ErrorDetails &details)
{
    const State &s = state();
    ErrorReport report;
    report.eventId = ErrorReport::newEventId();
    report.timestamp = QDateTime::currentDateTimeUtc();
    report.level = details.level;
    report.message = ReportScrubber::scrub(details.error);
    report.exceptionType = details.type.isEmpty() ? QStringLiteral("Error") : details.type;
    // The first line only; the message above keeps the whole text.
    report.exceptionValue = ReportScrubber::scrub(details.error.section(QLatin1Char('\n'), 0, 0));
    if (!details.frames.isEmpty()) {
        report.frames = details.frames;
        for (ErrorReport::Frame &frame : report.frames) {
            frame.function = ReportScrubber::scrub(frame.function);
            frame.filename = ReportScrubber::scrub(frame.filename);
        }
    } else {
        report.frames = ErrorReport::framesFromStack(ReportScrubber::scrub(details.stack));
    }
    report.release = s.release;
    report.environment = s.environment;
    report.platformName = PlatformInfo::name();
    // Routes can carry what the user typed or a sign-in link's tokens in their query or fragment.
    for (ErrorReport::Breadcrumb crumb : s.breadcrumbs) {
        // Cuts at the first "?" and then at the first "#", so "/open?id=5#top" becomes "/open".
        // The loop works on a copy; the stored trail keeps the full routes.
        for (QString *route : {&crumb.from, &crumb.to})
            *route =
                ReportScrubber::scrub(route->section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0));
        report.breadcrumbs.append(crumb);
    }
    report.userId = s.userId ? s.userId() : signedInUserId();
    return report;
}

void CrashlyticsService::recordStatic(const ErrorDetails &details)
{
    const Console console(QStringLiteral("CrashlyticsService"));
    try {
        const QString summary = ReportScrubber::scrub(details.error.section(QLatin1Char('\n'), 0, 0));
        // Patterns are plain, case-sensitive substrings matched against the scrubbed first line,
        // so one that contains text the scrubber replaces will not match. An empty pattern is
        // skipped because it would match every error.
        for (const QString &pattern : state().ignored) {
            if (!pattern.isEmpty() && summary.contains(pattern)) {
                console.error(QStringLiteral("FILTERED: ") + summary);
                return;
            }
        }
        if (!reportingAllowed())
            return;
        if (PlatformInfo::isWindowsLinux()) {
            if (state().client)
                state().client->send(reportFor(details));
            return;
        }
        state().reporter->recordError(details);
    } catch (...) {
        // Recording an error never throws.
        console.error(QStringLiteral("an error could not be recorded"));
    }
}

void CrashlyticsService::initClient(const QString &dsn, const QString &release, const QString &environment)
{
    State &s = state();
    s.release = release;
    s.environment = environment;
    s.client = std::make_unique<ErrorReportClient>(dsn, QStringLiteral("vellumo/") +
                                                            release.section(QLatin1Char('@'), -1));
    if (!s.client->hasDsn())
        Console(QStringLiteral("CrashlyticsService"))
            .info(QStringLiteral("no error-tracking address configured; error reports are dropped"));
    // Qt runs a routine once for each time it is added, so a repeated initClient must not add it
    // again.
    if (!s.cleanupRegistered) {
        s.cleanupRegistered = true;
        // The requests' thread ends with the application object, before static destruction.
        qAddPostRoutine([] { state().client.reset(); });
    }
}

ErrorReportClient *CrashlyticsService::client()
{
    return state().client.get();
}

// A blank address leaves the current one in force, so a configuration without one does not switch
// reporting off. Does nothing before initClient.
void CrashlyticsService::updateDsn(const QString &dsn)
{
    if (state().client && !dsn.trimmed().isEmpty())
        state().client->setDsn(dsn);
}

// True without a client, as nothing can be waiting then.
bool CrashlyticsService::flush(int milliseconds)
{
    return !state().client || state().client->flush(milliseconds);
}

void CrashlyticsService::setStackSymboliser(std::function<QString(const QString &)> symboliser)
{
    state().symboliser = std::move(symboliser);
}

void CrashlyticsService::addBreadcrumb(const QString &from, const QString &to)
{
    auto &crumbs = state().breadcrumbs;
    crumbs.append({QDateTime::currentDateTimeUtc(), from, to});
    while (crumbs.size() > maxBreadcrumbs)
        crumbs.removeFirst();
}

void CrashlyticsService::setUserIdSource(std::function<QString()> source)
{
    state().userId = std::move(source);
}

void CrashlyticsService::setIgnoredPatterns(const QStringList &patterns)
{
    state().ignored = patterns;
}

const QStringList &CrashlyticsService::ignoredPatterns()
{
    // A reference to the live list: a later setIgnoredPatterns changes what the caller sees.
    return state().ignored;
}

void CrashlyticsService::setCrashReporter(std::unique_ptr<CrashReporter> reporter)
{
    // Null brings back the logging reporter, which keeps the pointer valid for recordStatic.
    state().reporter = reporter ? std::move(reporter) : std::make_unique<LoggingCrashReporter>();
}

QString CrashlyticsService::crashReportPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/crash-report");
}

// Reads "key=value" lines up to a line that is exactly "stack"; everything after it is the call
// stack, one call per line. Returns whether a file was there, not whether its report was sent.
bool CrashlyticsService::sendPendingCrashReport(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return false;
    const Console console(QStringLiteral("CrashlyticsService"));
    QHash<QString, QString> fields;
    QStringList stack;
    if (file.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = file.readAll().split('\n');
        bool inStack = false;
        for (const QByteArray &line : lines) {
            if (inStack) {
                const QString call = QString::fromLocal8Bit(line).trimmed();
                if (!call.isEmpty())
                    stack << (state().symboliser ? state().symboliser(call) : call);
                continue;
            }
            if (line == "stack") {
                inStack = true;
                continue;
            }
            // Splits at the first "=", so a value may contain more of them: "signal=11" gives
            // "signal" and "11". Lines without a key are skipped.
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                fields.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
        }
        // Closed before the removals below, since Windows does not delete a file that is still
        // open.
        file.close();
    }
    // A file that could not be opened or has no numeric "signal" leaves this false and is dropped,
    // so it does not come back at every start.
    bool numberOk = false;
    const int number = fields.value(QStringLiteral("signal")).toInt(&numberOk);
    if (!numberOk || !reportingAllowed() || !state().client || !state().client->hasDsn()) {
        console.info(QStringLiteral("the crash report of the previous run is dropped"));
        QFile::remove(path);
        return true;
    }
    ErrorDetails details;
    details.level = QStringLiteral("fatal");
    details.type = signalName(number);
    details.error = QStringLiteral("Fatal signal %1 (%2)").arg(number).arg(signalName(number));
    details.stack = stack.join(QLatin1Char('\n'));
    const QString summary = details.error;
    for (const QString &pattern : state().ignored) {
        if (!pattern.isEmpty() && summary.contains(pattern)) {
            console.error(QStringLiteral("FILTERED: ") + summary);
            QFile::remove(path);
            return true;
        }
    }
    ErrorReport report = reportFor(details);
    bool timeOk = false;
    const qint64 seconds = fields.value(QStringLiteral("time")).toLongLong(&timeOk);
    // Without a usable time the report keeps the present moment set by reportFor.
    if (timeOk && seconds > 0)
        report.timestamp = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    const QString release = fields.value(QStringLiteral("release"));
    // The crashed run may have been an earlier release than the one now running.
    if (!release.isEmpty())
        report.release = release;
    // The breadcrumbs and the user of this run say nothing about the crashed one.
    report.breadcrumbs.clear();
    report.userId.clear();
    // The answer arrives later, so path is captured by value. With 400 the file goes; with 429,
    // 503 or no answer it stays unless the report was accepted.
    state().client->send(report, [path](bool accepted, int status) {
        // Kept for the next start when the service could not take it now; a report it refuses for good
        // would only be refused again at every start.
        const bool refused = status >= 400 && status < 500 && status != 429;
        if (refused)
            Console(QStringLiteral("CrashlyticsService"))
                .warning(QStringLiteral("the crash report was refused (HTTP %1) and is dropped").arg(status));
        if (accepted || refused)
            QFile::remove(path);
    });
    return true;
}

} // namespace vellumo
