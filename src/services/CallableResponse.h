#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <variant>

namespace vellumo {

// A failed call of a callable function: a code of the protocol ("not-found", "internal", ...), a
// message and the details the back end sent, if any.
struct CallableError {
    QString code;
    QString message;
    QJsonValue details = QJsonValue::Undefined;

    // "code" or "code: message"; never holds more than the back end's own error text.
    QString toString() const;
    bool operator==(const CallableError &) const = default;
};

// The result value of a successful call, or the error.
using CallableResult = std::variant<QJsonValue, CallableError>;

// The response half of the callable-function protocol: turns an HTTP status and body into the result
// or the error, as the protocol defines them. Pure, so it is tested on canned bodies.
class CallableResponse {
public:
    // A status of 0 means no HTTP response arrived.
    static CallableResult parse(int httpStatus, const QByteArray &body);

    // The code the protocol gives an HTTP status when the body names none.
    static QString codeForHttpStatus(int httpStatus);
    // The code of one of the 17 canonical status names ("NOT_FOUND" gives "not-found"), or "" for any
    // other text.
    static QString codeForStatusName(const QString &statusName);

    // The error of a call that did not finish within its time-out.
    static CallableError deadlineExceeded();
};

} // namespace vellumo
