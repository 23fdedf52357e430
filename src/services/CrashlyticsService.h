#pragma once

#include "ErrorReport.h"
#include "core/Console.h"
#include "core/Service.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vellumo {

class ErrorReportClient;

// Decides about every error that reaches error reporting (the interface's errors, the last-resort
// handler, a crash of the previous run) and sends it: on Windows and Linux through our envelope client
// to the configured error-tracking address, elsewhere to the platform's crash reporter. An error is
// dropped when its summary matches an ignored pattern or while "crash-reporting" is off, which is read
// for each report. Texts are scrubbed of addresses, e-mails and tokens before they are logged or sent.
class CrashlyticsService : public QObject, public Service {
    Q_OBJECT

public:
    // An error with what is known about it.
    struct ErrorDetails {
        QString error;
        QString stack;
        QString type;                            // "" when unknown
        QString level = QStringLiteral("error"); // "fatal" for a crash
        QList<ErrorReport::Frame> frames;        // used instead of the stack's lines when given
    };

    // The crash reporter of macOS, iOS and Android; none is built here, the null one logs.
    class CrashReporter {
    public:
        virtual ~CrashReporter() = default;
        virtual void recordError(const ErrorDetails &details) = 0;
    };

    explicit CrashlyticsService(QObject *parent = nullptr);
    ~CrashlyticsService() override;

    static CrashlyticsService *to();

    // Sends the report a crash of the previous run left (see FatalSignalHandler), then deletes it.
    void onReady() override;

    // Wraps the pair and hands it to recordStatic.
    void record(const QString &error, const QString &stack = QString());
    // An error of the interface's engine: logged on this console and recorded with its place as a frame.
    void recordInterfaceError(const QString &description, const QString &file, int line, int column);
    // Every error passes here; it never throws.
    static void recordStatic(const ErrorDetails &details);

    // Windows and Linux: the envelope client with the configured address (empty: nothing is ever sent,
    // said once in the log), the release and environment the reports name. Replaces an earlier one.
    static void initClient(const QString &dsn, const QString &release, const QString &environment);
    static ErrorReportClient *client();
    // A new address from the configuration (kept when the new one is empty).
    static void updateDsn(const QString &dsn);

    // Waits at most this long for the reports sent so far (the end of a process, a failed start). True
    // when none is left unanswered.
    static bool flush(int milliseconds);

    // Route changes kept as the context of the next report (the last 30). A report carries their paths
    // only (no query or fragment), scrubbed like every text.
    static void addBreadcrumb(const QString &from, const QString &to);
    // Demangles the names in a crash report's stack lines (the platform's, set at start-up).
    static void setStackSymboliser(std::function<QString(const QString &)> symboliser);
    // The signed-in user's identifier, "" while nobody is.
    static void setUserIdSource(std::function<QString()> source);
    static void setIgnoredPatterns(const QStringList &patterns);
    static const QStringList &ignoredPatterns();
    static void setCrashReporter(std::unique_ptr<CrashReporter> reporter);

    // Where a crash leaves its report file: the application's data directory.
    static QString crashReportPath();
    // Sends the crash report file when reporting is allowed and deletes it once the service accepted it,
    // or refused it for good (a 4xx other than 429); keeps it for the next start when the service could
    // not take it (no answer, 5xx, a rate limit). Deletes it unsent when reporting is off or there is no
    // address. False when there was no file.
    static bool sendPendingCrashReport(const QString &path);

    // The report recordStatic would send for the details (tests read it).
    static ErrorReport reportFor(const ErrorDetails &details);

private:
    static bool reportingAllowed();
    Console m_console{QStringLiteral("CrashlyticsService")};
};

} // namespace vellumo
