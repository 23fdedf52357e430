/*
 * Turns the HTTP status and body of a function call into either the returned JSON value or an
 * error with a code, a message and optional details. parse() branches on the status: 2xx goes to
 * parseSuccess(), anything else starts from the code for that status and is then refined by the
 * body's "error" object. Answers that break the protocol end as "internal". deadlineExceeded()
 * needs no answer at all and serves a caller that has stopped waiting.
 */
#include "CallableResponse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace vellumo {

QString CallableError::toString() const
{
    // The code appears once when the message adds nothing: "internal" with message "internal"
    // prints "internal", with message "boom" it prints "internal: boom".
    return message.isEmpty() || message == code ? code : code + QStringLiteral(": ") + message;
}

QString CallableResponse::codeForHttpStatus(int httpStatus)
{
    if (httpStatus >= 200 && httpStatus < 300)
        return QStringLiteral("ok");
    switch (httpStatus) {
    // 0 is not a real HTTP status; it is treated like a server failure.
    case 0:
    case 500:
        return QStringLiteral("internal");
    case 400:
        return QStringLiteral("invalid-argument");
    case 401:
        return QStringLiteral("unauthenticated");
    case 403:
        return QStringLiteral("permission-denied");
    case 404:
        return QStringLiteral("not-found");
    case 409:
        return QStringLiteral("aborted");
    case 429:
        return QStringLiteral("resource-exhausted");
    case 499:
        return QStringLiteral("cancelled");
    case 501:
        return QStringLiteral("unimplemented");
    case 503:
        return QStringLiteral("unavailable");
    case 504:
        return QStringLiteral("deadline-exceeded");
    default:
        return QStringLiteral("unknown");
    }
}

QString CallableResponse::codeForStatusName(const QString &statusName)
{
    static const QStringList canonical{
        QStringLiteral("OK"),
        QStringLiteral("CANCELLED"),
        QStringLiteral("UNKNOWN"),
        QStringLiteral("INVALID_ARGUMENT"),
        QStringLiteral("DEADLINE_EXCEEDED"),
        QStringLiteral("NOT_FOUND"),
        QStringLiteral("ALREADY_EXISTS"),
        QStringLiteral("PERMISSION_DENIED"),
        QStringLiteral("UNAUTHENTICATED"),
        QStringLiteral("RESOURCE_EXHAUSTED"),
        QStringLiteral("FAILED_PRECONDITION"),
        QStringLiteral("ABORTED"),
        QStringLiteral("OUT_OF_RANGE"),
        QStringLiteral("UNIMPLEMENTED"),
        QStringLiteral("INTERNAL"),
        QStringLiteral("UNAVAILABLE"),
        QStringLiteral("DATA_LOSS"),
    };
    // The match is exact and case-sensitive, so "not_found" is refused. The empty result tells
    // parse() that the name is unknown.
    if (!canonical.contains(statusName))
        return {};
    // "DEADLINE_EXCEEDED" becomes "deadline-exceeded", the same spelling codeForHttpStatus() uses,
    // so callers compare against one set of codes.
    return statusName.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
}

CallableError CallableResponse::deadlineExceeded()
{
    // Undefined means that there are no details, as distinct from details that are JSON null.
    return {QStringLiteral("deadline-exceeded"), QStringLiteral("deadline-exceeded"), QJsonValue::Undefined};
}

namespace {

CallableError internalError()
{
    return {QStringLiteral("internal"), QStringLiteral("internal"), QJsonValue::Undefined};
}

CallableResult parseSuccess(const QByteArray &body)
{
    QJsonParseError parseError;
    // A blank body is read as an empty object. It has neither "data" nor "result", so it still
    // ends as an internal error below.
    const QJsonDocument doc =
        QJsonDocument::fromJson(body.trimmed().isEmpty() ? QByteArrayLiteral("{}") : body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return internalError();
    const QJsonObject object = doc.object();
    // Tests for the key and not its value, so {"data": null} is a success carrying null. "data"
    // wins if both keys are there.
    if (object.contains(QLatin1String("data")))
        return object.value(QLatin1String("data"));
    if (object.contains(QLatin1String("result")))
        return object.value(QLatin1String("result"));
    return internalError();
}

QJsonValue decodeDetails(const QJsonValue &details)
{
    if (!details.isString())
        return details;
    QJsonParseError parseError;
    const QByteArray text = details.toString().toUtf8();
    // QJsonDocument reads only objects and arrays; wrapping the text reads any JSON value.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text + "]", &parseError);
    // The size test catches text that is valid only because of the added brackets: "1,2" would
    // give two elements and empty text none. Both are returned as the original string.
    if (parseError.error != QJsonParseError::NoError || doc.array().size() != 1)
        return details;
    return doc.array().first();
}

} // namespace

CallableResult CallableResponse::parse(int httpStatus, const QByteArray &body)
{
    if (httpStatus >= 200 && httpStatus < 300)
        return parseSuccess(body);

    CallableError error;
    error.code = codeForHttpStatus(httpStatus);
    error.message = error.code;

    // The parse error needs no check: a failed parse gives a document that is not an object, so
    // the error keeps the code derived from the HTTP status.
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonValue errorValue = doc.isObject() ? doc.object().value(QLatin1String("error")) : QJsonValue();
    if (!errorValue.isObject())
        return error;
    const QJsonObject errorObject = errorValue.toObject();

    const QJsonValue status = errorObject.value(QLatin1String("status"));
    if (status.isString()) {
        const QString code = codeForStatusName(status.toString());
        // An unknown status name discards the HTTP code, message and details together and reports
        // "internal".
        if (code.isEmpty())
            return internalError();
        error.code = code;
        // A provisional message, replaced below if the body has its own. HTTP 400 with status
        // "NOT_FOUND" and no message gives code "not-found" and message "NOT_FOUND": the body's
        // status outranks the HTTP one.
        error.message = status.toString();
    }
    const QJsonValue message = errorObject.value(QLatin1String("message"));
    if (message.isString())
        error.message = message.toString();
    if (errorObject.contains(QLatin1String("details")))
        error.details = decodeDetails(errorObject.value(QLatin1String("details")));
    return error;
}

} // namespace vellumo
