/*
 * Checks an e-mail address in two steps: validate trims the text and handles emptiness before
 * matches tests the rest.
 */
#include "EmailAddress.h"

#include <QRegularExpression>

namespace vellumo::EmailAddress {

bool matches(const QString &text)
{
    // \A and \z tie the pattern to the whole text; $ would also accept a trailing line break.
    static const QRegularExpression pattern(QStringLiteral(
        R"(\A(?:(?:[^<>()\[\]\\.,;:\s@"]+(?:\.[^<>()\[\]\\.,;:\s@"]+)*)|(?:".+"))@)"
        R"((?:(?:\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(?:(?:[a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,}))\z)"));
    return pattern.match(text).hasMatch();
}

QString validate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("required");
    if (!matches(trimmed))
        return QStringLiteral("invalid_email");
    return {};
}

} // namespace vellumo::EmailAddress
