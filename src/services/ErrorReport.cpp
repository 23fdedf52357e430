/*
 * Turns an error into the bytes and request details that the error-tracking service takes. A
 * filled ErrorReport goes through toEventJson, which builds the event object, and toEnvelope,
 * which serialises it behind two header lines. framesFromStack supplies the frames from a text
 * trace. Separately, ErrorTrackingDsn::parse splits the configured address, and envelopeAddress
 * and authHeader build from its parts where to post and which key to present.
 */
#include "ErrorReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

namespace vellumo {

namespace {

// Converting to UTC first makes the text end in "Z", so a local time still names the right moment.
QString isoTime(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// Leaves out what is unknown: empty texts and a line or column of 0 produce no key. The in_app
// mark is set for every frame, so an empty package counts as our own code, while "libc.so.6" does
// not.
QJsonObject frameJson(const ErrorReport::Frame &frame)
{
    QJsonObject object;
    if (!frame.function.isEmpty())
        object.insert(QStringLiteral("function"), frame.function);
    if (!frame.filename.isEmpty())
        object.insert(QStringLiteral("filename"), frame.filename);
    if (frame.line > 0)
        object.insert(QStringLiteral("lineno"), frame.line);
    if (frame.column > 0)
        object.insert(QStringLiteral("colno"), frame.column);
    if (!frame.package.isEmpty())
        object.insert(QStringLiteral("package"), frame.package);
    if (!frame.instructionAddress.isEmpty())
        object.insert(QStringLiteral("instruction_addr"), frame.instructionAddress);
    // Calls into the shared libraries (Qt, the C library) are not ours.
    object.insert(QStringLiteral("in_app"), !frame.package.startsWith(QLatin1String("lib")));
    return object;
}

} // namespace

QString ErrorReport::newEventId()
{
    QString id;
    // Each round adds 32 random bits as 8 digits, 4 x 8 = 32 digits in total. Zero padding keeps
    // the length fixed: 0x1f becomes "0000001f".
    for (int i = 0; i < 4; ++i)
        id += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return id;
}

QList<ErrorReport::Frame> ErrorReport::framesFromStack(const QString &stack)
{
    QList<Frame> frames;
    // module(function+offset) [address], the function and its offset each possibly missing; a demangled
    // function has parentheses of its own, so the call's are the first opening and the last closing one.
    static const QRegularExpression native(
        QStringLiteral(R"(^([^(]+)\((.*?)(\+0x[0-9a-fA-F]+)?\)\s*\[(0x[0-9a-fA-F]+)\]$)"));
    const QStringList lines = stack.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Walking backwards turns the text's innermost-first order into the oldest-first order of
    // frames: lines a, b, c give frames c, b, a.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QString text = line->trimmed();
        if (text.isEmpty())
            continue;
        // For "/usr/lib/libx.so(run(int)+0x1f) [0x4005D0]" the groups give function "run(int)",
        // package "libx.so" and address "0x4005d0"; the offset is matched only to keep it out of
        // the function's name.
        const QRegularExpressionMatch match = native.match(text);
        if (!match.hasMatch()) {
            frames.append({text, QString(), 0, 0, {}, {}});
            continue;
        }
        Frame frame;
        frame.function = match.captured(2).isEmpty() ? QStringLiteral("??") : match.captured(2);
        // Only the file name: the folders can name the user.
        frame.package = match.captured(1).section(QLatin1Char('/'), -1);
        frame.instructionAddress = match.captured(4).toLower();
        frames.append(frame);
    }
    return frames;
}

QJsonObject ErrorReport::toEventJson() const
{
    QJsonObject event{
        {QStringLiteral("event_id"), eventId},
        {QStringLiteral("timestamp"), isoTime(timestamp)},
        {QStringLiteral("platform"), QStringLiteral("native")},
        {QStringLiteral("level"), level},
        {QStringLiteral("logger"), QStringLiteral("CrashlyticsService")},
        {QStringLiteral("message"), QJsonObject{{QStringLiteral("formatted"), message}}},
        {QStringLiteral("contexts"),
         QJsonObject{{QStringLiteral("os"), QJsonObject{{QStringLiteral("name"), platformName}}}}},
        {QStringLiteral("tags"), QJsonObject{{QStringLiteral("platform"), platformName}}},
        {QStringLiteral("sdk"), QJsonObject{{QStringLiteral("name"), QStringLiteral("vellumo.errorreports")},
                                            {QStringLiteral("version"), QStringLiteral("1")}}},
    };
    if (!release.isEmpty())
        event.insert(QStringLiteral("release"), release);
    if (!environment.isEmpty())
        event.insert(QStringLiteral("environment"), environment);
    // Either a type or a value is enough for an exception entry. The frames go inside it, so a
    // report with both empty carries no stack trace.
    if (!exceptionType.isEmpty() || !exceptionValue.isEmpty()) {
        QJsonObject exception{{QStringLiteral("type"), exceptionType},
                              {QStringLiteral("value"), exceptionValue}};
        if (!frames.isEmpty()) {
            QJsonArray list;
            for (const Frame &frame : frames)
                list.append(frameJson(frame));
            exception.insert(QStringLiteral("stacktrace"), QJsonObject{{QStringLiteral("frames"), list}});
        }
        event.insert(QStringLiteral("exception"),
                     QJsonObject{{QStringLiteral("values"), QJsonArray{exception}}});
    }
    if (!breadcrumbs.isEmpty()) {
        QJsonArray list;
        for (const Breadcrumb &crumb : breadcrumbs) {
            list.append(QJsonObject{{QStringLiteral("timestamp"), isoTime(crumb.timestamp)},
                                    {QStringLiteral("type"), QStringLiteral("navigation")},
                                    {QStringLiteral("category"), QStringLiteral("navigation")},
                                    {QStringLiteral("data"), QJsonObject{{QStringLiteral("from"), crumb.from},
                                                                         {QStringLiteral("to"), crumb.to}}}});
        }
        event.insert(QStringLiteral("breadcrumbs"), QJsonObject{{QStringLiteral("values"), list}});
    }
    if (!userId.isEmpty())
        event.insert(QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), userId}});
    return event;
}

