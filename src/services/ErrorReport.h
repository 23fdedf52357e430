#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vellumo {

// One error report of the error-tracking service's event format, and the envelope that carries it to
// the service's ingestion endpoint: a header line, an item header line with the payload's length, and
// the event as JSON.
struct ErrorReport {
    struct Frame {
        QString function;
        QString filename;
        int line = 0;
        int column = 0;
        QString package;            // the module's file name (no folder) of a native call
        QString instructionAddress; // "0x..." of a native call
    };
    struct Breadcrumb {
        QDateTime timestamp; // UTC
        QString from;
        QString to;
    };

    QString eventId;                         // 32 lower-case hex digits
    QDateTime timestamp;                     // UTC
    QString level = QStringLiteral("error"); // "error" or "fatal"
    QString message;
    QString exceptionType;
    QString exceptionValue;
    QList<Frame> frames; // oldest call first, as the format wants them
    QString release;
    QString environment;
    QString platformName; // "Linux", "Windows", ...
    QList<Breadcrumb> breadcrumbs;
    QString userId; // "" while nobody is signed in

    static QString newEventId();
    // The frames of a stack trace text, one per non-empty line; the text lists the innermost call first.
    // A line in the C library's form "module(function+0x1f) [0x4005d0]" gives the function, the module
    // and the address; any other line is the function.
    static QList<Frame> framesFromStack(const QString &stack);

    QJsonObject toEventJson() const;
    // The envelope: {"event_id","sent_at"} + {"type":"event","length"} + the event. The address with its
    // key stays out of it: the key travels in the authentication header only.
    QByteArray toEnvelope(const QDateTime &sentAt) const;
};

// The parts of an error-tracking address (DSN): scheme://key@host[:port][/path]/project.
struct ErrorTrackingDsn {
    QString scheme;
    QString publicKey;
    QString host;
    int port = -1;
    QString pathPrefix; // "" or "/path"
    QString projectId;

    // None for text that is not such an address (empty, no key, no project).
    static std::optional<ErrorTrackingDsn> parse(const QString &text);
    // scheme://host[:port][/path]/api/<project>/envelope/
    QString envelopeAddress() const;
    // "Sentry sentry_version=7, sentry_client=<client>, sentry_key=<key>"
    QByteArray authHeader(const QString &client) const;
};

} // namespace vellumo