QByteArray ErrorReport::toEnvelope(const QDateTime &sentAt) const
{
    // Serialised before the item header is built, because that header states the payload's size in
    // bytes.
    const QByteArray payload = QJsonDocument(toEventJson()).toJson(QJsonDocument::Compact);
    const QJsonObject header{{QStringLiteral("event_id"), eventId},
                             {QStringLiteral("sent_at"), isoTime(sentAt)}};
    const QJsonObject item{{QStringLiteral("type"), QStringLiteral("event")},
                           {QStringLiteral("length"), payload.size()},
                           {QStringLiteral("content_type"), QStringLiteral("application/json")}};
    // Compact JSON has no line breaks, so each header stays on one line and '\n' can separate the
    // parts. The last '\n' lies outside the stated length.
    return QJsonDocument(header).toJson(QJsonDocument::Compact) + '\n' +
           QJsonDocument(item).toJson(QJsonDocument::Compact) + '\n' + payload + '\n';
}

std::optional<ErrorTrackingDsn> ErrorTrackingDsn::parse(const QString &text)
{
    // Strict mode rejects a malformed address where the tolerant default would try to repair it.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) ||
        url.userName().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    QString path = url.path();
    // Trailing slashes go first so that the last segment is the project: "/sub/42/" becomes
    // "/sub/42", giving prefix "/sub" and project "42", while "/42" gives an empty prefix. A path
    // that is empty or only slashes has no slash left and is refused.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return std::nullopt;
    ErrorTrackingDsn dsn;
    dsn.scheme = url.scheme();
    dsn.publicKey = url.userName();
    dsn.host = url.host();
    // QUrl::port gives -1 when the address names none; envelopeAddress relies on that to leave the
    // port out.
    dsn.port = url.port();
    dsn.pathPrefix = path.left(slash);
    dsn.projectId = path.mid(slash + 1);
    if (dsn.projectId.isEmpty())
        return std::nullopt;
    return dsn;
}

QString ErrorTrackingDsn::envelopeAddress() const
{
    QString address = scheme + QStringLiteral("://") + host;
    if (port >= 0)
        address += QLatin1Char(':') + QString::number(port);
    return address + pathPrefix + QStringLiteral("/api/") + projectId + QStringLiteral("/envelope/");
}

QByteArray ErrorTrackingDsn::authHeader(const QString &client) const
{
    return QByteArrayLiteral("Sentry sentry_version=7, sentry_client=") + client.toUtf8() +
           QByteArrayLiteral(", sentry_key=") + publicKey.toUtf8();
}

} // namespace vellumo
